#pragma once
// The CSV import: what the ordinary table reader (mesfileCSV.cpp) and the instrument and
// data-logger readers (mesfileCSVDialectes.cpp) share during one call of LitCSV. The file
// is read as bytes, so that the tests on its first lines see each byte as one character;
// names, units and comments are decoded by DecodeTexte (UTF-8 when they are valid UTF-8,
// else Windows-1252).
#include "document/genres.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <span>
#include <string>
#include <vector>

class Tpage;

inline constexpr int MaxChampsCSV = 127;

// The file's lines and the current one, split into fields.
class TlectureCSV
{
public:
    TlectureCSV(QByteArray texte, bool nouveauFichier);

    // The next line, split at the separator and at every run of blanks (bytes up to the
    // space) outside a field written between double quotes, which runs to its closing quote
    // across line ends; at the end of the file nothing is read and fin is set. Once the header
    // has given its count of columns (attendus), blanks split a line only in a table whose
    // header they split; elsewhere the separator alone splits it ("Le Puy", "beau temps", a
    // date and its time stay one field), but for a date, a blank and a time that the table's
    // first such row needs split to give the header's count (a date and a time under two
    // titles): the table's rows are then split so. A line that does not give the header's
    // count keeps the fields of its separator from the left, and champsDifferents is set.
    void Lit();
    // The next line unsplit, bytes 0 and 1 removed and its line end dropped; false at the
    // end of the file.
    bool LitBrute(QByteArray &ligne);
    // Back before the first line.
    void Rembobine();
    // Number of the current line, from 1 (0 before the first).
    int Numero() const { return numero_; }
    // The lines from the current one on (the rows still to come, at most): the line ends
    // after it, plus one.
    qsizetype LignesRestantes() const;
    // The next line when it is a row of plain numbers (digits, a point or a decimal comma,
    // an exponent, a leading minus) parted by the separator or by blanks: its values put in
    // valeurs, their count returned. Any other line (an empty or quoted field, a date, a word,
    // the end of the file) is left unread and -1 returned: Lit reads it.
    int LitRangee(std::span<double> valeurs);

    QByteArrayView ligne;               // the current line, without its end
    std::vector<QByteArrayView> champs; // its fields: at most maxChamps, an empty last one dropped
    std::vector<bool> cites;            // the field was written between double quotes
    std::vector<bool> apresBlanc;       // blanks alone part the field from the one before
    int maxChamps = MaxChampsCSV;
    int attendus = 0;                   // the header's count of fields; 0 before the header
    bool blancsSeparent = false;        // the header's fields are parted by blanks alone
    bool champsDifferents = false;      // the line does not give the header's count
    bool fin = false;                   // the file has ended
    bool donnees = false;               // every field is a number, a date or a time
    char separateur = ',';
    const bool nouveau;                 // a new document, else a merge
    std::vector<Tpage *> pagesLues;     // the pages this import filled
    QStringList aSupprimer;             // names of the quantities deleted at the end

private:
    // The line from position_ (without its end) and the position after its end.
    QByteArrayView ligneEn(qsizetype &suivante) const;
    const char *finCitee(const char *debut, const char *fin) const;
    // The number of the next line: the line ends inside the current one's quoted fields
    // counted too.
    void avance();
    bool ligneSuivante(QByteArrayView &ligne);
    void decoupe();
    void decoupeBlancs();
    bool separeDatesHeures();
    bool suiteGardeDatesHeures();
    // The count of fields with an empty last one.
    int decoupeSeparateur();
    // LitRangee's row from d, when its line (ended within 64 bytes, n of them) holds only
    // plain numbers [-]digits[.digits] parted by the separator: their count; -1 for any other,
    // which LitRangee reads the general way. The 72 bytes from d lie in the text.
    int litRangeeMasques(const char *d, std::span<double> valeurs, int &n) const;
    void videChamps();
    void ajoute(QByteArrayView champ, bool cite, bool blanc);
    QByteArrayView sansGuillemets(QByteArrayView champ);
    QByteArray texte_;
    std::string tampon_; // the quoted fields that held doubled quotes, unquoted
    qsizetype position_ = 0;
    int numero_ = 0;
    int enPlus_ = 0; // the line ends inside the current line's quoted fields
    int dateHeure_ = -1; // a date, a blank and a time are split into two fields: 1 yes, 0 no, -1 not known yet
};

// --- shared by the readers
// The fields of a line at the separator alone, blanks around them trimmed; a field written
// between double quotes may hold the separator and loses its quotes (a doubled quote in
// it stays doubled). An empty last field is dropped.
std::vector<QByteArrayView> DecoupeSeparateur(QByteArrayView ligne, char separateur, int maxChamps = MaxChampsCSV);
// A number with '.' or ',' as decimal separator; false when the text is none.
bool LitReelCSV(QByteArrayView texte, double &x);
// The same, raising EGetFloatError.
double ReelCSV(QByteArrayView texte);
// The same, NaN when the text is none: a data cell that cannot be read is a missing value,
// its row kept.
double ReelOuNaN(QByteArrayView texte);
// Non-overlapping occurrences of mot in texte.
int OccurrencesCSV(QByteArrayView texte, QByteArrayView mot);
// The name of an empty header field n (from 1): t, V1, V2, then Var3, Var4...
QString NomParDefautCSV(int n);

// --- the instrument and data-logger readers; each answers the result of LitCSV
bool LitOscilloMemoire(TlectureCSV &l);
bool LitOscilloDescription(TlectureCSV &l);
bool LitOscilloEnregistrement(TlectureCSV &l);
// The current line is the one that named the instrument.
bool LitSpectrophotometre(TlectureCSV &l);
bool LitEnregistreur(TlectureCSV &l);
// A line 1 whose fields are each "Name (unit) Run #n": the logger export with one title line.
bool TitreEnregistreur(QByteArrayView ligne, char separateur);
bool LitEnregistreurTitre(TlectureCSV &l);
