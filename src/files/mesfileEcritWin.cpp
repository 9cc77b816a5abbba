// The writer of the native file: header, document sections, settings sections, then the
// sections of every page.
#include "document/reglagesAjustement.h"
#include "files/memovaleurs.h"
#include "files/mesfile.h"
#include "files/mesfileWin.h"
#include "files/reglagesfichier.h"

#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/exceptions.h"
#include "numerics/fmath.h"
#include "numerics/ligneswin.h"
#include "numerics/mesutil.h"
#include "numerics/statcalc.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

Tgrandeur &variab(int k) { return *grandeurs[indexVariab[k]]; }
Tgrandeur &variabExp(int k) { return *grandeurs[indexVariabExp[k]]; }
Tgrandeur &constExp(int k) { return *grandeurs[indexConstExp[k]]; }
Tgrandeur &constTexte(int k) { return *grandeurs[indexConstTexte[k]]; }
Tgrandeur &variabTexte(int k) { return *grandeurs[indexVariabTexte[k]]; }

QString chiffre(int n) { return QString(QChar(u'0' + n)); }

// --- names that would read back as another's

// Every name the file holds: the user quantities', then the model parameters'.
QStringList nomsDocument()
{
    QStringList noms;
    for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c)
        noms.append(grandeurs[c]->nom);
    for (int i = 1; i <= NbreParam; ++i)
        if (Parametres[i] != nullptr)
            noms.append(Parametres[i]->nom);
    return noms;
}

// The name a coded line gives back.
QString nomRelu(const QString &nom) { return RelueWin(nom, true); }

// The text written for each renamed name while a file or its check is built.
QHash<QString, QString> nomsEcrits;

// The text the file holds for the name of a quantity or parameter.
QString nomEcrit(const QString &nom) { return nomsEcrits.value(nom, nom); }

// A formula line with each whole name it holds replaced by remplace(name); a derivative's
// marks after a name ("x'") stay, and a name given back unchanged is tried again without
// them. What follows '_' is a unit, and a comment is text: both are left alone.
template <class F>
QString remplaceNoms(const QString &ligne, F remplace)
{
    if (isCommentaire(ligne))
        return ligne;
    const qsizetype souligne = ligne.indexOf(u'_');
    const qsizetype fin = souligne < 0 ? ligne.size() : souligne;
    QString resultat;
    for (qsizetype i = 0; i < ligne.size();) {
        qsizetype j = i;
        while (j < fin && isCaractereNom(ligne[j]))
            ++j;
        if (j == i) {
            resultat += ligne[i++];
            continue;
        }
        const QString mot = ligne.sliced(i, j - i);
        qsizetype base = mot.size();
        while (base > 1 && (mot[base - 1] == u'\'' || mot[base - 1] == u'"'))
            --base;
        if (const QString e = remplace(mot); e != mot)
            resultat += e;
        else if (base < mot.size())
            resultat += remplace(mot.left(base)) + mot.sliced(base);
        else
            resultat += mot;
        i = j;
    }
    return resultat;
}

// A formula line (memo, model, uncertainty) with the renamed names it holds written as the
// file holds them.
QString formuleEcrite(const QString &ligne)
{
    return nomsEcrits.isEmpty() ? ligne : remplaceNoms(ligne, [](const QString &mot) { return nomEcrit(mot); });
}

// The names of the document that an uncertainty formula holds and that its line, written in
// the plain coding, would not give back ("ρ" would read "?"): the formula could name them no
// more.
QSet<QString> nomsPerdusDesIncertitudes(const QStringList &noms)
{
    QSet<QString> perdus;
    const auto note = [&](const QString &formule) {
        remplaceNoms(formule, [&](const QString &mot) {
            if (RelueWin(mot, false) != mot && noms.contains(mot))
                perdus.insert(mot);
            return mot;
        });
    };
    for (int k = 0; k < NbreVariabExp; ++k)
        note(variabExp(k).IncertCalc.expression);
    for (int k = 0; k < NbreConstExp; ++k)
        note(constExp(k).IncertCalc.expression);
    return perdus;
}

// The names the coding changes and that would read back as a name already there (Φ as ρ,
// Θ as Ω, κ as k, or two names made "?"), and those an uncertainty formula names that its
// plain line would lose, with the text written for each: a name that every line of the file
// keeps (NomDistinct: Phi2), so that the uncertainty formulas name it as the name and memo
// lines do. A name that comes back whole from every line that holds it is never renamed.
std::vector<std::pair<QString, QString>> renommesDocument()
{
    const QStringList noms = nomsDocument();
    const QSet<QString> perdus = nomsPerdusDesIncertitudes(noms);
    QSet<QString> relus; // every name as read back: a new name takes none of them
    QSet<QString> pris;  // the names the file gives back so far
    for (const QString &nom : noms) {
        const QString r = nomRelu(nom);
        relus.insert(r);
        if (r == nom && !perdus.contains(nom))
            pris.insert(r);
    }
    std::vector<std::pair<QString, QString>> renommes;
    for (const QString &nom : noms) {
        const QString r = nomRelu(nom);
        const bool perdu = perdus.contains(nom);
        if ((r == nom && !perdu) ||
            std::any_of(renommes.begin(), renommes.end(), [&](const auto &x) { return x.first == nom; }))
            continue;
        if (!perdu && !pris.contains(r)) {
            pris.insert(r);
            continue;
        }
        const QString ecrit =
            NomDistinct(nom, [&](const QString &n) { return !relus.contains(n) && !pris.contains(n); });
        pris.insert(ecrit);
        renommes.emplace_back(nom, ecrit);
    }
    return renommes;
}

// The check before a save (CaracteresNonTenusWin): the lines are built but not written, and
// the characters of texts that would not come back are noted under the place of their
// section. Null while a file is written.
struct Tverification
{
    TcaracteresLieux perdus;
    QString lieu; // of the section being built; empty: no text of the document
};
Tverification *verificationWin = nullptr;

QString lieuSection(Tsection s)
{
    using enum Tsection;
    switch (s) {
    case NomVar: case NomConst: case NomParam: case NomTC: case MecaVar: case GrandeurTri: return constmes::LieuNoms;
    case UniteVar: case UniteConst: case UniteParam: return constmes::LieuUnites;
    case SignifVar: case SignifConst: case SignifTC: case SignifTV: return constmes::LieuSignifications;
    case Incertitude: case IncertConst: return constmes::LieuIncertitudes;
    case Memo: return constmes::LieuMemo;
    case Modelisation: return constmes::LieuModelisation;
    case Page: return constmes::LieuCommentaires;
    default: return {};
    }
}

QString lieuSection(TsousSection s)
{
    return s == TsousSection::TexteVar || s == TsousSection::TexteConst ? constmes::LieuValeursTexte : QString();
}

template <class S>
void sectionVerifiee(int n, S s)
{
    if (verificationWin != nullptr)
        verificationWin->lieu = lieuSection(s);
    if constexpr (std::is_same_v<S, Tsection>)
        EcritSectionWin(n, TagSection(s));
    else
        EcritSousSectionWin(n, TagSousSection(s));
}

// A section of one coded line per item of a list of n.
template <class F>
void sectionCodee(int n, Tsection cle, F texte)
{
    sectionVerifiee(n, cle);
    for (int k = 0; k < n; ++k)
        EcritChaineWin(texte(k));
}

// The characters of a text that a line does not give back, noted under the section's place
// with what each becomes; nothing while a file is written.
void noteCaracteres(const QString &texte, bool code)
{
    if (verificationWin != nullptr && !verificationWin->lieu.isEmpty())
        AjouteCaracteres(verificationWin->perdus, verificationWin->lieu, CaracteresPerdusWin(texte, code),
                         [code](const QString &c) { return RelueWin(c, code); });
}

// A section of the names of a list of n quantities, each as the file holds it; the
// characters of a renamed one are said as the name's own.
template <class F>
void sectionNoms(int n, Tsection cle, F nom)
{
    sectionVerifiee(n, cle);
    for (int k = 0; k < n; ++k) {
        const QString &propre = nom(k);
        const QString ecrit = nomEcrit(propre);
        if (ecrit != propre)
            noteCaracteres(propre, true);
        EcritChaineWin(ecrit);
    }
}

template <class F>
void sectionEntiers(int n, Tsection cle, F entier)
{
    sectionVerifiee(n, cle);
    for (int k = 0; k < n; ++k)
        EcritEntierWin(entier(k));
}

template <class F>
bool unParmi(int n, F test)
{
    for (int k = 0; k < n; ++k)
        if (test(k))
            return true;
    return false;
}

void sectionListe(const QStringList &lignes, Tsection cle)
{
    if (!lignes.isEmpty())
        sectionCodee(int(lignes.size()), cle, [&](int k) { return lignes[k]; });
}

void sectionsVariables()
{
    sectionNoms(NbreVariab, Tsection::NomVar, [](int k) -> const QString & { return variab(k).nom; });
    sectionEntiers(NbreVariab, Tsection::GenreVar, [](int k) { return int(variab(k).fonct.genreC); });
    sectionVerifiee(NbreVariab, Tsection::UniteVar);
    for (int k = 0; k < NbreVariab; ++k) {
        const Tgrandeur &g = variab(k);
        if (g.UniteDonnee)
            EcritChaineWin(g.nomUnite());
        else
            EcritLigneWin(QString());
    }
    if (indexTri != 0) {
        sectionVerifiee(1, Tsection::GrandeurTri);
        EcritChaineWin(nomEcrit(nomGrandeurTri));
    }
    sectionEntiers(NbreVariab, Tsection::FormatVar, [](int k) { return int(variab(k).FormatU); });
    if (unParmi(NbreVariab, [](int k) { return variab(k).AffSignif; }))
        sectionEntiers(NbreVariab, Tsection::AffVar, [](int k) { return int(variab(k).AffSignif); });
    sectionEntiers(NbreVariab, Tsection::PrecisionVar, [](int k) { return int(variab(k).PrecisionU); });
    if (unParmi(NbreVariab, [](int k) { return variab(k).GenreMecanique != gm_position; }))
        sectionCodee(NbreVariab, Tsection::MecaVar, [](int k) {
            const Tgrandeur &g = variab(k);
            if (g.GenreMecanique == gm_position)
                return chiffre(0);
            return chiffre(g.GenreMecanique) + u' ' + nomEcrit(g.nomVarPosition);
        });
    // Meanings and uncertainty formulas go with the experimental Variables, whose columns
    // the pages hold, wherever they stand in the table.
    sectionCodee(NbreVariabExp, Tsection::SignifVar, [](int k) { return variabExp(k).fonct.expression; });
    // The meanings of the text Variables, in a section of their own that older readers pass over.
    if (unParmi(NbreVariabTexte, [](int k) { return !variabTexte(k).fonct.expression.isEmpty(); }))
        sectionCodee(NbreVariabTexte, Tsection::SignifTV, [](int k) { return variabTexte(k).fonct.expression; });
    if (unParmi(NbreVariabExp, [](int k) { return !variabExp(k).IncertCalc.expression.isEmpty(); })) {
        sectionVerifiee(NbreVariabExp, Tsection::Incertitude);
        for (int k = 0; k < NbreVariabExp; ++k)
            EcritLigneWin(formuleEcrite(variabExp(k).IncertCalc.expression));
    }
}

void sectionsConstantes()
{
    if (NbreConstExp > 0) {
        sectionNoms(NbreConstExp, Tsection::NomConst, [](int k) -> const QString & { return constExp(k).nom; });
        sectionCodee(NbreConstExp, Tsection::UniteConst, [](int k) { return constExp(k).nomUnite(); });
        sectionCodee(NbreConstExp, Tsection::SignifConst, [](int k) { return constExp(k).fonct.expression; });
        sectionEntiers(NbreConstExp, Tsection::FormatConst, [](int k) { return int(constExp(k).FormatU); });
        sectionEntiers(NbreConstExp, Tsection::PrecisionConst, [](int k) { return int(constExp(k).PrecisionU); });
        sectionEntiers(NbreConstExp, Tsection::AffConst, [](int k) { return int(constExp(k).AffSignif); });
        if (unParmi(NbreConstExp, [](int k) { return !constExp(k).IncertCalc.expression.isEmpty(); })) {
            sectionVerifiee(NbreConstExp, Tsection::IncertConst);
            for (int k = 0; k < NbreConstExp; ++k)
                EcritLigneWin(formuleEcrite(constExp(k).IncertCalc.expression));
        }
    }
    if (NbreConstTexte > 0) {
        sectionNoms(NbreConstTexte, Tsection::NomTC, [](int k) -> const QString & { return constTexte(k).nom; });
        sectionCodee(NbreConstTexte, Tsection::SignifTC, [](int k) { return constTexte(k).fonct.expression; });
    }
    if (NbreParam > 0) {
        sectionNoms(NbreParam, Tsection::NomParam, [](int k) -> const QString & { return Parametres[k + 1]->nom; });
        sectionCodee(NbreParam, Tsection::UniteParam, [](int k) { return Parametres[k + 1]->nomUnite(); });
    }
}

void sectionsOptions()
{
    if (ModeAcquisition == AcqSimulation) {
        sectionVerifiee(1, Tsection::LogBox);
        EcritEntierWin(MemoValeurs().LogBox());
    }
    sectionVerifiee(1, Tsection::Trigo);
    EcritEntierWin(AngleEnDegre);
    if (ReglagesAjustement.TraceEllipse) {
        sectionVerifiee(1, Tsection::Chi2);
        EcritEntierWin(1);
    }
    if (TriDonnees) {
        sectionVerifiee(1, Tsection::TriData);
        EcritEntierWin(1);
    }
    // The memo without its trailing empty lines: the reader adds one, so that a document
    // read and saved again gives the same file.
    QStringList memo = MemoValeurs().Lignes();
    while (!memo.isEmpty() && memo.last().isEmpty())
        memo.removeLast();
    for (QString &ligne : memo)
        ligne = formuleEcrite(SansResultat(ligne));
    sectionListe(memo, Tsection::Memo);
    QStringList modele = TexteModele;
    for (QString &ligne : modele)
        ligne = formuleEcrite(ligne);
    sectionListe(modele, Tsection::Modelisation);
    sectionVerifiee(2, Tsection::Acquisition);
    EcritLigneWin(NomAcquisition[ModeAcquisition].toString());
    EcritLigneWin(QString());
}

void sectionsReglages()
{
    // The graphs write the names of their quantities each on a line of its own: as the file
    // holds them.
    const TgardeSubstitutionTexteWin noms([](const QString &texte) { return nomEcrit(texte); });
    for (QStringView cle : {CleFourier, CleGrapheVar, CleStatistique}) {
        const TsectionReglages *s = SectionReglages(cle);
        if (s == nullptr || !s->ecrit || (s->existe && !s->existe()))
            continue;
        EcritSectionWin(0, cle.toString());
        if (verificationWin != nullptr)
            verificationWin->lieu = constmes::LieuReglages;
        s->ecrit();
    }
}

// The rows 0..N-1 in the rows' own form, as one block of lines sent to the file: the user's decimal separator,
// "NAN" for a missing value, each number followed by one blank. Without a file (the check),
// nothing.
void ecritRangees(const PVecteur *colonnes, int nbre, int N, TecritureWin *ecriture)
{
    if (ecriture == nullptr)
        return;
    const char sep = SeparateurDecimal == u',' ? ',' : '.';
    // A number takes at most 24 bytes ("-1,23456789012345E-308" has 22, the shortest text of
    // one next to the largest double 24), and its blank one more; the margin covers the work
    // space of FichierOctets. The rows go by groups of about 256 kB through one buffer, which
    // stays in the caches (a block of the whole page, fresh memory each time, did not).
    const qsizetype parRangee = qsizetype(nbre) * 25 + 1;
    const int groupe = int(std::max<qsizetype>(1, std::min<qsizetype>((qsizetype(256) << 10) / parRangee, N)));
    QByteArray bloc(groupe * parRangee + 64, Qt::Uninitialized);
    for (int debut = 0; debut < N; debut += groupe) {
        char *const d = bloc.data();
        char *o = d;
        for (int i = debut; i < std::min(N, debut + groupe); ++i) {
            if (i > debut)
                *o++ = '\n';
            for (int j = 0; j < nbre; ++j) {
                const double x = colonnes[j] ? (*colonnes[j])[i] : std::nan("");
                o += affichenombre::FichierOctets(o, x, sep);
                *o++ = ' ';
            }
        }
        if (!ecriture->EnvoieAscii(QByteArray::fromRawData(d, o - d)))
            return;
    }
}

bool avecIncertitudes(const Tpage &p)
{
    for (int j = 0; j < NbreVariabExp; ++j) {
        const TVecteur *u = p.IncertVar[indexVariabExp[j]].lue();
        if (u == nullptr)
            continue;
        for (int r = 0; r < p.nmes(); ++r)
            if (!std::isnan((*u)[r]))
                return true;
    }
    return false;
}

void sectionsLignes(Tpage &p, TecritureWin *ecriture)
{
    const int N = p.nmes();
    if (N == 0)
        return;
    std::vector<PVecteur> valeurs(NbreVariabExp);
    std::vector<PVecteur> incertitudes(NbreVariabExp);
    for (int j = 0; j < NbreVariabExp; ++j) {
        valeurs[j] = p.ValeurVar[indexVariabExp[j]];
        if (p.IncertVar[indexVariabExp[j]].enMemoire()) // else NaN rows
            incertitudes[j] = p.IncertVar[indexVariabExp[j]];
    }
    sectionVerifiee(N, TsousSection::ValeurVar);
    ecritRangees(valeurs.data(), NbreVariabExp, N, ecriture);
    if (NbreVariabTexte > 0) {
        sectionVerifiee(N, TsousSection::TexteVar);
        for (int k = 0; k < NbreVariabTexte; ++k)
            for (int i = 0; i < N; ++i)
                EcritChaineWin(p.getTexteVar(indexVariabTexte[k], i));
    }
    // Uncertainties typed for the rows, whatever the page's length.
    if (avecIncertitudes(p)) {
        sectionVerifiee(N, TsousSection::IncertVar);
        ecritRangees(incertitudes.data(), NbreVariabExp, N, ecriture);
    }
}

void sectionsPage(Tpage &p, TecritureWin *ecriture)
{
    sectionVerifiee(1, Tsection::Page);
    EcritChaineWin(p.CommentaireP);
    if (ecriture != nullptr) // the check changes nothing
        RetireLignesVides(p);
    sectionsLignes(p, ecriture);
    if (NbreConstExp > 0) {
        sectionVerifiee(NbreConstExp, TsousSection::ValeurConst);
        for (int k = 0; k < NbreConstExp; ++k)
            EcritReelWin(p.ValeurConst[indexConstExp[k]]);
        sectionVerifiee(NbreConstExp, TsousSection::IncertConst);
        for (int k = 0; k < NbreConstExp; ++k)
            EcritReelWin(p.IncertConst[indexConstExp[k]]);
    }
    if (NbreConstTexte > 0) {
        sectionVerifiee(NbreConstTexte, TsousSection::TexteConst);
        for (int k = 0; k < NbreConstTexte; ++k)
            EcritChaineWin(p.TexteConst[indexConstTexte[k]]);
    }
    sectionVerifiee(2, TsousSection::Options);
    EcritEntierWin(p.Active);
    EcritEntierWin(1);
    if (p.Stat && p.Stat->StatOK) {
        const int k = p.Stat->FNbre;
        sectionVerifiee(k, TsousSection::ValeurStat);
        for (int i = 0; i < k; ++i)
            EcritReelWin(p.Stat->Donnees[i]);
    }
    if (p.debutFFT > 0) {
        sectionVerifiee(2, TsousSection::BornesFFT);
        EcritEntierWin(p.debutFFT);
        EcritEntierWin(p.finFFT);
    }
    if (NbreParam > 0) {
        const std::pair<const TableauParam *, TsousSection> tables[] = {{&p.ValeurParam, TsousSection::ValeurParam},
                                                                         {&p.incertParam, TsousSection::IncertParam},
                                                                         {&p.EcartTypeParam, TsousSection::StdevParam}};
        for (auto [table, sous] : tables) {
            sectionVerifiee(NbreParam, sous);
            for (int k = 1; k <= NbreParam; ++k)
                EcritReelWin((*table)[k]);
        }
    }
    if (NbreModele > 0) {
        sectionVerifiee(NbreModele, TsousSection::Debut);
        for (int m = 1; m <= NbreModele; ++m)
            EcritEntierWin(p.Debut[m]);
        sectionVerifiee(NbreModele, TsousSection::Fin);
        for (int m = 1; m <= NbreModele; ++m)
            EcritEntierWin(p.Fin[m]);
    }
}

void envoieLignes(TecritureWin *ecriture)
{
    if (ecriture != nullptr)
        ecriture->Envoie();
    else
        LignesWin.clear();
}

// The lines go to the file section by section; a page's rows as one block. Without a file,
// the check: the lines of the document's texts and of the graphs' settings, dropped as they
// come.
void construitLignes(TecritureWin *ecriture)
{
    LignesWin.clear();
    nomsEcrits.clear();
    for (const auto &[nom, ecrit] : renommesDocument())
        nomsEcrits.insert(nom, ecrit);
    const auto oublie = qScopeGuard([] { nomsEcrits.clear(); });
    EcritLigneWin(QString::fromLatin1(EnteteWin));
    sectionsVariables();
    sectionsConstantes();
    sectionsOptions();
    sectionsReglages();
    envoieLignes(ecriture);
    for (int p = 1; p <= NbrePages; ++p) {
        sectionsPage(*pages[p], ecriture);
        envoieLignes(ecriture);
    }
}

} // namespace

QString SansResultat(const QString &ligne)
{
    const qsizetype fleche = ligne.indexOf(QStringLiteral("-->"));
    return fleche < 0 ? ligne : ligne.left(fleche);
}

bool TFichierMesuriel::EcritWin(const QString &NomFichier)
{
    const QString cible = ChangeExtension(NomFichier, u".mw3");
    bool ok = false;
    QString erreur = constmes::EcritureFichier(cible);
    try {
        TecritureWin ecriture(cible);
        construitLignes(&ecriture);
        ok = ecriture.Termine();
    } catch (const Exception &e) {
        erreur = e.Message; // a file the user protected; nothing is written
    } catch (const std::exception &) {
        // nothing is written from a half-built document
    }
    if (!ok) {
        AfficheErreur(erreur);
        return false;
    }
    ModifFichier = false;
    return true;
}

TcaracteresLieux CaracteresNonTenusWin()
{
    Tverification v;
    verificationWin = &v;
    // Every text line, whoever writes it, is noted under the place of its section.
    const TgardeObservateurTexteWin garde([](const QString &texte, bool code) { noteCaracteres(texte, code); });
    try {
        construitLignes(nullptr);
    } catch (const std::exception &) {
        // what fails here fails the save itself, which says so
    }
    verificationWin = nullptr;
    LignesWin.clear();
    return std::move(v.perdus);
}

std::vector<TnomRenomme> NomsRenommesWin()
{
    std::vector<TnomRenomme> noms;
    for (const auto &[nom, ecrit] : renommesDocument())
        noms.push_back({nom, nomRelu(ecrit)});
    return noms;
}

QString TexteNomsDistincts(const std::vector<TnomRenomme> &renommes)
{
    if (renommes.empty())
        return {};
    constexpr std::size_t maxi = 6;
    QStringList noms;
    for (std::size_t i = 0; i < renommes.size() && i < maxi; ++i)
        noms.append(renommes[i].nom + u'→' + renommes[i].relu);
    if (renommes.size() > maxi)
        noms.append(QStringLiteral("…"));
    return constmes::NomsDistincts.arg(noms.join(QStringLiteral(", ")));
}

std::optional<TchoixFichier> ChoixFormatNatif(const TchoixFichier &choix)
{
    if (choix.methode != TmethodeFichier::EcritWin)
        return choix;
    const TcaracteresLieux perdus = CaracteresNonTenusWin();
    if (perdus.empty())
        return choix; // a renamed name has characters the file replaces
    const QString question =
        constmes::QuestionFormatXML.arg(TexteCaracteresLieux(perdus), TexteNomsDistincts(NomsRenommesWin()));
    switch (ServiceDialogue().QuestionAnnuler(question)) {
    case TreponseDialogue::Oui: return TchoixFichier{TmethodeFichier::EcritXML, ChangeExtension(choix.nom, u".mxml")};
    case TreponseDialogue::Non: return choix;
    case TreponseDialogue::Annuler: break;
    }
    return std::nullopt;
}
