#pragma once
// The row scanner of the CSV import: the file's lines (their ends, the quoted fields that run
// over line ends), each split into fields as the table's header lays them out, and the rows
// of plain numbers read straight into their values. The file is read as bytes, so that the
// tests on its first lines see each byte as one character. The table builder and the
// instrument readers take every line from Lit.
#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <span>
#include <string>
#include <vector>

inline constexpr int MaxChampsCSV = 127;

// --- cells
// Every byte of the field is one a number, a date or a time is written with (digits, signs,
// separators, the exponent letters, the no-break spaces and minus sign of a spreadsheet's
// numbers), or the field is a missing value's word.
bool ChampNumerique(QByteArrayView champ);
// A missing value written as a word (NAN) or an infinity (INF), as other exports write them.
bool MotNumerique(QByteArrayView champ);
// A date (with '/' or year first), blanks and a time of day: "2024-01-01 10:00:00".
bool EstDateHeure(QByteArrayView champ);
// A number with '.' or ',' as decimal separator, written too as French spreadsheets write it
// (no-break spaces between its digits, the minus sign U+2212); false when the text is none.
bool LitReelCSV(QByteArrayView texte, double &x);
// The same, raising EGetFloatError.
double ReelCSV(QByteArrayView texte);
// The same, NaN when the text is none: a data cell that cannot be read is a missing value,
// its row kept.
double ReelOuNaN(QByteArrayView texte);
// The fields of a line at the separator alone, blanks around them trimmed; a field written
// between double quotes may hold the separator and loses its quotes (a doubled quote in
// it stays doubled). An empty last field is dropped.
std::vector<QByteArrayView> DecoupeSeparateur(QByteArrayView ligne, char separateur, int maxChamps = MaxChampsCSV);

class TrangeesCSV
{
public:
    explicit TrangeesCSV(QByteArray texte);

    // The next line; at the end of the file nothing is read and fin is set. With
    // nombresPermis, a line of plain numbers (digits, a point or a decimal comma, an exponent,
    // a leading minus) parted by the separator, or by blanks where they part the header's
    // fields, that gives the header's count is read as its values (enNombres, Nombres()),
    // without fields. Any other line is split into champs: before the header at the separator
    // and at every run of blanks outside a field written between double quotes (which runs to
    // its closing quote across line ends); from the header on (Disposition) as the header
    // was: at blanks only in a table whose header they split, elsewhere at the separator
    // alone ("Le Puy", "beau temps", a date and its time stay one field), but for a date, a
    // blank and a time that the table's first such row needs split to give the header's
    // count (a date and a time under two titles), and for numbers parted by blanks alone, as
    // many as the titles. A line that does not give the header's count keeps the fields of
    // its separator from the left, and champsDifferents is set.
    void Lit()
    {
        // Inline: the commonest row, read as its numbers, costs no call more.
        if (nombresPermis && (nNombres_ = litNombres()) >= 0) {
            enNombres = donnees = true;
            champsDifferents = false;
            if (!champs.empty()) // a row of fields before it
                sansChamps(true);
            return;
        }
        litChamps();
    }
    // A line that is not the file's own split as Lit splits the file's (Disposition's layout
    // aside): the text tables and the clipboard keep their lines apart.
    void Decoupe(QByteArrayView uneLigne);
    // The next line unsplit, bytes 0 and 1 removed and its line end dropped; false at the
    // end of the file.
    bool LitBrute(QByteArray &ligne);
    // Back before the first line.
    void Rembobine();
    // The lines from here on are split as a header of `attendus` fields parted by blanks
    // alone, or by the separator, lays them out.
    void Disposition(int attendus, bool blancsSeparent);
    // Number of the current line, from 1 (0 before the first).
    int Numero() const { return numero_; }
    // The lines from the current one on (the rows still to come, at most): the line ends
    // after it, plus one.
    qsizetype LignesRestantes() const;
    // The current line holds no field: an empty line, or the end of the file.
    bool Vide() const { return !enNombres && champs.empty(); }
    // The values of a line read as plain numbers.
    std::span<const double> Nombres() const { return {nombres_.data(), std::size_t(nNombres_)}; }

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
    bool nombresPermis = false;         // a row of plain numbers may be read as values
    // A field that opens with a double quote is written between quotes (and may run over line
    // ends). Without: the tables of TAB-separated text, whose copies write a text raw in its
    // cell ('"', '\'' or '&' first), split at every separator, each field whole with its
    // blanks, an empty last one dropped; the separator ' ' parts them at every run of blanks.
    bool guillemets = true;
    bool enNombres = false;             // the current line was: Nombres(), no champs
    char separateur = ',';

private:
    // The line from position_ (without its end) and the position after its end.
    QByteArrayView ligneEn(qsizetype &suivante) const;
    const char *finCitee(const char *debut, const char *fin) const;
    // The number of the next line: the line ends inside the current one's quoted fields
    // counted too.
    void avance();
    bool ligneSuivante(QByteArrayView &ligne);
    // The line from position_ read as plain numbers into nombres_: their count, or -1 (the
    // line left unread) for any other line.
    int litNombres();
    // The line from position_ split into its fields.
    void litChamps();
    // litNombres's row from d, when its line (ended within 64 bytes, n of them) holds only
    // plain numbers [-]digits[.digits] parted by the separator: their count; -1 for any other,
    // which litNombres reads the general way. The 72 bytes from d lie in the text.
    int litNombresMasques(const char *d, int &n);
    void decoupe();
    void decoupeSansGuillemets();
    // The fields at the separator (a field written between double quotes holds it and loses
    // its quotes); the count with an empty last one.
    int decoupeSeparateur();
    // Each field not written between quotes split again at its runs of blanks (a part that
    // opens with a double quote runs to its closing one).
    void separeBlancs();
    bool separeDatesHeures();
    bool suiteGardeDatesHeures();
    void videChamps();
    void sansChamps(bool donneesLues);
    void ajoute(QByteArrayView champ, bool cite, bool blanc);
    void retireDernierVide();
    QByteArrayView sansGuillemets(QByteArrayView champ);
    QByteArray texte_;
    std::string tampon_; // the quoted fields that held doubled quotes, unquoted
    qsizetype position_ = 0;
    int numero_ = 0;
    int enPlus_ = 0; // the line ends inside the current line's quoted fields
    int dateHeure_ = -1; // a date, a blank and a time are split into two fields: 1 yes, 0 no, -1 not known yet
    std::array<double, MaxChampsCSV> nombres_{};
    int nNombres_ = 0;
};
