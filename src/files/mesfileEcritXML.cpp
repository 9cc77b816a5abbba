// The writer of the XML variant: the source and options, the memo, the measured
// quantities with their values page by page, the pages, the parameters, the models, the
// animated parameters and the settings of the graph views.
#include "files/listejointe.h"
#include "files/memovaleurs.h"
#include "files/mesfile.h"
#include "files/mesfileWin.h"
#include "files/mesfileXML.h"
#include "files/reglagesfichier.h"

#include "document/formules/grandeurs.h"
#include "document/modele/modeles.h"
#include "document/modele/pages.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/derivee.h"
#include "numerics/dialogue.h"
#include "numerics/exceptions.h"
#include "numerics/fichierAtomique.h"
#include "numerics/mesutil.h"
#include "numerics/ligneswin.h"
#include "numerics/noeudxml.h"
#include "numerics/paramanimation.h"
#include "numerics/reglagesCalcul.h"

#include <QDomDocument>
#include <QDomElement>

#include <cmath>
#include <limits>
#include <vector>
#include "numerics/nan.h"

namespace {

const QString Credit =
    QStringLiteral("Mesuriel, logiciel de mesures pour l'enseignement de la physique et de la chimie");

// --- the document as bytes: indented by 2, attributes in the order of their names, so that
// the same document always gives the same bytes. An element with no text and no child is
// written empty ("<Valeur Page="2"/>"). A CR is written &#13; so that a parser does not turn
// it into LF.

// The characters that text or attribute values cannot hold as they are. All are ASCII, so
// the UTF-8 bytes are escaped as they come.
const char *entiteXml(char c, bool attribut)
{
    switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '\r': return "&#13;";
    case '"': return attribut ? "&quot;" : nullptr;
    case '\n': return attribut ? "&#10;" : nullptr;
    case '\t': return attribut ? "&#9;" : nullptr;
    default:
        // Other control characters cannot stand in an XML document: replaced before (a
        // text that comes here without that is dropped).
        return static_cast<unsigned char>(c) < 0x20 ? "" : nullptr;
    }
}

void echappeXml(QByteArray &sortie, QByteArrayView texte, bool attribut)
{
    qsizetype debut = 0;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const char *e = entiteXml(texte[i], attribut);
        if (e == nullptr)
            continue;
        sortie += texte.sliced(debut, i - debut);
        sortie += e;
        debut = i + 1;
    }
    sortie += texte.sliced(debut);
}

// A character that an XML 1.0 document may hold (code point; a surrogate pair counts as one).
bool caractereXml(char32_t c)
{
    if (c < 0x20)
        return c == u'\t' || c == u'\n' || c == u'\r';
    return c < 0xD800 || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The text with each character that XML forbids (controls other than TAB, LF and CR, a lone
// half of a surrogate pair, U+FFFE and U+FFFF) replaced by "?", which are added to perdus:
// the reader refuses a whole document for one of them.
QString texteXmlValide(const QString &texte, QString &perdus)
{
    QString valide;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte[i];
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0xD800)
            continue; // the common case
        if (c.isHighSurrogate() && i + 1 < texte.size() && texte[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (caractereXml(u) && !c.isSurrogate())
            continue;
        if (valide.isNull())
            valide = texte;
        valide[i] = u'?';
        perdus += c;
    }
    return valide.isNull() ? texte : valide;
}

// Where the text of an element stands, for the message that names what was replaced.
QString lieuBalise(QByteArrayView balise)
{
    const std::pair<const char *, const QString *> lieux[] = {
        {"Unite", &constmes::LieuUnites},        {"Description", &constmes::LieuSignifications},
        {"Incertitude", &constmes::LieuIncertitudes}, {"Memo", &constmes::LieuMemo},
        {"Commentaire", &constmes::LieuCommentaires}, {"Valeur", &constmes::LieuValeursTexte},
        {"Modelisation", &constmes::LieuModelisation}, {"Nom", &constmes::LieuNoms}};
    for (auto [b, lieu] : lieux)
        if (balise == QByteArrayView(b))
            return *lieu;
    return constmes::LieuReglages;
}

// Text written into the document, what XML forbids replaced and noted under the place of the
// element or attribute named (none: the settings of the views).
void echappeTexteXml(QByteArray &sortie, const QString &texte, bool attribut, TcaracteresLieux &remplaces,
                     QByteArrayView balise = {})
{
    QString perdus;
    const QString valide = texteXmlValide(texte, perdus);
    if (!perdus.isEmpty())
        AjouteCaracteres(remplaces, lieuBalise(balise), perdus);
    echappeXml(sortie, valide.toUtf8(), attribut);
}

// The settings of the views and of the animated parameters are written by their owners into
// an element tree; those few elements are turned into text here, as the rest of the document.
void sauveElementXml(QByteArray &sortie, const QDomElement &e, int niveau, TcaracteresLieux &remplaces)
{
    sortie.append(qsizetype(2 * niveau), ' ');
    sortie += '<';
    sortie += e.tagName().toUtf8();
    const QDomNamedNodeMap attributs = e.attributes();
    QStringList noms;
    for (int i = 0; i < attributs.count(); ++i)
        noms.append(attributs.item(i).nodeName());
    noms.sort();
    for (const QString &nom : noms) {
        sortie += ' ';
        sortie += nom.toUtf8();
        sortie += "=\"";
        echappeTexteXml(sortie, e.attribute(nom), true, remplaces);
        sortie += '"';
    }
    if (!e.hasChildNodes()) {
        sortie += "/>\n";
        return;
    }
    sortie += '>';
    const bool elements = !e.firstChildElement().isNull();
    if (elements)
        sortie += '\n';
    for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isElement())
            sauveElementXml(sortie, n.toElement(), niveau + 1, remplaces);
        else if (n.isText() && !elements)
            echappeTexteXml(sortie, n.nodeValue(), false, remplaces);
    }
    if (elements)
        sortie.append(qsizetype(2 * niveau), ' ');
    sortie += "</";
    sortie += e.tagName().toUtf8();
    sortie += ">\n";
}

struct TattributXML
{
    const char *nom;
    QString valeur;
};

// The document written element after element straight into its bytes, handed to the file
// a megabyte at a time. Attributes are given in the order of their names.
class TsortieXML
{
public:
    explicit TsortieXML(QIODevice &fichier) : fichier_(fichier) { octets.reserve(Morceau + 4096); }

    QByteArray octets;
    TcaracteresLieux remplaces; // the characters XML forbids, replaced, by place

    // The bytes not yet handed over written; false when the file took them not all.
    bool vide()
    {
        if (!octets.isEmpty() && fichier_.write(octets) != octets.size())
            erreur_ = true;
        octets.resize(0); // the room stays
        return !erreur_;
    }

    // An element whose children follow, up to fin().
    void debut(const char *balise, std::initializer_list<TattributXML> attributs = {})
    {
        ouvre(balise, attributs);
        pile_.push_back(balise);
        ouvert_ = true;
    }
    void fin()
    {
        const char *balise = pile_.back();
        pile_.pop_back();
        if (ouvert_) {
            octets += "/>\n";
            ouvert_ = false;
            return;
        }
        octets.append(qsizetype(2 * pile_.size()), ' ');
        ferme(balise);
    }

    // An element holding a text.
    void texte(const char *balise, const QString &t, std::initializer_list<TattributXML> attributs = {})
    {
        ouvre(balise, attributs);
        if (t.isEmpty()) {
            octets += "/>\n";
            return;
        }
        octets += '>';
        echappeTexteXml(octets, t, false, remplaces, balise);
        ferme(balise);
    }
    void reel(const char *balise, double x, std::initializer_list<TattributXML> attributs = {})
    {
        texte(balise, texteReelXML(x), attributs);
    }
    void entier(const char *balise, int n, std::initializer_list<TattributXML> attributs = {})
    {
        texte(balise, texteEntXML(n), attributs);
    }
    void booleen(const char *balise, bool b) { texte(balise, texteBoolXML(b)); }

    // The page's rows of a numeric column, blank separated, a missing value written "" so
    // that every later row keeps its place. The numbers are formatted into the bytes.
    void rangees(const char *balise, int page, int n, const TVecteur *colonne)
    {
        ouvre(balise, {{"Page", texteEntXML(page)}});
        if (n == 0) {
            octets += "/>\n";
            return;
        }
        octets += '>';
        constexpr qsizetype parNombre = 66; // a number's bytes (at most 64) and its blank
        // The numbers are written into the whole room of the buffer, handed over when full.
        const qsizetype taille = octets.size();
        octets.resize(std::max(octets.capacity(), taille + parNombre));
        char *d = octets.data() + taille;
        for (int i = 0; i < n; ++i) {
            if (octets.data() + octets.size() - d < parNombre) {
                octets.resize(d - octets.data());
                vide();
                octets.reserve(Morceau + 4096);
                octets.resize(octets.capacity());
                d = octets.data();
            }
            if (i > 0)
                *d++ = ' ';
            const double x = colonne != nullptr ? (*colonne)[std::size_t(i)] : NaN;
            if (std::isnan(x)) {
                *d++ = '"';
                *d++ = '"';
            } else
                d += affichenombre::FichierOctets(d, x, '.');
        }
        octets.resize(d - octets.data());
        ferme(balise);
    }

    // An element its owner writes as a tree.
    template<typename Fonction>
    void arbre(const QString &balise, std::initializer_list<TattributXML> attributs, Fonction &&remplit)
    {
        QDomDocument doc;
        QDomElement e = doc.createElement(balise);
        doc.appendChild(e);
        for (const TattributXML &a : attributs)
            e.setAttribute(QString::fromLatin1(a.nom), a.valeur);
        remplit(e);
        if (ouvert_) {
            octets += ">\n";
            ouvert_ = false;
        }
        sauveElementXml(octets, e, int(pile_.size()), remplaces);
    }

private:
    static constexpr qsizetype Morceau = qsizetype(1) << 20;

    void ouvre(const char *balise, std::initializer_list<TattributXML> attributs)
    {
        if (octets.size() >= Morceau)
            vide();
        if (ouvert_) {
            octets += ">\n";
            ouvert_ = false;
        }
        octets.append(qsizetype(2 * pile_.size()), ' ');
        octets += '<';
        octets += balise;
        for (const TattributXML &a : attributs) {
            octets += ' ';
            octets += a.nom;
            octets += "=\"";
            echappeTexteXml(octets, a.valeur, true, remplaces, a.nom);
            octets += '"';
        }
    }
    void ferme(const char *balise)
    {
        octets += "</";
        octets += balise;
        octets += ">\n";
    }

    QIODevice &fichier_;
    bool erreur_ = false;
    std::vector<const char *> pile_;
    bool ouvert_ = false; // the last start tag waits for its ">" or "/>"
};

// Lines of the memo or of the model text as the reader gets them back: without empty
// lines, which are not read back, and memo lines without the results the values window
// shows.
QStringList lignesNonVides(const QStringList &lignes, bool memo)
{
    QStringList l;
    for (const QString &ligne : lignes)
        if (const QString s = memo ? SansResultat(ligne) : ligne; !s.isEmpty())
            l.append(s);
    return l;
}

void source(TsortieXML &x)
{
    x.debut("SOURCE");
    x.texte("Logiciel", QStringLiteral("Mesuriel"));
    x.texte("Version", QStringLiteral("3.05"));
    x.texte("Acquisition", NomAcquisition[ModeAcquisition].toString());
    x.texte("Date", texteVariantXML(DateDocumentXML()));
    x.texte("Copyright", Credit);
    x.fin();
    x.debut("OPTIONS");
    x.booleen("Trigo", AngleEnDegre);
    x.entier("NbreDerivee", ReglagesCalcul.NbreDerivee);
    // The document's rows never sorted; earlier readers pass the element over.
    x.booleen("TriDonnees", TriDonnees);
    x.fin();
    x.texte("Memo", JointListe(lignesNonVides(MemoValeurs().Lignes(), true), DelimiteurLignes, false));
}

// Typed uncertainties: written when the page's are defined, and also when only some rows
// have one, which would be lost otherwise.
bool avecIncertitudes(const Tpage &p, CodeGrandeur code)
{
    if (p.isIncertitudeDefinie(code))
        return true;
    const TVecteur *u = p.IncertVar[code].lue(); // null: no row was ever given one
    for (int r = 0; u && r < p.nmes(); ++r)
        if (!std::isnan((*u)[r]))
            return true;
    return false;
}

// The page's rows of a Variable: numbers, or the texts of a text Variable (an empty text
// written "").
void valeursVariable(TsortieXML &x, CodeGrandeur code)
{
    const bool textes = grandeurs[code]->fonct.genreC == g_texte;
    for (int p = 1; p <= NbrePages; ++p) {
        const Tpage &page = *pages[p];
        if (textes) {
            QStringList items;
            for (int i = 0; i < page.nmes(); ++i)
                items.append(page.getTexteVar(code, i));
            x.texte("Valeur", JointListe(items, DelimiteurValeurs, true), {{"Page", texteEntXML(p)}});
            continue;
        }
        x.rangees("Valeur", p, page.nmes(), page.ValeurVar[code].get());
        if (avecIncertitudes(page, code))
            x.rangees("ValIncert", p, page.nmes(), page.IncertVar[code].lue());
    }
}

void valeursConstante(TsortieXML &x, CodeGrandeur code)
{
    if (grandeurs[code]->fonct.genreC == g_texte) { // a text constant: its text on each page, as a text row
        for (int p = 1; p <= NbrePages; ++p)
            x.texte("Valeur", JointListe({pages[p]->TexteConst[code]}, DelimiteurValeurs, true),
                    {{"Page", texteEntXML(p)}});
        return;
    }
    for (int p = 1; p <= NbrePages; ++p) {
        x.reel("Valeur", pages[p]->ValeurConst[code], {{"Page", texteEntXML(p)}});
        if (!std::isnan(pages[p]->IncertConst[code]))
            x.reel("ValIncert", pages[p]->IncertConst[code], {{"Page", texteEntXML(p)}});
    }
}

// Measured Variables and Constantes, text ones included; the others come back from the memo.
const char *baliseGrandeur(const Tgrandeur &g)
{
    const TgenreCalcul c = g.fonct.genreC;
    if (g.genreG == Variable && (c == g_experimentale || c == g_texte))
        return "VARIABLE";
    if (g.genreG == Constante && (c == g_experimentale || c == g_texte))
        return "CONSTANTE";
    return nullptr;
}

void grandeur(TsortieXML &x, CodeGrandeur code)
{
    const Tgrandeur &g = *grandeurs[code];
    const char *balise = baliseGrandeur(g);
    if (balise == nullptr)
        return;
    x.debut(balise, {{"Nom", g.nom}});
    x.texte("Unite", g.nomUnite());
    x.entier("Precision", g.PrecisionU);
    x.entier("Format", g.FormatU);
    x.booleen("Signif", g.AffSignif);
    x.entier("GenreCalcul", g.fonct.genreC);
    x.texte("Description", g.fonct.expression);
    if (!g.IncertCalc.expression.isEmpty())
        x.texte("Incertitude", g.IncertCalc.expression);
    if (code == indexTri)
        x.texte("Controle", QStringLiteral("1"));
    if (g.genreG == Variable)
        valeursVariable(x, code);
    else
        valeursConstante(x, code);
    x.fin();
}

void pagesDocument(TsortieXML &x)
{
    for (int p = 1; p <= NbrePages; ++p) {
        x.debut("PAGE", {{"Page", texteEntXML(p)}});
        x.texte("Commentaire", pages[p]->CommentaireP);
        x.booleen("Active", pages[p]->Active);
        x.fin();
    }
}

void parametres(TsortieXML &x)
{
    for (int i = 1; i <= NbreParam; ++i) {
        const Tgrandeur &g = *Parametres[i];
        x.debut("PARAMETRE", {{"Index", texteEntXML(i)}, {"Nom", g.nom}});
        x.texte("Unite", g.nomUnite());
        for (int p = 1; p <= NbrePages; ++p)
            x.reel("Valeur", pages[p]->ValeurParam[i], {{"Page", texteEntXML(p)}});
        for (int p = 1; p <= NbrePages; ++p)
            x.reel("ValIncert", pages[p]->incertParam[i], {{"Page", texteEntXML(p)}});
        x.fin();
    }
    for (int i = 1; i <= NbreParamGlb; ++i) {
        const Tgrandeur &g = *ParametresGlb[i];
        x.debut("PARAMGLB", {{"Index", texteEntXML(i)}, {"Nom", g.nom}});
        x.texte("Unite", g.nomUnite());
        x.reel("Valeur", g.valCourante, {{"Page", texteEntXML(1)}});
        x.reel("ValIncert", g.IncertCourante, {{"Page", texteEntXML(1)}});
        x.fin();
    }
}

void couleurModele(TsortieXML &x, int index)
{
    if (const TcouleursModele &c = CouleursModele(); c.couleur)
        x.texte("COULEURMODELE", texteCoulXML(c.couleur(index)), {{"Index", texteEntXML(index)}});
}

void modeles(TsortieXML &x)
{
    if (NbreModele == 0 && TexteModele.isEmpty())
        return;
    x.debut("MODELE");
    x.texte("Modelisation", JointListe(lignesNonVides(TexteModele, false), DelimiteurLignes, false));
    for (int m = 1; m <= NbreModele; ++m) {
        couleurModele(x, m);
        for (int p = 1; p <= NbrePages; ++p) {
            x.entier("DEBUT", pages[p]->Debut[m], {{"Index", texteEntXML(m)}, {"Page", texteEntXML(p)}});
            x.entier("FIN", pages[p]->Fin[m], {{"Index", texteEntXML(m)}, {"Page", texteEntXML(p)}});
        }
    }
    for (int k = 1; k <= NbreFonctionSuperposee; ++k)
        couleurModele(x, -k);
    x.fin();
}

// Entry i + 1 of the animated parameters is written with Index i.
void animations(TsortieXML &x)
{
    for (int i = 0; i < NbreParamAnim && i + 1 < int(ParamAnimation.size()); ++i)
        if (const TparamAnimation *a = ParamAnimation[i + 1])
            x.arbre(QStringLiteral("ANIMATION"), {{"Index", texteEntXML(i)}}, [a](QDomElement &e) { a->ecritXML(e); });
}

// The variables graph's element is always there; the others only for an owner that exists.
void reglages(TsortieXML &x)
{
    const std::pair<QStringView, bool> sections[] = {
        {CleGrapheVar, true}, {CleFourier, false}, {CleStatistique, false}, {CleGrapheParam, false}};
    for (auto [cle, toujours] : sections) {
        const TsectionReglages *s = SectionReglages(cle);
        const bool present = s != nullptr && s->ecritXML && (!s->existe || s->existe());
        if (!present && !toujours)
            continue;
        x.arbre(cle == CleGrapheVar ? QStringLiteral("Graphe") : cle.toString(), {}, [&](QDomElement &e) {
            if (present)
                s->ecritXML(e);
        });
    }
}

bool ecritDocumentXML(QIODevice &fichier, TcaracteresLieux &remplaces)
{
    TsortieXML x(fichier);
    x.octets = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    x.debut("Mesuriel");
    source(x);
    for (CodeGrandeur code = 0; code < NbreGrandeurs; ++code)
        grandeur(x, code);
    pagesDocument(x);
    parametres(x);
    modeles(x);
    animations(x);
    reglages(x);
    x.fin();
    remplaces = std::move(x.remplaces);
    return x.vide();
}

} // namespace

bool TFichierMesuriel::EcritXML(const QString &NomFichier)
{
    // Written into a file beside it that replaces it only once whole.
    TfichierAtomique fichier(NomFichier);
    bool ok = false;
    TcaracteresLieux remplaces;
    QString erreur = constmes::EcritureFichier(NomFichier);
    try {
        ok = fichier.Ouvre() && ecritDocumentXML(fichier, remplaces) && fichier.Valide();
    } catch (const Exception &e) {
        erreur = e.Message; // a file the user protected
    } catch (const std::exception &) {
        // a half-written document replaces nothing
    }
    if (!ok) {
        fichier.Abandonne();
        AfficheErreur(erreur);
        return false;
    }
    ModifFichier = false;
    if (!remplaces.empty())
        ServiceDialogue().Information(constmes::CaracteresRemplacesXML.arg(TexteCaracteresLieux(remplaces)));
    return true;
}
