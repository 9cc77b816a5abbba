#pragma once
// Routines shared by the writer, the reader and the append of the native file: the section
// tags, the file on disk, the reading of data lines and of value rows, the trimming of empty
// rows, and what a read changes besides the document, put back when it fails (the readers of
// the other formats use them too).
#include "document/genres.h"
#include "files/reglagesfichier.h"
#include "numerics/mesutil.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class Tpage;

inline constexpr char EnteteWin[] = "ORBELINE MESURIEL WINDOWS 1.0";

// --- the section tags
// A section line is "£n TAG", a page's sub-section line "&n TAG", n its count of lines.
enum class Tsection : std::uint8_t {
    Page, Graphe, Fourier, Statistique,
    NomConst, NomVar, NomParam, NomSauve, NomTC, MecaVar, GenreVar,
    UniteConst, UniteVar, UniteParam, FormatConst, FormatVar, AffConst, AffVar,
    PrecisionConst, PrecisionVar, SignifConst, SignifVar, SignifTC, SignifTV,
    IncertConst, IncertGlb, Incertitude, Memo, Modelisation,
    Trigo, Chi2, TriData, Acquisition, DateTime, GrandeurTri, LogBox, Inconnue
};
enum class TsousSection : std::uint8_t {
    ValeurVar, ValeurConst, ValeurParam, ValeurStat, Debut, Fin, Options,
    IncertVar, IncertConst, IncertGlb, IncertParam, StdevParam, OrigineTemps,
    TexteVar, TexteConst, BornesFFT, Inconnue
};

// One row of the tables below. The writer writes `tag`; the reader and the appender take
// the first row that a tag line matches: its key (the line from its fourth character)
// begins with `debut`, the line holds `mot1` and `mot2`, and its count is `lignes` (empty
// or -1: no condition). These are the tests the files have always been read with, so a
// row of section Inconnue stops the search for the lines that only begin like a known tag.
template <class S>
struct TtagSection
{
    S section;
    QStringView tag = {}; // empty: a section the program reads but no longer writes
    QStringView debut = {};
    QStringView mot1 = {};
    QStringView mot2 = {};
    int lignes = -1;
};

inline constexpr TtagSection<Tsection> TagsSections[] = {
    {Tsection::Page, u"PAGE COMMENT", u"PAGE"},
    {Tsection::Inconnue, {}, u"GRAPHE", u"CONST"},
    {Tsection::Graphe, CleGrapheVar, u"GRAPHE"},
    {Tsection::Fourier, CleFourier, u"FOURIER"},
    {Tsection::Statistique, CleStatistique, u"STATISTIQUE"},
    {Tsection::NomConst, u"NOM CONST", {}, u"NOM", u"CONST"},
    {Tsection::NomVar, u"NOM VAR", {}, u"NOM", u"VAR"},
    {Tsection::NomParam, u"NOM PARAM", {}, u"NOM", u"PARAM"},
    {Tsection::NomSauve, {}, {}, u"NOM", u"SAUVE"},
    {Tsection::NomTC, u"NOM TC", {}, u"NOM", u"TC"},
    {Tsection::Inconnue, {}, {}, u"NOM"},
    {Tsection::MecaVar, u"MECA VAR", {}, u"MECA", u"VAR"},
    {Tsection::GenreVar, u"GENRE VAR", {}, u"GENRE", u"VAR"},
    {Tsection::UniteConst, u"UNITE CONST", {}, u"UNITE", u"CONST"},
    {Tsection::UniteVar, u"UNITE VAR", {}, u"UNITE", u"VAR"},
    {Tsection::UniteParam, u"UNITE PARAM", {}, u"UNITE", u"PARAM"},
    {Tsection::Inconnue, {}, {}, u"UNITE"},
    {Tsection::FormatConst, u"FORMAT CONST", {}, u"FORMAT", u"CONST"},
    {Tsection::FormatVar, u"FORMAT VAR", {}, u"FORMAT", u"VAR"},
    {Tsection::Inconnue, {}, {}, u"FORMAT"},
    {Tsection::AffConst, u"AFF CONST", {}, u"AFF", u"CONST"},
    {Tsection::AffVar, u"AFF VAR", {}, u"AFF", u"VAR"},
    {Tsection::Inconnue, {}, {}, u"AFF"},
    {Tsection::PrecisionConst, u"PRECISION CONST", {}, u"PRECISION", u"CONST"},
    {Tsection::PrecisionVar, u"PRECISION VAR", {}, u"PRECISION", u"VAR"},
    {Tsection::Inconnue, {}, {}, u"PRECISION"},
    {Tsection::SignifConst, u"SIGNIF CONST", {}, u"SIGNIF", u"CONST"},
    {Tsection::SignifVar, u"SIGNIF VAR", {}, u"SIGNIF", u"VAR"},
    {Tsection::SignifTC, u"SIGNIF TC", {}, u"SIGNIF", u"TC"},
    {Tsection::SignifTV, u"SIGNIF TV", {}, u"SIGNIF", u"TV"}, // text Variables; older readers pass it over
    {Tsection::Inconnue, {}, {}, u"SIGNIF"},
    {Tsection::IncertConst, u"INCERT CONST", {}, u"INCERT", u"CONST"},
    {Tsection::IncertGlb, {}, {}, u"INCERT", u"GLB"},
    {Tsection::Incertitude, u"INCERTITUDE", {}, u"INCERT", u"TUDE"},
    {Tsection::Inconnue, {}, {}, u"INCERT"},
    {Tsection::Memo, u"MEMO GRANDEURS", {}, u"GRANDEURS", u"MEMO"},
    {Tsection::Inconnue, {}, {}, u"GRANDEURS"},
    {Tsection::Modelisation, u"MODELISATION", {}, u"MODELISATION"},
    {Tsection::Trigo, u"TRIGO", {}, u"TRIGO"},
    {Tsection::Chi2, u"CHI2", {}, u"CHI2"},
    {Tsection::TriData, u"TRIDATA", {}, u"TRIDATA"},
    {Tsection::Acquisition, u"ACQUISITION", {}, u"ACQUISITION"},
    {Tsection::DateTime, {}, u"DATETIME"},
    {Tsection::GrandeurTri, u"GrandeurTri", {}, u"GrandeurTri"},
    {Tsection::LogBox, u"LOGBOX", u"LOGBOX"},
};

inline constexpr TtagSection<TsousSection> TagsSousSections[] = {
    {TsousSection::ValeurVar, u"VALEUR VAR", {}, u"VALEUR", u"VAR"},
    {TsousSection::ValeurConst, u"VALEUR CONST", {}, u"VALEUR", u"CONST"},
    {TsousSection::ValeurParam, u"VALEUR PARAM", {}, u"VALEUR", u"PARAM"},
    {TsousSection::ValeurStat, u"VALEUR STAT", {}, u"VALEUR", u"STAT"},
    {TsousSection::Inconnue, {}, {}, u"VALEUR"},
    {TsousSection::Debut, u"DEBUT", {}, u"DEBUT"},
    {TsousSection::Fin, u"FIN", {}, u"FIN"},
    {TsousSection::Options, u"OPTIONS", {}, u"OPTIONS"},
    {TsousSection::IncertVar, u"INCERT VAR", {}, u"INCERT", u"VAR"},
    {TsousSection::IncertConst, u"INCERT CONST", {}, u"INCERT", u"CONST"},
    {TsousSection::IncertGlb, {}, {}, u"INCERT", u"GLB"},
    {TsousSection::IncertParam, u"INCERT PARAM", {}, u"INCERT", u"PARAM"},
    {TsousSection::Inconnue, {}, {}, u"INCERT"},
    {TsousSection::StdevParam, u"STDEV PARAM", {}, u"STDEV", u"PARAM"},
    {TsousSection::Inconnue, {}, {}, u"STDEV"},
    {TsousSection::OrigineTemps, {}, {}, u"ORIGINE TEMPS"},
    {TsousSection::TexteVar, u"TEXTE VAR", {}, u"TEXTE", u"VAR"},
    {TsousSection::TexteConst, u"TEXTE CONST", {}, u"TEXTE", u"CONST"},
    {TsousSection::Inconnue, {}, {}, u"TEXTE"},
    {TsousSection::BornesFFT, u"BORNES FFT", {}, u"BORNES FFT", {}, 2},
};

// The tag the writer writes for a section.
QString TagSection(Tsection s);
QString TagSousSection(TsousSection s);
// The section of a tag line of n lines.
Tsection ClasseSection(const QString &ligne);
TsousSection ClasseSousSection(const QString &ligne, int n);

// --- the file on disk
// The native file written as it is built: Envoie passes the lines of LignesWin (then
// emptied) to the file, recoded where a byte needs it; Termine replaces the file only once
// every byte is written, then writes the recovery copy (NomFichierTravail, in working form:
// a copy of the file itself when no byte was recoded). False when the file could not be
// written; the recovery copy never fails a save.
class TecritureWin
{
public:
    explicit TecritureWin(const QString &nom);
    ~TecritureWin();
    bool Envoie();
    // Lines of plain ASCII (rows of numbers) joined by LF, after the lines of LignesWin: they
    // need no recode and are not scanned for one.
    bool EnvoieAscii(const QByteArray &lignes);
    bool Termine();

private:
    struct Etat;
    std::unique_ptr<Etat> etat_;
};

// The native file read as the reader goes (OuvreFluxWin), recoded piece by piece. Ouvre is
// false when the file cannot be opened; a failure of the disk later raises EMesuriel
// "Erreur de lecture du fichier". After a successful read, CopieTravail writes the recovery
// copy, unless it already holds this very file unchanged or the file read is that copy.
class TlectureWin
{
public:
    TlectureWin();
    ~TlectureWin();
    bool Ouvre(const QString &nom);
    void CopieTravail();
    // The file, and the lock its readers share, let go before the read says anything: a
    // save waits on that lock, and a message box stays open as long as the user leaves it.
    void Ferme();

private:
    struct Etat;
    std::unique_ptr<Etat> etat_;
};

// The file (absolute path) whose bytes the recovery copy NomFichierTravail holds, as this run
// wrote or read it last; empty when the copy is not known to hold a file of this run.
QString OrigineCopieTravail();

// The file recoded into LignesWin, the reader at line 0 (the append reads it whole).
// False when the file could not be read.
bool ChargeLignesWin(const QString &nom);

// --- reading
// The next line of a section's data, decoded or plain. A leading '#' or "Â£" is data
// here: the line level turns them into a tag character, which only a tag line may have.
QString LitDonneeWin(bool code);
// Passes over n lines; stops at the end of the file.
void SauteLignesWin(int n);
// From the current line: passes over every "&" sub-section with its lines. The first line
// that does not begin with '&' is then current.
void SauteSousSectionsWin();
// The rows of a VALEUR VAR sub-section announced as n (the current line is its tag): the
// lines up to the next tag line or the end of the file, whatever n says, so that no value is
// taken from another section. Column j of a row goes to the page's values of codes[j]
// (grandeurInconnue: not stored), a missing column is NaN. A row with a text that is not a
// number ends the page's rows: the page keeps the rows before it and the lines up to the
// next tag are passed over. Rows beyond 131,072 are read and dropped. A count that does not
// match the rows, an unreadable row and dropped rows are noted as losses of the read. On
// return the tag line after the rows is current.
void LitValeursWin(Tpage &p, int n, std::span<const CodeGrandeur> codes);
// The rows of an INCERT VAR sub-section, up to the next tag line like LitValeursWin, into
// the page's uncertainties; a missing or unreadable value is NaN. On return the tag line
// after the rows is current.
void LitIncertitudesWin(Tpage &p, int n, std::span<const CodeGrandeur> codes);

// --- names that a file would make one
// The name a quantity takes when a file would give it the name of another (the native file's
// coding makes Φ and ρ one name, XML reads U+FFFE and U+FFFF as "?"): each character of
// nom that a line of the native file, coded or not, does not keep written with the Latin
// letters of its name (ρ as rho, Φ as Phi), or as "?" when it has none; then the first
// number from 2 that makes it libre, the name cut to the 16 characters a formula reads
// ("Phi2"). Every line of the native file keeps it whole: a name line, a memo line and an
// uncertainty formula alike.
QString NomDistinct(const QString &nom, const std::function<bool(const QString &)> &libre);

// A memo line as the document files store it: without the result that the values window
// shows after "-->".
QString SansResultat(const QString &ligne);

// Drops the last rows while every experimental value and uncertainty is NaN and every text
// is empty.
void RetireLignesVides(Tpage &p);

// A simulated document keeps its abscissa range in MinSimulation..MaxSimulation: the first
// and last values of quantity 0 on page p, the end one step beyond the last row.
void ajusteSimulation(Tpage &p);
// Pages appended to a simulation hold data read from a file: the document becomes a file
// document, since a simulation makes the abscissa (and the row count) of every page again
// at each recalculation and when its file is read. Any other data source is kept.
void AjoutDansSimulation();

// --- state put back around a read
// The start of a new document's read, in every format: the reader's error until it ends
// well, and the document's source, simulated abscissa and sort flag as a file that says
// nothing of them has them (typed data, a linear fill from 0 to 1, the preference), never
// as the document open before had them.
void CommenceLecture();
// The values window's memo as it was: its lines and its logarithmic box.
class TmemoSauve
{
public:
    TmemoSauve();
    void restaure() const;

private:
    QStringList lignes_;
    bool logBox_;
};

// What a read changes besides the document's quantities and pages, taken when the read
// starts: the memo, the data source, the angle unit, the ellipse and sort flags, the
// simulation range and the sort quantity.
struct TetatLecture
{
    TetatLecture();
    // After a failed read: the document emptied again, as the reader found it.
    void restaure() const;
    // The settings alone, when the read failed before it changed the document.
    void restaureReglages() const;

    TmemoSauve memo;
    TmodeAcquisition mode;
    bool angle, ellipse, tri, echelleLog;
    double mini, maxi;
    QString nomTri;
};

// The code is a quantity of that genre whose values are measured (typed or read).
bool QuantiteExperimentale(CodeGrandeur code, TgenreGrandeur genre);


// What an append changes besides the pages it adds, taken when it starts, put back when it
// fails: the pages added (or the empty last page filled), the quantities created, the kinds
// of computation and display formats given to the quantities, the memo, the data source and
// the angle unit.
class TetatAjout
{
public:
    TetatAjout();
    void restaure() const;

private:
    TmemoSauve memo_;
    TmodeAcquisition mode_;
    bool angle_;
    int nbreGrandeurs_;
    int nbrePages_;
    int courante_;
    bool derniereVide_ = false;
    QString commentaire_;
    std::vector<TnombreFormat> formats_;
    std::vector<std::uint8_t> calculs_;
};

// The way back after a failed read of a format that may also be appended: a new document
// is emptied again with the settings it had (TetatLecture), an append loses what it added
// (TetatAjout). Only the state of the read at hand is taken.
class TetatRetour
{
public:
    explicit TetatRetour(bool ajout);
    void restaure() const;

private:
    std::optional<TetatLecture> lecture_;
    std::optional<TetatAjout> ajout_;
};

// For the time of a read (ajout: of an append): the flags that tell the program a file is
// being read, and the file's lines freed at the end.
class TlectureEnCours
{
public:
    explicit TlectureEnCours(bool ajout = false);
    ~TlectureEnCours();
    TlectureEnCours(const TlectureEnCours &) = delete;
    TlectureEnCours &operator=(const TlectureEnCours &) = delete;

private:
    bool ajout_;
};
