/*
 * The grid edits the animated parameters, one row per record. Row i maps to ParamAnimation[i + 1],
 * for rows 0 to 5. FormActivate fills the rows. OKBtnClick parses each row's cells and writes them
 * into the record, makes sure one record is active, then runs ValideParamAnimation on each, so the
 * step gives a bounded number of steps between the limits.
 */
#include "modelling/ChoixParamAnim.h"

#include "document/formules/grandeurs.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/exceptions.h"
#include "numerics/mesutil.h"
#include "numerics/paramanimation.h"
#include "numerics/saisienombre.h"
#include "numerics/protege.h"

#include <QCheckBox>
#include <QHeaderView>

#include <cmath>

namespace {

// The upper bound on the number of steps between the two bounds.
constexpr int MaxPasAnimation = 8192;

TparamAnimation *record(int i)
{
    return i >= 0 && i < 6 ? ParamAnimation[std::size_t(i + 1)] : nullptr;
}

QCheckBox *caseDe(QTableWidget *g, int ligne, int colonne)
{
    return qobject_cast<QCheckBox *>(g->cellWidget(ligne, colonne));
}

} // namespace

// In geometric mode, the bounds are made positive and ordered, and a factor of 1 or less becomes
// 1.05. The step count k = log(Fin/Debut)/log(Pas) is then held to 4–8192 by recomputing the
// factor. For 1 to 100 with factor 2, k = 6.6 and nothing changes. With factor 100, k = 1, so the
// factor becomes 10^0.5 ≈ 3.16.
bool ValideParamAnimation(TparamAnimation &r)
{
    if (r.VariationLog) {
        r.DebutA = std::abs(r.DebutA);
        r.FinA = std::abs(r.FinA);
        if (r.DebutA > r.FinA)
            std::swap(r.DebutA, r.FinA);
        if (r.PasA <= 1)
            r.PasA = 1.05;
        const double decades = std::log10(r.FinA / r.DebutA);
        const double k = decades / std::log10(r.PasA);
        // A start of 0 makes the ratio infinite. The factor and start are replaced, the error is
        // shown, and false is returned before ValeurA is clamped.
        if (!std::isfinite(decades) || !std::isfinite(k) || r.DebutA == 0) {
            r.PasA = std::pow(10.0, 1.0 / 4096);
            r.DebutA = r.FinA / 100;
            AfficheErreur(constmes::erRemplissageExponentiel);
            return false;
        }
        if (k > MaxPasAnimation)
            r.PasA = std::pow(10.0, decades / MaxPasAnimation);
        else if (k < 4)
            r.PasA = std::pow(10.0, decades / 4);
    } else {
        if (r.DebutA > r.FinA)
            std::swap(r.DebutA, r.FinA);
        // In linear mode, a range from 0 to 10 with step 20 gives k = 0.5, so the step becomes 2.
        // Step 0 gives an infinite k, so the step becomes 10/8192. Equal bounds give k = 0 or NaN,
        // which fails k >= 2, so the step becomes 0.
        const double k = (r.FinA - r.DebutA) / r.PasA;
        if (k > MaxPasAnimation)
            r.PasA = (r.FinA - r.DebutA) / MaxPasAnimation;
        else if (!(k >= 2))
            r.PasA = (r.FinA - r.DebutA) / 5;
    }
    r.ValeurA = std::clamp(r.ValeurA, r.DebutA, r.FinA);
    return true;
}

TParamAnimationDlg::TParamAnimationDlg(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    Grille->setHorizontalHeaderLabels({QString(), QStringLiteral("Début"), QStringLiteral("Fin"), QStringLiteral("Pas"),
                                       QStringLiteral("Actif"), QStringLiteral("Exp.")});
    Grille->setProperty("elementsTraduits", true); // the headers are the interface's
    Grille->verticalHeader()->hide();
    Grille->setColumnWidth(0, 110);
    Grille->setColumnWidth(4, 40);
    Grille->setColumnWidth(5, 40);
    Memo->setPlainText(constmes::AideParamAnimation1 + u'\n' + constmes::AideParamAnimation2);
    connect(OKBtn, &QPushButton::clicked, this, Commande([this] {
        OKBtnClick();
        accept();
    }));
    connect(AbandonBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Rows without a record stay empty. Names are read-only. The active and geometric marks are check
// boxes placed as cell widgets in columns 4 and 5.
void TParamAnimationDlg::FormActivate()
{
    Grille->setRowCount(NbreParamAnim);
    for (int i = 0; i < NbreParamAnim; ++i) {
        const TparamAnimation *r = record(i);
        if (r == nullptr)
            continue;
        auto *nom = new QTableWidgetItem(r->nomA);
        nom->setFlags(Qt::ItemIsEnabled);
        Grille->setItem(i, 0, nom);
        const double v[3] = {r->DebutA, r->FinA, r->PasA};
        for (int c = 1; c <= 3; ++c)
            Grille->setItem(i, c, new QTableWidgetItem(FormatPrecision(v[c - 1])));
        for (int c = 4; c <= 5; ++c) {
            auto *b = new QCheckBox(Grille);
            b->setChecked(c == 4 ? r->Active : r->VariationLog);
            Grille->setCellWidget(i, c, b);
        }
    }
}

void TParamAnimationDlg::OKBtnClick()
{
    // The row count is checked too, in case the grid holds fewer rows than NbreParamAnim.
    for (int i = 0; i < NbreParamAnim && i < Grille->rowCount(); ++i) {
        TparamAnimation *r = record(i);
        if (r == nullptr)
            continue;
        // Every cell read before any is taken: one that does not read is said, the
        // dialog stays open, and the animation keeps its settings.
        double *champs[3] = {&r->DebutA, &r->FinA, &r->PasA};
        double lus[3] = {r->DebutA, r->FinA, r->PasA};
        for (int c = 1; c <= 3; ++c)
            if (const QTableWidgetItem *item = Grille->item(i, c)) {
                try {
                    // LitSaisie throws on an unreadable cell. The rethrow skips accept in the OK
                    // handler, and rows before this one have already been written.
                    lus[c - 1] = LitSaisie(item->text());
                } catch (const Exception &) {
                    Grille->setCurrentCell(i, c);
                    throw;
                }
            }
        for (int c = 0; c < 3; ++c)
            *champs[c] = lus[c];
        // A negative step is taken as its absolute value.
        r->PasA = std::abs(r->PasA);
        if (QCheckBox *b = caseDe(Grille, i, 4))
            r->Active = b->isChecked();
        if (QCheckBox *b = caseDe(Grille, i, 5))
            r->VariationLog = b->isChecked();
    }
    bool actif = false;
    for (int i = 0; i < NbreParamAnim; ++i)
        actif = actif || (record(i) != nullptr && record(i)->Active);
    // When no record is active, the one on the last row is made active.
    if (!actif && record(NbreParamAnim - 1) != nullptr)
        record(NbreParamAnim - 1)->Active = true;
    for (int i = 0; i < NbreParamAnim; ++i)
        if (TparamAnimation *r = record(i)) {
            r->codeA = indexConstExp[std::size_t(i)];
            // The result is ignored. On failure the record keeps the replaced factor and start.
            ValideParamAnimation(*r);
        }
}
