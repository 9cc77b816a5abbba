#include "files/rapportPdf.h"

#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "files/memovaleurs.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/mesutil.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QScreen>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QTextOption>
#include <QTextTable>
#include <QTextTableCellFormat>
#include <QTextTableFormat>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

QTextBlockFormat blocNormal()
{
    QTextBlockFormat f;
    f.setAlignment(Qt::AlignLeft);
    return f;
}

// A new line: the block that follows returns to plain, left-aligned text.
void aLaLigne(QTextCursor &curseur) { curseur.insertBlock(blocNormal(), QTextCharFormat()); }

// Marks a heading's block, so that the page layout keeps it with what follows.
constexpr int ProprieteTitre = QTextFormat::UserProperty + 1;

// The page a block's first line lies on (a line that does not fit at the foot of a page is
// moved to the next one, within its block).
int pageDe(const QTextBlock &bloc, double hauteurPage)
{
    double y = bloc.document()->documentLayout()->blockBoundingRect(bloc).top();
    if (const QTextLayout *l = bloc.layout(); l != nullptr && l->lineCount() > 0)
        y += l->lineAt(0).y();
    return int(y / hauteurPage);
}

// The resolution the text layout measures in when it has no device of its own (the screen's).
double resolutionTexte()
{
    const QScreen *ecran = QGuiApplication::primaryScreen();
    return ecran != nullptr ? ecran->logicalDotsPerInchY() : 100.0;
}

} // namespace

int PixelsImageRapport() { return int(std::lround(LargeurImageRapport * ResolutionRapport / resolutionTexte())); }

void AjouteTitreRapport(QTextCursor &curseur, const QString &titre)
{
    curseur.beginEditBlock();
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    centre.setProperty(ProprieteTitre, true);
    curseur.setBlockFormat(centre);
    QTextCharFormat gras;
    gras.setFontWeight(QFont::Bold);
    gras.setFontPointSize(14);
    curseur.insertText(titre, gras);
    aLaLigne(curseur);
    curseur.endEditBlock();
}

void AjouteLignesRapport(QTextCursor &curseur, const QStringList &lignes)
{
    curseur.beginEditBlock();
    for (const QString &ligne : lignes) {
        curseur.setBlockFormat(blocNormal());
        curseur.insertText(ligne, QTextCharFormat());
        aLaLigne(curseur);
    }
    curseur.endEditBlock();
}

void AjouteImageRapport(QTextCursor &curseur, const QImage &image)
{
    if (image.isNull())
        return;
    // The bitmap is a resource of the document itself: no scratch file that two running
    // copies of the program would share.
    const QString nom = QStringLiteral("graphe%1.png").arg(curseur.position());
    curseur.document()->addResource(QTextDocument::ImageResource, QUrl(nom), image);
    QTextImageFormat format;
    format.setName(nom);
    format.setWidth(LargeurImageRapport);
    format.setHeight(std::nearbyint(double(LargeurImageRapport) * image.height() / image.width()));
    curseur.beginEditBlock();
    curseur.setBlockFormat(blocNormal());
    curseur.insertImage(format);
    aLaLigne(curseur);
    curseur.endEditBlock();
}

QStringList GrilleEnTexte(const TgrilleLatex &grille)
{
    const int lignes = grille.Lignes(), colonnes = grille.Colonnes();
    std::vector<qsizetype> largeur(std::size_t(std::max(colonnes, 0)), 0);
    for (int c = 0; c < colonnes; ++c) {
        qsizetype plusLongue = 0;
        for (int l = 0; l < lignes; ++l)
            plusLongue = std::max(plusLongue, grille.Cellule(l, c).size());
        largeur[std::size_t(c)] = 1 + plusLongue / 5;
    }
    QStringList texte;
    for (int l = 0; l < lignes; ++l) {
        QString ligne;
        for (int c = 0; c < colonnes; ++c) {
            const QString t = grille.Cellule(l, c);
            ligne += t + QString(largeur[std::size_t(c)] - t.size() / 5, u'\t');
        }
        texte.append(ligne);
    }
    return texte;
}

void AjouteGrilleRapport(QTextCursor &curseur, const TgrilleLatex &grille)
{
    const int lignes = grille.Lignes(), colonnes = grille.Colonnes();
    if (lignes <= 0 || colonnes <= 0)
        return;
    curseur.beginEditBlock();
    curseur.setBlockFormat(blocNormal());
    QTextTableFormat format;
    format.setBorder(0);
    format.setCellSpacing(0);
    format.setCellPadding(0);
    format.setAlignment(Qt::AlignLeft);
    QTextTable *table = curseur.insertTable(lignes, colonnes, format);
    // Each column as wide as its widest cell, then the width of three characters before the
    // next one: a characteristic never runs into its value, nor a header into the next.
    QTextTableCellFormat espace;
    espace.setRightPadding(3 * QFontMetricsF(curseur.document()->defaultFont()).averageCharWidth());
    for (int l = 0; l < lignes; ++l)
        for (int c = 0; c < colonnes; ++c) {
            QTextTableCell cellule = table->cellAt(l, c);
            if (c + 1 < colonnes)
                cellule.setFormat(espace);
            QTextCursor texte = cellule.firstCursorPosition();
            texte.setBlockFormat(blocNormal());
            texte.insertText(grille.Cellule(l, c), QTextCharFormat());
        }
    curseur = table->lastCursorPosition();
    curseur.movePosition(QTextCursor::NextBlock);
    curseur.endEditBlock();
}

void ConstruitRapport(QTextDocument &document, const TchoixLatex &choix, const TcontexteLatex &contexte)
{
    document.clear();
    // A TAB is five characters wide, as the grids are laid out.
    QTextOption option = document.defaultTextOption();
    option.setTabStopDistance(5 * QFontMetricsF(document.defaultFont()).averageCharWidth());
    document.setDefaultTextOption(option);

    const TvisibiliteLatex offert = VisibiliteImpression(contexte);
    QTextCursor curseur(&document);
    if (choix.grandeurs) {
        AjouteTitreRapport(curseur, QStringLiteral("Grandeurs"));
        AjouteLignesRapport(curseur, MemoValeurs().Lignes());
    }
    if (choix.modele && offert.modele) {
        AjouteTitreRapport(curseur, QStringLiteral("Modélisation"));
        AjouteLignesRapport(curseur, TexteModele);
        for (int p = 1; p <= NbrePages; ++p) {
            const Tpage *page = pages[std::size_t(p)];
            if (page == nullptr || !page->Active)
                continue;
            AjouteLignesRapport(curseur, {page->TitrePage()});
            AjouteLignesRapport(curseur, page->TexteResultatModele);
        }
    }
    // Drawn at the page's resolution; a view without data ("Pas de données") is left out.
    auto image = [](bool coche, const TimageGraphe &graphe) {
        return coche && graphe ? graphe(PixelsImageRapport()) : QImage();
    };
    if (const QImage variab = image(choix.grapheVariab, contexte.imageVariab); !variab.isNull()) {
        // Its title above it, as its LaTeX picture has it.
        if (const QString titre = contexte.titreVariab ? contexte.titreVariab() : QString(); !titre.isEmpty())
            AjouteTitreRapport(curseur, titre);
        AjouteImageRapport(curseur, variab);
    }
    if (const QImage fourier = image(choix.grapheFourier, contexte.imageFourier); !fourier.isNull()) {
        AjouteTitreRapport(curseur, QStringLiteral("Fourier"));
        AjouteImageRapport(curseur, fourier);
    }
    if (const QImage stat = image(choix.grapheStat, contexte.imageStat); !stat.isNull()) {
        AjouteTitreRapport(curseur, QStringLiteral("Statistique"));
        AjouteImageRapport(curseur, stat);
        for (const TgrilleLatex *grille : {contexte.statGrid, contexte.distGrid})
            if (grille != nullptr)
                AjouteGrilleRapport(curseur, *grille);
    }
}

void MetEnPagesRapport(QTextDocument &document)
{
    const double dpi = resolutionTexte();
    document.setPageSize(QPageSize(QPageSize::A4).size(QPageSize::Inch) * dpi);
    document.setDocumentMargin(2 / 2.54 * dpi);
    // A heading that would stand alone at the foot of a page starts the next one.
    const double hauteurPage = document.pageSize().height();
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        const QTextBlock suite = b.next();
        if (!b.blockFormat().boolProperty(ProprieteTitre) || !suite.isValid()
            || pageDe(suite, hauteurPage) == pageDe(b, hauteurPage))
            continue;
        QTextBlockFormat f = b.blockFormat();
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(b).setBlockFormat(f);
        // Qt lays out again only part of what the moved heading pushes down: blocks after a
        // picture could keep no line at all. The whole document is laid out again.
        document.markContentsDirty(0, document.characterCount());
    }
    // Printing draws the layout as it stands, without finishing what Qt leaves for later:
    // every block is laid out now, down to the last one.
    (void)document.documentLayout()->blockBoundingRect(document.lastBlock());
}

void EcritRapportPdf(const QTextDocument &document, const QString &nom)
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setCreator(QStringLiteral("Mesuriel"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(ResolutionRapport); // the pictures were drawn for it
        // A document with a page size is printed as it is laid out: without a page size,
        // printing would number the pages at their foot.
        const std::unique_ptr<QTextDocument> copie(document.clone());
        MetEnPagesRapport(*copie);
        copie->print(&writer);
    }
    if (!EcritAtomique(nom, pdf.data()))
        throw EMesuriel(constmes::EcritureFichier(nom));
}
