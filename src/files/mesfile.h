#pragma once
// The file object: every read and write of a document goes through the one
// TFichierMesuriel held in FichierMesuriel. This header has the native text file (mw3)
// and the choice of the method from a file's extension; the other formats add their
// methods to the class.
#include "document/genres.h"
#include "files/texteFichier.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

// The options of the files: the form of exported tables, and the sorting given to a new
// document. Process-wide; the preferences set them.
struct TreglagesFichiers
{
    bool VraiCSV = true;        // CSV export with "," between values and "." as decimal separator
    bool ValeursSeules = false; // table export writes only the values
    bool DataTrie = false;      // TriDonnees of every new document
};
inline TreglagesFichiers ReglagesFichiers;

// Kind of separation of a text table.
enum TformatSepare : std::uint8_t { sTab, sBlanc, sCSV };

class TFichierMesuriel
{
public:
    TFichierMesuriel() = default;
    TFichierMesuriel(const TFichierMesuriel &) = delete;
    TFichierMesuriel &operator=(const TFichierMesuriel &) = delete;

    // Writes the open document as a native file; the name's extension becomes ".mw3".
    // The file on disk is replaced only once it is whole, never when the user protected it;
    // ModifFichier is cleared after a successful save. False after an error, which was shown.
    bool EcritWin(const QString &NomFichier);
    // Reads the native file named by NomFichierDonnees into the emptied document. True
    // when a page was read; otherwise false, ErreurFichier set (empty when the reader
    // showed the error itself) and the document empty again.
    bool LitWin();
    // Appends the pages of another native file to the open document. True when a page
    // was appended; otherwise false with ErreurFichier set like LitWin.
    bool AjouteWin(const QString &NomFichier);
    // An XML document is never merged into another: false, ErreurFichier "Format fichier
    // incorrect", and the document unchanged.
    bool AjouteXML(const QString &NomFichier);
    // Reads a CSV file: an oscilloscope's, spectrophotometer's or data logger's layout,
    // else a table of named columns; into the emptied document (NouveauFichier) or
    // appended to the open one. True when data were read; otherwise false, ErreurFichier
    // set and the document as it was.
    bool LitCSV(const QString &NomFichier, bool NouveauFichier);

    // Writes the open document as an XML document (UTF-8) under NomFichier, replaced only
    // once it is whole, never when the user protected it; ModifFichier is cleared after a
    // successful save. False after an error, which was shown. A character that XML forbids (a
    // control other than TAB, LF and CR, a lone half of a surrogate pair, U+FFFE, U+FFFF) is
    // written "?", and one message after the save names those replaced and where: the reader
    // refuses a document that holds one.
    bool EcritXML(const QString &NomFichier);
    // Reads an XML document into the emptied document. True when a page was read;
    // otherwise false, ErreurFichier set (empty when the reader showed the error itself)
    // and the document empty again. An XML document is never merged into another:
    // NouveauFichier, the readers' common argument, changes nothing.
    bool LitXML(const QString &NomFichier, bool NouveauFichier);
    // A text table (any extension that no other reader takes), read into the emptied
    // document. True when a page was read; otherwise false, ErreurFichier "Format fichier
    // incorrect" (or the read error) and the document empty again.
    bool LitTableur(const QString &NomFichier);
    // A text table appended to the open document as a page, its columns matched by name.
    // True when a page with rows was appended; otherwise false with ErreurFichier set and
    // the document as it was.
    bool AjouteTableur(const QString &NomFichier);
    // The clipboard's text read like LitTableur; the document then has no file name, its
    // data come from the clipboard and it is marked modified.
    bool LitPressePapier();
    // The clipboard's text appended like AjouteTableur; into a document without a page it is
    // LitPressePapier.
    bool AjoutePressePapier();
    // A WAV sound file as a page: the time t (s) and the samples of each channel (s, or sD
    // and sG), at most 131,072 rows. A document without a page gets these quantities; into an
    // open document the columns go to its quantities 0, 1 (and 2), which must be
    // experimental Variables. False, with ErreurFichier set and nothing created, when the
    // file is refused or the document cannot take it.
    bool LitWav(const QString &Nom);

    // Writes the current page as a table: CSV for ".csv", tab-separated for ".txt", with
    // titles, meanings and constants for any other extension. The file is replaced only
    // once it is whole; raises EMesuriel ("Erreur d'écriture du fichier …" (its name)) otherwise, or
    // erFichierProtege when the user protected it.
    void EcritTableur(const QString &NomFichier);

    // --- state of the table and text imports
    std::array<CodeGrandeur, grandeurInconnue + 1> DecodeVariab{};
    std::array<CodeGrandeur, grandeurInconnue + 1> DecodeConst{};
    std::array<bool, grandeurInconnue + 1> isPrecVariab{};
    std::array<bool, grandeurInconnue + 1> isPrecConst{};
    int NbrePrecVariab = 0;
    int NbrePrecConst = 0;
    int NbreVariabAlire = 0;
    QChar separateurCsv = u';';
    TformatSepare avecTab = sTab;
    int indexDate = grandeurInconnue;
    int indexDateTime = grandeurInconnue;
    int indexTime = grandeurInconnue;
    int indexTexte = grandeurInconnue;
    // A date column and a time column, without a column of both: the memo defines the time
    // t as their sum. True when it did.
    bool MemoDateEtHeure() const;
    TlignesTexte donnees; // the line store of the text tables, empty between two reads
    QStringList listeNom;
    QStringList listeUnite;
};

inline TFichierMesuriel FichierMesuriel;

// --- choice of the method from the file's extension (compared without regard to case)

enum class TmethodeFichier : std::uint8_t {
    LitWin, LitCSV, LitWav, LitXML, LitTableur,  // open
    EcritWin, EcritXML,                          // save
    AjouteWin, AjouteCSV, AjouteXML, AjouteTableur  // append
};

struct TchoixFichier
{
    TmethodeFichier methode;
    QString nom; // the name the method is given
};

// Open: no extension or .mw3, .csv, .wav, .mxml, anything else a text table. A name without
// extension is the native file of that name with ".mw3", or with ".MW3" when only that one
// exists.
TchoixFichier ChoixOuverture(const QString &nom);
// Save: .mw3 is written natively; any other name is written as XML with .mxml.
TchoixFichier ChoixEnregistrement(const QString &nom);
// Save as: always the native file, the name with .mw3.
TchoixFichier ChoixEnregistrementSous(const QString &nom);
// The save of `choix`: when it writes the native file and the document holds texts that the
// native file gives back changed (CaracteresNonTenusWin), or names it writes otherwise
// (NomsRenommesWin), the user is asked whether to write the XML document of the same name
// instead; the question says what each character and each name becomes. The choice to
// write: `choix` (No, or nothing to ask), the XML document (Yes), none (Cancel).
std::optional<TchoixFichier> ChoixFormatNatif(const TchoixFichier &choix);
// Whether a save may write the file nom: true when no such file exists, when it is the
// document's own file (`propre`), or when the user agreed to replace it, asked in a question
// that names it.
bool RemplacementAccepte(const QString &nom, const QString &propre);

// Characters of the document's texts gathered by where they stand (a Lieu… text of the
// message table), each character once per place, places in their order of appearance; with
// what each becomes in the file, when the check knows it.
struct TcaracteresLieu
{
    QString lieu;
    QString caracteres;
    QStringList devient; // empty, or one text per character (a pair counts as one)
};
using TcaracteresLieux = std::vector<TcaracteresLieu>;
// devient, when given, tells what each character becomes.
void AjouteCaracteres(TcaracteresLieux &liste, const QString &lieu, const QString &caracteres,
                      const std::function<QString(const QString &)> &devient = {});
// "« ≈ » (mémo), « U+FFFF » (unités)": each character as it is, or U+XXXX when it shows
// nothing, blank-separated; "…" after the twelfth of a place. A character whose replacement
// is known shows it: "Φ→ρ", "≈→?" ("∅" when it vanishes).
QString TexteCaracteresLieux(const TcaracteresLieux &liste);
// The characters of the document's texts that the native file would not give back as they
// are, by place, with what each becomes: what the native writer writes, checked without
// writing. The characters of a name written otherwise (NomsRenommesWin) are among them.
TcaracteresLieux CaracteresNonTenusWin();
// A quantity or a parameter whose name would read back as another's once written (Φ and ρ
// are both ρ, κ is k): the native file holds it under another name, free there. Each name
// with the one the file gives back, in the document's order; empty when no name collides.
struct TnomRenomme
{
    QString nom;
    QString relu;
};
std::vector<TnomRenomme> NomsRenommesWin();
// "Noms changés pour rester distincts : Φ→Phi2, Θ→Theta2.\n", the first six names and "…";
// nothing when no name is renamed.
QString TexteNomsDistincts(const std::vector<TnomRenomme> &renommes);

// Append: no extension or .mw3 (the name gets .mw3 when it has none), .csv, .wav (read by
// LitWav as a page of the open document), .mxml (refused by AjouteXML), anything else a
// text table.
TchoixFichier ChoixAjout(const QString &nom);

// The name with its extension replaced by ext (".mw3"); kept when it already has that
// extension in any case, so that an existing file is the one replaced.
QString ChangeExtension(const QString &nom, QStringView ext);
// The extension of the name in capitals, with its dot (".MW3"); empty when none.
QString ExtensionMajuscule(const QString &nom);
