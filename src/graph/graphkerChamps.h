#pragma once
// A graph's settings in the document files, as tables. Each entry names one setting once: its
// key, the kind of its value and how the value is got from and given to the object that holds
// it. The writer and the reader of the native file and those of the XML variant walk the same
// table, so that a key is spelled in one place and the four routines cannot drift apart.
#include "graph/graphkerDefs.h" // ValeurFichierHorsBornes
#include "numerics/ligneswin.h"
#include "numerics/noeudxml.h"

#include <QDomElement>
#include <QString>
#include <QStringView>

#include <climits>
#include <cstddef>
#include <optional>
#include <type_traits>
#include <variant>

// The integers a reader takes for a setting; any other is the reader's error.
struct TplageChamp
{
    int bas = INT_MIN;
    int haut = INT_MAX;
    int verifie(int v) const
    {
        if (v < bas || v > haut)
            ValeurFichierHorsBornes();
        return v;
    }
};

// How one setting of an object of class O is written and read, by the kind of its value.
// Without a getter (donne) the setting is read, never written; without a setter (fixe) its
// value is read, checked and dropped.
template <class O>
struct TchampEntier
{
    int (*donne)(const O &) = nullptr;
    void (*fixe)(O &, int) = nullptr;
    TplageChamp plage = {};
    // The XML reader's range, where it is not the native reader's.
    std::optional<TplageChamp> plageXML = {};
    // Native: a value line that is a sub-section tag ends the values (a count that announced
    // more lines than the file holds); that tag is then read as the next sub-section.
    bool finAuTag = false;
};
template <class O>
struct TchampBooleen
{
    bool (*donne)(const O &) = nullptr;
    void (*fixe)(O &, bool) = nullptr;
};
template <class O>
struct TchampReel
{
    double (*donne)(const O &) = nullptr;
    void (*fixe)(O &, double) = nullptr;
};
template <class O>
struct TchampTexte
{
    QString (*donne)(const O &) = nullptr;
    void (*fixe)(O &, const QString &) = nullptr;
};
template <class O>
struct TchampCouleur
{
    TAlphaColor (*donne)(const O &) = nullptr;
    void (*fixe)(O &, TAlphaColor) = nullptr;
};
// A value that the native file holds for older readers: written as it is, its line passed
// over when read.
struct TchampConstant
{
    int valeur = 0;
};

template <class O>
using Tchamp = std::variant<TchampEntier<O>, TchampBooleen<O>, TchampReel<O>, TchampTexte<O>, TchampCouleur<O>,
                            TchampConstant>;

template <class O>
constexpr Tchamp<O> champEntier(int (*donne)(const O &), void (*fixe)(O &, int), TplageChamp plage = {})
{
    return TchampEntier<O>{donne, fixe, plage};
}
template <class O>
constexpr Tchamp<O> champBooleen(bool (*donne)(const O &), void (*fixe)(O &, bool))
{
    return TchampBooleen<O>{donne, fixe};
}
template <class O>
constexpr Tchamp<O> champReel(double (*donne)(const O &), void (*fixe)(O &, double))
{
    return TchampReel<O>{donne, fixe};
}
template <class O>
constexpr Tchamp<O> champTexte(QString (*donne)(const O &), void (*fixe)(O &, const QString &))
{
    return TchampTexte<O>{donne, fixe};
}
template <class O>
constexpr Tchamp<O> champCouleur(TAlphaColor (*donne)(const O &), void (*fixe)(O &, TAlphaColor))
{
    return TchampCouleur<O>{donne, fixe};
}

// A setting under a key of its own: in the native file the sub-section of that name (one value
// line per coordinate or world), in the XML variant the element of that name.
// ancienneCleXML: an older name that the XML reader also takes.
template <class O>
struct TcleChamp
{
    QStringView cle;
    Tchamp<O> champ;
    QStringView ancienneCleXML = {};
};

// A setting that is one line of a native sub-section holding several (position: its line, from
// 1; 0 when the native file does not hold it) and an XML element of its own (cleXML; empty when
// the XML variant does not hold it).
template <class O>
struct TpositionChamp
{
    int position;
    QStringView cleXML;
    Tchamp<O> champ;
    QStringView ancienneCleXML = {};
};

// --- one value

// Whether the writers write the setting: it has a getter, or is a constant.
template <class O>
constexpr bool champEcrit(const Tchamp<O> &champ)
{
    return std::visit(
        [](const auto &c) {
            if constexpr (std::is_same_v<std::decay_t<decltype(c)>, TchampConstant>)
                return true;
            else
                return c.donne != nullptr;
        },
        champ);
}

// A value read goes to o, when there is one, through the setting's setter, when it has one.
template <class C, class O, class V>
void fixeChamp(const C &c, O *o, const V &v)
{
    if (o != nullptr && c.fixe != nullptr)
        c.fixe(*o, v);
}

namespace champsWin {

template <class O>
void ecrit(const TchampEntier<O> &c, const O &o)
{
    EcritEntierWin(c.donne(o));
}
template <class O>
void ecrit(const TchampBooleen<O> &c, const O &o)
{
    EcritEntierWin(c.donne(o) ? 1 : 0);
}
template <class O>
void ecrit(const TchampReel<O> &c, const O &o)
{
    EcritReelWin(c.donne(o));
}
template <class O>
void ecrit(const TchampTexte<O> &c, const O &o)
{
    EcritChaineWin(c.donne(o));
}
template <class O>
void ecrit(const TchampCouleur<O> &c, const O &o)
{
    EcritCouleurWin(c.donne(o));
}
template <class O>
void ecrit(TchampConstant c, const O &)
{
    EcritEntierWin(c.valeur);
}

// Each reads the next line.
template <class O>
bool lit(const TchampEntier<O> &c, O *o)
{
    LitLigneWin();
    if (c.finAuTag && LigneWin.startsWith(CarSousSection))
        return false;
    fixeChamp(c, o, c.plage.verifie(EntierStrict(LigneWin.toLatin1())));
    return true;
}
template <class O>
bool lit(const TchampBooleen<O> &c, O *o)
{
    fixeChamp(c, o, LitBooleanWin());
    return true;
}
template <class O>
bool lit(const TchampReel<O> &c, O *o)
{
    fixeChamp(c, o, LitReelWin());
    return true;
}
template <class O>
bool lit(const TchampTexte<O> &c, O *o)
{
    fixeChamp(c, o, LitChaineWin());
    return true;
}
template <class O>
bool lit(const TchampCouleur<O> &c, O *o)
{
    LitLigneWin();
    fixeChamp(c, o, LitCouleurWin());
    return true;
}
template <class O>
bool lit(TchampConstant, O *)
{
    LitLigneWin();
    return true;
}

} // namespace champsWin

namespace champsXML {

template <class O>
void ecrit(const TchampEntier<O> &c, const O &o, QDomElement &parent, const QString &cle)
{
    ecritEntXML(parent, cle, c.donne(o));
}
template <class O>
void ecrit(const TchampBooleen<O> &c, const O &o, QDomElement &parent, const QString &cle)
{
    ecritBoolXML(parent, cle, c.donne(o));
}
template <class O>
void ecrit(const TchampReel<O> &c, const O &o, QDomElement &parent, const QString &cle)
{
    ecritReelXML(parent, cle, c.donne(o));
}
template <class O>
void ecrit(const TchampTexte<O> &c, const O &o, QDomElement &parent, const QString &cle)
{
    ecritChaineXML(parent, cle, c.donne(o));
}
template <class O>
void ecrit(const TchampCouleur<O> &c, const O &o, QDomElement &parent, const QString &cle)
{
    ecritCoulXML(parent, cle, c.donne(o));
}
template <class O>
void ecrit(TchampConstant c, const O &, QDomElement &parent, const QString &cle)
{
    ecritEntXML(parent, cle, c.valeur);
}

template <class O>
void lit(const TchampEntier<O> &c, O &o, const QDomElement &e)
{
    fixeChamp(c, &o, c.plageXML.value_or(c.plage).verifie(litEntXML(e)));
}
template <class O>
void lit(const TchampBooleen<O> &c, O &o, const QDomElement &e)
{
    fixeChamp(c, &o, litBoolXML(e));
}
template <class O>
void lit(const TchampReel<O> &c, O &o, const QDomElement &e)
{
    fixeChamp(c, &o, litReelXML(e));
}
template <class O>
void lit(const TchampTexte<O> &c, O &o, const QDomElement &e)
{
    fixeChamp(c, &o, e.text());
}
template <class O>
void lit(const TchampCouleur<O> &c, O &o, const QDomElement &e)
{
    fixeChamp(c, &o, litCoulXML(e));
}
template <class O>
void lit(TchampConstant, O &, const QDomElement &)
{
}

} // namespace champsXML

// Native: one value line of the setting.
template <class O>
void ecritChampWin(const Tchamp<O> &champ, const O &objet)
{
    std::visit([&](const auto &c) { champsWin::ecrit(c, objet); }, champ);
}
// Native: reads the next value line into objet (nullptr: read, checked and dropped). False when
// that line is a sub-section tag that ends the values (finAuTag); the tag is then current.
template <class O>
bool litChampWin(const Tchamp<O> &champ, O *objet)
{
    return std::visit([&](const auto &c) { return champsWin::lit(c, objet); }, champ);
}
// XML: the setting as a child of parent named cle.
template <class O>
void ecritChampXML(const Tchamp<O> &champ, const O &objet, QDomElement &parent, QStringView cle)
{
    std::visit([&](const auto &c) { champsXML::ecrit(c, objet, parent, cle.toString()); }, champ);
}
// XML: element e read into objet.
template <class O>
void litChampXML(const Tchamp<O> &champ, O &objet, const QDomElement &e)
{
    std::visit([&](const auto &c) { champsXML::lit(c, objet, e); }, champ);
}

// --- the tables

template <class O, std::size_t N>
const TcleChamp<O> *trouveChamp(const TcleChamp<O> (&table)[N], QStringView cle)
{
    for (const TcleChamp<O> &c : table)
        if (c.cle == cle)
            return &c;
    return nullptr;
}
template <class O, std::size_t N>
const TcleChamp<O> *trouveChampXML(const TcleChamp<O> (&table)[N], QStringView nom)
{
    for (const TcleChamp<O> &c : table)
        if (c.cle == nom || (!c.ancienneCleXML.isEmpty() && c.ancienneCleXML == nom))
            return &c;
    return nullptr;
}
template <class O, std::size_t N>
constexpr const TpositionChamp<O> *champALaPosition(const TpositionChamp<O> (&table)[N], int position)
{
    for (const TpositionChamp<O> &c : table)
        if (c.position == position)
            return &c;
    return nullptr;
}
template <class O, std::size_t N>
const TpositionChamp<O> *trouveChampXML(const TpositionChamp<O> (&table)[N], QStringView nom)
{
    for (const TpositionChamp<O> &c : table)
        if ((!c.cleXML.isEmpty() && c.cleXML == nom) || (!c.ancienneCleXML.isEmpty() && c.ancienneCleXML == nom))
            return &c;
    return nullptr;
}

// Native: the sub-section of a setting with a key of its own, one line for each of the n
// objects objet(0..n-1).
template <class O, class F>
void ecritSousSectionWin(const TcleChamp<O> &c, int n, F objet)
{
    EcritSousSectionWin(n, c.cle.toString());
    for (int i = 0; i < n; ++i)
        ecritChampWin(c.champ, objet(i));
}
// Native: the n value lines of such a sub-section, line i into cible(i) (nullptr: read and
// dropped). False when a tag line ended them (finAuTag); it is then current.
template <class O, class F>
bool litSousSectionWin(const TcleChamp<O> &c, int n, F cible)
{
    for (int i = 0; i < n; ++i)
        if (!litChampWin<O>(c.champ, cible(i)))
            return false;
    return true;
}
// Native: the sub-section cle of the settings of a table by position, lines 1..n: each of
// those lines must have a setting that is written (the tests of the format pin the lines).
template <class O, std::size_t N>
void ecritPositionsWin(const TpositionChamp<O> (&table)[N], QStringView cle, int n, const O &objet)
{
    EcritSousSectionWin(n, cle.toString());
    for (int i = 1; i <= n; ++i)
        if (const TpositionChamp<O> *c = champALaPosition(table, i))
            ecritChampWin(c->champ, objet);
}
// Native: the n lines of such a sub-section; a line that no setting holds is read as autre.
template <class O, std::size_t N>
void litPositionsWin(const TpositionChamp<O> (&table)[N], int n, O &objet,
                     const std::type_identity_t<Tchamp<O>> &autre)
{
    for (int i = 1; i <= n; ++i) {
        const TpositionChamp<O> *c = champALaPosition(table, i);
        litChampWin(c != nullptr ? c->champ : autre, &objet);
    }
}
// XML: the settings of a table that are written, as children of parent, in the table's order.
template <class O, std::size_t N>
void ecritChampsXML(const TcleChamp<O> (&table)[N], const O &objet, QDomElement &parent)
{
    for (const TcleChamp<O> &c : table)
        if (champEcrit(c.champ))
            ecritChampXML(c.champ, objet, parent, c.cle);
}
template <class O, std::size_t N>
void ecritChampsXML(const TpositionChamp<O> (&table)[N], const O &objet, QDomElement &parent)
{
    for (const TpositionChamp<O> &c : table)
        if (!c.cleXML.isEmpty() && champEcrit(c.champ))
            ecritChampXML(c.champ, objet, parent, c.cleXML);
}
