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
#include "numerics/mesutil.h"
#include "numerics/noeudxml.h"
#include "numerics/paramanimation.h"
#include "numerics/reglagesCalcul.h"

#include <QDomDocument>

#include <cmath>
#include <limits>
#include "numerics/nan.h"

namespace {

const QString Credit =
    QStringLiteral("Mesuriel, logiciel de mesures pour l'enseignement de la physique et de la chimie");

QDomElement element(QDomElement &parent, const QString &nom)
{
    QDomElement e = parent.ownerDocument().createElement(nom);
    parent.appendChild(e);
    return e;
}

QDomElement elementPage(QDomElement &parent, const QString &nom, int p)
{
    QDomElement e = element(parent, nom);
    e.setAttribute(QStringLiteral("Page"), p);
    return e;
}

void texte(QDomElement &e, const QString &t)
{
    if (!t.isEmpty())
        e.appendChild(e.ownerDocument().createTextNode(t));
}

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

void source(QDomElement &racine)
{
    QDomElement s = element(racine, QStringLiteral("SOURCE"));
    ecritChaineXML(s, QStringLiteral("Logiciel"), QStringLiteral("Mesuriel"));
    ecritChaineXML(s, QStringLiteral("Version"), QStringLiteral("3.05"));
    ecritChaineXML(s, QStringLiteral("Acquisition"), NomAcquisition[ModeAcquisition].toString());
    ecritVariantXML(s, QStringLiteral("Date"), DateDocumentXML());
    ecritChaineXML(s, QStringLiteral("Copyright"), Credit);
    QDomElement o = element(racine, QStringLiteral("OPTIONS"));
    ecritBoolXML(o, QStringLiteral("Trigo"), AngleEnDegre);
    ecritEntXML(o, QStringLiteral("NbreDerivee"), ReglagesCalcul.NbreDerivee);
    ecritChaineXML(racine, QStringLiteral("Memo"),
                   JointListe(lignesNonVides(MemoValeurs().Lignes(), true), DelimiteurLignes, false));
}

// The page's rows of a Variable: numbers, or the texts of a text Variable; a missing value
// and an empty text are written "" so that every later row keeps its place.
QString rangees(const Tpage &p, CodeGrandeur code, const PVecteur &colonne, bool textes)
{
    if (textes) {
        QStringList items;
        for (int i = 0; i < p.nmes(); ++i)
            items.append(p.getTexteVar(code, i));
        return JointListe(items, DelimiteurValeurs, true);
    }
    // A number never needs quotes: the joined list is built directly.
    QString texte;
    texte.reserve(p.nmes() * 12);
    for (int i = 0; i < p.nmes(); ++i) {
        if (i > 0)
            texte += DelimiteurValeurs;
        const double x = colonne ? (*colonne)[i] : NaN;
        if (std::isnan(x))
            texte += u"\"\"";
        else
            texte += ReelVersChaine(x);
    }
    return texte;
}

// Typed uncertainties: written when the page's are defined, and also when only some rows
// have one, which would be lost otherwise.
bool avecIncertitudes(const Tpage &p, CodeGrandeur code)
{
    if (p.isIncertitudeDefinie(code))
        return true;
    const PVecteur &u = p.IncertVar[code];
    for (int r = 0; u && r < p.nmes(); ++r)
        if (!std::isnan((*u)[r]))
            return true;
    return false;
}

void valeursVariable(QDomElement &e, CodeGrandeur code)
{
    const bool textes = grandeurs[code]->fonct.genreC == g_texte;
    for (int p = 1; p <= NbrePages; ++p) {
        const Tpage &page = *pages[p];
        QDomElement v = elementPage(e, QStringLiteral("Valeur"), p);
        texte(v, rangees(page, code, page.ValeurVar[code], textes));
        if (!textes && avecIncertitudes(page, code)) {
            QDomElement u = elementPage(e, QStringLiteral("ValIncert"), p);
            texte(u, rangees(page, code, page.IncertVar[code], false));
        }
    }
}

void valeursConstante(QDomElement &e, CodeGrandeur code)
{
    if (grandeurs[code]->fonct.genreC == g_texte) { // a text constant: its text on each page, as a text row
        for (int p = 1; p <= NbrePages; ++p)
            ecritChaineXML(e, QStringLiteral("Valeur"), JointListe({pages[p]->TexteConst[code]}, DelimiteurValeurs, true))
                .setAttribute(QStringLiteral("Page"), p);
        return;
    }
    for (int p = 1; p <= NbrePages; ++p) {
        ecritReelXML(e, QStringLiteral("Valeur"), pages[p]->ValeurConst[code]).setAttribute(QStringLiteral("Page"), p);
        if (!std::isnan(pages[p]->IncertConst[code]))
            ecritReelXML(e, QStringLiteral("ValIncert"), pages[p]->IncertConst[code])
                .setAttribute(QStringLiteral("Page"), p);
    }
}

// Measured Variables and Constantes, text ones included; the others come back from the memo.
const char16_t *baliseGrandeur(const Tgrandeur &g)
{
    const TgenreCalcul c = g.fonct.genreC;
    if (g.genreG == Variable && (c == g_experimentale || c == g_texte))
        return u"VARIABLE";
    if (g.genreG == Constante && (c == g_experimentale || c == g_texte))
        return u"CONSTANTE";
    return nullptr;
}

void grandeur(QDomElement &racine, CodeGrandeur code)
{
    const Tgrandeur &g = *grandeurs[code];
    const char16_t *balise = baliseGrandeur(g);
    if (balise == nullptr)
        return;
    QDomElement e = element(racine, QString::fromUtf16(balise));
    e.setAttribute(QStringLiteral("Nom"), g.nom);
    ecritChaineXML(e, QStringLiteral("Unite"), g.nomUnite());
    ecritEntXML(e, QStringLiteral("Precision"), g.PrecisionU);
    ecritEntXML(e, QStringLiteral("Format"), g.FormatU);
    ecritBoolXML(e, QStringLiteral("Signif"), g.AffSignif);
    ecritEntXML(e, QStringLiteral("GenreCalcul"), g.fonct.genreC);
    ecritChaineXML(e, QStringLiteral("Description"), g.fonct.expression);
    if (!g.IncertCalc.expression.isEmpty())
        ecritChaineXML(e, QStringLiteral("Incertitude"), g.IncertCalc.expression);
    if (code == indexTri)
        ecritChaineXML(e, QStringLiteral("Controle"), QStringLiteral("1"));
    if (g.genreG == Variable)
        valeursVariable(e, code);
    else
        valeursConstante(e, code);
}

void pagesDocument(QDomElement &racine)
{
    for (int p = 1; p <= NbrePages; ++p) {
        QDomElement e = elementPage(racine, QStringLiteral("PAGE"), p);
        ecritChaineXML(e, QStringLiteral("Commentaire"), pages[p]->CommentaireP);
        ecritBoolXML(e, QStringLiteral("Active"), pages[p]->Active);
    }
}

QDomElement elementParametre(QDomElement &racine, const QString &balise, int i, const Tgrandeur &g)
{
    QDomElement e = element(racine, balise);
    e.setAttribute(QStringLiteral("Index"), i);
    e.setAttribute(QStringLiteral("Nom"), g.nom);
    ecritChaineXML(e, QStringLiteral("Unite"), g.nomUnite());
    return e;
}

void parametres(QDomElement &racine)
{
    for (int i = 1; i <= NbreParam; ++i) {
        QDomElement e = elementParametre(racine, QStringLiteral("PARAMETRE"), i, *Parametres[i]);
        for (int p = 1; p <= NbrePages; ++p)
            ecritReelXML(e, QStringLiteral("Valeur"), pages[p]->ValeurParam[i]).setAttribute(QStringLiteral("Page"), p);
        for (int p = 1; p <= NbrePages; ++p)
            ecritReelXML(e, QStringLiteral("ValIncert"), pages[p]->incertParam[i])
                .setAttribute(QStringLiteral("Page"), p);
    }
    for (int i = 1; i <= NbreParamGlb; ++i) {
        const Tgrandeur &g = *ParametresGlb[i];
        QDomElement e = elementParametre(racine, QStringLiteral("PARAMGLB"), i, g);
        ecritReelXML(e, QStringLiteral("Valeur"), g.valCourante).setAttribute(QStringLiteral("Page"), 1);
        ecritReelXML(e, QStringLiteral("ValIncert"), g.IncertCourante).setAttribute(QStringLiteral("Page"), 1);
    }
}

void couleurModele(QDomElement &modele, int index)
{
    if (const TcouleursModele &c = CouleursModele(); c.couleur)
        ecritCoulXML(modele, QStringLiteral("COULEURMODELE"), c.couleur(index))
            .setAttribute(QStringLiteral("Index"), index);
}

void modeles(QDomElement &racine)
{
    if (NbreModele == 0 && TexteModele.isEmpty())
        return;
    QDomElement e = element(racine, QStringLiteral("MODELE"));
    ecritChaineXML(e, QStringLiteral("Modelisation"),
                   JointListe(lignesNonVides(TexteModele, false), DelimiteurLignes, false));
    for (int m = 1; m <= NbreModele; ++m) {
        couleurModele(e, m);
        for (int p = 1; p <= NbrePages; ++p)
            for (auto [balise, bornes] : {std::pair{u"DEBUT", &pages[p]->Debut}, std::pair{u"FIN", &pages[p]->Fin}}) {
                QDomElement b = ecritEntXML(e, QString::fromUtf16(balise), (*bornes)[m]);
                b.setAttribute(QStringLiteral("Index"), m);
                b.setAttribute(QStringLiteral("Page"), p);
            }
    }
    for (int k = 1; k <= NbreFonctionSuperposee; ++k)
        couleurModele(e, -k);
}

// Entry i + 1 of the animated parameters is written with Index i.
void animations(QDomElement &racine)
{
    for (int i = 0; i < NbreParamAnim && i + 1 < int(ParamAnimation.size()); ++i)
        if (const TparamAnimation *a = ParamAnimation[i + 1]) {
            QDomElement e = element(racine, QStringLiteral("ANIMATION"));
            e.setAttribute(QStringLiteral("Index"), i);
            a->ecritXML(e);
        }
}

// The variables graph's element is always there; the others only for an owner that exists.
void reglages(QDomElement &racine)
{
    const std::pair<QStringView, bool> sections[] = {
        {CleGrapheVar, true}, {CleFourier, false}, {CleStatistique, false}, {CleGrapheParam, false}};
    for (auto [cle, toujours] : sections) {
        const TsectionReglages *s = SectionReglages(cle);
        const bool present = s != nullptr && s->ecritXML && (!s->existe || s->existe());
        if (!present && !toujours)
            continue;
        QDomElement e = element(racine, cle == CleGrapheVar ? QStringLiteral("Graphe") : cle.toString());
        if (present)
            s->ecritXML(e);
    }
}

// --- the tree as text: indented by 2, attributes in the order of their names, so that the
// same document always gives the same bytes (the tree keeps attributes in no fixed order).
// A CR is written &#13; so that the parser does not turn it into LF.

// The characters that text or attribute values cannot hold as they are.
const char16_t *entite(QChar c, bool attribut)
{
    switch (c.unicode()) {
    case u'&': return u"&amp;";
    case u'<': return u"&lt;";
    case u'>': return u"&gt;";
    case u'\r': return u"&#13;";
    case u'"': return attribut ? u"&quot;" : nullptr;
    case u'\n': return attribut ? u"&#10;" : nullptr;
    case u'\t': return attribut ? u"&#9;" : nullptr;
    default:
        // Other control characters cannot stand in an XML document: they are dropped.
        return c.unicode() < 0x20 ? u"" : nullptr;
    }
}

void echappe(QString &sortie, const QString &texte, bool attribut)
{
    qsizetype debut = 0;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const char16_t *e = entite(texte[i], attribut);
        if (e == nullptr)
            continue;
        sortie += QStringView(texte).sliced(debut, i - debut);
        sortie += QStringView(e);
        debut = i + 1;
    }
    sortie += QStringView(texte).sliced(debut);
}

void sauveElement(QString &sortie, const QDomElement &e, int niveau)
{
    sortie += QString(2 * niveau, u' ');
    sortie += u'<';
    sortie += e.tagName();
    const QDomNamedNodeMap attributs = e.attributes();
    QStringList noms;
    for (int i = 0; i < attributs.count(); ++i)
        noms.append(attributs.item(i).nodeName());
    noms.sort();
    for (const QString &nom : noms) {
        sortie += u' ';
        sortie += nom;
        sortie += u"=\"";
        echappe(sortie, e.attribute(nom), true);
        sortie += u'"';
    }
    if (!e.hasChildNodes()) {
        sortie += u"/>\n";
        return;
    }
    sortie += u'>';
    const bool elements = !e.firstChildElement().isNull();
    if (elements)
        sortie += u'\n';
    for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.isElement())
            sauveElement(sortie, n.toElement(), niveau + 1);
        else if (n.isText() && !elements)
            echappe(sortie, n.nodeValue(), false);
    }
    if (elements)
        sortie += QString(2 * niveau, u' ');
    sortie += u"</";
    sortie += e.tagName();
    sortie += u">\n";
}

QByteArray documentXML()
{
    QDomDocument doc;
    QDomElement racine = doc.createElement(QStringLiteral("Mesuriel"));
    doc.appendChild(racine);
    source(racine);
    for (CodeGrandeur code = 0; code < NbreGrandeurs; ++code)
        grandeur(racine, code);
    pagesDocument(racine);
    parametres(racine);
    modeles(racine);
    animations(racine);
    reglages(racine);
    QString texte = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    sauveElement(texte, racine, 0);
    return texte.toUtf8();
}

} // namespace

bool TFichierMesuriel::EcritXML(const QString &NomFichier)
{
    bool ok = true;
    QByteArray octets;
    try {
        octets = documentXML();
    } catch (const std::exception &) {
        ok = false; // nothing is written from a half-built document
    }
    if (!ok || !EcritAtomique(NomFichier, octets)) {
        AfficheErreur(constmes::erEcritureFichier);
        return false;
    }
    ModifFichier = false;
    return true;
}
