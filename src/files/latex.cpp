// The LaTeX export: the document's lines, its file, and the export of the ticked parts.
#include "files/latex.h"

#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "files/latexFormule.h"
#include "files/memovaleurs.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/fichierAtomique.h"
#include "numerics/fichierSysteme.h"
#include "numerics/listeLatex.h"
#include "numerics/mesutil.h"
#include "numerics/verrouLecture.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/xattr.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TmajResultatLatex majResultat;

// The column-wide function at the root of a tree, if that is what it is.
Pelement racineGlb(Pelement t) { return t != nullptr && t->TypeElement == FonctionGlb ? t : nullptr; }

// --- the parts of the document

// The lines of the expressions memo: comments as text, definitions from their quantities.
void expressions()
{
    for (const QString &ligne : MemoValeurs().Lignes()) {
        if (isCommentaire(ligne)) {
            // The marker (' or ;) goes with the blanks before it; a blank line stays empty.
            qsizetype i = 0;
            while (i < ligne.size() && ligne[i] == u' ')
                ++i;
            AjouteTexteLatex(EchappeLatex(ligne.mid(i + 1)));
            continue;
        }
        const qsizetype p = ligne.indexOf(u'=');
        if (p < 0)
            continue;
        QString nomLigne = ligne.left(p);
        nomLigne.removeIf([](QChar c) { return c.unicode() <= u' '; });
        for (int i = 0; i < 2; ++i)
            if (nomLigne.endsWith(u'\''))
                nomLigne.chop(1);
        if (nomLigne.isEmpty() || p + 1 >= ligne.size())
            continue;
        const CodeGrandeur code = IndexNom(nomLigne);
        if (code != grandeurInconnue)
            AjouteGrandeurLatex(code);
    }
}

// The meanings of the experimental quantities, in table order.
void significations()
{
    QStringList lignes;
    for (CodeGrandeur code = 0; code < NbreGrandeurs; ++code) {
        const Tgrandeur *g = grandeurs[std::size_t(code)];
        if (g != nullptr && g->fonct.genreC == g_experimentale && !g->fonct.expression.isEmpty())
            lignes.append(EchappeLatex(g->nom + QStringLiteral(" : ") + g->fonct.expression));
    }
    if (lignes.size() == 1) {
        AjouteLigneLatex(QString());
        AjouteTexteLatex(lignes.front());
        AjouteLigneLatex(QString());
    } else if (lignes.size() > 1) {
        AjouteTexteLatex(QStringLiteral("\\begin{itemize}"));
        for (const QString &l : lignes)
            AjouteItemLatex(l);
        AjouteTexteLatex(QStringLiteral("\\end{itemize}"));
    }
}

// The models, then the title and results of each active page. An inactive page gets neither,
// as in print; a page without result lines gets no list (an empty itemize does not compile).
void modelisation()
{
    AjouteTexteLatex(QStringLiteral("Modélisation"));
    const bool couleur = NbreModele + NbreFonctionSuperposee > 1;
    for (int i = 1; i <= NbreModele && i <= NbreIntervalles; ++i)
        if (Modeles[std::size_t(i)] != nullptr)
            AjouteModeleLatex(*Modeles[std::size_t(i)], couleur);
    for (int i = 1; i <= NbreFonctionSuperposee && i <= NbreIntervalles; ++i)
        if (FonctionsSuperposees[std::size_t(i)] != nullptr)
            AjouteModeleLatex(*FonctionsSuperposees[std::size_t(i)], couleur);
    AjouteLigneLatex(QString());
    for (int j = 1; j <= NbrePages; ++j) {
        Tpage *page = pages[std::size_t(j)];
        if (page == nullptr || !page->Active)
            continue;
        // Each title starts a paragraph of its own, none indented: the first one no more than
        // those that follow a list.
        if (!ListeLatex.last().isEmpty())
            AjouteLigneLatex(QString());
        AjouteLigneLatex(QStringLiteral("\\noindent ") + TexteUtilisateurLatex(page->TitrePage()));
        // The results in LaTeX form from modelling; else the display lines, as plain text.
        const bool latex = MajResultatLatex(j);
        if (page->TexteResultatModele.isEmpty())
            continue;
        AjouteTexteLatex(QStringLiteral("\\begin{itemize}"));
        // Modelling's lines are ready for the document; display lines are the user's text.
        for (const QString &l : std::as_const(page->TexteResultatModele))
            if (latex)
                AjouteLigneLatex(QStringLiteral("\\item ") + l);
            else
                AjouteItemLatex(EchappeLatex(l));
        AjouteTexteLatex(QStringLiteral("\\end{itemize}"));
    }
}

// The result lines of every page, given back at the end of the export: modelling leaves
// them in LaTeX form, which print and PDF must never show.
class TresultatsSauves
{
public:
    TresultatsSauves()
    {
        for (int j = 1; j <= NbrePages; ++j)
            if (pages[std::size_t(j)] != nullptr)
                lignes_[std::size_t(j)] = pages[std::size_t(j)]->TexteResultatModele;
    }
    ~TresultatsSauves()
    {
        for (int j = 1; j <= NbrePages; ++j)
            if (pages[std::size_t(j)] != nullptr)
                pages[std::size_t(j)]->TexteResultatModele = lignes_[std::size_t(j)];
    }
    TresultatsSauves(const TresultatsSauves &) = delete;
    TresultatsSauves &operator=(const TresultatsSauves &) = delete;

private:
    std::array<QStringList, MaxPages + 1> lignes_;
};

} // namespace

void DebutDocumentLatex(const QString &titre, const QDate &date)
{
    ListeLatex.clear();
    ListeLatex << QStringLiteral("%!TEX encoding = UTF-8 Unicode") << QStringLiteral("\\documentclass[french]{article}")
               << QStringLiteral("\\usepackage[utf8]{inputenc}") << QStringLiteral("\\usepackage[T1]{fontenc}")
               << QStringLiteral("\\usepackage[french]{babel}") << QStringLiteral("\\usepackage{tikz}")
               << QStringLiteral("\\usepackage{mathtools}") << QStringLiteral("\\usepackage{amsmath}")
               << QStringLiteral("\\usepackage{pgfplots}") << QStringLiteral("\\usetikzlibrary{plotmarks}")
               // Units and values are written with siunitx (\si, \SI) all through the body; their
               // decimal marker is that of the results and tables beside them.
               << QStringLiteral("\\usepackage[locale=FR]{siunitx}")
               << QStringLiteral("\\sisetup{exponent-product=\\cdot,output-decimal-marker={") + SeparateurDecimal
                      + QStringLiteral("},separate-uncertainty}")
               // Left to siunitx, a degree in text is the text font's small raised ring, in a
               // formula a circle: "°C" looks the same in a sentence as in a formula.
               << QStringLiteral("\\DeclareSIUnit[quantity-product={}]\\degree{\\ensuremath{^\\circ}}")
               << QStringLiteral("%\\title{") + TexteUtilisateurLatex(titre) + u'}'
               << QStringLiteral("%\\author{}")
               << QStringLiteral("%\\date{") + date.toString(FormatDateCourte) + u'}'
               << QStringLiteral("\\pgfplotsset{compat=1.9}%ligne que je ne comprends pas trop");
    // The graphs' tick labels take the decimal marker of the text around them; with a comma,
    // the thousands are set apart by a thin space, as a comma would read as a decimal marker.
    if (SeparateurDecimal == u',')
        ListeLatex << QStringLiteral("\\pgfplotsset{/pgf/number format/use comma,/pgf/number format/1000 sep={\\,}}");
    ListeLatex << QStringLiteral("\\begin{document}") << QStringLiteral("%\\maketitle");
}

void FinDocumentLatex() { AjouteLigneLatex(QStringLiteral("\\end{document}")); }

void AjouteGrandeurLatex(int code)
{
    const Tgrandeur *g = GrandeurUtilisateur(code);
    if (g == nullptr)
        return;
    const QString N = NomLatex(g);
    const QString &E = g->fonct.expression;
    const Pelement C = g->fonct.calcul;
    const Pelement glb = racineGlb(C);
    const QString N0 = NomLatex(GrandeurUtilisateur(0));
    const QString H = QStringLiteral("\\[ ") + N + u'=';
    const QString fin = QStringLiteral(" \\]");
    switch (g->fonct.genreC) {
    case g_fonction: case g_derivee: case g_equation: case g_filtrage: case g_definitionFiltre:
        AjouteLigneLatex(H + FormuleLatex(C) + fin);
        break;
    case g_deriveeSeconde:
        AjouteLigneLatex(H + QStringLiteral("\\frac{ \\mathrm{d} ^2") + NomLatex(glb ? glb->vary : nullptr)
                         + QStringLiteral("}{ \\mathrm{d} ") + NomLatex(glb ? glb->varx : nullptr)
                         + QStringLiteral("^2}") + fin);
        break;
    case g_diff1:
        AjouteLigneLatex(QStringLiteral("\\[ \\frac{ \\mathrm{d} ") + N + QStringLiteral("}{ \\mathrm{d} ") + N0
                         + QStringLiteral("}=") + FormuleLatex(glb ? glb->OperandGlb : nullptr) + fin);
        break;
    case g_diff2:
        AjouteLigneLatex(QStringLiteral("\\[ \\frac{ \\mathrm{d} ^2") + N + QStringLiteral("}{ \\mathrm{d} ") + N0
                         + QStringLiteral("^2}=") + FormuleLatex(glb ? glb->OperandGlb : nullptr) + fin);
        break;
    case g_integrale:
        // A blank after \int, which would otherwise run into a name: \intx.
        AjouteLigneLatex(H + QStringLiteral("\\int ") + FormuleLatex(glb ? glb->OperandGlb : nullptr)
                         + QStringLiteral("\\, \\mathrm{d} ") + NomLatex(glb ? glb->varx : nullptr) + fin);
        break;
    case g_a_affecter: case g_forward: case g_euler:
        break;
    default:
        // A meaning, or a formula written as typed: plain text inside the mathematics.
        if (!E.isEmpty())
            AjouteLigneLatex(H + QStringLiteral("\\text{") + TexteUtilisateurLatex(E) + u'}' + fin);
        break;
    }
}

void AjouteModeleLatex(const Tmodele &modele, bool couleur)
{
    // A model whose quantities were compiled again since it was: its line as typed.
    if (modele.calcul == nullptr) {
        AjouteTexteLatex(TexteUtilisateurLatex(modele.enTete + u'=' + modele.expression));
        return;
    }
    const Tgrandeur *y = modele.addrY != nullptr ? modele.addrY : GrandeurUtilisateur(modele.indexY);
    QString ligne = QStringLiteral("\\[ ");
    if (couleur)
        ligne += QStringLiteral("{\\color{") + NomCouleurLatex(modele.couleurM) + QStringLiteral("} ");
    // A differential equation is written as typed: the derivative, then its right side, which
    // the tree holds under its column-wide root.
    const Pelement equation = modele.differentiel() ? racineGlb(modele.calcul) : nullptr;
    if (equation != nullptr)
        ligne += NomLatex(y) + QString(modele.genreC == g_diff2 ? 2 : 1, u'\'') + u'='
                 + FormuleLatex(equation->OperandGlb);
    else
        ligne += NomLatex(y) + u'=' + FormuleLatex(modele.calcul);
    if (couleur)
        ligne += u'}';
    AjouteLigneLatex(ligne + QStringLiteral(" \\]"));
}

int TgrilleModele::Lignes() const { return modele_.rowCount(); }
int TgrilleModele::Colonnes() const { return modele_.columnCount(); }
QString TgrilleModele::Cellule(int ligne, int colonne) const
{
    return modele_.index(ligne, colonne).data().toString();
}

void AjouteTableauLatex(const TgrilleLatex &grille)
{
    const int c = grille.Colonnes(), r = grille.Lignes();
    if (c <= 0)
        return;
    if (ListeLatex.isEmpty() || !ListeLatex.last().isEmpty())
        AjouteLigneLatex(QString());
    AjouteLigneLatex(QStringLiteral("\\begin{tabular}{") + QStringLiteral("|c").repeated(c) + QStringLiteral("|}"));
    for (int i = 0; i < r; ++i) {
        QStringList cellules;
        for (int j = 0; j < c; ++j) {
            const QString texte = grille.Cellule(i, j);
            cellules.append(i == grille.LigneUnites() && !texte.isEmpty() ? CommandeSi(texte)
                                                                          : TexteUtilisateurLatex(texte));
        }
        AjouteLigneLatex(cellules.join(QStringLiteral(" & ")) + QStringLiteral("\\\\"));
    }
    AjouteLigneLatex(QStringLiteral("\\end{tabular}"));
    AjouteLigneLatex(QString()); // what follows is not set beside the table
}

void SauveLatex(const QString &nom)
{
    QByteArray octets;
    for (const QString &l : std::as_const(ListeLatex)) {
        octets += l.toUtf8();
        octets += '\n';
    }
    if (!EcritAtomique(nom, octets))
        throw EMesuriel(constmes::EcritureFichier(nom));
}

TmajResultatLatex InstalleMajResultatLatex(TmajResultatLatex maj) { return std::exchange(majResultat, std::move(maj)); }

bool MajResultatLatex(int page)
{
    if (!majResultat)
        return false;
    majResultat(page);
    return true;
}

TchoixLatex ChoixCoches(const QCheckBox *grandeurs, const QCheckBox *modele, const QCheckBox *grapheVariab,
                        const QCheckBox *grapheFourier, const QCheckBox *grapheStat, const QCheckBox *gridParam)
{
    auto coche = [](const QCheckBox *boite) { return boite != nullptr && !boite->isHidden() && boite->isChecked(); };
    return {coche(grandeurs),     coche(modele),     coche(grapheVariab),
            coche(grapheFourier), coche(grapheStat), coche(gridParam)};
}

TvisibiliteLatex VisibiliteLatex(const TcontexteLatex &contexte)
{
    TvisibiliteLatex v;
    v.grapheFourier = bool(contexte.grapheFourier);
    v.grapheStat = bool(contexte.grapheStat);
    v.modele = NbreModele + NbreFonctionSuperposee >= 1 && (contexte.panelModeleVisible || contexte.modeleDefini);
    v.gridParam = NbrePages >= 2 && NbreConst + NbreParam > 0;
    return v;
}

void ConstruitDocumentLatex(const QString &nomFichier, const TchoixLatex &choix, const TcontexteLatex &contexte)
{
    const TgardeModeLatex mode;
    const TresultatsSauves resultats;
    DebutDocumentLatex(QString(), contexte.aujourdhui ? contexte.aujourdhui() : QDate::currentDate());
    if (choix.grandeurs) {
        expressions();
        significations();
    }
    if (choix.gridParam && contexte.gridParam != nullptr)
        AjouteTableauLatex(*contexte.gridParam);
    if (choix.modele)
        modelisation();
    if (choix.grapheVariab && contexte.grapheVariab)
        contexte.grapheVariab(nomFichier, u'V');
    if (choix.grapheFourier && contexte.grapheFourier)
        contexte.grapheFourier(nomFichier, u'F');
    if (choix.grapheStat && contexte.grapheStat) {
        contexte.grapheStat(nomFichier, u'S');
        for (const TgrilleLatex *grille : {contexte.statGrid, contexte.distGrid})
            if (grille != nullptr)
                AjouteTableauLatex(*grille);
    }
    FinDocumentLatex();
}

namespace {

// What is read of a LaTeX file beside an export, only to look for names in it: a file that
// another user put there may be of any size.
constexpr qint64 octetsTexteMax = qint64(1) << 20;

// The first bytes of the file nom, at most limite (entier: all of it); none when it is not a
// file that can be read. One that another program keeps locked, or that a killed save left
// incomplete, is taken as one not read whole: it may name any side file.
struct TtexteLu
{
    QByteArray octets;
    bool entier = true;
};
TtexteLu octetsFichier(const QString &nom, qint64 limite = octetsTexteMax)
{
    QFile f(nom);
    try {
        if (!QFileInfo(nom).isFile() || !OuvreLecture(f))
            return {};
    } catch (const EMesuriel &) {
        return {QByteArray(), false};
    }
    QByteArray octets = f.read(limite + 1);
    const bool entier = octets.size() <= limite;
    octets.truncate(qsizetype(std::min<qint64>(octets.size(), limite)));
    return {std::move(octets), entier};
}
QString texteFichier(const QString &nom) { return QString::fromUtf8(octetsFichier(nom).octets); }

// The side files that a LaTeX text names as the graphs name them ("{name.txt};").
QStringList referencesCote(const QString &texte)
{
    QStringList noms;
    static const QRegularExpression reference(QStringLiteral("\\{([A-Za-z0-9-]+\\.txt)\\};"));
    for (const QRegularExpressionMatch &m : reference.globalMatch(texte))
        if (const QString n = m.captured(1); !noms.contains(n))
            noms.append(n);
    return noms;
}

// The comment line by which an export says which side files it wrote: those of the LaTeX
// file's base and of its mark ("% Mesuriel : fichiers annexes chute-k3Zf9a*.txt"). Only the
// side files that a LaTeX file bearing it names are ever removed when it is replaced: the
// user's own LaTeX files, and those of versions that did not write it, have none.
constexpr QStringView EnteteMarque = u"% Mesuriel : fichiers annexes ";

QString ligneMarque(const QString &nomFichier)
{
    return EnteteMarque.toString() + BaseFichiersCoteLatex(nomFichier) + u'-' + MarqueLatex + QStringLiteral("*.txt");
}

// The mark that the mark line of a LaTeX text gives; empty without one.
QString marqueEcrite(const QString &texte)
{
    static const QRegularExpression ligne(u'^' + QRegularExpression::escape(EnteteMarque.toString())
                                              + QStringLiteral("[A-Za-z0-9-]*-([A-Za-z0-9]{6})\\*\\.txt$"),
                                          QRegularExpression::MultilineOption);
    return ligne.match(texte).captured(1);
}

// The side files of this export that the document being built names.
QStringList cotesDeLExport(const QString &nomFichier)
{
    QStringList noms = referencesCote(ListeLatex.join(u'\n'));
    noms.removeIf([&](const QString &n) { return !EstFichierCoteLatex(nomFichier, n, MarqueLatex); });
    return noms;
}

// The mark line at the head of the document, after the encoding line, when the document
// names side files of this export.
void ajouteMarque(const QString &nomFichier)
{
    if (!cotesDeLExport(nomFichier).isEmpty())
        ListeLatex.insert(std::min<qsizetype>(1, ListeLatex.size()), ligneMarque(nomFichier));
}

// The exports this user made, kept in the data folder: a mark line in a LaTeX file proves
// nothing alone (a user may type one, or copy it into her own file), so that the side files
// of a LaTeX file replaced are removed only when this record says that an export of hers
// wrote them, with that mark, for that file. One line per export: its mark and its side
// files, a tab, then the LaTeX file (its folder's real path and its name). Where the record
// is lost or cannot be written, side files stay.
namespace registreLatex {

constexpr qsizetype MaxExports = 400;

QString fichierRegistre() { return RepIni + QStringLiteral("exportsLatex.txt"); }

// The LaTeX file as the record names it; empty for one the record cannot name.
QString cle(const QString &nomFichier)
{
    const QFileInfo f(nomFichier);
    const QString dossier = QFileInfo(f.absolutePath()).canonicalFilePath();
    const QString c = dossier + u'/' + f.fileName();
    return dossier.isEmpty() || c.contains(u'\n') ? QString() : c;
}

QStringList lignes()
{
    QByteArray octets;
    if (!QFileInfo(fichierRegistre()).isFile() || !ChargeFichier(fichierRegistre(), octets))
        return {};
    QStringList l = QString::fromUtf8(octets).split(u'\n');
    l.removeAll(QString());
    return l;
}

// The export of nomFichier under the current mark, which writes the side files cotes.
void note(const QString &nomFichier, const QStringList &cotes)
{
    const QString c = cle(nomFichier);
    if (c.isEmpty() || cotes.isEmpty())
        return;
    QStringList l = lignes();
    l.append((QStringList(MarqueLatex) + cotes).join(u' ') + u'\t' + c);
    if (l.size() > MaxExports)
        l.remove(0, l.size() - MaxExports);
    // A record that cannot be written (the user protected it) stops no export: the side
    // files it would have named stay when the LaTeX file is replaced.
    try {
        EcritAtomique(fichierRegistre(), (l.join(u'\n') + u'\n').toUtf8());
    } catch (const EMesuriel &) {
    }
}

// The side files that an export of nomFichier under marque wrote, as recorded.
QStringList cotesEcrits(const QString &nomFichier, const QString &marque)
{
    const QString c = cle(nomFichier);
    QStringList cotes;
    if (c.isEmpty())
        return cotes;
    for (const QString &ligne : lignes()) {
        const qsizetype tab = ligne.indexOf(u'\t');
        if (tab < 0 || QStringView(ligne).sliced(tab + 1) != c)
            continue;
        const QStringList mots = ligne.left(tab).split(u' ');
        if (mots.size() > 1 && mots.front() == marque)
            cotes += mots.sliced(1);
    }
    return cotes;
}

} // namespace registreLatex

// The side files of the LaTeX file that an export wrote and that the file nom on the disk
// names: those of the mark its mark line gives (not this export's), when this user's record
// says that her export of nom under that mark wrote them.
struct TcotesEcrits
{
    QString marque;
    QStringList noms;
};
TcotesEcrits cotesEcrits(const QString &nom)
{
    // Of a file longer than what is read, the names read: fewer side files removed, never more.
    const QString texte = texteFichier(nom);
    TcotesEcrits c{marqueEcrite(texte), {}};
    if (c.marque.isEmpty() || c.marque == MarqueLatex)
        return {};
    const QStringList ecrits = registreLatex::cotesEcrits(nom, c.marque);
    c.noms = referencesCote(texte);
    c.noms.removeIf([&](const QString &n) { return !EstFichierCoteLatex(nom, n, c.marque) || !ecrits.contains(n); });
    return c;
}

// What the scans of the folder's LaTeX files cost an export in all, from the first file read:
// any user who may write in the folder may put thousands of files there, or keep them locked.
// Past it, the files not read are taken to name every side file: nothing is removed for them.
struct TcoutScan
{
    static constexpr std::chrono::seconds dureeMax{5};
    static constexpr qint64 octetsMax = qint64(16) << 20;
    std::optional<std::chrono::steady_clock::time_point> fin;
    qint64 octets = octetsMax; // still to read
};

// The LaTeX files of a folder, read once when first asked: a side file that any of them
// names, however (a copy the user kept, \input in notes of their own), is theirs.
class TlatexDossier
{
public:
    TlatexDossier(const QDir &dossier, TcoutScan &budget) : dossier_(dossier), budget_(budget) {}
    bool Nomme(const QString &cote)
    {
        if (!textes_)
            lit();
        const QByteArray nom = cote.toUtf8();
        return toutNomme_
               || std::any_of(textes_->begin(), textes_->end(), [&](const QByteArray &t) { return t.contains(nom); });
    }

private:
    void lit()
    {
        using namespace std::chrono;
        textes_.emplace();
        if (!budget_.fin)
            budget_.fin = steady_clock::now() + TcoutScan::dureeMax;
        const TecheanceVerrous echeance(*budget_.fin); // a file kept locked waits no longer
        for (const QString &n : dossier_.entryList({QStringLiteral("*.tex")}, QDir::Files | QDir::Hidden)) {
            if (steady_clock::now() >= *budget_.fin || budget_.octets <= 0) {
                toutNomme_ = true;
                return;
            }
            TtexteLu t = octetsFichier(dossier_.filePath(n), std::min(budget_.octets, octetsTexteMax));
            if (!t.entier) { // a file not read whole may name any: the others need not be read
                toutNomme_ = true;
                return;
            }
            budget_.octets -= t.octets.size();
            textes_->append(std::move(t.octets));
        }
    }

    QDir dossier_;
    TcoutScan &budget_;
    std::optional<QList<QByteArray>> textes_;
    bool toutNomme_ = false;
};

// The side files noms beside nom, but those the user protected.
void retireFichiersCote(const QString &nom, const QStringList &noms)
{
    const QDir dossier = QFileInfo(nom).dir();
    for (const QString &n : noms)
        if (const QString chemin = dossier.filePath(n); !FichierProtege(chemin))
            QFile::remove(chemin);
}

// The side files noms beside nom that no LaTeX file of the folder names.
void retireCotesNonNommes(const QString &nom, QStringList noms, TcoutScan &budget)
{
    if (noms.isEmpty())
        return;
    TlatexDossier latex(QFileInfo(nom).dir(), budget);
    noms.removeIf([&](const QString &n) { return latex.Nomme(n); });
    retireFichiersCote(nom, noms);
}

// The journal of an export: a file named as a temporary of its LaTeX file (TfichierAtomique),
// never put in place, private to the user (0600, none of the LaTeX file's attributes: a killed
// export's journal is obeyed by the next one, which nobody else may have rewritten), which the
// export holds locked while it runs: its tag and mark, the LaTeX file's name,
// then the mark of the old LaTeX file's side files and those that the export removes once its
// LaTeX file is in place. An export killed leaves it unlocked: the next export into the
// folder removes the side files of its mark and those it lists of the old mark, but those
// that a LaTeX file names. The old side files that a journal lists without their mark (those
// of versions that chose them by their names alone) stay.
constexpr QByteArrayView EnteteJournal = "%mesuriel-latex ";
// A line that versions without it pass over as no side file's name.
constexpr QByteArrayView EnteteAnciens = "%anciens ";

class TjournalLatex
{
public:
    explicit TjournalLatex(const QString &nomFichier)
    {
        fd_ = creeVerrouille(DebutTemporaire(cibleEcriture(nomFichier)), FinTemporaire, 0600, nom_);
        if (fd_ < 0)
            return;
        // A folder's default access list gives it nothing more: its group class masked off.
        ::fchmod(fd_, 0600);
        ::fremovexattr(fd_, "system.posix_acl_access");
        ecrit(EnteteJournal.toByteArray() + MarqueLatex.toLatin1() + '\n' + QFileInfo(nomFichier).fileName().toUtf8());
    }
    ~TjournalLatex()
    {
        if (fd_ < 0)
            return;
        if (const QByteArray natif = cheminNatif(nom_); memeFichier(fd_, natif))
            ::unlink(natif.constData());
        ::close(fd_);
    }
    TjournalLatex(const TjournalLatex &) = delete;
    TjournalLatex &operator=(const TjournalLatex &) = delete;
    void Ajoute(const TcotesEcrits &anciens)
    {
        if (anciens.noms.isEmpty())
            return;
        ecrit(EnteteAnciens.toByteArray() + anciens.marque.toLatin1());
        for (const QString &n : anciens.noms)
            ecrit(n.toUtf8());
    }

    // The journal of a killed export: the LaTeX file's name, the mark, the old side files.
    struct Tcontenu
    {
        QString nomFichier;
        QString marque;
        TcotesEcrits anciens;
    };
    static std::optional<Tcontenu> Lit(const QString &chemin)
    {
        QFile f;
        if (!ouvrePropre(chemin, f) || f.size() > (qint64(1) << 20))
            return std::nullopt;
        const QList<QByteArray> lignes = f.readAll().split('\n');
        if (lignes.size() < 2 || !lignes[0].startsWith(EnteteJournal))
            return std::nullopt;
        Tcontenu c{QFileInfo(chemin).dir().filePath(QString::fromUtf8(lignes[1])),
                   QString::fromLatin1(lignes[0].sliced(EnteteJournal.size())), {}};
        for (qsizetype k = 2; k < lignes.size(); ++k)
            if (lignes[k].startsWith(EnteteAnciens))
                c.anciens.marque = QString::fromLatin1(lignes[k].sliced(EnteteAnciens.size()));
            else if (!lignes[k].isEmpty())
                c.anciens.noms.append(QString::fromUtf8(lignes[k]));
        return c;
    }

private:
    // A journal is always its exporter's own private file: one that another user wrote beside
    // the LaTeX file, in a folder that all may write, is not obeyed, nor a link to another file
    // (a symbolic one, or another name of a file of hers that others may write), nor one that
    // others may write.
    static bool ouvrePropre(const QString &chemin, QFile &f)
    {
        const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        struct stat s {};
        if (::fstat(fd, &s) == 0 && S_ISREG(s.st_mode) && s.st_uid == ::geteuid() && s.st_nlink == 1
            && (s.st_mode & (S_IWGRP | S_IWOTH)) == 0 && f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return true;
        ::close(fd);
        return false;
    }
    void ecrit(const QByteArray &ligne)
    {
        const QByteArray o = ligne + '\n';
        if (fd_ >= 0 && ecritTout(fd_, o.constData(), std::size_t(o.size()), position_))
            position_ += off_t(o.size());
    }
    int fd_ = -1;
    QString nom_;
    off_t position_ = 0;
};

// A six-character mark, as exports draw them: an empty one would stand for any.
bool marqueValide(const QString &marque) { return marque.size() == 6; }

// What exports killed in the folder of nomFichier left, which nothing else removes: their side
// files, and the old ones they were to remove, that no LaTeX file there names, and the
// temporaries of their writes.
void retireRestesExports(const QString &nomFichier, TcoutScan &budget)
{
    const QDir dossier = QFileInfo(nomFichier).dir();
    TlatexDossier latex(dossier, budget);
    RetireTemporairesPerimesDossier(dossier.path(), [&](const QString &temporaire) {
        const std::optional<TjournalLatex::Tcontenu> j = TjournalLatex::Lit(temporaire);
        if (!j || !marqueValide(j->marque))
            return;
        QStringList restes = dossier.entryList(QDir::Files);
        restes.removeIf([&](const QString &n) { return !EstFichierCoteLatex(j->nomFichier, n, j->marque); });
        if (marqueValide(j->anciens.marque))
            for (const QString &n : j->anciens.noms)
                if (EstFichierCoteLatex(j->nomFichier, n, j->anciens.marque))
                    restes.append(n);
        restes.removeIf([&](const QString &n) { return latex.Nomme(n); });
        retireFichiersCote(nomFichier, restes);
    });
}

} // namespace

void ExporteLatex(const QString &nomFichier, const TchoixLatex &choix, const TcontexteLatex &contexte)
{
    cibleEcriture(nomFichier); // a link another user planted anywhere in the path: nothing done
    TcoutScan budget;
    retireRestesExports(nomFichier, budget);
    // A mark no file beside it bears: this export replaces none of the side files there.
    const QStringList presents = QFileInfo(nomFichier).dir().entryList(QDir::Files);
    const TgardeMarqueLatex marque([&](const QString &m) {
        return std::any_of(presents.begin(), presents.end(),
                           [&](const QString &n) { return EstFichierCoteLatex(nomFichier, n, m); });
    });
    TjournalLatex journal(nomFichier);
    TcotesEcrits anciens;
    try {
        ConstruitDocumentLatex(nomFichier, choix, contexte);
        ajouteMarque(nomFichier);
        // Recorded before the LaTeX file is in place: a kill after that leaves it known.
        registreLatex::note(nomFichier, cotesDeLExport(nomFichier));
        anciens = cotesEcrits(nomFichier);
        journal.Ajoute(anciens);
        SauveLatex(nomFichier);
    } catch (...) {
        // The old LaTeX file stays with its own side files; this export's go.
        QStringList nouveaux = QFileInfo(nomFichier).dir().entryList(QDir::Files);
        nouveaux.removeIf([&](const QString &n) { return !EstFichierCoteLatex(nomFichier, n, MarqueLatex); });
        retireFichiersCote(nomFichier, nouveaux);
        throw;
    }
    // The old LaTeX file's side files, unless a LaTeX file of the folder names them still. The
    // export is done: a failure here (memory run out) keeps them, and is no failure of it.
    try {
        retireCotesNonNommes(nomFichier, anciens.noms, budget);
    } catch (...) {
    }
}
