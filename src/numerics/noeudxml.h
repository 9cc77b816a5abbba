#pragma once
// Values stored as XML elements whose text is the value: every writer of the XML variant
// goes through these, so numbers, Booleans and colours always have the same text.
#include "numerics/mesutil.h" // TAlphaColor

class QDomElement;
class QDomNode;
class QString;
class TparamAnimation;

// The texts of the values, for the writers below and for the document's own writer, which
// writes them without an element tree.
QString texteReelXML(double x);     // "."; empty for NaN
QString texteBoolXML(bool b);       // "1" or "0"
QString texteEntXML(long long n);
QString texteCoulXML(TAlphaColor c); // without alpha
QString texteVariantXML(double x);  // the display form (the program's separator); empty for NaN

// Writers: each adds a child element `nom` to `parent`, gives it its text and returns it.
QDomElement ecritReelXML(QDomElement &parent, const QString &nom, double x); // "."; empty for NaN
QDomElement ecritChaineXML(QDomElement &parent, const QString &nom, const QString &texte);
QDomElement ecritBoolXML(QDomElement &parent, const QString &nom, bool b); // "1" or "0"
QDomElement ecritEntXML(QDomElement &parent, const QString &nom, int n);
QDomElement ecritCoulXML(QDomElement &parent, const QString &nom, TAlphaColor c); // without alpha
// A number in the display form (the program's decimal separator); empty for NaN.
QDomElement ecritVariantXML(QDomElement &parent, const QString &nom, double x);

// Readers, on one element. Numbers take either separator; empty, "NAN" and the old marker
// 1E-26 give NaN. A text that is not a number raises EGetFloatError.
double litReelXML(const QDomNode &noeud);
double litReelTexteXML(const QString &texte); // the same, on an element's text
bool litBoolXML(const QDomNode &noeud); // true unless the text is "0"
int litEntXML(const QDomNode &noeud);
int litAttributEntXML(const QDomNode &noeud, const QString &attribut); // missing: raises
TAlphaColor litCoulXML(const QDomNode &noeud);

// One child of an animated-parameter element into the record, by the child's name.
void LitNoeudAnimation(TparamAnimation &parametre, const QDomNode &noeud);
