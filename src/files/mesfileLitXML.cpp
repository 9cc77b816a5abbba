// The reader of the XML variant: the file parsed as it is read, each element handled by its
// name; an element whose numbers point outside the document (page, parameter, model, colour,
// enumeration) is passed over. Neither the file nor a tree of the whole document is held.
#include "document/reglagesAjustement.h"
#include "files/listejointe.h"
#include "files/memovaleurs.h"
#include "files/mesfile.h"
#include "files/mesfileWin.h"
#include "files/mesfileXML.h"
#include "files/pertesLecture.h"
#include "files/reglagesfichier.h"

#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "numerics/constmes.h"
#include "numerics/derivee.h"
#include "numerics/dialogue.h"
#include "numerics/exceptions.h"
#include "numerics/fmath.h"
#include "numerics/noeudxml.h"
#include "numerics/paramanimation.h"
#include "numerics/reglagesCalcul.h"
#include "numerics/verrouLecture.h"

#include "numerics/saisienombre.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <set>
#include <vector>
#include "numerics/nan.h"

namespace {

// What only the XML variant changes besides: derivative points, animated parameters, the
// global parameters and the model colours.
struct TetatXML
{
    int derivee = ReglagesCalcul.NbreDerivee;
    int nbreAnim = NbreParamAnim;
    std::array<TparamAnimation, 7> animations = copieAnimations();
    int nbreGlb = NbreParamGlb;
    std::array<QString, MaxParametres + 1> nomsGlb = nomsParamGlb();
    std::array<TAlphaColor, 9> couleurs = couleursModele();

    void restaure() const
    {
        ReglagesCalcul.NbreDerivee = derivee;
        NbreParamAnim = nbreAnim;
        for (size_t i = 1; i < ParamAnimation.size(); ++i)
            if (ParamAnimation[i] != nullptr)
                *ParamAnimation[i] = animations[i];
        NbreParamGlb = nbreGlb;
        for (int i = 1; i <= MaxParametres; ++i)
            if (ParametresGlb[i] != nullptr)
                ParametresGlb[i]->nom = nomsGlb[i];
        if (const TcouleursModele &c = CouleursModele(); c.fixe)
            for (int i = -4; i <= 4; ++i)
                c.fixe(i, couleurs[i + 4]);
    }

private:
    static std::array<TparamAnimation, 7> copieAnimations()
    {
        std::array<TparamAnimation, 7> a;
        for (size_t i = 1; i < ParamAnimation.size(); ++i)
            if (ParamAnimation[i] != nullptr)
                a[i] = *ParamAnimation[i];
        return a;
    }
    static std::array<QString, MaxParametres + 1> nomsParamGlb()
    {
        std::array<QString, MaxParametres + 1> n;
        for (int i = 1; i <= MaxParametres; ++i)
            if (ParametresGlb[i] != nullptr)
                n[i] = ParametresGlb[i]->nom;
        return n;
    }
    static std::array<TAlphaColor, 9> couleursModele()
    {
        std::array<TAlphaColor, 9> c{};
        if (const TcouleursModele &h = CouleursModele(); h.couleur)
            for (int i = -4; i <= 4; ++i)
                c[i + 4] = h.couleur(i);
        return c;
    }
};

// --- values


// One item of a list of values: empty, "NAN" and the old marker 1E-26 are missing values.
double reel(QStringView item)
{
    if (item.isEmpty())
        return NaN;
    char tampon[64];
    if (item.size() >= qsizetype(sizeof tampon))
        throw EGetFloatError(constmes::erNombreMalEcrit);
    for (qsizetype i = 0; i < item.size(); ++i) {
        if (item[i].unicode() > 0x7F)
            throw EGetFloatError(constmes::erNombreMalEcrit);
        tampon[i] = char(item[i].unicode());
    }
    double x;
    if (!saisienombre::lireReel(tampon, tampon + item.size(), x))
        throw EGetFloatError(constmes::erNombreMalEcrit);
    return x == 1e-26 ? NaN : x;
}

// A name, a unit or a meaning on one line, as the native file keeps it: each line break (CR
// LF, CR or LF) a blank, said with the quantity's name.
QString surUneLigne(QString texte, const QString &nom = {})
{
    if (!texte.contains(u'\n') && !texte.contains(u'\r'))
        return texte;
    texte.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
    NoteModification(constmes::RetourLigneRemplace.arg(nom.isEmpty() ? texte : nom));
    return texte;
}

std::vector<double> reels(const QString &texte)
{
    std::vector<double> v;
    PourChaqueItem(texte, DelimiteurValeurs, [&v](QStringView item) { v.push_back(reel(item)); });
    return v;
}

// --- the walk

// The quantity the children of VARIABLE, CONSTANTE, PARAMETRE and PARAMGLB speak of.
struct Tcourant
{
    enum Tgenre : std::uint8_t { Aucune, Grandeur, Parametre, ParamGlobal } genre = Aucune;
    int index = 0; // the quantity's code, or the parameter's number

    Tgrandeur *grandeur() const
    {
        switch (genre) {
        case Grandeur: return grandeurs[index];
        case Parametre: return Parametres[index];
        case ParamGlobal: return ParametresGlb[index];
        case Aucune: break;
        }
        return nullptr;
    }
};

int attribut(const QDomElement &e, const QString &nom) { return litAttributEntXML(e, nom); }

// What the document could not hold, said once at the end of the read: the pages numbered
// beyond the last it can have, and the most rows a Variable lost.
std::set<int> pagesXmlNonLues;
size_t lignesNonLues = 0;
int grandeursNonLues = 0; // quantities beyond what the document holds

// The page of a Valeur or ValIncert element, made current: the page after the last is
// added; a page further on, or beyond what the document holds, gives 0 (element passed
// over). Below 1 means page 1 for values and nothing for uncertainties.
int pageDe(const QDomElement &e, bool valeur)
{
    int p = attribut(e, QStringLiteral("Page"));
    if (p < 1) {
        if (!valeur)
            return 0;
        p = 1;
    }
    if (p > MaxPages) {
        pagesXmlNonLues.insert(p);
        return 0;
    }
    if (p > NbrePages + 1)
        return 0;
    if (p == NbrePages + 1 && !NouvellePage())
        return 0;
    pageCourante = p;
    return p;
}

// A page that exists, or 0.
int pageExistante(const QDomElement &e)
{
    const int p = attribut(e, QStringLiteral("Page"));
    return p >= 1 && p <= NbrePages ? p : 0;
}

// The elements are read as they come. The elements holding a text, and the few that hold
// settings, are each gathered into a small element tree (the numbers of the Valeur and
// ValIncert elements only as their text), handed to their reader at their end tag; the
// others, containers, are walked into.
class TlecteurXML
{
public:
    int nbreAnimations = 0;
    bool touche = false; // a reader changed the document

    // A container's children speak of courant, at walking depth niveau; nothing when the
    // element and its children are passed over.
    std::optional<std::pair<Tcourant, int>> debut(const QDomElement &e, const Tcourant &courant, int niveau)
    {
        static const QHash<QString, Tconteneur> conteneurs = {
            {QStringLiteral("Mesuriel"), &TlecteurXML::conteneur},
            {QStringLiteral("SOURCE"), &TlecteurXML::conteneur},
            {QStringLiteral("OPTIONS"), &TlecteurXML::conteneur},
            {QStringLiteral("MODELE"), &TlecteurXML::conteneur},
            {QStringLiteral("VARIABLE"), &TlecteurXML::variable},
            {QStringLiteral("CONSTANTE"), &TlecteurXML::constante},
            {QStringLiteral("PARAMETRE"), &TlecteurXML::parametre},
            {QStringLiteral("PARAMGLB"), &TlecteurXML::parametreGlobal},
        };
        const auto it = conteneurs.constFind(e.tagName());
        if (it == conteneurs.cend())
            return std::nullopt;
        touche = true;
        std::optional<Tcourant> enfants = (this->*it.value())(e, courant);
        if (!enfants)
            return std::nullopt;
        return std::pair{*enfants, niveau + 1};
    }

    // The reader of an element gathered whole, or null.
    using Tfeuille = void (TlecteurXML::*)(const QDomElement &, const QString &, const Tcourant &);
    static Tfeuille feuille(const QString &balise)
    {
        static const QHash<QString, Tfeuille> feuilles = {
            {QStringLiteral("Memo"), &TlecteurXML::memo},
            {QStringLiteral("Modelisation"), &TlecteurXML::modelisation},
            {QStringLiteral("Acquisition"), &TlecteurXML::acquisition},
            {QStringLiteral("Trigo"), &TlecteurXML::trigo},
            {QStringLiteral("NbreDerivee"), &TlecteurXML::derivee},
            {QStringLiteral("TriDonnees"), &TlecteurXML::triDonnees},
            {QStringLiteral("Unite"), &TlecteurXML::unite},
            {QStringLiteral("Precision"), &TlecteurXML::precision},
            {QStringLiteral("Format"), &TlecteurXML::format},
            {QStringLiteral("Signif"), &TlecteurXML::signif},
            {QStringLiteral("GenreCalcul"), &TlecteurXML::genreCalcul},
            {QStringLiteral("Description"), &TlecteurXML::description},
            {QStringLiteral("Incertitude"), &TlecteurXML::incertitude},
            {QStringLiteral("Valeur"), &TlecteurXML::valeur},
            {QStringLiteral("ValIncert"), &TlecteurXML::valIncert},
            {QStringLiteral("PAGE"), &TlecteurXML::page},
            {QStringLiteral("COULEURMODELE"), &TlecteurXML::couleurModele},
            {QStringLiteral("DEBUT"), &TlecteurXML::borne},
            {QStringLiteral("FIN"), &TlecteurXML::borne},
            {QStringLiteral("ANIMATION"), &TlecteurXML::animation},
            {QStringLiteral("Graphe"), &TlecteurXML::reglages},
            {QStringLiteral("FOURIER"), &TlecteurXML::reglages},
            {QStringLiteral("GrapheParam"), &TlecteurXML::reglages},
            {QStringLiteral("STATISTIQUE"), &TlecteurXML::reglages},
        };
        return feuilles.value(balise, nullptr);
    }
    void fin(Tfeuille f, const QDomElement &e, const QString &texte, const Tcourant &courant)
    {
        touche = true;
        (this->*f)(e, texte, courant);
    }

    // The views' settings are handed over once the whole file is known good, in their order.
    void appliqueReglages()
    {
        for (const QDomDocument &doc : reglagesLus) {
            const QDomElement e = doc.documentElement();
            const QString balise = e.tagName();
            const QStringView cle = balise == u"Graphe"        ? CleGrapheVar
                                    : balise == u"FOURIER"     ? CleFourier
                                    : balise == u"STATISTIQUE" ? CleStatistique
                                                               : CleGrapheParam;
            const TsectionReglages *s = SectionReglages(cle);
            if (s != nullptr && s->litXML)
                s->litXML(e);
        }
    }

private:
    using Tconteneur = std::optional<Tcourant> (TlecteurXML::*)(const QDomElement &, const Tcourant &);

    std::vector<QDomDocument> reglagesLus;

    std::optional<Tcourant> conteneur(const QDomElement &, const Tcourant &) { return Tcourant{}; }

    // --- document options
    void memo(const QDomElement &, const QString &texte, const Tcourant &)
    {
        MemoValeurs().Vide();
        for (const QString &l : SepareListe(texte, DelimiteurLignes))
            MemoValeurs().Ajoute(l);
    }
    void modelisation(const QDomElement &, const QString &texte, const Tcourant &)
    {
        TexteModele = SepareListe(texte, DelimiteurLignes);
    }
    void acquisition(const QDomElement &, const QString &texte, const Tcourant &)
    {
        for (int k = 0; k < NbreModeAcquisition; ++k)
            if (texte == NomAcquisition[k])
                ModeAcquisition = TmodeAcquisition(k);
    }
    void trigo(const QDomElement &e, const QString &, const Tcourant &) { AngleEnDegre = litBoolXML(e); }
    void triDonnees(const QDomElement &e, const QString &, const Tcourant &) { TriDonnees = litBoolXML(e); }
    void derivee(const QDomElement &e, const QString &, const Tcourant &)
    {
        const int n = litEntXML(e);
        if (n >= 3 && n <= 15 && n % 2 == 1)
            ReglagesCalcul.NbreDerivee = n;
    }

    // --- quantities
    std::optional<Tcourant> quantite(const QDomElement &e, TgenreGrandeur genre)
    {
        const QString nom = surUneLigne(e.attribute(QStringLiteral("Nom")));
        if (nom.isEmpty())
            return std::nullopt;
        // A name the read already gave (two names that only U+FFFE and U+FFFF told apart,
        // both read "a?") is a quantity of its own, renamed and said: its values never
        // replace the other's. The table full gives code 128: the element is passed over.
        // The name of the row index or the time step is a quantity's own, as in every format.
        const CodeGrandeur code = AjouteExperimentale(NomLuDistinct(nom), genre);
        if (code == grandeurInconnue) {
            ++grandeursNonLues;
            return std::nullopt;
        }
        return Tcourant{Tcourant::Grandeur, code};
    }
    std::optional<Tcourant> variable(const QDomElement &e, const Tcourant &) { return quantite(e, Variable); }
    std::optional<Tcourant> constante(const QDomElement &e, const Tcourant &) { return quantite(e, Constante); }

    static std::optional<Tcourant> parametreDe(const QDomElement &e, TableauParametres &table, int &nombre,
                                               Tcourant::Tgenre genre)
    {
        const int i = attribut(e, QStringLiteral("Index"));
        if (i < 1 || i > MaxParametres || table[i] == nullptr)
            return std::nullopt;
        table[i]->nom = e.attribute(QStringLiteral("Nom"));
        nombre = std::max(nombre, i);
        return Tcourant{genre, i};
    }
    std::optional<Tcourant> parametre(const QDomElement &e, const Tcourant &)
    {
        return parametreDe(e, Parametres, NbreParam, Tcourant::Parametre);
    }
    std::optional<Tcourant> parametreGlobal(const QDomElement &e, const Tcourant &)
    {
        return parametreDe(e, ParametresGlb, NbreParamGlb, Tcourant::ParamGlobal);
    }

    void unite(const QDomElement &, const QString &texte, const Tcourant &c)
    {
        if (Tgrandeur *g = c.grandeur())
            LitUniteSaisie(*g, surUneLigne(texte, g->nom));
    }
    void precision(const QDomElement &e, const QString &, const Tcourant &c)
    {
        if (Tgrandeur *g = c.grandeur())
            g->PrecisionU = litEntXML(e);
    }
    void format(const QDomElement &e, const QString &, const Tcourant &c)
    {
        const int f = litEntXML(e);
        if (Tgrandeur *g = c.grandeur(); g != nullptr && f >= 0 && f <= fHexa)
            g->FormatU = TnombreFormat(f);
    }
    void signif(const QDomElement &e, const QString &, const Tcourant &c)
    {
        if (Tgrandeur *g = c.grandeur())
            g->AffSignif = litBoolXML(e);
    }
    void genreCalcul(const QDomElement &e, const QString &, const Tcourant &c)
    {
        const int genre = litEntXML(e);
        if (c.genre == Tcourant::Grandeur && genre >= 0 && genre <= g_decalage)
            grandeurs[c.index]->fonct.genreC = TgenreCalcul(genre);
    }
    void description(const QDomElement &, const QString &texte, const Tcourant &c)
    {
        if (c.genre == Tcourant::Grandeur)
            grandeurs[c.index]->fonct.expression = surUneLigne(texte, grandeurs[c.index]->nom);
    }
    void incertitude(const QDomElement &, const QString &texte, const Tcourant &c)
    {
        if (c.genre == Tcourant::Grandeur)
            grandeurs[c.index]->IncertCalc.expression = texte;
    }

    // --- values
    void valeur(const QDomElement &e, const QString &texte, const Tcourant &c)
    {
        Tgrandeur *g = c.grandeur();
        const int p = g != nullptr ? pageDe(e, true) : 0;
        if (p == 0)
            return;
        Tpage &page = *pages[p];
        switch (c.genre) {
        case Tcourant::Grandeur:
            if (g->genreG == Constante && g->fonct.genreC == g_texte) {
                page.TexteConst[c.index] = SepareListe(texte, DelimiteurValeurs).value(0);
                page.ValeurConst[c.index] = 0;
            } else if (g->genreG == Constante)
                page.ValeurConst[c.index] = litReelTexteXML(texte);
            else if (g->genreG == Variable && g->fonct.genreC == g_texte)
                textesVariable(page, c.index, texte);
            else if (g->genreG == Variable)
                valeursVariable(page, c.index, texte);
            break;
        case Tcourant::Parametre: page.ValeurParam[c.index] = litReelTexteXML(texte); break;
        case Tcourant::ParamGlobal: g->valCourante = litReelTexteXML(texte); break;
        case Tcourant::Aucune: break;
        }
    }
    void valIncert(const QDomElement &e, const QString &texte, const Tcourant &c)
    {
        Tgrandeur *g = c.grandeur();
        const int p = g != nullptr ? pageDe(e, false) : 0;
        if (p == 0)
            return;
        Tpage &page = *pages[p];
        switch (c.genre) {
        case Tcourant::Grandeur:
            if (g->genreG == Constante)
                page.IncertConst[c.index] = litReelTexteXML(texte);
            else if (g->genreG == Variable && g->fonct.genreC != g_texte)
                incertitudesVariable(page, c.index, texte);
            break;
        case Tcourant::Parametre: page.incertParam[c.index] = litReelTexteXML(texte); break;
        case Tcourant::ParamGlobal: g->IncertCourante = litReelTexteXML(texte); break;
        case Tcourant::Aucune: break;
        }
    }

    // The rows of a Variable. A page's row count is that of its longest Variable: a
    // shorter list leaves its later rows missing rather than cutting the other columns.
    static void valeursVariable(Tpage &page, CodeGrandeur code, const QString &texte)
    {
        const std::vector<double> v = reels(texte);
        const int n = int(std::min<size_t>(v.size(), NmesMaxAbsolu));
        lignesNonLues = std::max(lignesNonLues, v.size() - size_t(n));
        if (n > page.nmes())
            page.SetNmes(n);
        if (!page.ValeurVar[code])
            return;
        TVecteur &colonne = *page.ValeurVar[code];
        for (int i = 0; i < page.nmes(); ++i)
            colonne[i] = i < n ? v[i] : NaN;
    }
    static void textesVariable(Tpage &page, CodeGrandeur code, const QString &texte)
    {
        int i = 0;
        PourChaqueItem(texte, DelimiteurValeurs, [&](QStringView item) {
            if (i < NmesMaxAbsolu)
                page.setTexteVar(code, i++, item.toString());
        });
        if (i > page.nmes())
            page.SetNmes(i);
    }
    // Uncertainties fill the rows the values set: extra items are dropped, missing ones
    // are missing values; the row count stays.
    static void incertitudesVariable(Tpage &page, CodeGrandeur code, const QString &texte)
    {
        if (!page.IncertVar[code])
            return;
        const std::vector<double> u = reels(texte);
        TVecteur &colonne = *page.IncertVar[code];
        for (int i = 0; i < page.nmes(); ++i)
            colonne[i] = size_t(i) < u.size() ? u[i] : NaN;
    }

    // --- pages, models, animation, settings
    // A page of the document, also one that no value gives (a document of computed quantities).
    void page(const QDomElement &e, const QString &, const Tcourant &)
    {
        const int p = attribut(e, QStringLiteral("Page")) >= 1 ? pageDe(e, true) : 0;
        if (p == 0)
            return;
        for (QDomElement f = e.firstChildElement(); !f.isNull(); f = f.nextSiblingElement()) {
            if (f.tagName() == u"Commentaire")
                pages[p]->CommentaireP = f.text();
            else if (f.tagName() == u"Active")
                pages[p]->Active = litBoolXML(f);
        }
    }
    void couleurModele(const QDomElement &e, const QString &, const Tcourant &)
    {
        const int i = attribut(e, QStringLiteral("Index"));
        const TAlphaColor couleur = litCoulXML(e);
        if (const TcouleursModele &c = CouleursModele(); c.fixe && i >= -4 && i <= 4)
            c.fixe(i, couleur);
    }
    void borne(const QDomElement &e, const QString &, const Tcourant &)
    {
        const int p = pageExistante(e);
        const int m = attribut(e, QStringLiteral("Index"));
        const int valeur = litEntXML(e);
        if (p == 0 || m < 1 || m > NbreIntervalles)
            return;
        (e.tagName() == u"DEBUT" ? pages[p]->Debut : pages[p]->Fin)[m] = valeur;
    }
    // Index i is entry i + 1 of the animated parameters.
    void animation(const QDomElement &e, const QString &, const Tcourant &)
    {
        const int i = attribut(e, QStringLiteral("Index"));
        // Compared without arithmetic on the file's integer, which may be INT_MAX.
        if (i < 0 || i >= int(ParamAnimation.size()) - 1 || ParamAnimation[i + 1] == nullptr)
            return;
        ParamAnimation[i + 1]->litXML(e);
        nbreAnimations = std::max(nbreAnimations, i + 1);
    }
    void reglages(const QDomElement &e, const QString &, const Tcourant &) { reglagesLus.push_back(e.ownerDocument()); }
};

// No document is nested deeper than this: a deeper file is refused as it is read.
constexpr int ProfondeurMaxi = 64;

enum class TissueXML : std::uint8_t { Lu, Illisible, PasMesuriel };

// One element open while the file is read.
struct TouvertXML
{
    enum Tmode : std::uint8_t {
        Parcours, // its children are dispatched by their names
        Passe,    // its children are passed over
        Arbre,    // gathered into the element tree of an element read whole
    } mode = Passe;
    Tcourant courant{};
    int niveau = 0;                          // Parcours: the walking depth of its children
    QDomElement noeud{};                     // Arbre: its node
    TlecteurXML::Tfeuille feuille = nullptr; // Arbre: the reader at the end of the gathered element
    QString blancs;                          // Arbre: its pieces of blanks alone
    bool contenu = false;                    // Arbre: it holds an element or a text not all blanks
};

// A tree of numbers (the values of a page), whose blanks only separate them.
bool nombresXml(const QDomDocument &arbre)
{
    const QString balise = arbre.documentElement().tagName();
    return balise == u"Valeur" || balise == u"ValIncert";
}

// The file as the parser reads it. Earlier versions wrote U+FFFE and U+FFFF, which XML
// forbids, as they stood in a text, and the parser refuses a whole document for one of them:
// each is read as "?" and counted. The three bytes of one may straddle two pieces of the file.
// A file of 16-bit characters is read as it is.
class TfluxXml final : public QIODevice
{
public:
    explicit TfluxXml(QFile &fichier) : fichier_(fichier) { open(QIODevice::ReadOnly); }
    int remplaces = 0;

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        return prets_.size() - lus_ + reste_.size() + fichier_.bytesAvailable() + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char *donnees, qint64 max) override
    {
        while (lus_ == prets_.size() && !fin_)
            remplit();
        const qint64 n = std::min<qint64>(max, prets_.size() - lus_);
        std::memcpy(donnees, prets_.constData() + lus_, size_t(n));
        lus_ += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    void remplit()
    {
        const QByteArray morceau = fichier_.read(qint64(1) << 16);
        fin_ = morceau.isEmpty();
        if (premier_) {
            premier_ = false;
            utf8_ = !(morceau.startsWith("\xFE\xFF") || morceau.startsWith("\xFF\xFE")
                      || (morceau.size() >= 2 && (morceau[0] == 0 || morceau[1] == 0)));
        }
        prets_ = reste_ + morceau;
        reste_.clear();
        lus_ = 0;
        if (!utf8_)
            return;
        if (!fin_) // the start of a character, kept until its end comes
            for (const char *debut : {"\xEF\xBF", "\xEF"})
                if (prets_.endsWith(debut)) {
                    reste_ = debut;
                    prets_.chop(reste_.size());
                    break;
                }
        for (qsizetype k = prets_.indexOf("\xEF\xBF"); k >= 0 && k + 2 < prets_.size();
             k = prets_.indexOf("\xEF\xBF", k + 1))
            if (prets_[k + 2] == '\xBE' || prets_[k + 2] == '\xBF') {
                prets_.replace(k, 3, "?");
                ++remplaces;
            }
    }

    QFile &fichier_;
    QByteArray prets_; // filtered, handed over from lus_ on
    qsizetype lus_ = 0;
    QByteArray reste_; // the start of a character cut by the end of a piece
    bool fin_ = false;
    bool premier_ = true;
    bool utf8_ = true;
};

// Text of the layout between elements: XML's blanks alone (a no-break space is a character).
bool blancsXml(QStringView texte)
{
    return std::all_of(texte.begin(), texte.end(),
                       [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; });
}

// The file read element after element. The text of an element is what a whole tree of it
// would give: every text of it and of its children, a piece made of blanks alone left out
// (a CDATA section kept), unless it is the whole of an element without children: a unit,
// a meaning or a comment of blanks alone is written so, not the layout between elements.
TissueXML litFlux(QFile &fichier, TlecteurXML &lecteur)
{
    TfluxXml flux(fichier);
    QXmlStreamReader xml(&flux);
    xml.setNamespaceProcessing(false);
    std::vector<TouvertXML> pile;
    pile.reserve(16);
    QDomDocument arbre;
    QString texte;
    bool racineLue = false;
    bool pasMesuriel = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (int(pile.size()) >= ProfondeurMaxi)
                return TissueXML::Illisible;
            const QString balise = xml.qualifiedName().toString();
            if (!racineLue) {
                racineLue = true;
                pasMesuriel = balise != u"Mesuriel";
                TouvertXML racine;
                racine.mode = pasMesuriel ? TouvertXML::Passe : TouvertXML::Parcours;
                pile.push_back(std::move(racine));
                break;
            }
            TouvertXML &parent = pile.back();
            parent.contenu = true;
            TouvertXML ouvert;
            if (parent.mode == TouvertXML::Arbre) {
                ouvert.mode = TouvertXML::Arbre;
                ouvert.noeud = arbre.createElement(balise);
                for (const QXmlStreamAttribute &a : xml.attributes())
                    ouvert.noeud.setAttribute(a.qualifiedName().toString(), a.value().toString());
                QDomElement(parent.noeud).appendChild(ouvert.noeud);
            } else if (parent.mode == TouvertXML::Parcours && parent.niveau <= 3) {
                // Only the nesting the writer makes is walked; deeper elements are passed over.
                QDomDocument seul;
                QDomElement e = seul.createElement(balise);
                for (const QXmlStreamAttribute &a : xml.attributes())
                    e.setAttribute(a.qualifiedName().toString(), a.value().toString());
                if (const TlecteurXML::Tfeuille f = TlecteurXML::feuille(balise)) {
                    arbre = seul;
                    arbre.appendChild(e);
                    texte.clear();
                    ouvert.mode = TouvertXML::Arbre;
                    ouvert.noeud = e;
                    ouvert.feuille = f;
                    ouvert.courant = parent.courant;
                } else if (const auto enfants = lecteur.debut(e, parent.courant, parent.niveau)) {
                    ouvert.mode = TouvertXML::Parcours;
                    ouvert.courant = enfants->first;
                    ouvert.niveau = enfants->second;
                }
            }
            pile.push_back(std::move(ouvert));
            break;
        }
        case QXmlStreamReader::EndElement: {
            TouvertXML ouvert = std::move(pile.back());
            pile.pop_back();
            if (ouvert.mode == TouvertXML::Arbre && !ouvert.contenu && !ouvert.blancs.isEmpty()
                && !nombresXml(arbre)) {
                texte += ouvert.blancs;
                ouvert.noeud.appendChild(arbre.createTextNode(ouvert.blancs));
            }
            if (ouvert.feuille != nullptr)
                lecteur.fin(ouvert.feuille, ouvert.noeud, texte, ouvert.courant);
            break;
        }
        case QXmlStreamReader::Characters:
            if (pile.empty() || pile.back().mode != TouvertXML::Arbre)
                break;
            if (!xml.isCDATA() && blancsXml(xml.text())) {
                pile.back().blancs += xml.text();
                break;
            }
            pile.back().contenu = true;
            texte += xml.text();
            if (!nombresXml(arbre)) // the numbers of the values are read from the text alone
                pile.back().noeud.appendChild(xml.isCDATA() ? QDomNode(arbre.createCDATASection(xml.text().toString()))
                                                            : QDomNode(arbre.createTextNode(xml.text().toString())));
            break;
        case QXmlStreamReader::Comment:
            if (!pile.empty() && pile.back().mode == TouvertXML::Arbre)
                pile.back().noeud.appendChild(arbre.createComment(xml.text().toString()));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (!pile.empty() && pile.back().mode == TouvertXML::Arbre)
                pile.back().noeud.appendChild(arbre.createProcessingInstruction(
                    xml.processingInstructionTarget().toString(), xml.processingInstructionData().toString()));
            break;
        default: break;
        }
    }
    if (xml.hasError() || fichier.error() != QFileDevice::NoError)
        return TissueXML::Illisible;
    if (flux.remplaces > 0)
        NoteModification(constmes::NonCaracteresLusXML);
    return pasMesuriel ? TissueXML::PasMesuriel : TissueXML::Lu;
}

// A measured quantity that a hand-edited file marks as computed, with no line of the memo to
// compute it, would go at the first compilation, its values with it: it is read as measured,
// and said.
void calculeesSansFormule()
{
    QStringList noms;
    for (CodeGrandeur c = 0; c < NbreGrandeurs; ++c) {
        Tgrandeur &g = *grandeurs[c];
        const TgenreCalcul genre = g.fonct.genreC;
        if (genre == g_experimentale || genre == g_texte || MemoDefinit(g.nom))
            continue;
        g.fonct.genreC = g_experimentale;
        noms.append(g.nom);
    }
    if (!noms.isEmpty())
        NoteModification(constmes::CalculeesSansFormule.arg(noms.join(QStringLiteral(", "))));
}

// What the document could not hold is said once at the end; the views' settings are read
// last, once the file is known good.
void finDocument(TlecteurXML &lecteur)
{
    calculeesSansFormule();
    lecteur.appliqueReglages();
    if (!pagesXmlNonLues.empty())
        PerteLimite(constmes::PagesNonLues.arg(MaxPages).arg(pagesXmlNonLues.size()));
    if (lignesNonLues > 0)
        PerteLimite(constmes::LignesNonLues.arg(NmesMaxAbsolu).arg(lignesNonLues));
    if (grandeursNonLues > 0)
        PerteLimite(constmes::ColonnesNonLues.arg(MaxGrandeurs).arg(grandeursNonLues));
    NoteNonStockes({.rangees = qsizetype(lignesNonLues), .colonnes = grandeursNonLues, .pages = qsizetype(pagesXmlNonLues.size())});
    NbreParamAnim = std::max(NbreParamAnim, lecteur.nbreAnimations);
    MajIndexGrandeurs();
    if (ModeAcquisition == AcqSimulation)
        for (int p = 1; p <= NbrePages; ++p)
            ajusteSimulation(*pages[p]);
    if (pageCourante > 0) {
        pages[pageCourante]->affecteConstParam();
        pages[pageCourante]->affecteVariableP(false);
    }
}

} // namespace

bool TFichierMesuriel::LitXML(const QString &NomFichier, bool)
{
    const TlectureEnCours lecture;
    const TetatLecture avant;
    const TetatXML avantXML;
    CommenceLecture();
    // Read from the file as it is parsed: neither the file nor its text is held whole.
    QFile fichier(NomFichier);
    if (!OuvreLecture(fichier)) {
        ErreurFichier = constmes::erLectureFichier;
        avant.restaureReglages();
        return false;
    }
    TlecteurXML lecteur;
    pagesXmlNonLues.clear();
    lignesNonLues = 0;
    grandeursNonLues = 0;
    // The variables graph's element may give the count too (its "NbreParamAnim").
    const int animationsAvant = NbreParamAnim;
    NbreParamAnim = 0;
    bool ok = false;
    try {
        switch (litFlux(fichier, lecteur)) {
        case TissueXML::Illisible:
            // A file that is not well formed, or nested deeper than any document, is refused
            // whole, whatever was read before the fault.
            ErreurFichier = constmes::erLectureFichier;
            if (!lecteur.touche) {
                NbreParamAnim = animationsAvant;
                avant.restaureReglages();
                return false;
            }
            break;
        case TissueXML::PasMesuriel:
            fichier.close(); // the file and its readers' lock let go before any message
            AfficheErreur(constmes::erPasFichierXML);
            ErreurFichier.clear(); // shown here already
            NbreParamAnim = animationsAvant;
            avant.restaureReglages();
            return false;
        case TissueXML::Lu:
            finDocument(lecteur);
            ok = NbrePages > 0;
            break;
        }
    } catch (const std::exception &) {
        ErreurFichier = constmes::erLectureFichier;
    }
    fichier.close();
    if (ok) {
        AnnoncePertes();
    } else {
        avant.restaure();
        avantXML.restaure();
    }
    return ok;
}
