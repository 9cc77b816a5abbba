#pragma once
// The LaTeX export of the document: the preamble, the definitions of the quantities, the
// meanings, the models and the fit results of the pages, the parameter and statistics
// tables, the graphs (through the callbacks the caller gives), and the file written in one go.
// The lines go to ListeLatex (numerics/listeLatex.h), where the graphs append their pictures.
#include "numerics/garde.h"

#include <QChar>
#include <QDate>
#include <QString>

#include <functional>

class QAbstractItemModel;
class QCheckBox;
class QImage;
class Tmodele;

// --- the lines of the document

// Empties ListeLatex, then the preamble; the date in the short date format (FormatDateCourte).
void DebutDocumentLatex(const QString &titre, const QDate &date = QDate::currentDate());
void FinDocumentLatex();
// The definition line of quantity `code`, from its compiled formula.
void AjouteGrandeurLatex(int code);
// The equation line of a model, in the model's colour when couleur.
void AjouteModeleLatex(const Tmodele &modele, bool couleur);

// A grid as the tables show it: rows, columns and the text of each cell.
class TgrilleLatex
{
public:
    virtual ~TgrilleLatex() = default;
    virtual int Lignes() const = 0;
    virtual int Colonnes() const = 0;
    virtual QString Cellule(int ligne, int colonne) const = 0;
    // The row whose cells are units, written through siunitx as the result lines write
    // them; none (-1) by default.
    virtual int LigneUnites() const { return -1; }
};
// A grid read from an item model (the grids of the windows), cells as they are displayed.
class TgrilleModele final : public TgrilleLatex
{
public:
    explicit TgrilleModele(const QAbstractItemModel &modele) : modele_(modele) {}
    int Lignes() const override;
    int Colonnes() const override;
    QString Cellule(int ligne, int colonne) const override;

private:
    const QAbstractItemModel &modele_;
};
// The grid as a tabular environment, a column rule between cells, a paragraph of its own;
// nothing for a grid without columns.
void AjouteTableauLatex(const TgrilleLatex &grille);

// Writes ListeLatex to the file nom, UTF-8 without byte-order mark, each line ended by LF;
// the file is replaced only once whole. EMesuriel "Erreur d'écriture du fichier …" (its name) otherwise,
// erFichierProtege when the user protected it.
void SauveLatex(const QString &nom);

// --- the fit results of a page in LaTeX form
// Refills the page's TexteResultatModele with its fit results in LaTeX form; installed by
// modelling. Without it the page's display lines are written as plain text.
using TmajResultatLatex = std::function<void(int page)>;
TmajResultatLatex InstalleMajResultatLatex(TmajResultatLatex maj);
using TgardeMajResultatLatex = Tgarde<InstalleMajResultatLatex>;
// False when nothing is installed (the page's lines are left as they are).
bool MajResultatLatex(int page);

// --- the export

// Appends a graph's picture (TgrapheMes::VersLatex) to ListeLatex: the LaTeX file's name and
// the character that tells the graphs of one document apart.
using TgrapheLatex = std::function<void(const QString &nomFichier, QChar suffixe)>;

// Prints a graph (and what goes with it) on the print job's page below bas, on a new page
// when it does not fit, and leaves bas below what it printed (TgrapheMes::VersImprimante).
using TimprimeGraphe = std::function<void(float &bas)>;
// A graph's drawing zone painted largeur pixels wide (TgrapheMes::ImageRapport); null when
// the graph shows no data.
using TimageGraphe = std::function<QImage(int largeur)>;

// What the export finds around it: the graphs and grids that exist, the model panel's state.
// The print dialog and the PDF report take it too: a window exists when any of its graph's
// callbacks is set.
struct TcontexteLatex
{
    TgrapheLatex grapheVariab;  // the variables graph
    TgrapheLatex grapheFourier; // the Fourier window's spectrum; empty while that window is closed
    TgrapheLatex grapheStat;    // the statistics graph; empty until the statistics options dialog exists
    TimprimeGraphe imprimeVariab;
    TimprimeGraphe imprimeFourier;
    TimprimeGraphe imprimeStat; // the statistics graph, its caption line and both grids
    TimageGraphe imageVariab;
    TimageGraphe imageFourier;  // the Fourier window's spectrum
    TimageGraphe imageStat;     // the main window's statistics graph
    // The variables graph's title, as its LaTeX picture has it (TgrapheMes::TitreRapport).
    std::function<QString()> titreVariab;
    const TgrilleLatex *gridParam = nullptr; // the parameters grid of the values window
    const TgrilleLatex *statGrid = nullptr;
    const TgrilleLatex *distGrid = nullptr;
    bool panelModeleVisible = false;
    bool modeleDefini = false; // the variables graph's model state holds ModeleDefini
    std::function<QDate()> aujourdhui = [] { return QDate::currentDate(); };
};

// The parts the user ticked: in the export, the print and the PDF report.
struct TchoixLatex
{
    bool grandeurs = true;
    bool modele = true;
    bool grapheVariab = true;
    bool grapheFourier = false;
    bool grapheStat = false;
    bool gridParam = false;
};
// The parts whose boxes are offered and ticked (a hidden box counts as unticked), given in
// the order above; nullptr where a dialog has no box for the part.
TchoixLatex ChoixCoches(const QCheckBox *grandeurs, const QCheckBox *modele, const QCheckBox *grapheVariab,
                        const QCheckBox *grapheFourier, const QCheckBox *grapheStat, const QCheckBox *gridParam);

// Which optional parts exist (their boxes are shown): the Fourier window, the statistics,
// a model to write, a parameter table worth writing.
struct TvisibiliteLatex
{
    bool grapheFourier = false;
    bool grapheStat = false;
    bool modele = false;
    bool gridParam = false;
};
TvisibiliteLatex VisibiliteLatex(const TcontexteLatex &contexte);

// The document into ListeLatex, under ModeLatex. The pages' TexteResultatModele are given
// back their display lines at the end.
void ConstruitDocumentLatex(const QString &nomFichier, const TchoixLatex &choix, const TcontexteLatex &contexte);
// ConstruitDocumentLatex then SauveLatex, under a fresh MarqueLatex: the graphs' side files
// are written under new names first, then the LaTeX file, which names them and says their
// mark in a comment line, replaces the old one. The old one's side files are removed then:
// those it names under the mark its own mark line gives, unless a LaTeX file of the folder
// names them still; a LaTeX file without a mark line (the user's own, or one of a version
// that wrote none) has no side file removed. ModeLatex is false again at the end, also after
// an error, which is raised again: the old LaTeX file stays, with its side files, and this
// export's are removed. What exports killed in the folder left goes first, by the same rule:
// their side files that no LaTeX file there names, and their temporaries; those of an export
// still running stay.
void ExporteLatex(const QString &nomFichier, const TchoixLatex &choix, const TcontexteLatex &contexte);
