/*
 * Explains why frequency-domain filtering needs a window choice and lets the user pick one. The
 * constructor connects the two choice buttons and the cancel button, then init writes the
 * explanation into Memo1. Each choice button sets Fourier().FenetreFFT and accepts, while cancel
 * rejects without touching the window.
 */
#include "views/optionsFiltrageU.h"

#include "numerics/fft.h"
#include "numerics/protege.h"

#include <QStringList>

TOptionsFiltreDlg::TOptionsFiltreDlg(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    connect(BitBtn1, &QPushButton::clicked, this, Commande(this, &TOptionsFiltreDlg::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, Commande(this, &TOptionsFiltreDlg::BitBtn2Click));
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    // init runs after setupUi because the explanation quotes the two buttons' texts.
    init();
}

void TOptionsFiltreDlg::init()
{
    // The button labels appear in the text between double quotes, so the explanation always
    // matches the buttons.
    const QString guillemet(u'"');
    const QStringList lignes{
        QStringLiteral("Le filtrage s'effectue dans l'espace des fréquences à partir du spectre du signal initial. "),
        QStringLiteral("Ce spectre est calculé avec une fenêtre rectangulaire."),
        QStringLiteral("Si la durée n'est pas un multiple de la période du signal, il y a alors un artefact, dit de "),
        QStringLiteral("non synchronisation (leakage),  qui peut être corrigé."),
        QStringLiteral("Cette correction n'est correcte (sic !) que s'il y a plus d'une période (disons >5)."),
        QStringLiteral("Cette correction agit également sur l'extraction d'harmoniques"),
        QStringLiteral("Il vous faut donc choisir entre les boutons : "),
        QString(),
        QStringLiteral("Données sur une période -> ") + guillemet + BitBtn1->text() + guillemet,
        QStringLiteral("Données sur plusieurs périodes non complètes -> ") + guillemet + BitBtn2->text() + guillemet,
    };
    Memo1->setPlainText(lignes.join(u'\n'));
}

void TOptionsFiltreDlg::BitBtn1Click()
{
    // The choice is stored before accept, so it is already in place when exec returns.
    Fourier().FenetreFFT = Tfenetre::rectangulaire;
    accept();
}

void TOptionsFiltreDlg::BitBtn2Click()
{
    Fourier().FenetreFFT = Tfenetre::rectangleAjuste;
    accept();
}
