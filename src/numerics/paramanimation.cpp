/*
 * Holds one animated parameter and saves it as seven child elements through the noeudxml writers;
 * reading hands each child to LitNoeudAnimation.
 */
#include "numerics/paramanimation.h"

#include "numerics/noeudxml.h"

#include <QDomElement>

#include <limits>

void TparamAnimation::init()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    nomA.clear();
    codeA = 255;
    ValeurA = DebutA = FinA = PasA = nan;
    Active = VariationLog = Ainitialiser = false;
}

void TparamAnimation::ecritXML(QDomElement &noeud) const
{
    ecritReelXML(noeud, QStringLiteral("pas"), PasA);
    ecritChaineXML(noeud, QStringLiteral("Nom"), nomA);
    ecritReelXML(noeud, QStringLiteral("debut"), DebutA);
    ecritReelXML(noeud, QStringLiteral("fin"), FinA);
    ecritBoolXML(noeud, QStringLiteral("active"), Active);
    ecritBoolXML(noeud, QStringLiteral("Log"), VariationLog);
    ecritReelXML(noeud, QStringLiteral("valeur"), ValeurA);
}

void TparamAnimation::litXML(const QDomElement &noeud)
{
    // Only children present are read, so a field whose child is missing keeps its previous value.
    for (QDomNode n = noeud.firstChild(); !n.isNull(); n = n.nextSibling())
        LitNoeudAnimation(*this, n);
}
