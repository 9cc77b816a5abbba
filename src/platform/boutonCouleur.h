#pragma once
// A colour choice in a dialog: a button showing the colour, which opens the colour dialog.
#include "numerics/mesutil.h" // TAlphaColor

#include <QPushButton>

class TboutonCouleur : public QPushButton
{
    Q_OBJECT
public:
    explicit TboutonCouleur(QWidget *parent = nullptr);

    TAlphaColor couleur() const { return couleur_; }
    // Opaque: the choice is of a colour, not of a transparency.
    void setCouleur(TAlphaColor c);

signals:
    void couleurChoisie(TAlphaColor c);

private:
    void choisit();
    TAlphaColor couleur_ = 0xFF000000;
};
