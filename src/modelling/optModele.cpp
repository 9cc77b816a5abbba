/*
 * Builds the modelling options dialog and moves its values in and out. The constructor adds the
 * eight colour boxes in code, beside the controls of the form, and wires the OK, cancel and help
 * buttons. A colour is stored in the graph settings as soon as it is chosen. The other settings
 * are written into the controls by FormShow and read back by OKBtnClick only when OK is pressed.
 * The opener makes the dialog, sets DlgGraphique, calls FormShow and then runs it.
 */
#include "modelling/optModele.h"

#include "app/mesMain.h"
#include "document/reglagesAjustement.h"
#include "graph/graphker.h"
#include "numerics/protege.h"
#include "platform/aide.h"
#include "platform/boutonCouleur.h"

#include <QLabel>

#include <cmath>

namespace {
constexpr int AideOptionsModele = 802;
} // namespace

TOptionModeleDlg::TOptionModeleDlg(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    AideBtn->setProperty("aide", AideOptionsModele);
    // Eight boxes in a grid of four rows, with a label column and a box column for each group of
    // four. For example, i = 5 gives tag -2, placed on row 1 in columns 2 and 3.
    for (int i = 0; i < int(ColorBox.size()); ++i) {
        const int tag = TagBoite(i);
        auto *label = new QLabel(tag > 0 ? QStringLiteral("Modéle %1").arg(tag)
                                         : QStringLiteral("Superposition %1").arg(-tag),
                                 CouleursTab);
        auto *boite = new TboutonCouleur(CouleursTab);
        boite->setProperty("tag", tag);
        ColorBox[std::size_t(i)] = boite;
        CouleursLayout->addWidget(label, i % 4, (i / 4) * 2);
        CouleursLayout->addWidget(boite, i % 4, (i / 4) * 2 + 1);
        // The tag is captured by value, so each box writes its own colour slot.
        connect(boite, &TboutonCouleur::couleurChoisie, this,
                Commande([this, tag](TAlphaColor c) { ColorBox1Change(tag, c); }));
    }
    // The settings are written before accept(), so the opener finds them already stored when exec
    // returns Accepted.
    connect(OKBtn, &QPushButton::clicked, this, Commande([this] {
                OKBtnClick();
                accept();
            }));
    connect(AbandonBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(AideBtn, &QPushButton::clicked, this, Commande([] { OuvreAide(RubriqueModeles); }));
}

void TOptionModeleDlg::FormShow()
{
    // With no graph set, an empty option set is used, so the scale and extrapolation boxes start
    // unchecked.
    const TsetOptionModele options = DlgGraphique != nullptr ? DlgGraphique->OptionModele : TsetOptionModele{};
    EchelleModeleCB->setChecked(options.contient(OmEchelle));
    ExtrapoleModeleCB->setChecked(options.contient(OmExtrapole));
    IncertitudeCB->setChecked(ReglagesAjustement.TraceEllipse);
    AjusteOrigineCB->setChecked(ReglagesAjustement.AjusteOrigine);
    IntersectionCB->setChecked(ReglagesGraphe.TraceIntersection);
    Chi2CB->setChecked(ReglagesAjustement.TraceEllipse);
    for (int i = 0; i < int(ColorBox.size()); ++i)
        ColorBox[std::size_t(i)]->setCouleur(ReglagesGraphe.CouleurModele[TagBoite(i)]);
    NbreMCSE->setValue(ReglagesAjustement.NbreMonteCarlo);
}

void TOptionModeleDlg::OKBtnClick()
{
    if (DlgGraphique != nullptr) {
        TsetOptionModele &options = DlgGraphique->OptionModele;
        // The display options belong to the graph, so they are changed only when one is set. The
        // fit settings below are global.
        EchelleModeleCB->isChecked() ? options.inclut(OmEchelle) : options.exclut(OmEchelle);
        ExtrapoleModeleCB->isChecked() ? options.inclut(OmExtrapole) : options.exclut(OmExtrapole);
    }
    // IncertitudeCB only shows the setting; the χ² box decides it.
    ReglagesAjustement.TraceEllipse = Chi2CB->isChecked();
    ReglagesGraphe.TraceIntersection = IntersectionCB->isChecked();
    ReglagesAjustement.AjusteOrigine = AjusteOrigineCB->isChecked();
    ReglagesAjustement.NbreMonteCarlo = NbreMCSE->value();
}

void TOptionModeleDlg::ColorBox1Change(int tag, TAlphaColor couleur)
{
    // Only the tags ±1..±4 have a colour slot. Zero or any tag outside that range is ignored.
    if (tag >= -4 && tag <= 4 && tag != 0)
        ReglagesGraphe.CouleurModele[tag] = couleur;
}
