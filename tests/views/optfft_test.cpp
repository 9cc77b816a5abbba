// The Fourier options dialog and the filter options dialog.
#include "graphfft_fixture.h"

#include "commun/boutonAide.h"

#include "numerics/constmes.h"
#include "views/optfft.h"
#include "views/optionsFiltrageU.h"
#include "views/vues.h"

#include <QTimer>

using namespace Qt::StringLiterals;

class OptionsFourier : public FenetreFourier
{
protected:
    void SetUp() override
    {
        FenetreFourier::SetUp();
        // Eight quantities besides t, each given the same sine signal on a 128-point page.
        grandeursSignal({u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"g"_s, u"h"_s, u"k"_s});
        pageSignal(128, 128, std::vector<Tsignal>(8, sinus(1, 8)));
        nouvelles();
        dlg = std::make_unique<TOptionsFFTDlg>(f);
    }
    void TearDown() override
    {
        dlg.reset();
        FenetreFourier::TearDown();
    }
    void coche(const QStringList &noms)
    {
        // Exactly the names given are checked, and every other item is unchecked.
        for (int i = 0; i < dlg->ListeVariableBox->count(); ++i) {
            QListWidgetItem *item = dlg->ListeVariableBox->item(i);
            item->setCheckState(noms.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
        }
    }
    std::unique_ptr<TOptionsFFTDlg> dlg;
};

TEST_F(OptionsFourier, TheCheckedQuantitiesAreAnalysedUpToSix)
{
    const struct
    {
        QStringList coches, analysees;
    } cas[] = {
        {{}, {u"a"_s}}, // none: the first offered
        {{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"g"_s, u"h"_s, u"k"_s},
         {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"g"_s}},
        {{u"k"_s, u"c"_s}, {u"c"_s, u"k"_s}}, // in list order
    };
    for (const auto &c : cas) {
        dlg->init();
        EXPECT_EQ(dlg->Offerts().size(), 8); // t, the first quantity, is never offered
        coche(c.coches);
        dlg->apply();
        EXPECT_EQ(f->ListeY, c.analysees);
    }
    dlg->init();
    EXPECT_EQ(dlg->Coches(), (QStringList{u"c"_s, u"k"_s})); // the analysed ones come checked
}

TEST_F(OptionsFourier, DecibelsWithTheSonagramShownKeepWorldOneLinear)
{
    TgrapheMes &G = *f->GrapheFrequence;
    // The decade setting starts at 3 so a change to 6 shows.
    ReglagesGraphe.DecadedB = 3;
    f->SonagrammeBtn->setChecked(true);
    dlg->init();
    dlg->DecibelCB->setChecked(true);
    dlg->DecadeSE->setValue(6);
    dlg->apply();
    // With the sonagram shown, decibels ticked leave world 1 linear and the decade at 3.
    EXPECT_EQ(G.monde[1].Graduation, gLin);
    EXPECT_EQ(ReglagesGraphe.DecadedB, 3);
    f->SonagrammeBtn->setChecked(false);
    dlg->init();
    dlg->DecibelCB->setChecked(true);
    dlg->DecadeSE->setValue(6);
    dlg->apply();
    // With the sonagram hidden, the same choices give the dB graduation and a decade of 6.
    EXPECT_EQ(G.monde[1].Graduation, gdB);
    EXPECT_EQ(ReglagesGraphe.DecadedB, 6);
}

TEST_F(OptionsFourier, OkWithoutChangesKeepsEverySetting)
{
    TgrapheMes &G = *f->GrapheFrequence;
    G.monde[1].Graduation = gdB;
    G.monde[1].MinidB = 2e-6; // not a whole number of decibels
    ReglagesGraphe.DecadedB = 5;
    ReglagesGraphe.PrecisionFFT = 0.03f;
    f->ListeY = {u"b"_s};
    dlg->init();
    // 20·log10(2e-6) ≈ −113.98, shown rounded to −114. The precision 0.03 shows as 3.
    EXPECT_EQ(dlg->SpinMindb->value(), -114);
    EXPECT_EQ(dlg->DecadeSE->value(), 5);
    EXPECT_EQ(dlg->HarmMinSE->value(), 3);
    EXPECT_EQ(dlg->LabelNomTemps->text(), u"Nom de la grandeur inverse de t");
    dlg->apply();
    // OK with nothing touched keeps 2e-6 exactly, not the value that −114 dB would give.
    EXPECT_EQ(G.monde[1].MinidB, 2e-6);
    EXPECT_EQ(G.monde[1].Graduation, gdB);
    EXPECT_EQ(ReglagesGraphe.DecadedB, 5);
    EXPECT_FLOAT_EQ(ReglagesGraphe.PrecisionFFT, 0.03f);
    EXPECT_EQ(f->ListeY, QStringList{u"b"_s});
    dlg->init();
    dlg->SpinMindb->setValue(-80);
    dlg->HarmMinSE->setValue(0);
    dlg->apply();
    // −80 dB gives 10^(−80/20) = 1e-4. A minimum of 0 gives a precision of 0.
    EXPECT_DOUBLE_EQ(G.monde[1].MinidB, 1e-4);
    EXPECT_EQ(ReglagesGraphe.PrecisionFFT, 0.0f);
}

TEST_F(OptionsFourier, CancelAppliesNothing)
{
    f->ListeY = {u"b"_s};
    dlg->init();
    coche({u"e"_s});
    dlg->EnveloppeCB->setChecked(true);
    dlg->HarmMinSE->setValue(9);
    // The cancel button is clicked once the modal loop runs.
    QTimer::singleShot(0, dlg->BtnCancel, &QPushButton::click);
    EXPECT_NE(dlg->exec(), QDialog::Accepted);
    EXPECT_EQ(f->ListeY, QStringList{u"b"_s});
    EXPECT_FALSE(f->enveloppeSpectre);
    // 0.02 is the precision the fixture starts with. The 9 typed would have given 0.09.
    EXPECT_FLOAT_EQ(ReglagesGraphe.PrecisionFFT, 0.02f);
}

// "Aide" of the dialog the Fourier window opens: the help at the Fourier topic, the dialog
// kept as the user set it, applied by OK afterwards.
TEST_F(OptionsFourier, HelpKeepsTheSettingsForOK)
{
    f->ListeY = {u"b"_s};
    bool garde = false, rienApplique = false;
    const TclicAide aide = ClicAide<TOptionsFFTDlg>(
        [&] { f->OptionsFourierItemClick(); }, u"BtnHelp"_s,
        [](TOptionsFFTDlg &d) {
            for (int i = 0; i < d.ListeVariableBox->count(); ++i) {
                QListWidgetItem *item = d.ListeVariableBox->item(i);
                item->setCheckState(item->text() == u"e" ? Qt::Checked : Qt::Unchecked);
            }
            d.EnveloppeCB->setChecked(true);
            d.HarmMinSE->setValue(9);
        },
        [&](TOptionsFFTDlg &d) {
            // After the help, the dialog still holds what was set, and nothing has been applied
            // yet.
            garde = d.EnveloppeCB->isChecked() && d.HarmMinSE->value() == 9 && d.Coches() == QStringList{u"e"_s};
            rienApplique = f->ListeY == QStringList{u"b"_s} && !f->enveloppeSpectre;
            d.BtnOK->click();
        });
    EXPECT_TRUE(aide.ouvert);
    EXPECT_TRUE(aide.resteOuvert);
    EXPECT_TRUE(garde);
    EXPECT_TRUE(rienApplique);
    EXPECT_EQ(aide.urls, QStringList{AdresseAide(u"fourier"_s)});
    EXPECT_EQ(f->ListeY, QStringList{u"e"_s});
    EXPECT_TRUE(f->enveloppeSpectre);
    // OK after the help applies e, the envelope, and 9 read as a precision of 0.09.
    EXPECT_FLOAT_EQ(ReglagesGraphe.PrecisionFFT, 0.09f);
}

TEST_F(OptionsFourier, EachTabIsReadable)
{
    dlg->init();
    dlg->DecibelCB->setChecked(true);
    // setChecked emits no clicked signal, so the handlers are called by hand to make the dependent
    // controls follow.
    dlg->dBCheckBoxClick();
    dlg->SuperPagesCB->setChecked(true);
    dlg->SuperPagesCBClick();
    dlg->show();
    const char *noms[] = {"options_fourier_abscisse", "options_fourier_ordonnee", "options_fourier_superposition",
                          "options_fourier_sonagramme"};
    for (int i = 0; i < 4; ++i) {
        dlg->PageControl->setCurrentIndex(i);
        QCoreApplication::processEvents();
        capture(dlg.get(), QString::fromLatin1(noms[i]));
    }
    EXPECT_EQ(dlg->windowTitle(), u"Options transformée de Fourier");
}

TEST_F(FenetreFourier, TheFilterDialogExplainsAndSetsTheWindow)
{
    TOptionsFiltreDlg dlg(fenetre.get());
    const QStringList lignes = dlg.Memo1->toPlainText().split(u'\n');
    ASSERT_EQ(lignes.size(), 10);
    EXPECT_EQ(lignes[0], u"Le filtrage s'effectue dans l'espace des fréquences à partir du spectre du signal initial. ");
    EXPECT_EQ(lignes[3], u"non synchronisation (leakage),  qui peut être corrigé.");
    EXPECT_TRUE(lignes[7].isEmpty());
    EXPECT_EQ(lignes[8], u"Données sur une période -> \"Sans correction\"");
    EXPECT_EQ(lignes[9], u"Données sur plusieurs périodes non complètes -> \"Avec correction\"");
    dlg.show();
    capture(&dlg, u"options_filtrage"_s);
    const struct
    {
        QPushButton *bouton;
        Tfenetre fenetre;
    } cas[] = {{dlg.BitBtn1, Tfenetre::rectangulaire}, {dlg.BitBtn2, Tfenetre::rectangleAjuste}};
    for (const auto &c : cas) {
        // Each case starts from Hamming and a rejected result, so both the new window and Accepted
        // come from that button's click.
        Fourier().FenetreFFT = Tfenetre::Hamming;
        dlg.setResult(QDialog::Rejected);
        c.bouton->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(Fourier().FenetreFFT, c.fenetre);
    }
}

// The main window's item: enabled under the views; a new window refreshes the values (code 2,
// which the Fourier window turns into a recomputation), the same window nothing.
TEST_F(FenetreFourier, TheFilterItemRecomputesOnlyForANewWindow)
{
    fenetre->UpdateMenuItems();
    EXPECT_TRUE(fenetre->FiltreItem->isEnabled());
    grandeursSignal({u"y"_s});
    pageSignal(64, 64, {sinus(1, 4)});
    const struct
    {
        Tfenetre avant;
        bool recalcul;
    } cas[] = {{Tfenetre::Hamming, true}, {Tfenetre::rectangleAjuste, false}};
    for (const auto &c : cas) {
        Fourier().FenetreFFT = c.avant;
        f->GrapheFrequence->modif = {};
        // The timer answers the modal filter dialog with its second button, the adjusted
        // rectangle. Without a dialog, nothing is clicked.
        QTimer::singleShot(0, [] {
            if (auto *d = qobject_cast<TOptionsFiltreDlg *>(QApplication::activeModalWidget()))
                d->BitBtn2->click();
        });
        fenetre->FiltreItemClick();
        EXPECT_EQ(Fourier().FenetreFFT, Tfenetre::rectangleAjuste);
        // Starting from Hamming, the window is new and the values are marked for recomputation.
        // Starting from the adjusted rectangle, nothing is marked.
        EXPECT_EQ(f->GrapheFrequence->modif, c.recalcul ? TsetModifGraphe{gmValeurs} : TsetModifGraphe{});
    }
}
