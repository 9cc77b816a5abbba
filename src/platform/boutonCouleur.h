#pragma once
// A colour choice in a dialog: a button showing the colour as a swatch, whose menu offers
// sixteen usual colours and "Autres couleurs…", the full colour dialog (Qt's own, so that it
// looks the same on every desktop).
#include "numerics/mesutil.h" // TAlphaColor

#include <QPushButton>

#include <array>

class TboutonCouleur : public QPushButton
{
    Q_OBJECT
public:
    explicit TboutonCouleur(QWidget *parent = nullptr);

    TAlphaColor couleur() const { return couleur_; }
    // Shows c, nothing reported. Opaque: the choice is of a colour, not of a transparency.
    void setCouleur(TAlphaColor c);
    // c chosen as the user chooses it: shown, then reported by couleurChoisie.
    void choisitCouleur(TAlphaColor c);
    // The colours of the menu, in its order.
    static const std::array<TAlphaColor, 16> &CouleursUsuelles();

signals:
    void couleurChoisie(TAlphaColor c);

private:
    void choisit(); // the colour dialog
    TAlphaColor couleur_ = 0xFF000000;
};
