/*
 * Prints the document on a QPrinter from the same ticked choices and context as the LaTeX export.
 * VisibiliteImpression decides which optional parts are offered, and ImprimeDocument prints the
 * ticked ones in a fixed order: header, expressions, parameters grid, model with page results,
 * then graphs. One running y is passed by reference through every print call, so each part starts
 * below the one before.
 */
#include "files/impressionDocument.h"

#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "files/memovaleurs.h"
#include "platform/impression.h"

#include <QAbstractTableModel>
#include <QPrinter>

TvisibiliteLatex VisibiliteImpression(const TcontexteLatex &contexte)
{
    TvisibiliteLatex v;
    v.modele = contexte.panelModeleVisible || contexte.modeleDefini;
    // Unlike the LaTeX export, any one of a graph's callbacks being set is enough to offer it.
    v.grapheFourier = contexte.grapheFourier || contexte.imprimeFourier || contexte.imageFourier;
    v.grapheStat = contexte.grapheStat || contexte.imprimeStat || contexte.imageStat;
    // For example, three pages with no constant and no parameter do not offer the grid; two pages
    // with one parameter do.
    v.gridParam = NbrePages >= 2 && NbreConst + NbreParam > 0;
    return v;
}

namespace {

// A grid of the context as the item model the line printing reads.
class TmodeleGrille final : public QAbstractTableModel
{
public:
    explicit TmodeleGrille(const TgrilleLatex &grille) : grille_(grille) {}
    // A flat table: only the invisible root has rows and columns.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : grille_.Lignes(); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : grille_.Colonnes(); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return grille_.Cellule(index.row(), index.column());
    }

private:
    // Only a reference is held, so the grid must outlive the model; at its one use the temporary
    // model lasts just for the ImprimeGrille call.
    const TgrilleLatex &grille_;
};

// The model lines, then each active page's fit results under its title.
void imprimeModele(float &y)
{
    ImprimeLignes(TexteModele, QStringLiteral("Modélisation"), y);
    // Pages are indexed from 1; null or inactive pages are skipped.
    for (int p = 1; p <= NbrePages; ++p) {
        const Tpage *page = pages[std::size_t(p)];
        if (page != nullptr && page->Active)
            ImprimeLignes(page->TexteResultatModele, page->TitrePage(), y);
    }
}

void imprimeGraphe(bool coche, const TimprimeGraphe &imprime, float &y)
{
    if (coche && imprime)
        imprime(y);
}

} // namespace

bool ImprimeDocument(QPrinter &printer, const QString &entete, const TchoixLatex &choix,
                     const TcontexteLatex &contexte)
{
    printer.setDocName(QStringLiteral("Mesuriel ") + NomFichierDonnees);
    // If the job cannot start, this returns before anything is printed.
    if (!DebutImpression(printer))
        return false;
    TfinImpression fin;
    const TvisibiliteLatex offert = VisibiliteImpression(contexte);
    float y = 0;
    InitImpression(y);
    ImprimeLigne(entete, y);
    if (choix.grandeurs)
        ImprimeLignes(MemoValeurs().Lignes(), QString(), y);
    // The parameters grid where the LaTeX export puts it: right after the expressions.
    if (choix.gridParam && offert.gridParam && contexte.gridParam != nullptr)
        ImprimeGrille(TmodeleGrille(*contexte.gridParam), y);
    if (choix.modele && offert.modele)
        imprimeModele(y);
    imprimeGraphe(choix.grapheVariab, contexte.imprimeVariab, y);
    imprimeGraphe(choix.grapheFourier, contexte.imprimeFourier, y);
    imprimeGraphe(choix.grapheStat, contexte.imprimeStat, y);
    return true;
}
