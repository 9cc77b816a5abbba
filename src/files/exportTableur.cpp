// The table export of the current page: CSV for spreadsheets, a tab-separated text, or a
// fuller tab-separated form with the page title, the meanings and the constants.
#include "files/mesfile.h"
#include "files/mesfileTableur.h"
#include "files/mesfileWin.h"
#include "files/texteFichier.h"

#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/mesutil.h"
#include "numerics/nan.h"

#include <cmath>
#include <vector>

namespace {

enum class TformeTableur : std::uint8_t { Csv, Txt, Autre };

TformeTableur forme(const QString &nom)
{
    const QString ext = ExtensionMajuscule(nom);
    return ext == u".CSV" ? TformeTableur::Csv : ext == u".TXT" ? TformeTableur::Txt : TformeTableur::Autre;
}

// The columns: the first quantity always, then every further Variable, computed or not.
std::vector<CodeGrandeur> colonnes()
{
    std::vector<CodeGrandeur> c;
    for (CodeGrandeur code = 0; code < NbreGrandeurs; ++code)
        if (code == 0 || grandeurs[code]->genreG == Variable)
            c.push_back(code);
    return c;
}

class TtexteTableur
{
public:
    TtexteTableur(QChar separateur, bool nombresAffichage, bool csv)
        : sep_(separateur), affichage_(nombresAffichage), csv_(csv)
    {
    }

    // A text value as one cell: a text that a spreadsheet or a reader would take for a
    // formula or a value ("=A1", "007", "12/03/2024", "NaN") begins with an apostrophe
    // (CelluleNeutre).
    QString valeurTexte(const QString &t) const { return csv_ ? champ(CelluleNeutre(t)) : CelluleTexteTabulee(t); }

    // A name, a unit or a meaning as one cell; in a CSV file, an apostrophe before one that
    // a spreadsheet would take for a formula (=, +, -, @, TAB or CR first).
    QString texte(const QString &t) const { return csv_ ? champ(CelluleSansFormule(t)) : CelluleTabulee(t); }

    // CSV: a field holding the separator, a quote or a line end, or with blanks around it,
    // is quoted, its quotes doubled. Tab-separated forms: TAB and line ends become blanks,
    // so that a line never breaks inside a field.
    QString champ(QString t) const
    {
        if (!csv_)
            return CelluleTabulee(std::move(t));
        // Blanks around a text are its own: the reader drops them around an unquoted field.
        const bool blancs = !t.isEmpty() && (t.front().isSpace() || t.back().isSpace());
        if (blancs || t.contains(sep_) || t.contains(u'"') || t.contains(u'\n') || t.contains(u'\r'))
            t = u'"' + t.replace(u'"', QStringLiteral("\"\"")) + u'"';
        return t;
    }

    // A line of fields joined by the separator; with termine, each field is followed by it.
    template <class F>
    void ligne(const std::vector<CodeGrandeur> &codes, F champ, bool termine = false)
    {
        for (size_t j = 0; j < codes.size(); ++j) {
            if (j > 0 && !termine)
                texte_ += sep_;
            texte_ += champ(codes[j]);
            if (termine)
                texte_ += sep_;
        }
        texte_ += u'\n';
    }
    void ligne(const QString &t) { texte_ += t + u'\n'; }
    void ajoute(const QString &t) { texte_ += t; }

    // A value: '.' as decimal point, or the program's separator for a CSV whose columns are
    // split by ';'. A missing value is an empty cell.
    QString nombre(double x) const
    {
        if (std::isnan(x))
            return {};
        return affichage_ ? affichenombre::Generale(x, 15, 0, SeparateurDecimal) : ReelVersChaine(x);
    }

    // A value of a date or time column as the import reads it back, so that a column read
    // as dates opens again as dates: for the CSV import 2024-03-12 (with the time of day for
    // a column that shows it) or 10:15:00 for a time of day; for the text tables the short
    // date and the time as the copy of the table writes them. Its number where those texts
    // would read back another value (a fraction of a second, a year beyond four digits).
    QString nombre(double x, TnombreFormat format) const
    {
        if (std::isnan(x) || (format != fDate && format != fDateTime && format != fTime))
            return nombre(x);
        const bool date = format != fTime, heure = format != fDate || x != std::floor(x);
        QString t;
        double relu = NaN;
        bool lu;
        if (csv_) {
            t = date ? EcritDateIso(x, heure) : EcritDateHeureCourte(x, false, true);
            const QByteArray octets = t.toLatin1();
            lu = date ? LitDateIso(octets, relu) : LitHeureCourte(octets, relu);
        } else {
            t = EcritDateHeureCourte(x, date, heure);
            const QByteArray octets = t.toLatin1();
            lu = date && heure ? LitDateHeureCourte(octets, relu) : date ? LitDateCourte(octets, relu) : LitHeureCourte(octets, relu);
        }
        return lu && relu == x ? t : nombre(x);
    }

    QByteArray octets() const { return texte_.toUtf8(); }

private:
    QString texte_;
    QChar sep_;
    bool affichage_;
    bool csv_;
};

QString valeur(const Tpage *p, CodeGrandeur code, int ligne, const TtexteTableur &t)
{
    if (p == nullptr)
        return {};
    if (grandeurs[code]->fonct.genreC == g_texte)
        return t.valeurTexte(p->getTexteVar(code, ligne));
    if (!p->ValeurVar[code])
        return {};
    return t.nombre((*p->ValeurVar[code])[ligne], grandeurs[code]->FormatU);
}

} // namespace

void TFichierMesuriel::EcritTableur(const QString &NomFichier)
{
    const TformeTableur f = forme(NomFichier);
    const bool csv = f == TformeTableur::Csv;
    separateurCsv = !csv ? QChar(u'\t') : ReglagesFichiers.VraiCSV || SeparateurDecimal == u'.' ? QChar(u',') : QChar(u';');
    TtexteTableur t(separateurCsv, csv && !ReglagesFichiers.VraiCSV, csv);
    const Tpage *p = pageCourante > 0 ? pages[pageCourante] : nullptr;
    const std::vector<CodeGrandeur> codes = colonnes();
    if (f == TformeTableur::Autre)
        t.ligne(t.texte(p != nullptr ? p->TitrePage() : QString()));
    if (!(csv && ReglagesFichiers.ValeursSeules)) {
        t.ligne(codes, [&t](CodeGrandeur c) { return t.texte(grandeurs[c]->nom); });
        t.ligne(codes, [&t](CodeGrandeur c) { return t.texte(grandeurs[c]->nomUnite()); });
    }
    if (f == TformeTableur::Autre)
        t.ligne(codes, [&t](CodeGrandeur c) { return t.texte(grandeurs[c]->fonct.expression); });
    for (int i = 0; p != nullptr && i < p->nmes(); ++i)
        t.ligne(codes, [&](CodeGrandeur c) { return valeur(p, c, i, t); });
    if (f == TformeTableur::Autre && NbreConst > 0) {
        const std::vector<CodeGrandeur> constantes(indexConst.begin(), indexConst.begin() + NbreConst);
        t.ligne(QString());
        t.ligne(constantes, [&t](CodeGrandeur c) { return t.texte(grandeurs[c]->nom); }, true);
        t.ligne(constantes, [&t](CodeGrandeur c) { return t.texte(grandeurs[c]->nomUnite()); }, true);
        t.ligne(constantes, [&t](CodeGrandeur c) { return t.texte(grandeurs[c]->fonct.expression); }, true);
        t.ligne(
            constantes, [&](CodeGrandeur c) { return p != nullptr ? ReelVersChaine(p->ValeurConst[c]) : QString(); },
            true);
    }
    // The tab-separated forms end with the sections of the text columns, which the text
    // table reader takes their texts from (a spreadsheet shows them under the rows).
    if (!csv && p != nullptr)
        for (const CodeGrandeur c : codes)
            if (grandeurs[c]->fonct.genreC == g_texte)
                t.ajoute(SectionTextes(c, *p, QStringLiteral("\n")) + u'\n');
    if (!EcritAtomique(NomFichier, t.octets()))
        throw EMesuriel(constmes::EcritureFichier(NomFichier));
}
