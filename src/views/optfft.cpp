/*
 * Fills and reads the Fourier options dialog against the Fourier window FGrapheFFT, its spectrum
 * graph GrapheFrequence and the shared ReglagesGraphe settings. init lists the variables that can
 * be analysed, each with a check box, and then calls Init, which loads every other control from
 * the settings and the spectrum graph. On OK, apply first stores the dialog's own settings through
 * BtnOKClick and then hands the dialog to the window's AppliqueOptions. The decibel floor is kept
 * in MiniDecibel as an amplitude and is converted from the spin only when the spin has been moved.
 */
#include "views/optfft.h"

#include "app/selectPage.h"
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "graph/graphker.h"
#include "numerics/constmes.h"
#include "numerics/entiers.h"
#include "platform/aide.h"
#include "platform/fiche.h"
#include "views/graphfft.h"
#include "numerics/protege.h"


#include <cmath>

TOptionsFFTDlg::TOptionsFFTDlg(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    setWindowFlags(windowFlags() | Qt::WindowContextHelpButtonHint);
    // apply runs before accept, so the settings are stored by the time the dialog closes and exec
    // returns.
    connect(BtnOK, &QPushButton::clicked, this, Commande([this] {
        apply();
        accept();
    }));
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnHelp, &QPushButton::clicked, this, Commande([] { OuvreAide(RubriqueFourier); }));
    connect(DecibelCB, &QCheckBox::clicked, this, Commande(this, &TOptionsFFTDlg::dBCheckBoxClick));
    connect(SuperPagesCB, &QCheckBox::clicked, this, Commande(this, &TOptionsFFTDlg::SuperPagesCBClick));
    connect(PagesBtn, &QToolButton::clicked, this, Commande(this, &TOptionsFFTDlg::PagesBtnClick));
    EditNomFrequence->setProperty("grec", true); // Greek letters by the program's key filter
}

void TOptionsFFTDlg::init()
{
    TFGrapheFFT &f = *FGrapheFFT;
    const TgrapheMes &G = *f.GrapheFrequence;
    // In sonagram mode the decibel box starts unchecked, whatever graduation the frequency axis
    // has.
    const bool sonagramme = f.SonagrammeBtn->isChecked();
    DecibelCB->setChecked(!sonagramme && G.monde[1].Graduation == gdB);
    EnveloppeCB->setChecked(f.enveloppeSpectre);
    ListeVariableBox->clear();
    // Code 0 is skipped. Only Variable quantities that are not text are offered, and each is
    // checked when its name is already in the window's ListeY.
    for (CodeGrandeur c = 1; c < NbreGrandeurs; ++c) {
        const Tgrandeur &g = *grandeurs[c];
        if (g.genreG != Variable || g.fonct.genreC == g_texte)
            continue;
        auto *item = new QListWidgetItem(g.nom, ListeVariableBox);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(f.ListeY.contains(g.nom) ? Qt::Checked : Qt::Unchecked);
    }
    Init();
}

void TOptionsFFTDlg::Init()
{
    const TgrapheMes &G = *FGrapheFFT->GrapheFrequence;
    // PrecisionFFT is a fraction shown as a percent, so 0.05 shows as 5. A value that
    // ArrondiEntier cannot round shows 0.
    HarmMinSE->setValue(ArrondiEntier(double(ReglagesGraphe.PrecisionFFT) * 100).value_or(0));
    DecalageSE->setValue(ArrondiEntier(double(ReglagesGraphe.DecalageCourbes)).value_or(0));
    OptimiseNbreHarmCB->setChecked(OptimiseFFT);
    // MiniDecibel keeps the graph's exact amplitude, while the spin shows only a rounded decibel
    // value of it.
    MiniDecibel = G.monde[1].MinidB;
    plancherInitial_ = PlancherEnDecibels(MiniDecibel); // the graph keeps an amplitude
    SpinMindb->setValue(plancherInitial_);
    const QString tri = EstUtilisateur(indexTri) ? grandeurs[indexTri]->nom : QString();
    LabelNomTemps->setText(constmes::NomGrandeurInverse + tri);
    EditNomFrequence->setText(grandeurs[cFrequence] != nullptr ? grandeurs[cFrequence]->nom : QString());
    // These run after the controls are set, so the floor label and spin show only when dB is
    // checked, and the pages button only when superposition is checked.
    dBCheckBoxClick();
    // A width that cannot be rounded shows as 1.
    WidthEcranSE->setValue(ArrondiEntier(double(ReglagesGraphe.WidthEcran)).value_or(1));
    AnalyseurCB->setChecked(G.OptionGraphe.contient(OgAnalyseurLogique));
    FaussesCouleursCB->setChecked(ReglagesGraphe.FaussesCouleurs);
    SuperPagesCB->setChecked(G.superposePage);
    SuperPagesCBClick();
    DecadeSE->setValue(ReglagesGraphe.DecadedB); // the decades shown, not the layout's value
    resize(520, 175);
}

void TOptionsFFTDlg::apply()
{
    // The dialog's own settings are stored first, so AppliqueOptions finds them already in place.
    BtnOKClick();
    FGrapheFFT->AppliqueOptions(*this);
}

void TOptionsFFTDlg::BtnOKClick()
{
    TFGrapheFFT &f = *FGrapheFFT;
    OptimiseFFT = OptimiseNbreHarmCB->isChecked();
    // Converts back from percent, so 5 becomes 0.05.
    ReglagesGraphe.PrecisionFFT = float(HarmMinSE->value()) / 100;
    // The frequency quantity is renamed only when it exists, and the text is stored as typed, even
    // when empty.
    if (grandeurs[cFrequence] != nullptr)
        grandeurs[cFrequence]->nom = EditNomFrequence->text();
    ReglagesGraphe.DecalageCourbes = float(DecalageSE->value());
    ReglagesGraphe.WidthEcran = float(WidthEcranSE->value());
    // An untouched floor keeps its exact value.
    if (SpinMindb->value() != plancherInitial_)
        MiniDecibel = PlancherDeDecibels(SpinMindb->value());
    // Written even when the floor is unchanged, so after OK the spectrum graph always holds
    // MiniDecibel.
    f.GrapheFrequence->monde[1].MinidB = MiniDecibel;
    ReglagesGraphe.FaussesCouleurs = FaussesCouleursCB->isChecked();
    // The spectrum and time graphs share one superposition setting.
    f.GrapheFrequence->superposePage = f.GrapheTemps->superposePage = SuperPagesCB->isChecked();
    // The logic-analyser option is set the same way on both graphs.
    for (TgrapheMes *g : {f.GrapheFrequence.get(), f.GrapheTemps.get()}) {
        if (AnalyseurCB->isChecked())
            g->OptionGraphe.inclut(OgAnalyseurLogique);
        else
            g->OptionGraphe.exclut(OgAnalyseurLogique);
    }
}

void TOptionsFFTDlg::dBCheckBoxClick()
{
    LabeldB->setVisible(DecibelCB->isChecked());
    SpinMindb->setVisible(DecibelCB->isChecked());
}

void TOptionsFFTDlg::SuperPagesCBClick() { PagesBtn->setVisible(SuperPagesCB->isChecked()); }

void TOptionsFFTDlg::PagesBtnClick()
{
    // The page choice dialog runs on its own, and its result is not read here.
    TSelectPageDlg dlg(this);
    dlg.setWindowTitle(constmes::ChoixPagesAffichees);
    CentreFiche(&dlg);
    dlg.exec();
}

// Every item's text in list order, as init filled the list.
QStringList TOptionsFFTDlg::Offerts() const
{
    QStringList l;
    for (int i = 0; i < ListeVariableBox->count(); ++i)
        l.append(ListeVariableBox->item(i)->text());
    return l;
}

// Only the checked items, in list order, so the result is a subset of Offerts.
QStringList TOptionsFFTDlg::Coches() const
{
    QStringList l;
    for (int i = 0; i < ListeVariableBox->count(); ++i)
        if (ListeVariableBox->item(i)->checkState() == Qt::Checked)
            l.append(ListeVariableBox->item(i)->text());
    return l;
}
