/*
 * The information window of one curve. FormShow shows only the groups that matter for Acourbe and
 * loads the global settings into the spin boxes. MaJ computes the curve and fills column 1 of the
 * five rows of characteristics. Changes to the controls write ReglagesCalcul and recompute every
 * page, or write ReglagesGraphe and repaint Agraphe. affichage_ mutes these handlers while
 * FormShow sets the controls.
 */
#include "modelling/PropCourbe.h"

#include "app/mesMain.h"
#include "document/formules/compile.h"
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "graph/graphker.h"
#include "graph/graphkerCourbe.h"
#include "numerics/constmes.h"
#include "numerics/protege.h"
#include "numerics/reglagesCalcul.h"

#include <cmath>

namespace {

bool EstDerivee(const Tgrandeur *g)
{
    return g != nullptr && (g->fonct.genreC == g_derivee || g->fonct.genreC == g_enveloppe);
}

// The quantity is a derivative or an envelope, or its formula uses one.
bool UtiliseDerivee(const Tgrandeur *g)
{
    if (g == nullptr)
        return false;
    if (EstDerivee(g))
        return true;
    // Only the quantities the formula depends on directly are checked, one level deep. depend is
    // indexed by quantity number.
    for (int i = 0; i < NbreGrandeurs; ++i)
        if (g->fonct.depend.test(std::size_t(i)) && EstDerivee(grandeurs[std::size_t(i)]))
            return true;
    return false;
}

void Ligne(QTableWidget &grille, int ligne, const QString &texte)
{
    grille.setItem(ligne, 1, new QTableWidgetItem(texte));
}

} // namespace

TPropCourbeForm::TPropCourbeForm(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    setFixedSize(318, 375);
    Grid->setProperty("elementsTraduits", true); // the first column's labels are the interface's
    // Column 0 gets the five read-only labels, and MaJ fills column 1.
    for (int i = 0; i < 5; ++i) {
        auto *etiquette = new QTableWidgetItem(constmes::LignesCaracteristiques[i]);
        etiquette->setFlags(Qt::ItemIsEnabled);
        Grid->setItem(i, 0, etiquette);
    }
    Grid->setColumnWidth(0, 110);
    const auto applique = Commande([this] {
        if (!affichage_)
            AppliqueReglages();
    });
    connect(OrdreLissageSE, &QSpinBox::valueChanged, this, applique);
    connect(NbreDeriveeSB, &QSpinBox::valueChanged, this, applique);
    connect(ExtrapoleDerCB, &QCheckBox::toggled, this, applique);
    connect(OrdreSplineSE, &QSpinBox::valueChanged, this, Commande([this] {
                if (!affichage_)
                    OrdreSplineSEChange();
            }));
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::close);
}

// The global pointer is cleared so it cannot point at a deleted window.
TPropCourbeForm::~TPropCourbeForm()
{
    if (PropCourbeForm == this)
        PropCourbeForm = nullptr;
}

void TPropCourbeForm::FormShow()
{
    affichage_ = true;
    // The guard resets affichage_ on every way out, so later changes to the controls apply again.
    struct Fin {
        bool &a;
        ~Fin() { a = false; }
    } fin{affichage_};
    ExtrapoleDerCB->setChecked(ReglagesCalcul.ExtrapoleDerivee);
    const TCourbe *c = Acourbe;
    const bool lignes = c != nullptr && c->trace.contient(trLigne);
    // The spline group shows only for a curve drawn with lines whose option is spline or sinc. The
    // order goes up to 7 for a B-spline and up to 15 for sinc.
    SplineGB->setVisible(lignes && (c->optionLigne == LiSpline || c->optionLigne == LiSinc));
    const bool spline = c != nullptr && c->optionLigne == LiSpline;
    SplineGB->setTitle(spline ? constmes::LissageBspline : constmes::LissageSinc);
    OrdreSplineSE->setMaximum(spline ? 7 : 15);
    const Tgrandeur *y = c != nullptr ? c->varY.get() : nullptr;
    // The smoothing group shows when y is a smoothing whose computation has no start operand.
    LissageGB->setVisible(y != nullptr && y->fonct.genreC == g_lissage && y->fonct.calcul != nullptr &&
                          y->fonct.calcul->OperandDebut == nullptr);
    OrdreLissageSE->setValue(ReglagesCalcul.OrdreFiltrage);
    OrdreSplineSE->setValue(ReglagesGraphe.OrdreLissage);
    NbreDeriveeSB->setValue(ReglagesCalcul.NbreDerivee);
    // The derivative group shows when x or y uses a derivative, or when the curve draws velocities
    // or accelerations.
    DeriveGB->setVisible(c != nullptr && (UtiliseDerivee(c->varX.get()) || UtiliseDerivee(c->varY.get()) ||
                                          c->trace.contient(trVitesse) || c->trace.contient(trAcceleration)));
}

void TPropCourbeForm::MaJ()
{
    TCourbe *c = Acourbe;
    if (c == nullptr || c->varX == nullptr || c->varY == nullptr)
        return;
    Tgrandeur &x = *c->varX;
    Tgrandeur &y = *c->varY;
    CourbeEdit->setText(constmes::Caracteristiques + y.nom + u'(' + x.nom + u')');
    const QColor couleur = QColor::fromRgba(c->Couleur);
    CourbeEdit->setStyleSheet(QStringLiteral("color: %1;").arg(couleur.name()));
    // calcul fills periode, valeurEff, valeurMax, valeurMin and valeurMoy before they are read.
    c->calcul();
    // varF takes the inverse of x's unit, freed from any imposed prefix or unit, to format the
    // frequency 1/periode.
    varF.Assign(x);
    varF.PrefixeImpose = false;
    varF.UniteImposee = false;
    varF.InverseUnite();
    // A NaN period shows "?" for period and frequency and leaves the RMS empty. Peak-to-peak and
    // mean are always written.
    if (!std::isnan(c->periode)) {
        Ligne(*Grid, 0, x.formatValeurEtUnite(c->periode));
        Ligne(*Grid, 1, varF.formatValeurEtUnite(1 / c->periode));
        Ligne(*Grid, 3, y.formatValeurEtUnite(c->valeurEff));
    } else {
        Ligne(*Grid, 0, QStringLiteral("?"));
        Ligne(*Grid, 1, QStringLiteral("?"));
        Ligne(*Grid, 3, QString());
    }
    Ligne(*Grid, 2, y.formatValeurEtUnite(c->valeurMax - c->valeurMin));
    Ligne(*Grid, 4, y.formatValeurEtUnite(c->valeurMoy));
}

void TPropCourbeForm::AppliqueReglages()
{
    ReglagesCalcul.ExtrapoleDerivee = ExtrapoleDerCB->isChecked();
    ReglagesCalcul.OrdreFiltrage = OrdreLissageSE->value();
    // An even count has no middle point: the next odd one is taken.
    ReglagesCalcul.NbreDerivee = NbreDeriveeSB->value() | 1;
    // Every page is computed again before the main window is told the values changed.
    RecalculToutesPages();
    if (FMesurielMain != nullptr)
        FMesurielMain->WMMesMaj(TtypeMaj::ValeursRecalculees);
}

void TPropCourbeForm::OrdreSplineSEChange()
{
    // The spline order affects only the drawing, so a repaint is enough.
    ReglagesGraphe.OrdreLissage = OrdreSplineSE->value();
    if (Agraphe != nullptr)
        Agraphe->Repaint();
}
