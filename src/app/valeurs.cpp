#include "app/valeurs.h"

#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "numerics/fmath.h"

TFValeurs::TFValeurs(QWidget *parent) : QWidget(parent)
{
    setupUi(this);
    gardeMemo_ = std::make_unique<TgardeMemoValeurs>(&memo_);
}

// The memo the files use goes back to the program's stand-in before the controls go.
TFValeurs::~TFValeurs() = default;

QStringList TFValeurs::TmemoFenetre::Lignes() const
{
    if (f_.Memo->document()->isEmpty())
        return {};
    return f_.Memo->toPlainText().split(u'\n');
}

void TFValeurs::TmemoFenetre::Vide() { f_.Memo->clear(); }

void TFValeurs::TmemoFenetre::Ajoute(const QString &ligne) { f_.Memo->appendPlainText(ligne); }

bool TFValeurs::TmemoFenetre::LogBox() const { return f_.LogBox->isChecked(); }

void TFValeurs::TmemoFenetre::SetLogBox(bool coche) { f_.LogBox->setChecked(coche); }

// The grids, the sheet's graph and the expressions commands fill these in.
void TFValeurs::TraceGridVariab() {}
void TFValeurs::TraceGridParam() {}
void TFValeurs::MajGraphe(TtypeMaj) {}
void TFValeurs::Recalculer() {}
void TFValeurs::PassageEnRadian(bool) {}
void TFValeurs::MajBtnClick() {}

void TFValeurs::ChangeAngle(bool degre)
{
    if (AngleEnDegre == degre)
        return;
    ChangeUniteAngle(degre);
    RecalculToutesPages();
    TraceGridVariab();
    WMMesMaj(TtypeMaj::ValeursRecalculees);
}
