// Annotations in document files: child elements of the XML variant, and the older
// "DESSIN" record of the native file, read through a buffer.
#include "graphker.h"
#include "graphkerDessin.h"

#include "numerics/entiers.h"
#include "numerics/ligneswin.h"
#include "numerics/mesutil.h"
#include "numerics/noeudxml.h"

#include <QDomElement>
#include <cmath>

namespace {

TindiceMonde monde(int n)
{
    return EnumereFichier<TindiceMonde>(n, mondeMax);
}

// A size read from a file: a negative, missing or absurd one is none.
float taille(double x)
{
    return x >= 0 && x <= 1e6 ? float(x) : 0;
}

// A field of a record line as a strict integer.
int entier(const QString &champ)
{
    return EntierStrict(champ.toLatin1());
}

// A colour field, read on 64 bits.
long long entierLong(const QString &texte)
{
    return EntierLong(texte.trimmed().toLatin1());
}

TAlphaColor couleurDe(const QString &champ)
{
    return CouleurVisible(static_cast<TAlphaColor>(entierLong(champ)));
}

} // namespace

// --- XML child elements

void TdessinText::StoreXML(QDomElement &noeud) const
{
    ecritReelXML(noeud, QStringLiteral("x1"), x0);
    ecritReelXML(noeud, QStringLiteral("y1"), y0);
    ecritReelXML(noeud, QStringLiteral("x2"), xReal);
    ecritReelXML(noeud, QStringLiteral("y2"), yReal);
    ecritReelXML(noeud, QStringLiteral("FontSize"), fontSize);
    ecritEntXML(noeud, QStringLiteral("Monde"), iMonde);
    ecritCoulXML(noeud, QStringLiteral("CouleurFond"), couleurFond);
    ecritCoulXML(noeud, QStringLiteral("Couleur"), Color);
    ecritBoolXML(noeud, QStringLiteral("isOpaque"), isOpaque);
    ecritBoolXML(noeud, QStringLiteral("withCadre"), avecCadre);
    ecritChaineXML(noeud, QStringLiteral("Texte"), TexteBrut);
}

void TdessinText::LoadXML(const QDomElement &noeud)
{
    for (QDomElement e = noeud.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString nom = e.tagName();
        if (nom == u"x1")
            x0 = float(litReelXML(e));
        else if (nom == u"y1")
            y0 = float(litReelXML(e));
        else if (nom == u"x2")
            xReal = litReelXML(e);
        else if (nom == u"y2")
            yReal = litReelXML(e);
        else if (nom == u"Monde")
            iMonde = monde(litEntXML(e));
        else if (nom == u"CouleurFond")
            // Not painted: kept as written, a white background included.
            couleurFond = 0xFF000000u | (static_cast<TAlphaColor>(entierLong(e.text())) & 0xFFFFFFu);
        else if (nom == u"Couleur")
            Color = litCoulXML(e);
        else if (nom == u"isOpaque")
            isOpaque = litBoolXML(e);
        else if (nom == u"withCadre" || nom == u"isCadre")
            avecCadre = litBoolXML(e);
        else if (nom == u"isVertical")
            isVertical = litBoolXML(e);
        else if (nom == u"isCentre")
            isCentre = litBoolXML(e);
        else if (nom == u"isSouligne")
            souligne = souligne || litBoolXML(e);
        else if (nom == u"Texte")
            TexteBrut = e.text(); // shown from the next Maj
        else if (nom == u"FontSize") {
            const double t = litReelXML(e);
            if (std::isfinite(t) && t > 0)
                fontSize = float(t);
        }
    }
}

void TdessinLine::StoreXML(QDomElement &noeud) const
{
    ecritReelXML(noeud, QStringLiteral("x1"), Position.x());
    ecritReelXML(noeud, QStringLiteral("y1"), Position.y());
    ecritReelXML(noeud, QStringLiteral("x2"), xReal);
    ecritReelXML(noeud, QStringLiteral("y2"), yReal);
    ecritReelXML(noeud, QStringLiteral("H"), Height);
    ecritReelXML(noeud, QStringLiteral("W"), Width);
    ecritEntXML(noeud, QStringLiteral("Monde"), iMonde);
    ecritEntXML(noeud, QStringLiteral("TexteLigne"), texteLigne);
    ecritCoulXML(noeud, QStringLiteral("Couleur"), couleur);
    ecritEntXML(noeud, QStringLiteral("PenStyle"), int(strokeDash));
    ecritEntXML(noeud, QStringLiteral("PenWidth"), ArrondiEntier(epaisseur).value_or(1));
    // Direction and heads, which the elements above cannot tell: without them a reopened
    // arrow would point down-right with no head. Readers ignore names they do not know.
    ecritReelXML(noeud, QStringLiteral("Rotation"), RotationAngle);
    ecritEntXML(noeud, QStringLiteral("Fleche"), int(motifLigne));
}

void TdessinLine::LoadXML(const QDomElement &noeud)
{
    for (QDomElement e = noeud.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString nom = e.tagName();
        if (nom == u"x1")
            Position.setX(litReelXML(e));
        else if (nom == u"y1")
            Position.setY(litReelXML(e));
        else if (nom == u"x2")
            xReal = litReelXML(e);
        else if (nom == u"y2")
            yReal = litReelXML(e);
        else if (nom == u"H")
            Height = taille(litReelXML(e));
        else if (nom == u"W")
            Width = taille(litReelXML(e));
        else if (nom == u"Monde")
            iMonde = monde(litEntXML(e));
        else if (nom == u"Couleur")
            couleur = litCoulXML(e);
        else if (nom == u"PenStyle")
            strokeDash = DashLigne = EnumereFichier<TStrokeDash>(litEntXML(e), int(TStrokeDash::DashDotDot));
        else if (nom == u"PenWidth")
            epaisseur = float(litEntXML(e));
        else if (nom == u"TexteLigne" || nom == u"Motif")
            texteLigne = EnumereFichier<TtexteLigne>(litEntXML(e), tlEcartX);
        else if (nom == u"Rotation") {
            const double angle = litReelXML(e);
            if (std::isfinite(angle) && std::abs(angle) <= 360)
                RotationAngle = float(angle);
        } else if (nom == u"Fleche")
            motifLigne = EnumereFichier<TmotifLigne>(litEntXML(e), mlFlecheFin);
    }
}

// --- the older record of the native file

TtamponTexteLigne::TtamponTexteLigne(TgrapheMes &gr) : Agraphe(&gr) {}

void TtamponTexteLigne::LoadMW3()
{
    const int n = NbreLignesSection(LigneWin);
    if (n < 14)
        ValeurFichierHorsBornes();
    xReal = LitReelWin();
    yReal = LitReelWin();
    widthReal = LitReelWin();
    heightReal = LitReelWin();
    hauteur = float(LitEntierWin());
    LitLigneWin();
    litLigne6();
    LitLigneWin();
    litLigne7();
    Souligne = LitBooleanWin();
    vertical = LitBooleanWin();
    avecCadre = LitBooleanWin();
    centre = LitBooleanWin();
    isTexte = LitBooleanWin();
    avecLigneRappel = LitBooleanWin();
    MotifTexte = EnumereFichier<TmotifTexte>(LitEntierWin(), mtDoubleFleche);
    for (int i = 14; i < n && !FinFichierWin; ++i)
        textes.append(LitChaineWin());
    LitLigneWin(); // the line after the record
    cree();
}

namespace {

QStringList champs(const QString &ligne)
{
    return ligne.simplified().split(u' ', Qt::SkipEmptyParts);
}

} // namespace

void TtamponTexteLigne::litLigne6()
{
    // The k-th value is read only when the line holds more than k values.
    const QStringList v = champs(LigneWin);
    if (v.size() > 0)
        numPage = entier(v[0]);
    if (v.size() > 1)
        iMonde = monde(entier(v[1]));
    if (v.size() > 2)
        identification = EnumereFichier<Tidentification>(entier(v[2]), identRaie);
    if (v.size() > 3)
        texteLigne = EnumereFichier<TtexteLigne>(entier(v[3]), tlEcartX);
    if (v.size() > 4)
        numPoint = entier(v[4]);
    if (v.size() > 5)
        color = couleurDe(v[5]);
}

void TtamponTexteLigne::litLigne7()
{
    // A line of two values gives the brush kind but no thickness: it stays 1.
    const QStringList v = champs(LigneWin);
    if (v.size() > 0)
        couleurStroke = couleurDe(v[0]);
    if (v.size() > 1)
        genreStroke = EnumereFichier<int>(entier(v[1]), 4);
    if (v.size() > 2)
        epaisseurStroke = float(entier(v[2]));
    if (v.size() > 3)
        isTitre = entier(v[3]) != 0;
    if (v.size() > 4)
        isOpaque = entier(v[4]) != 0;
}

void TtamponTexteLigne::cree()
{
    if (isTexte) {
        auto t = std::make_unique<TdessinText>(*Agraphe);
        t->dataFile = true;
        t->xReal = xReal;
        t->yReal = yReal;
        t->fontSize = float(fontSize); // the record's hauteur is not used
        t->iMonde = iMonde;
        t->Color = color;
        t->avecCadre = avecCadre;
        t->TexteBrut = textes.join(u'\n');
        t->Text = t->TexteBrut;
        Agraphe->DessinTexts.Add(std::move(t));
        return;
    }
    // The record holds no size: the line stays of no length until it is drawn out.
    auto l = std::make_unique<TdessinLine>(*Agraphe);
    l->dataFile = true;
    l->xReal = xReal;
    l->yReal = yReal;
    l->iMonde = iMonde;
    l->texteLigne = texteLigne;
    l->DashLigne = DashLigne;
    l->strokeDash = strokeDash;
    l->motifLigne = motifLigne;
    l->couleur = couleurStroke;
    l->genreStroke = genreStroke;
    l->epaisseur = epaisseurStroke;
    l->selection = sdNone;
    Agraphe->DessinLines.Add(std::move(l));
}
