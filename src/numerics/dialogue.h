#pragma once
// Questions, messages and file choices put to the user. The engine asks through the
// routines below; the start-up installs the Qt service (platform/dialoguesQt.h), tests
// install a scripted one (dialogueScripte.h). Without a service, questions are answered
// No, file choices are cancelled and messages go to the error output.
#include "numerics/garde.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <variant>

enum class TreponseDialogue { Oui, Non, Annuler };

// What a file choice asks for: the caption of the dialog, the folder it opens in, the
// name it proposes and its filters ("Données (*.mw3 *.mxml)"), the first one selected.
struct TdemandeFichier
{
    QString titre;
    QString dossier;
    QString nom;
    QStringList filtres;
};

class TServiceDialogue
{
public:
    virtual ~TServiceDialogue() = default;
    // Yes/No, default Yes, plus a Help button when aide > 0. True only for Yes.
    virtual bool Question(const QString &message, int aide) = 0;
    // Yes/No/Cancel, default Yes; closing the box is Cancel.
    virtual TreponseDialogue QuestionAnnuler(const QString &message) = 0;
    // Error box with OK, plus Help when aide != 0.
    virtual void Erreur(const QString &message, int aide) = 0;
    virtual void Information(const QString &message) = 0;
    // The full name of an existing file to open; empty: Cancel.
    virtual QString ChoixOuvrir(const TdemandeFichier &demande) = 0;
    // Existing files to open, in the dialog's order; empty: Cancel. A service that chooses
    // one file at a time gives the single choice.
    virtual QStringList ChoixOuvrirPlusieurs(const TdemandeFichier &demande);
};

// The service in use (never null).
TServiceDialogue &ServiceDialogue();
// Installs a service (nullptr: none) and returns the one it replaces (nullptr: none).
TServiceDialogue *InstalleServiceDialogue(TServiceDialogue *service);
using TgardeServiceDialogue = Tgarde<InstalleServiceDialogue>;

bool OKMes(const QString &message, int aide = 0);
void AfficheErreur(const QString &message, int aide = 0);
// The file chosen by the user; empty when the choice was cancelled.
QString NomFichierOuvrir(const TdemandeFichier &demande);
QStringList NomsFichiersOuvrir(const TdemandeFichier &demande);

// One argument of FormatMes / OKformat.
struct TargFormat
{
    std::variant<qint64, double, QString> v;
    TargFormat(int x) : v(qint64(x)) {}
    TargFormat(qint64 x) : v(x) {}
    TargFormat(double x) : v(x) {}
    TargFormat(const QString &x) : v(x) {}
    TargFormat(const char *x) : v(QString::fromUtf8(x)) {}
};

// Fills the directives of a pattern in order: %d, %s, %f, %e, %g (optional '-', width
// and .precision), %x, and %% for a percent sign. Numbers use '.' whatever the locale.
QString FormatMes(const QString &format, std::initializer_list<TargFormat> arguments);
bool OKformat(const QString &format, std::initializer_list<TargFormat> arguments);
