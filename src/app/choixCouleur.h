#pragma once
// A colour picker: a tool button showing the colour as a swatch, whose menu offers sixteen
// usual colours and "Autres couleurs…", the full colour dialog (Qt's own, so that it looks
// the same on every desktop). The forms that edit graph colours place it in their .ui.
#include "numerics/mesutil.h" // TAlphaColor

#include <QToolButton>

#include <array>

class QMenu;

class TChoixCouleur : public QToolButton
{
    Q_OBJECT
public:
    explicit TChoixCouleur(QWidget *parent = nullptr);

    TAlphaColor couleur() const { return couleur_; }
    // Shows c; nothing is reported.
    void setCouleur(TAlphaColor c);
    // c chosen as the user chooses it: shown, then reported by couleurChoisie.
    void choisit(TAlphaColor c);
    // The colours of the menu, in its order.
    static const std::array<TAlphaColor, 16> &CouleursUsuelles();

signals:
    void couleurChoisie(TAlphaColor couleur);

private:
    void autreCouleur();

    TAlphaColor couleur_ = 0xFF000000;
    QMenu *menu_ = nullptr;
};
