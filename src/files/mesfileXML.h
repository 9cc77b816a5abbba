#pragma once
// What the XML variant of the document takes from outside the document: the clock that
// dates it, and the colours of the model curves, which the graph kernel keeps. Each is
// installed at start-up; tests install their own through the guards.
#include "numerics/mesutil.h" // TAlphaColor

#include <functional>
#include <utility>

// The date written into the document, as a day number (day 0 = 30 December 1899, the
// fraction being the time of day). Nothing installed: the current local time.
using ThorlogeXML = std::function<double()>;
ThorlogeXML InstalleHorlogeXML(ThorlogeXML horloge);
double DateDocumentXML();

// The colour of model m (1..4) or of superposed function k (index -k). Nothing installed:
// no model colour is written, and the ones read are passed over.
struct TcouleursModele
{
    std::function<TAlphaColor(int)> couleur;
    std::function<void(int, TAlphaColor)> fixe;
};
TcouleursModele InstalleCouleursModele(TcouleursModele couleurs);
const TcouleursModele &CouleursModele();

// Installs a hook for its lifetime and puts the previous one back.
template <class T, T (*installe)(T)>
class TgardeXML
{
public:
    explicit TgardeXML(T nouveau) : avant_(installe(std::move(nouveau))) {}
    ~TgardeXML() { installe(std::move(avant_)); }
    TgardeXML(const TgardeXML &) = delete;
    TgardeXML &operator=(const TgardeXML &) = delete;

private:
    T avant_;
};
using TgardeHorlogeXML = TgardeXML<ThorlogeXML, InstalleHorlogeXML>;
using TgardeCouleursModele = TgardeXML<TcouleursModele, InstalleCouleursModele>;
