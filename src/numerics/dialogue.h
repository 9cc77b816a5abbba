#pragma once
// Questions and messages to the user. The engine asks through the routines below; the
// program installs a message-box service at start, tests install a scripted one
// (dialogueScripte.h). Without a service, questions are answered No and messages go to
// the error output.
#include <QString>

#include <initializer_list>
#include <variant>

enum class TreponseDialogue { Oui, Non, Annuler };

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
};

// The service in use (never null).
TServiceDialogue &ServiceDialogue();
// Installs a service (nullptr: none) and returns the one it replaces.
TServiceDialogue *InstalleServiceDialogue(TServiceDialogue *service);

bool OKMes(const QString &message, int aide = 0);
void AfficheErreur(const QString &message, int aide = 0);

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
