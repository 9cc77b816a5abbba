/*
 * Keeps undo records for deletions on PileSauvegarde. Deleting a quantity copies what each page
 * holds of it into slots keyed by page number, with each page's identity. Deleting a page hands
 * the page itself to the record, together with the table's names and genres. Deleting rows copies
 * those rows of every experimental and text Variable. AnnuleSuppression calls Restaure on the top
 * record, which dispatches on its kind. Pages are found again by identity, and a returning page is
 * refitted to the table by name and genre. A record owns the quantity or page it holds until it is
 * restored.
 */
#include "document/modele/sauvegarde.h"

#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/mesutil.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include "numerics/nan.h"

void Tsauvegarde::SetNombre(int NewNbre)
{
    // Within the current capacity only the count changes.
    if (NewNbre > NbreMax) {
        // Beyond the absolute limit nothing changes, not even the count.
        if (NewNbre > NmesMaxAbsolu)
            return;
        NbreMax = int(PuissanceDeDeuxSup(NewNbre));
        // Only the quantity slots in use, from 1 upward, are resized, with two spare cells; new
        // cells start as NaN.
        const int emplacements = std::min(NbreGrandeursSauvees, NbreEmplacements - 1);
        for (int k = 1; k <= emplacements; ++k) {
            ValeurVect[k].resize(NbreMax + 2, std::numeric_limits<double>::quiet_NaN());
            IncertVect[k].resize(NbreMax + 2, std::numeric_limits<double>::quiet_NaN());
        }
    }
    Fnbre = NewNbre;
}

void Tsauvegarde::Libere()
{
    delete GrandeurSauvee;
    // Pointers are cleared so the destructor, which also calls Libere, cannot free them twice.
    GrandeurSauvee = nullptr;
    delete PageSauvee;
    PageSauvee = nullptr;
}

void Tsauvegarde::SauvePage(const Tpage &p, CodeGrandeur index)
{
    const CodePage n = p.Numero;
    // Page numbers above MaxPages have no slot and are not saved.
    if (n > MaxPages)
        return;
    // The identity lets the restore find this page again after pages have been renumbered.
    IdentitePage[n] = p.Identite;
    switch (undo) {
    case UsupprVariab:
        // A page without a column for this quantity leaves its slot untouched. Only the page's
        // nmes() rows are copied.
        if (p.ValeurVar[index]) {
            ValeurVect[n].assign(p.ValeurVar[index]->begin(), p.ValeurVar[index]->begin() + p.nmes());
            if (const TVecteur *u = p.IncertVar[index].lue()) // else no uncertainty to give back
                IncertVect[n].assign(u->begin(), u->begin() + p.nmes());
            else
                IncertVect[n].clear();
        }
        break;
    case UsupprVariabTexte:
        SauveTexte[n] = p.FTexteVar[index] ? *p.FTexteVar[index] : QStringList();
        break;
    case UsupprConst:
        ValeurUnique[n] = p.ValeurConst[index];
        IncertUnique[n] = p.IncertConst[index];
        break;
    case UsupprConstTexte:
        // The list grows with empty strings until slot n exists.
        while (SauveTexteUnique.size() <= n)
            SauveTexteUnique.append(QString());
        SauveTexteUnique[n] = p.TexteConst[index];
        break;
    default:
        break;
    }
}

namespace {

// The slot a record filled for this page, or -1 when the page was not there.
int emplacementPage(const Tsauvegarde &S, const Tpage &p)
{
    // The first slot saved from this identity wins, slot 0 included.
    for (int s = 0; s <= MaxPages; ++s)
        if (S.IdentitePage[s] == p.Identite)
            return s;
    return -1;
}

Tpage *pageIdentifiee(std::uint64_t identite)
{
    // Null when the page has been deleted for good since the record was made.
    for (int p = 1; p <= NbrePages; ++p)
        if (pages[p] != nullptr && pages[p]->Identite == identite)
            return pages[p];
    return nullptr;
}

void numerotePages()
{
    // After a page is removed or inserted, Numero matches the position again.
    for (int p = 1; p <= NbrePages; ++p)
        pages[p]->Numero = p;
}

// The quantities read the current page in place: after pages moved, point them at it.
void chargePageCourante()
{
    if (Tpage *p = PageCourante()) {
        p->affecteVariableP(false);
        p->affecteConstParam();
    }
}

// The page's computed columns again; the recalculation loads the page it works on, so the
// current page is loaded back afterwards.
void recalculePage(Tpage &p)
{
    p.RecalculP();
    chargePageCourante();
}

// The table may have changed while the page was held (quantities added, deleted or
// exchanged): its storage is rearranged by name and genre, a quantity it never knew gets
// empty storage, and storage of quantities gone is freed.
void ajustePage(Tpage &page, const Tsauvegarde &S)
{
    // The storage is put into the right order by swaps. ou[o] tracks where old code o's storage
    // now sits, and quoi[s] tracks which old code fills slot s, or -1. quoi is sized for any code
    // up to grandeurInconnue.
    const int anciens = int(S.NomsGrandeurs.size());
    std::vector<int> ou(anciens);   // slot now holding the storage of old code o
    std::vector<int> quoi(grandeurInconnue + 1, -1); // old code whose storage is in slot s
    for (int o = 0; o < anciens; ++o) {
        ou[o] = o;
        quoi[o] = o;
    }
    std::vector<bool> servi(anciens, false);
    std::vector<bool> place(NbreGrandeurs, false);
    // Each current code takes the first old code not yet used with the same name and genre.
    for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c) {
        int source = -1;
        for (int o = 0; o < anciens && source < 0; ++o)
            if (!servi[o] && S.NomsGrandeurs[o] == grandeurs[c]->nom
                && S.GenresGrandeurs[o] == grandeurs[c]->genreG)
                source = o;
        if (source < 0)
            continue;
        servi[source] = true;
        place[c] = true;
        const int s = ou[source];
        // Example: old order A,B and current order B,A. At c=0, B is old code 1 in slot 1, so
        // slots 0 and 1 swap; then ou[0]=1, quoi[1]=0, quoi[0]=1, ou[1]=0. At c=1, A's storage is
        // already in slot 1, so nothing moves.
        if (s != c) {
            page.TransfereVariabP(c, s);
            // The iRaie1 entry is swapped along with the storage.
            std::swap(page.iRaie1[c], page.iRaie1[s]);
            const int deplace = quoi[c];
            if (deplace >= 0)
                ou[deplace] = s;
            quoi[s] = deplace;
            quoi[c] = source;
            ou[source] = c;
        }
    }
    // Slots not matched are cleared. Those of quantities now gone are freed, and new quantities
    // get empty storage.
    for (CodeGrandeur c = 0; c < std::max(anciens, NbreGrandeurs); ++c) {
        if (c < NbreGrandeurs && place[c])
            continue;
        page.LibereGrandeurP(c);
        page.ValeurConst[c] = NaN;
        page.IncertConst[c] = NaN;
        page.TexteConst[c].clear();
        if (c < NbreGrandeurs)
            page.AjouteGrandeurP(c);
    }
}

bool restaurePage(Tsauvegarde &S)
{
    // The error is shown and the record keeps its page, so Undo can be tried again.
    if (NbrePages >= MaxPages) {
        AfficheErreur(constmes::erRestaurePage);
        return false;
    }
    Tpage *page = S.PageSauvee;
    // The record lets go of the page before it joins the table, so the destructor will not free
    // it.
    S.PageSauvee = nullptr;
    ajustePage(*page, S);
    ++NbrePages;
    // A restored page returns at the end, not at its old number, and becomes current.
    pages[NbrePages] = page;
    page->Numero = NbrePages;
    pageCourante = NbrePages;
    chargePageCourante();
    return true;
}

bool restaureGrandeur(Tsauvegarde &S)
{
    // The quantity returns with a new code at the end of the table, with empty storage on every
    // page.
    const CodeGrandeur code = AjouteGrandeur(S.GrandeurSauvee);
    if (code == grandeurInconnue) {
        // On failure the record keeps the quantity, so it can be tried again.
        AfficheErreur(constmes::erRestaureGrandeur);
        return false;
    }
    S.GrandeurSauvee = nullptr;
    for (int p = 1; p <= NbrePages; ++p) {
        Tpage &page = *pages[p];
        const int s = emplacementPage(S, page);
        // Pages that were not there at deletion, such as pages added since, keep empty storage.
        if (s < 0)
            continue;
        switch (S.undo) {
        case UsupprVariab: {
            // When a page now has fewer rows than were saved, the extra saved values are dropped.
            const int n = std::min<int>(page.nmes(), int(S.ValeurVect[s].size()));
            for (int i = 0; i < n; ++i) {
                (*page.ValeurVar[code])[i] = S.ValeurVect[s][i];
                if (i < int(S.IncertVect[s].size()))
                    page.IncertVar[code].ecrit(std::size_t(i), S.IncertVect[s][i]);
            }
            break;
        }
        case UsupprConst:
            page.ValeurConst[code] = S.ValeurUnique[s];
            page.IncertConst[code] = S.IncertUnique[s];
            break;
        case UsupprVariabTexte: {
            const int n = std::min<int>(page.nmes(), int(S.SauveTexte[s].size()));
            for (int i = 0; i < n; ++i)
                page.setTexteVar(code, i, S.SauveTexte[s][i]);
            break;
        }
        case UsupprConstTexte:
            if (s < S.SauveTexteUnique.size())
                page.TexteConst[code] = S.SauveTexteUnique[s];
            break;
        default:
            break;
        }
    }
    // Saved texts are no longer needed once they are written back.
    for (auto &liste : S.SauveTexte)
        liste.clear();
    S.SauveTexteUnique.clear();
    ChargeDepuisPageCourante(code);
    if (S.undo == UsupprVariab)
        RecalculToutesPages();
    return true;
}

void restaureLignes(Tsauvegarde &S)
{
    if (S.NumeroPage < 0 || S.NumeroPage > MaxPages)
        return;
    // The page is found by identity, because its number may have changed since the rows were
    // deleted.
    Tpage *page = pageIdentifiee(S.IdentitePage[S.NumeroPage]);
    if (page == nullptr) // the page was deleted for good
        return;
    const int debut = page->nmes();
    // SetNmes may grant fewer rows than asked, and n counts only those granted. Example: 10 rows
    // plus 3 saved rows fill rows 10 to 12.
    const int n = page->SetNmes(debut + S.nbre()) - debut;
    const int emplacements = std::min(S.NbreGrandeursSauvees, Tsauvegarde::NbreEmplacements - 1);
    for (int k = 1; k <= emplacements; ++k) {
        const CodeGrandeur code = IndexNom(S.nomData[k]);
        // A saved name that is gone, is no longer a Variable, or has no column on this page is
        // skipped.
        if (code >= NbreGrandeurs || grandeurs[code]->genreG != Variable || !page->ValeurVar[code])
            continue;
        for (int j = 0; j < n; ++j) {
            if (j < int(S.ValeurVect[k].size()))
                (*page->ValeurVar[code])[debut + j] = S.ValeurVect[k][j];
            if (j < int(S.IncertVect[k].size()))
                page->IncertVar[code].ecrit(std::size_t(debut + j), S.IncertVect[k][j]);
            if (j < S.SauveTexte[k].size())
                page->setTexteVar(code, debut + j, S.SauveTexte[k][j]);
        }
    }
    // The rows are appended at the end and then sorted into place.
    page->TriAfaire = true;
    page->Tri();
    recalculePage(*page);
}

} // namespace

bool Tsauvegarde::Restaure()
{
    switch (undo) {
    case UsupprPage:
        // A record that holds nothing counts as restored, so it is popped.
        return PageSauvee == nullptr || restaurePage(*this);
    case uSupprPoint:
        restaureLignes(*this);
        return true;
    default:
        // Handles the four quantity kinds, which all restore through restaureGrandeur.
        return GrandeurSauvee == nullptr || restaureGrandeur(*this);
    }
}

// --- deletions with an undo record

// The undo record of deleted rows: names, values, uncertainties and texts of every
// experimental and text Variable, so that the rows can be put back by name into this
// very page.
std::unique_ptr<Tsauvegarde> Tpage::sauveLignes(const std::vector<int> &lignes) const
{
    auto S = std::make_unique<Tsauvegarde>();
    S->undo = uSupprPoint;
    S->NumeroPage = Numero;
    if (Numero >= 0 && Numero <= MaxPages)
        S->IdentitePage[Numero] = Identite;
    std::vector<CodeGrandeur> sauvees;
    for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c) {
        const Tgrandeur *g = grandeurs[c];
        if (g != nullptr && g->genreG == Variable
            && (g->fonct.genreC == g_experimentale || g->fonct.genreC == g_texte))
            sauvees.push_back(c);
    }
    S->NbreGrandeursSauvees = int(sauvees.size());
    const int n = int(lignes.size());
    S->SetNombre(n);
    // Slot k holds the saved quantity k-1; slot 0 stays unused.
    for (int k = 1; k <= int(sauvees.size()); ++k) {
        const CodeGrandeur code = sauvees[k - 1];
        S->nomData[k] = grandeurs[code]->nom;
        // The vectors are refilled here, whatever SetNombre gave them, with room for both capacity
        // and n.
        S->ValeurVect[k].assign(std::max(S->NbreMax + 2, n), NaN);
        S->IncertVect[k].assign(std::max(S->NbreMax + 2, n), NaN);
        for (int j = 0; j < n; ++j) {
            if (ValeurVar[code])
                S->ValeurVect[k][j] = (*ValeurVar[code])[lignes[j]];
            if (IncertVar[code])
                S->IncertVect[k][j] = IncertVar[code].valeur(std::size_t(lignes[j]));
        }
        // Only a page with a text column saves texts; an empty list makes the restore skip them.
        if (FTexteVar[code])
            for (int j = 0; j < n; ++j)
                S->SauveTexte[k].append(getTexteVar(code, lignes[j]));
    }
    return S;
}

void Tpage::SupprimeLignes(int debut, int fin)
{
    // Bounds are ordered and clipped. Example: 5..2 with 4 rows becomes 2..5, then 2..3.
    if (debut > fin)
        std::swap(debut, fin);
    if (debut < 0)
        return;
    if (fin >= Fnmes)
        fin = Fnmes - 1;
    if (fin < debut)
        return;
    std::vector<int> supprimees(fin - debut + 1);
    std::iota(supprimees.begin(), supprimees.end(), debut);
    std::vector<int> gardees;
    gardees.reserve(Fnmes - supprimees.size());
    for (int i = 0; i < Fnmes; ++i)
        if (i < debut || i > fin)
            gardees.push_back(i);
    // The record is taken before deplaceLignes, since it reads the rows by their current indices.
    auto S = sauveLignes(supprimees);
    deplaceLignes(gardees, Fnmes);
    calculGlb();
    PileSauvegarde.push_back(std::move(S));
}

bool Tpage::EffacePage(double xdebut, double ydebut, double xfin, double yfin,
                       CodeGrandeur indexX, CodeGrandeur indexY)
{
    // When OKMes gives false, nothing is deleted.
    if (!OKMes(constmes::erSupprDonneesSelect, 0))
        return false;
    if (indexX < 0 || indexX >= grandeurInconnue || indexY < 0 || indexY >= grandeurInconnue
        || !ValeurVar[indexX] || !ValeurVar[indexY])
        return false;
    // The corners are ordered so that the drag direction does not matter.
    OrdonneReels(xdebut, xfin);
    OrdonneReels(ydebut, yfin);
    const TVecteur &x = *ValeurVar[indexX];
    const TVecteur &y = *ValeurVar[indexY];
    std::vector<int> gardees;
    std::vector<int> supprimees;
    for (int i = 0; i < Fnmes; ++i) {
        // The inequalities are strict, so a point on the rectangle's edge is kept.
        const bool dedans = x[i] > xdebut && x[i] < xfin && y[i] > ydebut && y[i] < yfin;
        (dedans ? supprimees : gardees).push_back(i);
    }
    // An empty selection leaves no record and returns false.
    if (supprimees.empty())
        return false;
    auto S = sauveLignes(supprimees);
    deplaceLignes(gardees, Fnmes);
    PileSauvegarde.push_back(std::move(S));
    return true;
}

void SupprimeGrandeur(CodeGrandeur code, bool sauve)
{
    if (!EstUtilisateur(code))
        return;
    Tgrandeur *g = grandeurs[code];
    std::unique_ptr<Tsauvegarde> S;
    const bool experimentale = g->fonct.genreC == g_experimentale;
    const bool texte = g->fonct.genreC == g_texte;
    // Only experimental or text Variables and Constantes get a record. Others, or any quantity
    // when sauve is false, are deleted outright.
    if (sauve && (experimentale || texte) && (g->genreG == Variable || g->genreG == Constante)) {
        S = std::make_unique<Tsauvegarde>();
        if (g->genreG == Variable)
            S->undo = experimentale ? UsupprVariab : UsupprVariabTexte;
        else
            S->undo = experimentale ? UsupprConst : UsupprConstTexte;
        S->GrandeurSauvee = g;
        g->QuitteTable();
    }
    for (int p = 1; p <= NbrePages; ++p) {
        // Each page's storage is saved before SupprimeGrandeurP removes it.
        if (S)
            S->SauvePage(*pages[p], code);
        pages[p]->SupprimeGrandeurP(code);
    }
    for (CodeGrandeur i = code; i < NbreGrandeurs - 1; ++i)
        grandeurs[i] = grandeurs[i + 1];
    --NbreGrandeurs;
    grandeurs[NbreGrandeurs] = nullptr;
    MajIndexGrandeurs();
    // The record now owns g; without a record it is freed.
    if (S)
        PileSauvegarde.push_back(std::move(S));
    else
        delete g;
}

void SupprimePage(int n, bool sauve)
{
    if (n < 1 || n > NbrePages)
        return;
    // The only page is reset in place, with no undo record.
    if (NbrePages == 1) {
        pages[1]->ResetP();
        return;
    }
    Tpage *page = pages[n];
    if (sauve) {
        auto S = std::make_unique<Tsauvegarde>();
        S->undo = UsupprPage;
        S->PageSauvee = page;
        S->NumeroPage = n;
        S->IdentitePage[n] = page->Identite;
        // The names and genres by code let ajustePage refit the page if the table changes before
        // it returns.
        for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c) {
            S->NomsGrandeurs.append(grandeurs[c]->nom);
            S->GenresGrandeurs.push_back(grandeurs[c]->genreG);
        }
        PileSauvegarde.push_back(std::move(S));
    } else {
        delete page;
    }
    for (int p = n; p < NbrePages; ++p)
        pages[p] = pages[p + 1];
    pages[NbrePages] = nullptr;
    --NbrePages;
    numerotePages();
    // A current page below n now shows the page after it; a number past the end falls back to 1.
    if (pageCourante > NbrePages)
        pageCourante = 1;
    chargePageCourante();
}

bool AnnuleSuppression(Tundo &genre)
{
    if (PileSauvegarde.empty())
        return false;
    Tsauvegarde &S = *PileSauvegarde.back();
    // genre is set even when the restore fails, so the caller can report which kind failed.
    genre = S.undo;
    if (!S.Restaure())
        return false;
    // Popping frees the record; Restaure has already cleared the pointers it handed back.
    PileSauvegarde.pop_back();
    return true;
}
