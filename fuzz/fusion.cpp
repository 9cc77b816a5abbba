// Fuzz target of the merges: any bytes merged into an open document as a native file, a CSV
// table and a text table. A merge that reports failure must leave the document exactly as it
// was (quantities, formats, pages, values, comments, memo); otherwise the target aborts.
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "files/mesfile.h"

#include "essai.h"

#include <QStringList>

#include <cstdlib>
#include <cstring>

namespace {

// The open document: t and x with their formats, two pages of three rows, a memo.
void DocumentOuvert()
{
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

// Everything a user sees of the document, as text (values by their bits, NaN included).
QStringList Etat()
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
        for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c)
            if (page.ValeurVar[c])
                for (int i = 0; i < page.nmes(); ++i) {
                    quint64 bits;
                    std::memcpy(&bits, &(*page.ValeurVar[c])[i], sizeof bits);
                    l += QStringLiteral(" %1").arg(bits, 0, 16);
                }
        e.append(l);
    }
    e += MemoValeurs().Lignes();
    return e;
}

template <class F>
void Verifie(const QString &nom, const uint8_t *donnees, size_t taille, F fusion)
{
    if (!PrepareEssai(nom, donnees, taille))
        return;
    DocumentOuvert();
    const QStringList avant = Etat();
    if (!fusion(nom) && Etat() != avant)
        std::abort(); // a refused merge changed the document
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *donnees, size_t taille)
{
    static const QString win = FichierEssai("mw3"), csv = FichierEssai("csv"), txt = FichierEssai("txt");
    Verifie(win, donnees, taille, [](const QString &n) { return FichierMesuriel.AjouteWin(n); });
    Verifie(csv, donnees, taille, [](const QString &n) { return FichierMesuriel.LitCSV(n, false); });
    Verifie(txt, donnees, taille, [](const QString &n) { return FichierMesuriel.AjouteTableur(n); });
    return 0;
}
