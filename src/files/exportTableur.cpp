// The table export of the current page: CSV for spreadsheets, a tab-separated text, or a
// fuller tab-separated form with the page title, the meanings and the constants.
#include "files/mesfile.h"
#include "files/mesfileWin.h"

#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/mesutil.h"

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
    TtexteTableur(QChar separateur, bool nombresAffichage) : sep_(separateur), affichage_(nombresAffichage) {}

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

    // A value: '.' as decimal point, or the program's separator for a CSV whose columns are
    // split by ';'. A missing value is an empty cell.
    QString nombre(double x) const
    {
        if (std::isnan(x))
            return {};
        return affichage_ ? affichenombre::Generale(x, 15, 0, SeparateurDecimal) : ReelVersChaine(x);
    }

    QByteArray octets() const { return texte_.toUtf8(); }

private:
    QString texte_;
    QChar sep_;
    bool affichage_;
};

QString valeur(const Tpage *p, CodeGrandeur code, int ligne, const TtexteTableur &t)
{
    if (p == nullptr || !p->ValeurVar[code])
        return {};
    return t.nombre((*p->ValeurVar[code])[ligne]);
}

} // namespace

void TFichierMesuriel::EcritTableur(const QString &NomFichier)
{
    const TformeTableur f = forme(NomFichier);
    const bool csv = f == TformeTableur::Csv;
    separateurCsv = !csv ? QChar(u'\t') : ReglagesFichiers.VraiCSV || SeparateurDecimal == u'.' ? QChar(u',') : QChar(u';');
    TtexteTableur t(separateurCsv, csv && !ReglagesFichiers.VraiCSV);
    const Tpage *p = pageCourante > 0 ? pages[pageCourante] : nullptr;
    const std::vector<CodeGrandeur> codes = colonnes();
    if (f == TformeTableur::Autre)
        t.ligne(p != nullptr ? p->TitrePage() : QString());
    if (!(csv && ReglagesFichiers.ValeursSeules)) {
        t.ligne(codes, [](CodeGrandeur c) { return grandeurs[c]->nom; });
        t.ligne(codes, [](CodeGrandeur c) { return grandeurs[c]->nomUnite(); });
    }
    if (f == TformeTableur::Autre)
        t.ligne(codes, [](CodeGrandeur c) { return grandeurs[c]->fonct.expression; });
    for (int i = 0; p != nullptr && i < p->nmes(); ++i)
        t.ligne(codes, [&](CodeGrandeur c) { return valeur(p, c, i, t); });
    if (f == TformeTableur::Autre && NbreConst > 0) {
        const std::vector<CodeGrandeur> constantes(indexConst.begin(), indexConst.begin() + NbreConst);
        t.ligne(QString());
        t.ligne(constantes, [](CodeGrandeur c) { return grandeurs[c]->nom; }, true);
        t.ligne(constantes, [](CodeGrandeur c) { return grandeurs[c]->nomUnite(); }, true);
        t.ligne(constantes, [](CodeGrandeur c) { return grandeurs[c]->fonct.expression; }, true);
        t.ligne(
            constantes, [&](CodeGrandeur c) { return p != nullptr ? ReelVersChaine(p->ValeurConst[c]) : QString(); },
            true);
    }
    if (!EcritAtomique(NomFichier, t.octets()))
        throw EMesuriel(constmes::erEcritureFichier);
}
