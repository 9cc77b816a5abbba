// The values window's control variable of a simulation (name, unit, bounds, number of
// points of the simulated abscissa) and the angle unit of the document.
#include "app/valeurs.h"

#include "app/images.h"
#include "app/mesMain.h"
#include "numerics/protege.h"
#include "document/formules/fonction.h"
#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/exceptions.h"
#include "numerics/fmath.h"
#include "numerics/ligneswin.h"
#include "numerics/mesutil.h"
#include "numerics/saisienombre.h"
#include "platform/champNombre.h"

#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <cmath>

namespace {


// Row i of the simulated abscissa (quantity 0) on the page, for reading or writing; nullptr
// when there is none.
double *abscisse(Tpage *page, int i)
{
    // nullptr for no page, no quantities, no value vector for quantity 0, or i outside its rows,
    // so a caller may pass n - 1 for a page with no rows and get nullptr.
    if (page == nullptr || NbreGrandeurs == 0 || !page->ValeurVar[0] || i < 0 || i >= int(page->ValeurVar[0]->size()))
        return nullptr;
    return &(*page->ValeurVar[0])[i];
}

bool litNombre(const QString &texte, double &x)
{
    // GetFloat reports a bad text by throwing Exception; x is assigned only on success, so on
    // false it keeps what the caller put in it, which RecalculSimulation uses as its fallback.
    try {
        x = GetFloat(texte);
        return true;
    } catch (const Exception &) {
        return false;
    }
}

} // namespace

void TFValeurs::connecteSimulation()
{
    // A row-count change marks the simulation to regenerate and, through VerifMinMax with no
    // sender, resizes the current page at once.
    connect(NombreXSB, &QSpinBox::valueChanged, this, Commande([this] {
        MajSimulation = true;
        VerifMinMax(nullptr);
    }));
    // Bounds and log scale only mark the simulation for the next Mise à jour; name and unit mark a
    // compilation instead, since they change quantity 0.
    for (QLineEdit *edit : {MiniXEdit, MaxiXedit})
        connect(edit, &QLineEdit::textChanged, this, Commande([this] { MajSimulation = true; }));
    connect(LogBox, &QCheckBox::toggled, this, Commande([this] { MajSimulation = true; }));
    for (QLineEdit *edit : {nomXedit, UniteXedit})
        connect(edit, &QLineEdit::textChanged, this, Commande([] { CompileAfaire = true; }));
}

bool TFValeurs::VerifMinMax(QObject *Sender)
{
    bool lu = true;
    try {
        // Maxi is read before Mini: when Maxi fails, Mini is not read and both keep their values.
        MaxSimulation = GetFloat(MaxiXedit->text());
        MinSimulation = GetFloat(MiniXEdit->text());
        Tpage *page = PageCourante();
        // The row count comes from the spin box, never under 16, and is set only when the spin box
        // sent or the simulation is already pending.
        if (page != nullptr && (Sender == NombreXSB || MajSimulation))
            page->SetNmes(std::max(NombreXSB->value(), 16));
        // References to the globals, so each adjustment below writes straight into MinSimulation
        // and MaxSimulation.
        double &mini = MinSimulation, &maxi = MaxSimulation;
        if (Sender == MiniXEdit) {
            if (double *x0 = abscisse(page, 0))
                *x0 = mini;
            // Maxi stays above Mini, on the same side of zero.
            if (mini >= maxi) {
                // Mini 5 over Maxi 3 gives Maxi 10; Mini -4 gives Maxi -2; Mini 0 gives 0 again,
                // hence Maxi 1.
                maxi = mini >= 0 ? 2 * mini : mini / 2;
                if (maxi == mini)
                    maxi = 1;
                ecritBorne(MaxiXedit, maxi);
            }
        } else if (Sender == MaxiXedit) {
            if (mini >= maxi) {
                // Maxi 4 gives Mini 2; Maxi -3 gives Mini -6; Maxi 0 gives 0 again, hence Mini -1.
                mini = maxi > 0 ? maxi / 2 : 2 * maxi;
                if (mini == maxi)
                    mini = -1;
                ecritBorne(MiniXEdit, mini);
            }
            const int n = page != nullptr ? page->nmes() : 0;
            // The last row lies one step short of Maxi, the range cut into n steps: Mini 0, Maxi
            // 10 and 100 rows give 9.9.
            if (double *xn = abscisse(page, n - 1); xn != nullptr && n > 0)
                *xn = maxi - (maxi - mini) / n;
        }
    } catch (const Exception &) {
        lu = false; // a value read before the error stays
    }
    // Set even when a bound failed, so the next Mise à jour still regenerates.
    MajSimulation = true;
    return lu;
}

// A bound that does not read is said, naming its text; the field keeps it for the user to
// mend.
bool TFValeurs::verifieBornes(QObject *edit)
{
    if (VerifMinMax(edit))
        return true;
    // Each bound is read again in VerifMinMax's order, and the loop stops at the first that
    // Protege reports as failing, so one refused bound is said at a time.
    for (const QLineEdit *borne : {MaxiXedit, MiniXEdit}) // in the order VerifMinMax reads them
        if (!Protege([borne] { LitSaisie(borne->text()); }))
            break;
    return false;
}

void TFValeurs::ecritBorne(QLineEdit *edit, double valeur)
{
    edit->setText(affichenombre::Generale(valeur, 15, 1, SeparateurDecimal));
}

void TFValeurs::AfficheSimulation()
{
    // The blockers keep this filling from firing the handlers of connecteSimulation, which would
    // mark a regeneration or a compilation.
    const QSignalBlocker n(NombreXSB), nom(nomXedit), unite(UniteXedit), mini(MiniXEdit), maxi(MaxiXedit),
        log(LogBox);
    if (NbreGrandeurs > 0) {
        nomXedit->setText(grandeurs[0]->nom);
        UniteXedit->setText(grandeurs[0]->nomUnite());
    }
    ecritBorne(MiniXEdit, MinSimulation);
    ecritBorne(MaxiXedit, MaxSimulation);
    // The row count shown is that of page 1; with no pages the spin box keeps its value.
    if (const Tpage *page = NbrePages > 0 ? pages[1] : nullptr)
        NombreXSB->setValue(page->nmes());
    LogBox->setChecked(EchelleLogSimulation);
    MajSimulation = false;
}

// A bound that does not read is taken from the page's abscissa, and written back.
void TFValeurs::RecalculSimulation()
{
    const int n = NombreXSB->value();
    Tpage *page = PageCourante();
    double mini = MinSimulation, maxi = MaxSimulation;
    // A bound that does not read falls back on the page: Mini takes the first abscissa row when it
    // is finite, else the stored MinSimulation.
    if (!litNombre(MiniXEdit->text(), mini)) {
        if (const double *x0 = abscisse(page, 0); x0 != nullptr && std::isfinite(*x0))
            mini = *x0;
        ecritBorne(MiniXEdit, mini);
    }
    if (!litNombre(MaxiXedit->text(), maxi)) {
        const int m = page != nullptr ? page->nmes() : 0;
        // Maxi extends the last row by one step: 5 rows ending at 6 with Mini 2 give a step of (6
        // - 2) / 4 = 1 and Maxi 7, the layout VerifMinMax writes.
        if (const double *l = abscisse(page, m - 1); l != nullptr && m > 1 && std::isfinite(*l))
            maxi = *l + (*l - mini) / (m - 1);
        ecritBorne(MaxiXedit, maxi);
    }
    // Every page gets the same row count and is renumbered by its position.
    for (int p = 1; p <= NbrePages; ++p) {
        pages[p]->Numero = p;
        pages[p]->SetNmes(n);
    }
    MaxSimulation = maxi;
    MinSimulation = mini;
    EchelleLogSimulation = LogBox->isChecked();
    MajSimulation = false;
    // A pending compilation recomputes the pages itself; otherwise each page is recomputed here
    // and the views are told.
    if (CompileAfaire)
        CompileExpressions();
    else {
        PourChaquePage([](Tpage &p) {
            p.RecalculP();
            p.changeAdresse = false;
        });
        if (Tpage *courante = PageCourante())
            courante->affecteVariableP(false);
        WMMesMaj(TtypeMaj::ValeursRecalculees);
    }
    MajSimulation = false;
}

// Enter checks the bounds (the key goes no further), Tab leaves, other characters go
// through the number filter.
bool TFValeurs::ToucheSimulation(QObject *edit, QKeyEvent *touche)
{
    const int k = touche->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        verifieBornes(edit);
        return true;
    }
    const QString texte = touche->text();
    // Tab, keys without printable text and Ctrl, Alt or Meta shortcuts go on to the field
    // untouched.
    if (k == Qt::Key_Tab || texte.isEmpty() || !texte[0].isPrint() ||
        (touche->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    if (ToucheRefusee(static_cast<QWidget *>(edit), *touche, CarSaisieNombre))
        return true; // said beside the field
    QChar c = texte[0];
    // FiltreToucheNombre may swap the character; a swapped one is inserted in place of the key, an
    // unchanged one lets the key through.
    FiltreToucheNombre(c);
    if (c != texte[0]) {
        static_cast<QLineEdit *>(edit)->insert(QString(c));
        return true;
    }
    return false;
}

void TFValeurs::SortieSimulation(QObject *edit)
{
    // The exit of a field left while the focus goes back is not checked again.
    if (focusEnRetour_)
        return; // the focus is going back to a field that refused its text
    if (edit == NombreXSB)
        RecalculSimulation();
    else if (edit == MiniXEdit || edit == MaxiXedit) {
        if (!verifieBornes(edit))
            GardeFocus(static_cast<QWidget *>(edit));
    } else if (edit == nomXedit)
        nomXeditExit();
    else if (edit == UniteXedit)
        UniteXeditExit();
}

void TFValeurs::GardeFocus(QWidget *champ)
{
    if (focusEnRetour_)
        return;
    // The flag turns away a second request and SortieSimulation until the deferred call has run.
    focusEnRetour_ = true;
    // A zero-delay timer runs after the current focus change is over; QPointer makes the call skip
    // a field deleted meanwhile.
    QTimer::singleShot(0, this, Commande([this, champ = QPointer<QWidget>(champ)] {
        if (champ)
            champ->setFocus();
        focusEnRetour_ = false;
    }));
}

void TFValeurs::nomXeditExit()
{
    if (NbreGrandeurs == 0)
        return;
    const QString nom = nomXedit->text();
    // An accepted name renames quantity 0 and, when it exists, the step quantity as Δ followed by
    // the name; a refused one keeps the focus and shows MessageErreurCompile.
    if (VerifNom(nom, 0)) {
        grandeurs[0]->nom = nom;
        if (grandeurs[cDeltaT] != nullptr)
            grandeurs[cDeltaT]->nom = QStringLiteral("Δ") + nom;
        return;
    }
    GardeFocus(nomXedit);
    AfficheErreur(MessageErreurCompile);
}

// "°" makes the document's angles degrees, "rad" radians ("°C" is a temperature).
void TFValeurs::UniteXeditExit()
{
    if (NbreGrandeurs == 0)
        return;
    Tgrandeur &x = *grandeurs[0];
    const QString texte = UniteXedit->text();
    try {
        x.setNomUnite(texte);
    } catch (const EUniteError &) {
        // A unit that setNomUnite rejects is still kept as typed, with the quantity marked
        // incorrect.
        x.imposeNomUnite(texte);
        x.Correct = false;
    }
    if (texte.contains(u'\u00B0') && !x.isCelsius)
        ChangeAngle(true);
    else if (texte.contains(QStringLiteral("rad")))
        ChangeAngle(false);
    // An incorrect unit keeps the focus unless the user accepts it.
    if (!x.Correct && !OKMes(constmes::UniteNonReconnue.arg(texte), constmes::AideUniteNonReconnue))
        GardeFocus(UniteXedit);
}

// --- angle unit

void TFValeurs::ChangeAngle(bool degre)
{
    // The unit changes first and every page is recomputed, so the buttons, the grid and the other
    // views then show values in the new unit.
    if (AngleEnDegre == degre)
        return;
    ChangeUniteAngle(degre);
    RecalculToutesPages();
    majBoutonsAngle();
    TraceGridVariab();
    WMMesMaj(TtypeMaj::ValeursRecalculees);
}

void TFValeurs::PassageEnRadian(bool force)
{
    if (!AngleEnDegre)
        return;
    if (force) {
        // prevenirPi lets the question come at most once in the run; a forced switch clears it
        // too, so the notice is not repeated either.
        if (prevenirPi)
            ServiceDialogue().Information(constmes::PassageRadian);
        ChangeAngle(false);
        prevenirPi = false;
    } else if (prevenirPi) {
        if (OKMes(constmes::QuestionPassageRadian))
            ChangeAngle(false);
        prevenirPi = false;
    }
}

void TFValeurs::RadDegTabBtnClick()
{
    // NomAngle[1] names degrees, as majBoutonsAngle shows, so the question names the unit switched
    // to: index 0 while in degrees.
    if (OKMes(constmes::PassageEn + constmes::NomAngle[AngleEnDegre ? 0 : 1]))
        ChangeAngle(!AngleEnDegre);
}

// The main window's button names the unit in use; the sheets' buttons show its picture.
void TFValeurs::majBoutonsAngle()
{
    const int unite = AngleEnDegre ? 1 : 0;
    if (FMesurielMain != nullptr) {
        FMesurielMain->TrigoBtn->setText(constmes::NomAngle[unite]);
        FMesurielMain->TrigoBtn->setToolTip(constmes::HintAngle[unite]);
        FMesurielMain->TrigoBtn->setStatusTip(constmes::HintAngle[unite]);
    }
    // The icon is set only when the image list exists and holds that index.
    if (ImagesData != nullptr && ImageAngle[unite] < ImagesData->ImagesList.size())
        for (QToolButton *bouton : {RadDegTabBtn, RadDegExpBtn})
            bouton->setIcon(ImagesData->ImagesList[ImageAngle[unite]]);
}
