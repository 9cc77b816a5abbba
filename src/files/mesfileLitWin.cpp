// The reader of the native file: the document loop, the section classifier and its
// handlers, the page reader and the checks made after the last section.
#include "document/reglagesAjustement.h"
#include "files/memovaleurs.h"
#include "files/mesfile.h"
#include "files/mesfileWin.h"
#include "files/pertesLecture.h"
#include "files/reglagesfichier.h"

#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/exceptions.h"
#include "numerics/fmath.h"
#include "numerics/ligneswin.h"
#include "numerics/maths.h"
#include "numerics/mesutil.h"
#include "numerics/statcalc.h"

#include <algorithm>
#include <cmath>

namespace {

// Every refusal of malformed content goes through this throw; LitWin catches the EMesuriel,
// reports erLectureFichier in its place and puts the document and settings back as they were
// before the read.
[[noreturn]] void fichierIncorrect() { throw EMesuriel(constmes::erDonneesFichier); }

// A count read from the file, refused beyond what the document can hold.
int compte(int n, int maximum)
{
    // Only the upper bound is checked: a negative count passes, and the loops that use it then run
    // zero times.
    if (n > maximum)
        fichierIncorrect();
    return n;
}

// An enumeration value read from the file, refused outside 0..dernier.
int enumere(int v, int dernier)
{
    // For example, a mechanical line starting with a digit above gm_initial gives a genre that is
    // refused here, and the whole read fails.
    if (v < 0 || v > dernier)
        fichierIncorrect();
    return v;
}

// The quantity of entry i of an index list of n entries.
Tgrandeur &entree(const TindexGrandeurs &liste, int n, int i)
{
    // The entry is checked against the count n, not against the list itself, so liste must hold a
    // valid code for every i below n.
    if (i < 0 || i >= n)
        fichierIncorrect();
    return *grandeurs[liste[i]];
}

Tgrandeur &variab(int i) { return entree(indexVariab, NbreVariab, i); }
Tgrandeur &variabExp(int i) { return entree(indexVariabExp, NbreVariabExp, i); }
Tgrandeur &constExp(int i) { return entree(indexConstExp, NbreConstExp, i); }
Tgrandeur &constTexte(int i) { return entree(indexConstTexte, NbreConstTexte, i); }
Tgrandeur &variabTexte(int i) { return entree(indexVariabTexte, NbreVariabTexte, i); }

Tgrandeur &parametre(int i)
{
    // Parameters are numbered from 1: entry 0, an entry past MaxParametres, or an empty slot all
    // refuse the file.
    if (i < 1 || i > MaxParametres || Parametres[i] == nullptr)
        fichierIncorrect();
    return *Parametres[i];
}

// Only the exact text "0" reads as false; an empty line, "00" or " 0" all read as true.
bool nonZero(const QString &ligne) { return ligne != u'0'; }

// f(i, line) for each of the n data lines of a section, up to the end of the file (a file
// cut there is noted as damaged).
template <class F>
void pourLignes(int n, bool code, F f)
{
    // Stops at the first end of file; the lines already handed to f keep their effect. With code
    // true, LitDonneeWin decodes the line as a coded string.
    for (int i = 0; i < n; ++i) {
        const QString ligne = LitDonneeWin(code);
        if (FinFichierWin) {
            PerteEndommage(constmes::SectionCoupee);
            return;
        }
        f(i, ligne);
    }
}

template <class F>
void pourEntiers(int n, F f)
{
    // Reads n integers one after another; unlike pourLignes, it makes no end-of-file check of its
    // own.
    for (int i = 0; i < n; ++i)
        f(i, LitEntierWin());
}

// --- document sections

void noms(int n, TgenreGrandeur genre, bool texte)
{
    pourLignes(n, true, [&](int, const QString &nom) {
        // A message of its own, which LitWin keeps instead of the generic read error.
        if (NbreGrandeurs >= MaxGrandeurs) // said as such: the file is sound, the document full
            throw EMesuriel(constmes::erMaxGrandeurs);
        const int avant = NbreGrandeurs;
        // A name given twice: the previous version wrote so two names that its coding
        // makes one (Φ and ρ both as ρ). The second is renamed as a save now writes it.
        const CodeGrandeur code = AjouteExperimentale(NomLuDistinct(nom), genre);
        // An unknown code or an unchanged count means the name was not added, and the file is
        // refused.
        if (code == grandeurInconnue || NbreGrandeurs == avant)
            fichierIncorrect();
        if (texte)
            grandeurs[code]->fonct.genreC = g_texte;
    });
    // One index update after all names, so that the text constants are in indexConstTexte before a
    // later SignifTC section reaches them through constTexte.
    if (texte)
        MajIndexGrandeurs();
}

void genres(int n)
{
    // Genre 0 keeps the calculation kind the quantity already has; any other value up to
    // g_decalage replaces it.
    pourEntiers(n, [](int i, int g) {
        Tgrandeur &v = variab(i);
        if (enumere(g, g_decalage) != 0)
            v.fonct.genreC = TgenreCalcul(g);
    });
    // The new kinds change which index lists each quantity belongs to, and later sections address
    // quantities through those lists.
    MajIndexGrandeurs();
}

void mecanique(int n)
{
    pourLignes(n, true, [](int i, const QString &l) {
        Tgrandeur &v = variab(i);
        // The first character is the genre digit: "2 x" gives genre 2, and mid(2) skips the digit
        // and its separator, giving "x". An empty line gives genre 0.
        const int genre = l.isEmpty() ? 0 : l[0].unicode() - u'0';
        v.GenreMecanique = TgenreMecanique(enumere(genre, gm_initial));
        if (v.GenreMecanique == gm_position)
            return;
        v.nomVarPosition = l.mid(2);
        // The position name is kept only if it already names a quantity; otherwise it is cleared.
        if (IndexNom(v.nomVarPosition) == grandeurInconnue)
            v.nomVarPosition.clear();
    });
}

void nomsParametres(int n, bool fixeNombre)
{
    // Only NomParam fixes the number of parameters; NomSauve renames the slots without changing
    // NbreParam.
    compte(n, MaxParametres);
    if (fixeNombre)
        NbreParam = n;
    pourLignes(n, true, [](int i, const QString &nom) { parametre(i + 1).nom = nom; });
}

void acquisition(int n)
{
    pourLignes(n, false, [](int i, const QString &l) {
        // Only the first line counts; the others are read and dropped.
        if (i > 0)
            return;
        const QString mode = l.toUpper();
        // An unknown name leaves the mode as it was, which is AcqClavier after CommenceLecture.
        for (int k = 0; k < NbreModeAcquisition; ++k)
            if (mode == NomAcquisition[k]) {
                ModeAcquisition = TmodeAcquisition(k);
                return;
            }
    });
}

// The settings of a window: its owner reads them; an absent owner's are passed over.
void reglages(QStringView cle)
{
    // The owner's reader starts on the line after the section tag; any sub-sections it leaves
    // unread are skipped, so the document loop resumes on the next section tag.
    LitLigneWin();
    const TsectionReglages *r = SectionReglages(cle);
    if (r != nullptr && r->lit)
        r->lit();
    SauteSousSectionsWin();
}

// --- pages

void constantes(int n, TableauGrandeur &table, bool zeroSiIllisible)
{
    for (int i = 0; i < n && !FinFichierWin; ++i) {
        // Constants beyond those the document knows are read as lines and dropped.
        if (i >= NbreConstExp) {
            LitLigneWin();
            continue;
        }
        double v;
        try {
            v = LitReelWin();
        } catch (const EGetFloatError &) {
            // For uncertainties, an unreadable number leaves this function and ends the read.
            if (!zeroSiIllisible)
                throw;
            v = 0;
        }
        table[indexConstExp[i]] = v;
    }
}

void valeursParametres(int n, TableauParam &table)
{
    compte(n, MaxParametres);
    // The table is 1-based: entries 1..n are filled.
    for (int i = 1; i <= n; ++i)
        table[i] = LitReelWin();
}

void bornes(int n, TableauBornes &table)
{
    compte(n, NbreIntervalles);
    for (int m = 1; m <= n; ++m)
        table[m] = LitEntierWin();
}

std::span<const CodeGrandeur> codesExp()
{
    // The experimental Variables in index order, which is the order of the columns in a row of the
    // file.
    return {indexVariabExp.data(), size_t(NbreVariabExp)};
}

void sousSection(Tpage &p, TsousSection s, int n)
{
    using enum TsousSection;
    switch (s) {
    case ValeurVar:
        // The value and uncertainty readers stop on the next tag line and make it the current
        // line, so they return before the LitLigneWin at the end of this function, which would
        // otherwise skip that tag.
        LitValeursWin(p, n, codesExp());
        return;
    case IncertVar:
        LitIncertitudesWin(p, n, codesExp());
        return;
    case ValeurConst: constantes(n, p.ValeurConst, true); break;
    case IncertConst: constantes(n, p.IncertConst, false); break;
    case ValeurParam: valeursParametres(n, p.ValeurParam); break;
    case IncertParam: valeursParametres(n, p.incertParam); break;
    case StdevParam: valeursParametres(n, p.EcartTypeParam); break;
    case ValeurStat: {
        p.Stat->setNbre(compte(n, TcalculStatistique::NbreMaxValeurs));
        p.Stat->StatOK = true;
        // All n values are read so that the file stays aligned, but only as many as the statistics
        // can keep are stored.
        const int gardees = std::min(p.Stat->FNbre, int(p.Stat->Donnees.size()));
        for (int i = 0; i < n; ++i) {
            const double v = LitReelWin();
            if (i < gardees)
                p.Stat->Donnees[i] = v;
        }
        break;
    }
    case Debut: bornes(n, p.Debut); break;
    case Fin: bornes(n, p.Fin); break;
    case Options:
        // The line after the boolean is passed over.
        p.Active = LitBooleanWin();
        LitLigneWin();
        break;
    case IncertGlb:
        for (int i = 0; i < n && !FinFichierWin; ++i) {
            // Entries beyond the global constants the document has are read and dropped.
            if (i >= NbreConstGlb)
                LitLigneWin();
            else
                grandeurs[indexConstGlb[i]]->IncertCourante = LitReelWin();
        }
        break;
    case OrigineTemps: LitLigneWin(); break;
    case TexteVar:
        // n rows for each text Variable, as many as the writer wrote.
        for (int k = 0; k < NbreVariabTexte; ++k)
            pourLignes(n, true, [&](int r, const QString &texte) {
                if (r < NmesMaxAbsolu)
                    p.setTexteVar(indexVariabTexte[k], r, texte);
            });
        break;
    case TexteConst:
        pourLignes(n, true, [&p](int i, const QString &texte) {
            if (i >= NbreConstTexte)
                return;
            const CodeGrandeur code = indexConstTexte[i];
            p.TexteConst[code] = texte;
            // A text constant has its numeric value set to 0.
            p.ValeurConst[code] = 0;
        });
        break;
    case BornesFFT:
        p.debutFFT = LitEntierWin();
        p.finFFT = LitEntierWin();
        // debutFFT must be 0 or more and finFFT -1 or more; anything else refuses the file.
        if (p.debutFFT < 0 || p.finFFT < -1)
            fichierIncorrect();
        break;
    // A sub-section of an unknown kind is skipped by its line count.
    case Inconnue: SauteLignesWin(n); break;
    }
    // Moves to the line that follows the sub-section, which the loop in litPage expects to be the
    // next tag.
    LitLigneWin();
}

// Reset at the start of each document loop.
int pagesNonLues = 0; // pages of the file beyond the last the document can hold

void litPage()
{
    // The comment line is consumed first, so it is read even for a page that is then dropped.
    const QString commentaire = LitDonneeWin(true);
    // Every page of the file is a page of the document, an empty one included.
    if (!NouvellePage()) { // beyond the last page the document can hold: passed over, counted
        // The dropped page is counted, and its sub-sections are skipped to reach the next section
        // tag.
        ++pagesNonLues;
        LitLigneWin();
        SauteSousSectionsWin();
        return;
    }
    Tpage &p = *pages[pageCourante];
    p.CommentaireP = commentaire;
    LitLigneWin();
    // Each sub-section handler leaves LigneWin on the next tag, so the loop ends at the first line
    // that is not a sub-section.
    while (LigneWin.startsWith(CarSousSection)) {
        const int n = NbreLignesSection(LigneWin);
        sousSection(p, ClasseSousSection(LigneWin, n), n);
    }
    // Trailing empty rows are removed before the simulation range is taken from the first and last
    // abscissas.
    RetireLignesVides(p);
    if (ModeAcquisition == AcqSimulation)
        ajusteSimulation(p);
}

void section(Tsection s, int n)
{
    using enum Tsection;
    switch (s) {
    // These four return early because their handlers already leave LigneWin on the next section
    // tag; the other kinds fall through to the LitLigneWin at the end of this function.
    case Page: litPage(); return;
    case Graphe: reglages(CleGrapheVar); return;
    case Fourier: reglages(CleFourier); return;
    case Statistique: reglages(CleStatistique); return;
    case Inconnue:
        // An unknown section is skipped by its count, together with any sub-sections it has.
        SauteLignesWin(n);
        LitLigneWin();
        SauteSousSectionsWin();
        return;
    case NomVar: noms(n, Variable, false); break;
    case NomConst: noms(n, Constante, false); break;
    case NomTC: noms(n, Constante, true); break;
    case NomParam: nomsParametres(n, true); break;
    case NomSauve: nomsParametres(n, false); break;
    case GenreVar: genres(n); break;
    case UniteVar: pourLignes(n, true, [](int i, const QString &u) { LitUniteSaisie(variab(i), u); }); break;
    case UniteConst: pourLignes(n, true, [](int i, const QString &u) { LitUniteSaisie(constExp(i), u); }); break;
    case UniteParam:
        compte(n, MaxParametres);
        pourLignes(n, true, [](int i, const QString &u) { LitUniteSaisie(parametre(i + 1), u); });
        break;
    case FormatVar:
        pourEntiers(n, [](int i, int f) { variab(i).FormatU = TnombreFormat(enumere(f, fHexa)); });
        break;
    case FormatConst:
        pourEntiers(n, [](int i, int f) { constExp(i).FormatU = TnombreFormat(enumere(f, fHexa)); });
        break;
    case PrecisionVar: pourEntiers(n, [](int i, int v) { variab(i).PrecisionU = v; }); break;
    case PrecisionConst: pourEntiers(n, [](int i, int v) { constExp(i).PrecisionU = v; }); break;
    case AffVar: pourLignes(n, false, [](int i, const QString &l) { variab(i).AffSignif = nonZero(l); }); break;
    case AffConst: pourLignes(n, false, [](int i, const QString &l) { constExp(i).AffSignif = nonZero(l); }); break;
    case SignifVar:
        pourLignes(n, true, [](int i, const QString &l) { variabExp(i).fonct.expression = l; });
        break;
    case SignifConst:
        pourLignes(n, true, [](int i, const QString &l) { constExp(i).fonct.expression = l; });
        break;
    case SignifTC:
        pourLignes(n, true, [](int i, const QString &l) { constTexte(i).fonct.expression = l; });
        break;
    case SignifTV:
        pourLignes(n, true, [](int i, const QString &l) { variabTexte(i).fonct.expression = l; });
        break;
    case Incertitude:
        pourLignes(n, false, [](int i, const QString &l) { variabExp(i).IncertCalc.expression = l; });
        break;
    case IncertConst:
        pourLignes(n, false, [](int i, const QString &l) { constExp(i).IncertCalc.expression = l; });
        break;
    // Global uncertainties at document level are skipped; the page's IncertGlb sub-section is
    // where they are read.
    case IncertGlb: SauteLignesWin(n); break;
    case MecaVar: mecanique(n); break;
    case Memo:
        MemoValeurs().Vide();
        pourLignes(n, true, [](int, const QString &l) { MemoValeurs().Ajoute(l); });
        // The memo always gets an empty line at its end.
        MemoValeurs().Ajoute(QString());
        break;
    // TexteModele is appended to here, not cleared first.
    case Modelisation: pourLignes(n, true, [](int, const QString &l) { TexteModele.append(l); }); break;
    case Acquisition: acquisition(n); break;
    // Sections of one line, whatever their count says.
    case Trigo: pourLignes(1, false, [](int, const QString &l) { ChangeUniteAngle(nonZero(l)); }); break;
    case Chi2: pourLignes(1, false, [](int, const QString &l) { ReglagesAjustement.TraceEllipse = nonZero(l); }); break;
    case TriData: pourLignes(1, false, [](int, const QString &l) { TriDonnees = nonZero(l); }); break;
    case GrandeurTri: pourLignes(1, true, [](int, const QString &l) { nomGrandeurTri = l; }); break;
    case LogBox:
        pourLignes(1, true, [](int, const QString &l) {
            EchelleLogSimulation = nonZero(l);
            MemoValeurs().SetLogBox(EchelleLogSimulation);
        });
        break;
    // Two lines are skipped, whatever count the section gives.
    case DateTime: SauteLignesWin(2); break;
    }
    // Moves to the line after the section, which the loop in boucleDocument tests for the next
    // tag.
    LitLigneWin();
}

// A text Variable that has no text on any page is only a name waiting for a definition.
void verifieTextes()
{
    bool change = false;
    // A text Variable with no column on any page becomes g_forward with no expression. A page that
    // holds texts but has no rows does not count as a column.
    for (int k = NbreVariabTexte - 1; k >= 0; --k) {
        const CodeGrandeur code = indexVariabTexte[k];
        bool colonne = false;
        // Texts of rows a page does not have are not written back: they make no column.
        for (int p = 1; p <= NbrePages && !colonne; ++p)
            colonne = pages[p]->FTexteVar[code] != nullptr && pages[p]->nmes() > 0;
        if (!colonne) {
            grandeurs[code]->fonct.genreC = g_forward;
            grandeurs[code]->fonct.expression.clear(); // its meaning: no formula
            change = true;
        }
    }
    // Index lists are rebuilt once at the end, only if a kind changed.
    if (change)
        MajIndexGrandeurs();
}

void boucleDocument()
{
    pagesNonLues = 0;
    LitLigneWin();
    // Each section handler leaves LigneWin on the next line to be classified; the loop ends at the
    // first line that is not a section tag.
    while (LigneWin.startsWith(CarSection))
        section(ClasseSection(LigneWin), NbreLignesSection(LigneWin));
    // A line that is not a tag ends the read: it is noted as damage, and everything from it on is
    // ignored.
    if (!FinFichierWin && !LigneWin.isEmpty()) // a line where a section should begin
        PerteEndommage(constmes::LignesHorsSection);
    if (pagesNonLues > 0) {
        PerteLimite(constmes::PagesNonLues.arg(MaxPages).arg(pagesNonLues));
        NoteNonStockes({.pages = pagesNonLues});
    }
    // The values of the current page are applied to the constants and parameters.
    if (pageCourante > 0) {
        pages[pageCourante]->affecteConstParam();
        pages[pageCourante]->affecteVariableP(false);
    }
}

} // namespace

bool TFichierMesuriel::LitWin()
{
    // Declared first, so it is destroyed last; its destructor clears the reading flags and closes
    // the line stream on every return path.
    const TlectureEnCours lecture;
    // Snapshot taken before CommenceLecture resets the settings; every failure path below restores
    // from it.
    const TetatLecture avant;
    CommenceLecture();
    TlectureWin fichier;
    if (!fichier.Ouvre(NomFichierDonnees)) {
        ErreurFichier = constmes::erLectureFichier;
        // Nothing in the document was touched yet, so only the settings are put back.
        avant.restaureReglages();
        return false;
    }
    bool entete = false;
    try {
        entete = LitEnteteWin();
    } catch (const std::exception &) {
        ErreurFichier = constmes::erLectureFichier;
        avant.restaureReglages();
        return false;
    }
    if (!entete) {
        fichier.Ferme();
        AfficheErreur(constmes::ErreurDuFichier(constmes::erFormatFichier, NomFichierDonnees));
        // The error was already shown, so it is cleared here.
        ErreurFichier.clear(); // shown here already
        avant.restaureReglages();
        return false;
    }
    bool ok = false;
    try {
        boucleDocument();
        verifieTextes();
        // The read succeeds only if at least one page was made.
        ok = pageCourante > 0;
    } catch (const EMesuriel &e) {
        ErreurFichier = e.Message == constmes::erMaxGrandeurs ? e.Message : constmes::erLectureFichier;
    } catch (const std::exception &) {
        ErreurFichier = constmes::erLectureFichier;
    }
    if (ok) {
        // On success the working copy is made, the file is closed and the losses are announced, in
        // that order; on failure restore resets the document and then the settings.
        fichier.CopieTravail();
        fichier.Ferme(); // what the read lost or changed is said once the file is let go
        AnnoncePertes();
    } else {
        avant.restaure();
    }
    return ok;
}
