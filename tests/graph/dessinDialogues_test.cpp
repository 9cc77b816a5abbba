// The dialogs of the annotations, run as the user meets them, and what they look like.
#include "dessin_fixture.h"

#include "graph/graphkerFormes.h"
#include "graph/graphkerPaintBox.h"
#include "graph/lecttext.h"
#include "graph/optline.h"
#include "platform/boutonCouleur.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace {

// Kept as a PNG in $MESURIEL_PNG when set, to look at it.
void Garde(const QImage &image, const QString &nom)
{
    // An empty grab fails the test. The file is written only when the folder variable is set.
    ASSERT_FALSE(image.isNull());
    const QString dossier = qEnvironmentVariable("MESURIEL_PNG");
    if (!dossier.isEmpty())
        image.save(QDir(dossier).filePath(nom + QStringLiteral(".png")));
}

// The modal dialog of type D that the next exec() shows, answered by `reponse`.
template <class D>
void Repond(std::function<void(D &)> reponse)
{
    // A zero-delay timer fires once the event loop runs, which is inside the next modal exec().
    // Each reply here clicks OK or Cancel so that exec() returns. ASSERT_NE leaves only the
    // lambda.
    QTimer::singleShot(0, [reponse] {
        auto *d = qobject_cast<D *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        reponse(*d);
    });
}

class Dialogues : public Dessin
{
protected:
    // Deletes the shared dialogs and sets them back to null, so the next test starts without them.
    // LitOption and double-clicks may leave them filled.
    void TearDown() override
    {
        delete LectureTexteDlg;
        LectureTexteDlg = nullptr;
        delete OptionLigneDlg;
        OptionLigneDlg = nullptr;
        Dessin::TearDown();
    }
};

TEST_F(Dialogues, TextDialogStartsFromTheRawTextAndKeepsItsMacros)
{
    Page(1);
    TdessinText t(g);
    // The raw text holds the macros and Text holds their expansion. The dialog edits the raw one.
    t.TexteBrut = "%P1 et %S";
    t.Text = "a=1 et essai";
    t.avecCadre = true;
    t.Color = 0xFF804020;
    t.fontSize = 18;
    TLectureTexteDlg d;
    EXPECT_EQ(d.windowTitle(), "Texte");
    d.LDessin = &t;
    d.FormActivate();
    EXPECT_EQ(d.Edit->toPlainText(), "%P1 et %S");
    EXPECT_TRUE(d.CadreCB->isChecked());
    EXPECT_EQ(d.CouleurCombo->couleur(), 0xFF804020u);
    EXPECT_EQ(d.SpinEditHauteur->value(), 18);
    // The macro help is hidden while the document has a single page.
    EXPECT_TRUE(d.PageGB->isHidden()); // one page
    // Only the colour changes: the macros stay.
    d.CouleurCombo->setCouleur(0xFF00AA00);
    d.OKBtnClick();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(t.TexteBrut, "%P1 et %S");
    EXPECT_EQ(t.Color, 0xFF00AA00u);
    EXPECT_TRUE(t.avecCadre);
    EXPECT_EQ(t.fontSize, 18);
    // Two pages show the help on the macros.
    Page(1);
    d.FormActivate();
    EXPECT_FALSE(d.PageGB->isHidden());
    d.CadreCB->setChecked(false);
    d.SpinEditHauteur->setValue(10);
    d.Edit->setPlainText("un\ndeux");
    d.OKBtnClick();
    EXPECT_FALSE(t.avecCadre);
    EXPECT_EQ(t.fontSize, 10);
    EXPECT_EQ(t.TexteBrut, "un\ndeux");
    // Text without macros expands to itself, so both fields match after OK.
    EXPECT_EQ(t.Text, "un\ndeux");
}

TEST_F(Dialogues, TextDialogComponents)
{
    TLectureTexteDlg d;
    EXPECT_EQ(d.SpinEditHauteur->minimum(), 8);
    EXPECT_EQ(d.SpinEditHauteur->maximum(), 24);
    EXPECT_EQ(d.SpinEditHauteur->singleStep(), 2);
    EXPECT_EQ(d.SpinEditHauteur->value(), 12);
    EXPECT_EQ(d.PageGB->title(), "Syntaxe des options");
    EXPECT_EQ(d.Memo1->toPlainText().split('\n'),
              (QStringList{"%X (resp. Y)= valeur de l'abscisse (resp. ordonnée)", "%S = signification de la page",
                           "%Ci = valeur du ième paramètre expérimental ou calculé",
                           "%Pi = valeur du ième paramètre de modélisation", "%Mi = expression du ième modèle"}));
    EXPECT_TRUE(d.Memo1->isReadOnly());
    EXPECT_EQ(d.CadreCB->text(), "Cadre");
    EXPECT_EQ(d.OKBtn->text(), "OK");
    EXPECT_EQ(d.CancelBtn->text(), "Abandon");
    EXPECT_EQ(d.HelpBtn->text(), "Aide");
    // The editor stops at 255 characters: 300 "é" come back as 255.
    d.Edit->setPlainText(QString(300, u'é'));
    EXPECT_EQ(d.Edit->toPlainText().size(), 255);
}

TEST_F(Dialogues, TextLitOptionRunsTheDialogModally)
{
    TdessinText t(g);
    t.TexteBrut = "abc";
    Repond<TLectureTexteDlg>([](TLectureTexteDlg &d) {
        EXPECT_EQ(d.Edit->toPlainText(), "abc");
        d.SpinEditHauteur->setValue(20);
        d.OKBtn->click();
    });
    // LitOption returns true on OK and applies the change.
    EXPECT_TRUE(t.LitOption());
    EXPECT_EQ(t.fontSize, 20);
    Repond<TLectureTexteDlg>([](TLectureTexteDlg &d) {
        d.SpinEditHauteur->setValue(8);
        d.CancelBtn->click();
    });
    // Cancel returns false and keeps 20, though the spin box was set to 8.
    EXPECT_FALSE(t.LitOption());
    EXPECT_EQ(t.fontSize, 20);
}

TEST_F(Dialogues, LineDialogShowsAndSetsEveryOption)
{
    TdessinLine l(g);
    l.couleur = 0xFF102030;
    l.epaisseur = 4;
    // The Dot style shows as combo index 2.
    l.DashLigne = l.strokeDash = TStrokeDash::Dot;
    l.texteLigne = tlEcartY;
    l.motifLigne = mlFlecheFin;
    TOptionLigneDlg d;
    EXPECT_EQ(d.windowTitle(), "Tracé de lignes");
    QStringList legendes, styles;
    for (int i = 0; i < d.OptionsRG->count(); ++i)
        legendes << d.OptionsRG->item(i)->text();
    for (int i = 0; i < d.LigneCombo->count(); ++i)
        styles << d.LigneCombo->itemText(i);
    EXPECT_EQ(legendes, (QStringList{"sans", "pente", "équation", "écart X", "écart Y"}));
    EXPECT_EQ(styles, (QStringList{"Plein", "Tirets", "Pointillés", "Mixte"}));
    EXPECT_EQ(d.SpinEditWidth->maximum(), 10);
    // Before FormShow the thickness box holds its default, 3.
    EXPECT_EQ(d.SpinEditWidth->value(), 3);
    EXPECT_EQ((QStringList{d.SansRB->text(), d.Fleche1RB->text(), d.DoubleFlecheRB->text(), d.Fleche2RB->text()}),
              (QStringList{"Sans", "Fléche début", "Double fléche", "Fléche fin"}));
    d.LDessin = &l;
    d.FormShow();
    EXPECT_EQ(d.CouleurCombo->couleur(), 0xFF102030u);
    EXPECT_EQ(d.SpinEditWidth->value(), 4);
    EXPECT_EQ(d.LigneCombo->currentIndex(), 2);
    EXPECT_EQ(d.OptionsRG->currentItem()->text(), "écart Y");
    EXPECT_TRUE(d.Fleche2RB->isChecked());
    // The two extents come in different orders in the list and in the kinds.
    struct Cas
    {
        int rang;
        TtexteLigne legende;
        QRadioButton *bouton;
        TmotifLigne motif;
    };
    // Each case goes through OK, then FormShow, and checks that the kind and arrow round-trip.
    for (const Cas &c : {Cas{3, tlEcartX, d.Fleche1RB, mlFlecheDebut}, Cas{4, tlEcartY, d.DoubleFlecheRB, mlDoubleFleche},
                         Cas{0, tlNone, d.SansRB, mlNone}, Cas{1, tlPente, d.Fleche2RB, mlFlecheFin},
                         Cas{2, tlEquation, d.SansRB, mlNone}}) {
        d.OptionsRG->setCurrentRow(c.rang);
        c.bouton->setChecked(true);
        d.OKBtnClick();
        EXPECT_EQ(l.texteLigne, c.legende) << c.rang;
        EXPECT_EQ(l.motifLigne, c.motif) << c.rang;
        d.FormShow();
        EXPECT_EQ(d.OptionsRG->currentRow(), c.rang);
        EXPECT_TRUE(c.bouton->isChecked());
    }
    d.CouleurCombo->setCouleur(0xFFAA0000);
    d.SpinEditWidth->setValue(6);
    // Index 3 sets the same style on both fields of the line.
    d.LigneCombo->setCurrentIndex(3);
    d.OKBtnClick();
    EXPECT_EQ(l.couleur, 0xFFAA0000u);
    EXPECT_EQ(l.epaisseur, 6);
    EXPECT_EQ(l.DashLigne, TStrokeDash::DashDot);
    EXPECT_EQ(l.strokeDash, TStrokeDash::DashDot);
}

TEST_F(Dialogues, DoubleClickOnALineOpensItsDialog)
{
    TPaintBox boite;
    TgrapheMes gb(&boite);
    int peintures = 0;
    // Counts paints to see that adding a shape asks for one.
    boite.OnPaint = [&](Tcanvas &c) {
        ++peintures;
        gb.Draw(c, boite.size());
    };
    boite.resize(400, 300);
    boite.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&boite));
    QCoreApplication::processEvents();
    const int avant = peintures;
    TdessinLine &l = *gb.DessinLines.Add(std::make_unique<TdessinLine>(gb));
    QCoreApplication::processEvents();
    EXPECT_GT(peintures, avant); // adding asked for a repaint
    l.Position = QPointF(100, 100);
    // The line runs from (100, 100) to (300, 200), so the double click at (200, 150) lands on its
    // middle.
    l.affectePoint2(300, 200);
    Repond<TOptionLigneDlg>([](TOptionLigneDlg &d) {
        EXPECT_EQ(d.SpinEditWidth->value(), 1); // the press and release gave the thickness back
        d.SpinEditWidth->setValue(5);
        d.OptionsRG->setCurrentRow(1);
        d.OKBtn->click();
    });
    QTest::mouseDClick(&boite, Qt::LeftButton, {}, QPoint(200, 150));
    EXPECT_EQ(l.epaisseur, 5);
    EXPECT_EQ(l.texteLigne, tlPente);
    // The dialog leaves the line fully opaque.
    EXPECT_EQ(l.Opacity, 1);
    // A text the same way.
    TdessinText &t = *gb.DessinTexts.Add(std::make_unique<TdessinText>(gb));
    t.Position = QPointF(20, 20);
    t.Width = 50;
    t.Height = 20;
    Repond<TLectureTexteDlg>([](TLectureTexteDlg &d) {
        d.Edit->setPlainText("nouveau");
        d.OKBtn->click();
    });
    // (30, 30) falls inside the text's box, from (20, 20), 50 × 20.
    QTest::mouseDClick(&boite, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(t.TexteBrut, "nouveau");
    EXPECT_EQ(t.Opacity, 1);
}

TEST_F(Dialogues, LooksOfTheDialogsAndOfAnAnnotatedGraph)
{
    const CodeGrandeur x = Exp("t", "s"), y = Exp("u", "V");
    Tpage &p = Page(11);
    p.CommentaireP = "essai";
    Remplit(p, x, [](int i) { return 0.1 * i; });
    Remplit(p, y, [](int i) { return 0.5 * i * i; });
    Courbe(x, y);
    auto *t = g.DessinTexts.Add(std::make_unique<TdessinText>(g));
    t->xReal = 0.1;
    t->yReal = 45;
    t->TexteBrut = "Page %S\nu en fonction de t";
    t->avecCadre = true;
    auto *l = g.DessinLines.Add(std::make_unique<TdessinLine>(g));
    l->texteLigne = tlPente;
    l->motifLigne = mlDoubleFleche;
    l->epaisseur = 2;
    l->couleur = 0xFFC00000;
    auto *v = g.DessinLines.Add(std::make_unique<TdessinLine>(g));
    v->texteLigne = tlEquation;
    v->motifLigne = mlFlecheDebut;
    // The first picture scales the graph, so affecteReal can turn the world values into positions
    // for the second.
    Image("annotations", 640, 480); // scales the graph
    l->affecteReal(0.2, 5, 0.8, 35);
    v->affecteReal(0.9, 10, 0.9, 40);
    const QImage image = Image("annotations", 640, 480);
    // The frame is drawn in the text's colour somewhere on the image.
    bool bleu = false;
    for (int yy = 0; yy < image.height() && !bleu; ++yy)
        for (int xx = 0; xx < image.width() && !bleu; ++xx)
            bleu = image.pixel(xx, yy) == 0xFF0000FFu;
    EXPECT_TRUE(bleu);

    TLectureTexteDlg dt;
    dt.LDessin = t;
    // A second page makes the text dialog show its macro help in the picture.
    Page(1);
    dt.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dt));
    Garde(dt.grab().toImage(), "lecttext");
    // The buttons' bottom must be at or below the help memo's bottom.
    EXPECT_GE(dt.OKBtn->geometry().bottom(), dt.Memo1->geometry().bottom()); // nothing over the buttons
    dt.reject();
    TOptionLigneDlg dl;
    dl.LDessin = l;
    dl.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dl));
    Garde(dl.grab().toImage(), "optline");
    dl.reject();
}

} // namespace
