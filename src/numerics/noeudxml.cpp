/*
 * Turns numbers, Booleans, integers and colours into element text and back. Each writer builds its
 * text with a texte…XML helper and hangs it on a new child element through ajoute, and each reader
 * parses an element's text with the program's number reader. A missing value goes out as an
 * element without text and comes back as NaN. LitNoeudAnimation matches a child's name against the
 * names TparamAnimation::ecritXML writes, so the two must keep the same names.
 */
#include "numerics/noeudxml.h"

#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/ligneswin.h"
#include "numerics/paramanimation.h"
#include "numerics/saisienombre.h"

#include <QDomDocument>
#include <QDomElement>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

QDomElement ajoute(QDomElement &parent, const QString &nom, const QString &texte)
{
    QDomDocument doc = parent.ownerDocument();
    QDomElement e = doc.createElement(nom);
    // Empty text adds no text node, so the element stays childless; its text() is then empty,
    // which litReelTexteXML reads back as NaN.
    if (!texte.isEmpty())
        e.appendChild(doc.createTextNode(texte));
    parent.appendChild(e);
    return e;
}

[[noreturn]] void erreurNombreXml() { throw EGetFloatError(constmes::erNombreMalEcrit); }

int entier32(const QString &texte)
{
    return EntierStrict(texte.toLatin1());
}

QString texteDe(const QDomNode &noeud) { return noeud.toElement().text(); }

} // namespace

QString texteReelXML(double x) { return ReelVersChaine(x); }

QString texteBoolXML(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

QString texteEntXML(long long n)
{
    char buf[24];
    // A long long takes at most 20 characters with its sign, so 24 always fits; to_chars writes no
    // terminator, hence the explicit length.
    auto fin = std::to_chars(buf, buf + sizeof buf, n).ptr;
    return QString::fromLatin1(buf, fin - buf);
}

QString texteCoulXML(TAlphaColor c) { return texteEntXML(CouleurSansAlpha(c)); }

QString texteVariantXML(double x)
{
    // NaN gives an empty string, and ajoute then writes an empty element.
    return std::isnan(x) ? QString() : affichenombre::Fichier(x, SeparateurDecimal);
}

QDomElement ecritReelXML(QDomElement &parent, const QString &nom, double x)
{
    return ajoute(parent, nom, texteReelXML(x));
}

QDomElement ecritChaineXML(QDomElement &parent, const QString &nom, const QString &texte)
{
    return ajoute(parent, nom, texte);
}

QDomElement ecritBoolXML(QDomElement &parent, const QString &nom, bool b)
{
    return ajoute(parent, nom, texteBoolXML(b));
}

QDomElement ecritEntXML(QDomElement &parent, const QString &nom, int n)
{
    return ajoute(parent, nom, texteEntXML(n));
}

QDomElement ecritCoulXML(QDomElement &parent, const QString &nom, TAlphaColor c)
{
    return ajoute(parent, nom, texteCoulXML(c));
}

QDomElement ecritVariantXML(QDomElement &parent, const QString &nom, double x)
{
    return ajoute(parent, nom, texteVariantXML(x));
}

double litReelXML(const QDomNode &noeud) { return litReelTexteXML(texteDe(noeud)); }

double litReelTexteXML(const QString &texte)
{
    const QByteArray t = texte.toLatin1();
    // Blank or whitespace-only text is the missing value, not an error.
    if (t.trimmed().isEmpty())
        return std::numeric_limits<double>::quiet_NaN(); // how a missing value is written
    double x;
    // lireReel accepts a comma in place of the point, so files with either separator read alike.
    if (!saisienombre::lireReel(t.constBegin(), t.constEnd(), x))
        erreurNombreXml();
    // Only an exact 1e-26 is taken as the marker; any other tiny value is kept.
    return x == 1e-26 ? std::numeric_limits<double>::quiet_NaN() : x; // the old marker
}

// Any text other than "0", empty or "true" included, reads as true.
bool litBoolXML(const QDomNode &noeud) { return texteDe(noeud) != QStringLiteral("0"); }

int litEntXML(const QDomNode &noeud) { return entier32(texteDe(noeud)); }

int litAttributEntXML(const QDomNode &noeud, const QString &attribut)
{
    return entier32(noeud.toElement().attribute(attribut));
}

TAlphaColor litCoulXML(const QDomNode &noeud)
{
    // Colours were written signed or unsigned, with or without alpha: read 64 bits.
    return CouleurVisible(static_cast<TAlphaColor>(EntierLong(texteDe(noeud).trimmed().toLatin1())));
}

void LitNoeudAnimation(TparamAnimation &p, const QDomNode &noeud)
{
    const QString nom = noeud.nodeName();
    // Names are compared exactly and case-sensitively; a child with another name changes nothing.
    if (nom == u"pas")
        p.PasA = litReelXML(noeud);
    else if (nom == u"Nom")
        p.nomA = texteDe(noeud);
    else if (nom == u"debut")
        p.DebutA = litReelXML(noeud);
    else if (nom == u"fin")
        p.FinA = litReelXML(noeud);
    else if (nom == u"active")
        p.Active = litBoolXML(noeud);
    else if (nom == u"Log")
        p.VariationLog = litBoolXML(noeud);
    else if (nom == u"valeur")
        p.ValeurA = litReelXML(noeud);
}
