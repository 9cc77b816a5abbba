/*
 * Drives one print job through a file-local printer pointer and painter. DebutImpression starts
 * them and FinImpression ends and drops them. The text functions lay lines down a shared cursor in
 * Imprimante. InitImpression must run after DebutImpression to set the margins, limits and line
 * height. ImprimeLigne then writes at Imprimante.Cur, and LigneSuivante moves down and asks for a
 * new page near the bottom. A painter or printer failure clears ImprimanteOK, and later calls
 * return without drawing.
 */
#include "platform/impression.h"

#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "platform/imprimantes.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QStringList>

#include <algorithm>
#include <memory>

namespace {

// Not owned: it points to the printer given to DebutImpression and is used until FinImpression
// clears it.
QPrinter *printer = nullptr;
std::unique_ptr<QPainter> painter;

// Whether the job can go on; ImprimanteOK cleared when it cannot.
bool impressionPossible()
{
    if (painter && painter->isActive() && printer && printer->printerState() != QPrinter::Error)
        return true;
    ImprimanteOK = false;
    return false;
}

} // namespace

bool DebutImpression(QPrinter &p)
{
    // Ends any job still open, so a new start never leaves the previous painter active.
    FinImpression();
    // An empty output file name means real printing, which needs at least one printer.
    if (p.outputFileName().isEmpty() && ListeImprimantes().isEmpty()) {
        ImprimanteOK = false;
        AfficheErreur(constmes::AucuneImprimante);
        return false;
    }
    printer = &p;
    painter = std::make_unique<QPainter>();
    if (!painter->begin(&p)) {
        ImprimanteOK = false;
        return false;
    }
    return true;
}

void FinImpression()
{
    if (painter && painter->isActive())
        painter->end();
    painter.reset();
    printer = nullptr;
}

QPainter *CanevasImpression() { return painter.get(); }

void InitImpression(float &y)
{
    if (!impressionPossible())
        return;
    QFont police = painter->font();
    police.setPointSizeF(12);
    painter->setFont(police);
    const QPaintDevice *page = painter->device();
    // The margin is a 21st of the page width: on a 4961-pixel-wide page, about 236 pixels.
    Imprimante.MargeTexte = float(page->width()) / 21;
    Imprimante.Finish = QPointF(page->width() - Imprimante.MargeTexte, page->height() - Imprimante.MargeTexte);
    Imprimante.Cur.setX(Imprimante.MargeTexte);
    Imprimante.HeightLine = float(1.1 * QFontMetricsF(police, page).height());
    y = std::max(y, Imprimante.MargeTexte);
    if (y > Imprimante.Finish.y()) {
        NouvellePageImpression();
        y = float(Imprimante.Cur.y());
    } else
        Imprimante.Cur.setY(y);
}

void ImprimeLigne(const QString &texte, float &y)
{
    if (!impressionPossible())
        return;
    const double largeur = QFontMetricsF(painter->font(), painter->device()).horizontalAdvance(texte);
    const QRectF boite(Imprimante.Cur, QSizeF(largeur, Imprimante.HeightLine));
    painter->setOpacity(1);
    painter->drawText(boite, Qt::AlignLeading | Qt::AlignVCenter | Qt::TextDontClip, texte);
    Imprimante.Cur.rx() += largeur;
    LigneSuivante();
    y = float(Imprimante.Cur.y());
}

void LigneSuivante()
{
    Imprimante.Cur.setX(Imprimante.MargeTexte);
    Imprimante.Cur.ry() += Imprimante.HeightLine;
    // Breaks one line height early, so the next line's box stays above the bottom limit.
    if (Imprimante.Cur.y() > Imprimante.Finish.y() - Imprimante.HeightLine)
        NouvellePageImpression();
}

void NouvellePageImpression()
{
    Imprimante.Cur = QPointF(Imprimante.MargeTexte, Imprimante.MargeTexte);
    // Cur returns to the top-left margins before the page is asked for, whether or not newPage
    // succeeds.
    if (!printer || !printer->newPage())
        ImprimanteOK = false;
}

void ImprimeLignes(const QStringList &lignes, const QString &titre, float &y)
{
    if (!titre.isEmpty())
        ImprimeLigne(titre, y);
    for (const QString &ligne : lignes)
        ImprimeLigne(ligne, y);
}

void ImprimeGrille(const QAbstractItemModel &grille, float &y)
{
    // The counts once: a model may compute them (a grid's scaling scans every page).
    const int lignes = grille.rowCount(), colonnes = grille.columnCount();
    for (int ligne = 0; ligne < lignes; ++ligne) {
        QString texte;
        for (int col = 0; col < colonnes; ++col)
            texte += grille.index(ligne, col).data().toString() + QLatin1Char(' ');
        ImprimeLigne(texte, y);
    }
}
