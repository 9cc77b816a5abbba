// The harness of the fuzz targets: a document started once with no recovery copy and
// scripted dialogues, each input written to a file of this process before it is read, and
// the checks every reader and the compiler must pass on any input:
// - the reader answers true, or false with an error (ErreurFichier or a message shown), and
//   no exception leaves it;
// - LectureEnCours and AjoutEnCours are false afterwards;
// - the document keeps within its limits of pages, rows and quantities;
// - a refused append leaves the document as it was;
// - a native or XML document that was read is written, read again and written again to the
//   same bytes (NaN included).
// A failed check aborts the fuzzer; the replay test of the ordinary suite (MESURIEL_REJEU)
// compiles the same targets and turns a failed check into a test failure.
#pragma once

#include "document/formules/grandeurs.h"
#include "document/genres.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "files/memovaleurs.h"
#include "files/mesfile.h"
#include "files/mesfileXML.h"
#include "numerics/dialogueScripte.h"
#include "numerics/exceptions.h"
#include "numerics/mesutil.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// --- the checks

// What a failed check does: the fuzzer aborts with the check's text; the replay test
// records a failure instead.
inline void (*EchecEssai)(const char *quoi) = [](const char *quoi) {
    std::fprintf(stderr, "Essai: %s\n", quoi);
    std::abort();
};

inline void Exige(bool condition, const char *quoi)
{
    if (!condition)
        EchecEssai(quoi);
}

// The file of this process with that extension, in memory where the system offers it.
inline QString FichierEssai(const char *extension)
{
    const QString dossier = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    return dossier + QStringLiteral("/mesuriel-fuzz-%1.%2")
                         .arg(QCoreApplication::applicationPid())
                         .arg(QLatin1StringView(extension));
}

inline QByteArray ContenuEssai(const QString &nom)
{
    QFile f(nom);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool EcritEssai(const QString &nom, const uint8_t *donnees, size_t taille)
{
    QFile f(nom);
    return f.open(QIODevice::WriteOnly) && f.write(reinterpret_cast<const char *>(donnees), qint64(taille)) == qint64(taille);
}

// The dialogues of every target: questions answered No, messages recorded.
inline TServiceDialogueScripte &DialoguesEssai()
{
    static TServiceDialogueScripte *dialogues = [] {
        DebutDocument();
        return new TServiceDialogueScripte;
    }();
    return *dialogues;
}

// What a target does before each document besides emptying it, as the program does between
// two documents (the settings target closes the document in the main window); none by default.
inline void (*AvantDocumentEssai)() = nullptr;

// An empty document, no kept values, no message, no reading under way.
inline void ViderEssai()
{
    if (AvantDocumentEssai != nullptr)
        AvantDocumentEssai();
    DialoguesEssai().vus.clear();
    ResetDocument();
    MemoValeurs().Vide();
    ErreurFichier.clear();
    LectureEnCours = AjoutEnCours = false;
}

// Before each input: the dialogues, the working file and the XML clock of the harness (set
// for each input: the replay test puts settings and services back after each target), the
// bytes written to `nom`, then an empty document. False when the file could not be written.
inline bool PrepareEssai(const QString &nom, const uint8_t *donnees, size_t taille)
{
    InstalleServiceDialogue(&DialoguesEssai()); // the program's start-up installs its own
    NomFichierTravail.clear();                  // no recovery copy
    InstalleHorlogeXML([] { return 46000.5; }); // the XML variant's date: one for every write
    if (!EcritEssai(nom, donnees, taille))
        return false;
    ViderEssai();
    return true;
}

// The document keeps within 32 pages of 131,072 rows and 100 quantities.
inline void VerifieLimites()
{
    Exige(NbrePages >= 0 && NbrePages <= MaxPages, "plus de 32 pages");
    Exige(NbreGrandeurs >= 0 && NbreGrandeurs <= MaxGrandeurs, "plus de 100 grandeurs");
    for (int p = 1; p <= NbrePages; ++p)
        Exige(pages[p] != nullptr && pages[p]->nmes() >= 0 && pages[p]->nmes() <= NmesMaxAbsolu,
              "une page de plus de 131072 lignes");
}

// Runs a reader: no exception leaves it; false comes with an error; no reading left under
// way; the document within its limits. Its answer.
template <class F>
bool Lecture(F &&lit)
{
    const size_t vusAvant = DialoguesEssai().vus.size();
    ErreurFichier.clear();
    bool lu = false;
    try {
        lu = lit();
    } catch (...) {
        Exige(false, "une exception sort du lecteur");
    }
    if (!lu)
        Exige(!ErreurFichier.isEmpty() || DialoguesEssai().vus.size() > vusAvant, "refus sans message");
    Exige(!LectureEnCours, "LectureEnCours reste vrai");
    Exige(!AjoutEnCours, "AjoutEnCours reste vrai");
    VerifieLimites();
    return lu;
}

// Everything a user sees of the document, as text (values by their bits, NaN included).
inline QStringList EtatDocument()
{
    QStringList e;
    for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c)
        e.append(QStringLiteral("%1 %2 %3 %4")
                     .arg(grandeurs[c]->nom)
                     .arg(int(grandeurs[c]->genreG))
                     .arg(int(grandeurs[c]->FormatU))
                     .arg(int(grandeurs[c]->fonct.genreC)));
    for (int p = 1; p <= NbrePages; ++p) {
        const Tpage &page = *pages[p];
        QString l = page.CommentaireP + QStringLiteral(" %1:").arg(page.nmes());
        for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c) {
            quint64 bits;
            std::memcpy(&bits, &page.ValeurConst[c], sizeof bits);
            l += QStringLiteral(" c%1").arg(bits, 0, 16);
            if (page.ValeurVar[c])
                for (int i = 0; i < page.nmes(); ++i) {
                    std::memcpy(&bits, &(*page.ValeurVar[c])[i], sizeof bits);
                    l += QStringLiteral(" %1").arg(bits, 0, 16);
                }
        }
        e.append(l);
    }
    e += MemoValeurs().Lignes();
    return e;
}

// Runs an append like Lecture; a refused append leaves the document as it was.
template <class F>
bool Ajout(F &&ajoute)
{
    const QStringList avant = EtatDocument();
    const bool ajoute_ = Lecture(ajoute);
    if (!ajoute_)
        Exige(EtatDocument() == avant, "un ajout refusé a changé le document");
    return ajoute_;
}

// The open document, once written by ecrit into `sortie`, read again by lit and written
// again: the same bytes both times. With `repere`, the document goes through one write and
// read first: the windows that own settings sections keep state from the previous document
// until a refresh, which the program runs after every opening and the harness does not.
template <class E, class L>
void VerifieAllerRetour(const QString &sortie, E &&ecrit, L &&lit, bool repere = false)
{
    if (repere) {
        Exige(ecrit(sortie), "document lu mais pas écrit");
        ViderEssai();
        Exige(Lecture([&] { return lit(sortie); }), "document écrit mais pas relu");
    }
    Exige(ecrit(sortie), "document lu mais pas écrit");
    const QByteArray premier = ContenuEssai(sortie);
    ViderEssai();
    Exige(Lecture([&] { return lit(sortie); }), "document écrit mais pas relu");
    Exige(ecrit(sortie), "document relu mais pas écrit");
    Exige(ContenuEssai(sortie) == premier, "écrit, relu et écrit : octets différents");
}

inline bool EcritWinEssai(const QString &nom) { return FichierMesuriel.EcritWin(nom); }
inline bool LitWinEssai(const QString &nom)
{
    NomFichierDonnees = nom;
    return FichierMesuriel.LitWin();
}
inline bool EcritXMLEssai(const QString &nom) { return FichierMesuriel.EcritXML(nom); }
inline bool LitXMLEssai(const QString &nom) { return FichierMesuriel.LitXML(nom, true); }

// The open document: t and x, x in exponent format, two pages of three rows with their
// comments, a kept value.
inline void DocumentDeuxPages()
{
    ResetDocument();
    const CodeGrandeur t = AjouteExperimentale(QStringLiteral("t"), Variable);
    const CodeGrandeur x = AjouteExperimentale(QStringLiteral("x"), Variable);
    grandeurs[x]->FormatU = fExponent;
    for (int p = 1; p <= 2; ++p) {
        NouvellePage();
        Tpage &page = *pages[pageCourante];
        page.CommentaireP = QStringLiteral("page %1").arg(p);
        page.SetNmes(3);
        for (int i = 0; i < 3; ++i) {
            (*page.ValeurVar[t])[i] = i;
            (*page.ValeurVar[x])[i] = p * 10 + i;
        }
    }
    MemoValeurs().Ajoute(QStringLiteral("v=dx/dt"));
}

// --- the entry points

// Before the first input: the offscreen platform, a private home for the preferences and
// the documents folder, and the application object the windows and the clipboard need.
inline void InitialiseEssai(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString home = QDir::tempPath() + QStringLiteral("/mesuriel-fuzz-home-%1").arg(QCoreApplication::applicationPid());
    QDir().mkpath(home);
    qputenv("HOME", QFile::encodeName(home));
    qunsetenv("XDG_CONFIG_HOME");
    new QApplication(*argc, *argv);
}

// The libFuzzer entry points of a target whose test function is `essai`; compiled for the
// replay test, the target keeps its test function only.
#ifdef MESURIEL_REJEU
#define CIBLE_FUZZ(essai)
#else
#define CIBLE_FUZZ(essai)                                                                \
    extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)                         \
    {                                                                                    \
        InitialiseEssai(argc, argv);                                                     \
        return 0;                                                                        \
    }                                                                                    \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille)         \
    {                                                                                    \
        return essai(donnees, taille);                                                   \
    }
#endif
