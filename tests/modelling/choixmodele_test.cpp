// The model choice dialog driven through its plain methods: the buttons it offers for the
// document's models, the typed line, the options it writes, and its thumbnails.
#include "modeles_fixture.h"
#include "numerics/constmes.h"

#include <QPainter>
#include <QToolButton>

namespace {

class ChoixModele : public ModelesDemarres
{
protected:
    void SetUp() override
    {
        ModelesDemarres::SetUp();
        // One page of 21 rows: t from 0 by steps of 0.1, with u = 2t + 1.
        Donnees(21, 0, 0.1, [](double x) { return 2 * x + 1; });
        // Models 1 and 2 take t as abscissa and u as ordinate.
        Modeles[1]->indexX = Modeles[2]->indexX = t;
        Modeles[1]->indexY = Modeles[2]->indexY = u;
    }
    // The models of the memo text compiled as the panel does.
    void ModelesDuMemo(const QString &texte)
    {
        fenetre->MemoModele->setPlainText(texte);
        service().LanceCompileModele();
    }
    TChoixModeleDlg &Ouvre(bool magnum, QWidget *onglet)
    {
        // The caller and the tab are set before FormActivate, which chooses the buttons and the
        // sheet from them.
        TChoixModeleDlg &d = Dialogue();
        d.AppelMagnum = magnum;
        d.PageControl->setCurrentWidget(onglet);
        d.FormActivate();
        return d;
    }
};

TEST_F(ChoixModele, WithoutModelASingleOkReplaces)
{
    TChoixModeleDlg &d = Ouvre(true, Dialogue().PredefinieTab);
    // With no model there is nothing to add to, so only one button is offered, labelled OK.
    EXPECT_TRUE(d.AjouteBtn->isHidden());
    EXPECT_FALSE(d.NouveauBtn->isHidden());
    EXPECT_EQ(d.NouveauBtn->text(), QStringLiteral("&OK"));
    EXPECT_TRUE(d.FonctionRB->isChecked());
    d.ChoisitForme(mgLorentz);
    ASSERT_TRUE(d.NouveauBtnClick());
    EXPECT_EQ(NbreModele, 1);
    // The first model chosen replaces the document's models: EffaceModele is set and the document
    // ends with one model.
    EXPECT_TRUE(d.EffaceModele);
    EXPECT_EQ(int(d.ModeleChoisi), int(mgLorentz));
}

TEST_F(ChoixModele, AddIsOfferedOnlyForAModelOfTheSameType)
{
    ModelesDuMemo(QStringLiteral("u=a*t+b"));
    ASSERT_EQ(NbreModele, 1);
    TChoixModeleDlg &d = Ouvre(true, Dialogue().PredefinieTab);
    EXPECT_FALSE(d.AjouteBtn->isHidden());
    EXPECT_EQ(d.AjouteBtn->text(), QStringLiteral("&Ajouter modèle"));
    EXPECT_EQ(d.NouveauBtn->text(), QStringLiteral("&Remplacer modèle"));
    d.PageControl->setCurrentWidget(d.ManuelleTab);
    // A first-order differential differs in kind from the function model u=a*t+b, so Add is
    // hidden. Returning to the predefined sheet offers it again.
    d.Diff1RB->setChecked(true);
    EXPECT_TRUE(d.AjouteBtn->isHidden());
    d.PageControl->setCurrentWidget(d.PredefinieTab);
    EXPECT_FALSE(d.AjouteBtn->isHidden());
    // Opened from the graph, the add button is the OK.
    TChoixModeleDlg &g = Ouvre(false, d.ManuelleTab);
    EXPECT_EQ(g.AjouteBtn->text(), QStringLiteral("&OK"));
    EXPECT_TRUE(g.NouveauBtn->isHidden());
    EXPECT_TRUE(g.FonctionRB->isChecked());
}

TEST_F(ChoixModele, AddOnAShapeSheetTakesTheNextSlotAndTheOptions)
{
    ModelesDuMemo(QStringLiteral("u=a*t+b"));
    TChoixModeleDlg &d = Ouvre(true, Dialogue().FiltresTab);
    // The dialog was asked for the filters sheet, but FormActivate shows the sheet of the last
    // kind chosen.
    EXPECT_EQ(d.PageControl->currentWidget(), d.PredefinieTab); // the sheet of the last kind
    d.PageControl->setCurrentWidget(d.FiltresTab);
    d.PasseBandeBtn->click();
    d.DecibelCB->setChecked(true);
    d.AmortissementRB->setChecked(true);
    d.CosinusCB->setChecked(false);
    // Adding keeps the existing model, so the band-pass filter becomes model 2. The three options
    // are written to ReglagesAjustement.
    ASSERT_TRUE(d.AjouteBtnClick());
    EXPECT_EQ(NbreModele, 2);
    EXPECT_FALSE(d.EffaceModele);
    EXPECT_EQ(int(d.ModeleChoisi), int(mgPasseBande));
    EXPECT_TRUE(ReglagesAjustement.GainDecibel);
    EXPECT_FALSE(ReglagesAjustement.FacteurQualite);
    EXPECT_FALSE(ReglagesAjustement.ModeleCosinus);
    // Opened again, the sheet of the last kind is shown with its button pressed.
    d.PageControl->setCurrentWidget(d.ManuelleTab);
    d.FormActivate();
    EXPECT_EQ(d.PageControl->currentWidget(), d.FiltresTab);
    EXPECT_TRUE(d.PasseBandeBtn->isChecked());
}

TEST_F(ChoixModele, TypedLineWithAFaultKeepsTheDialogOpenWithTheFaultSelected)
{
    TChoixModeleDlg &d = Ouvre(false, Dialogue().ManuelleTab);
    EXPECT_EQ(d.EditModele->text(), QStringLiteral("u(t)="));
    // The typed line has an unclosed parenthesis. It is refused, no model is created, one message
    // is shown and the "+" is selected.
    d.EditModele->setText(QStringLiteral("u(t)=a*(t+"));
    EXPECT_FALSE(d.NouveauBtnClick());
    EXPECT_EQ(NbreModele, 0);
    ASSERT_EQ(dialogues->vus.size(), 1u);
    EXPECT_FALSE(dialogues->vus[0].message.isEmpty());
    EXPECT_EQ(d.EditModele->selectedText(), QStringLiteral("+"));
    // Fixed, it compiles into model 1.
    d.EditModele->setText(QStringLiteral("u(t)=a*t+b"));
    EXPECT_TRUE(d.NouveauBtnClick());
    EXPECT_EQ(NbreModele, 1);
    EXPECT_EQ(int(d.ModeleChoisi), int(mgManuel));
}

TEST_F(ChoixModele, DerivativeLabelOnlyForSecondOrder)
{
    TChoixModeleDlg &d = Ouvre(false, Dialogue().ManuelleTab);
    // The dialog is shown because isVisible is true only for a widget whose window is shown.
    d.show();
    // Each radio button writes its own head into the line, and only the second order shows the
    // derivative label.
    for (auto [radio, entete, visible] : {std::tuple{d.FonctionRB, "u(t)=", false}, std::tuple{d.Diff1RB, "u'=", false},
                                          std::tuple{d.Diff2RB, "u''=", true}}) {
        radio->setChecked(true);
        EXPECT_EQ(d.DeriveeLabel->isVisible(), visible) << entete;
        EXPECT_EQ(d.EditModele->text(), QString::fromUtf8(entete));
    }
    EXPECT_TRUE(d.DeriveeLabel->text().startsWith(QStringLiteral("Dérivée=")));
    capture(&d, QStringLiteral("choixmodele_manuelle"));
    d.hide();
}

TEST_F(ChoixModele, ShapeButtonsCarryTheirKindAndThumbnailsStayInside)
{
    TChoixModeleDlg &d = Dialogue();
    QList<int> tags;
    for (QToolButton *b : d.BoutonsFormes())
        tags << b->property("tag").toInt();
    std::sort(tags.begin(), tags.end());
    // Every shape button carries its kind in the property "tag"; the sorted tags run from 0 to 19
    // without 8.
    EXPECT_EQ(tags, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    EXPECT_EQ(d.GaussBtn->property("tag").toInt(), int(mgGauss));
    EXPECT_EQ(d.RadioBtn->property("tag").toInt(), int(mgRadio));
    // Each thumbnail is drawn into this 64 × 34 rectangle on a white 100 × 80 image.
    const QRect r(10, 10, 64, 34);
    for (int tag : tags) {
        QImage image(100, 80, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            // The painter lives in its own block so that painting has ended before the pixels are
            // read.
            QPainter p(&image);
            TmodeleGr::ImagePaint(p, QRectF(r), tag);
        }
        int rouges = 0, dehors = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == qRgb(255, 0, 0)) {
                    ++rouges;
                    dehors += !r.contains(x, y);
                }
        // More than 10 pure red pixels must be drawn, and none of them may lie outside the
        // rectangle.
        EXPECT_GT(rouges, 10) << tag;
        EXPECT_EQ(dehors, 0) << tag;
        TChoixModeleDlg::Vignette(tag).save(QStringLiteral(MESURIEL_CAPTURES "/vignette_%1.png").arg(tag));
    }
}

TEST_F(ChoixModele, EveryTabCaptured)
{
    TChoixModeleDlg &d = Ouvre(true, Dialogue().PredefinieTab);
    d.show();
    // The dialog is expected at a fixed size of 436 × 285.
    EXPECT_EQ(d.size(), QSize(436, 285));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Définition d'une modélisation"));
    for (QWidget *onglet : {d.ManuelleTab, d.PredefinieTab, d.FiltresTab, d.OscillationsTab}) {
        d.PageControl->setCurrentWidget(onglet);
        capture(&d, QStringLiteral("choixmodele_") + onglet->objectName());
    }
    d.hide();
}

} // namespace
