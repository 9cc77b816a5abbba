/*
 * Builds the colour picker's button and its drop-down menu. The menu holds a grid of sixteen
 * swatch buttons, eight to a row, inside a QWidgetAction, then a separator and an entry that opens
 * QColorDialog. A swatch click and the dialog both end in choisit, which stores the colour,
 * redraws the button's swatch at the button's icon size and emits couleurChoisie. setCouleur alone
 * stores the colour and redraws the swatch without emitting anything.
 */
#include "app/choixCouleur.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QWidgetAction>

namespace {

// A swatch: the colour framed in dark grey.
QIcon pastille(TAlphaColor c, QSize taille)
{
    QPixmap image(taille);
    // The pixmap starts transparent so that nothing outside the drawn rectangle shows.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(QColor::fromRgba(c));
    // With a one-pixel pen the outline covers both end coordinates, so width minus one keeps the
    // right and bottom edges inside the pixmap: for 16×16 the frame runs from 0 to 15.
    p.drawRect(0, 0, taille.width() - 1, taille.height() - 1);
    return QIcon(image);
}

} // namespace

const std::array<TAlphaColor, 16> &TChoixCouleur::CouleursUsuelles()
{
    static const std::array<TAlphaColor, 16> couleurs{
        0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFF808080,
        0xFFC0C0C0, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
    return couleurs;
}

TChoixCouleur::TChoixCouleur(QWidget *parent) : QToolButton(parent)
{
    setPopupMode(QToolButton::InstantPopup);
    setIconSize(QSize(36, 14));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    menu_ = new QMenu(this);
    auto *grille = new QWidget(menu_);
    auto *disposition = new QGridLayout(grille);
    disposition->setSpacing(2);
    disposition->setContentsMargins(4, 4, 4, 4);
    const auto &couleurs = CouleursUsuelles();
    for (int i = 0; i < int(couleurs.size()); ++i) {
        auto *b = new QToolButton(grille);
        b->setAutoRaise(true);
        b->setIconSize(QSize(16, 16));
        b->setIcon(pastille(couleurs[i], QSize(16, 16)));
        // The colour is captured by value, so each button keeps its own entry of the table.
        const TAlphaColor c = couleurs[i];
        connect(b, &QToolButton::clicked, this, [this, c] {
            // A click on a button inside a widget action does not trigger the action, so the menu
            // is closed here before the colour is applied.
            menu_->close();
            choisit(c);
        });
        // Row i / 8 and column i % 8: for example, i = 9 goes to row 1, column 1, giving two rows
        // of eight.
        disposition->addWidget(b, i / 8, i % 8);
    }
    auto *action = new QWidgetAction(menu_);
    action->setDefaultWidget(grille);
    menu_->addAction(action);
    menu_->addSeparator();
    connect(menu_->addAction(QStringLiteral("Autres couleurs…")), &QAction::triggered, this,
            &TChoixCouleur::autreCouleur);
    setMenu(menu_);
    // The first swatch shows couleur_'s initial value, opaque black.
    setCouleur(couleur_);
}

void TChoixCouleur::setCouleur(TAlphaColor c)
{
    couleur_ = c;
    setIcon(pastille(c, iconSize()));
}

void TChoixCouleur::choisit(TAlphaColor c)
{
    setCouleur(c);
    emit couleurChoisie(c);
}

void TChoixCouleur::autreCouleur()
{
    const QColor c = QColorDialog::getColor(QColor::fromRgba(couleur_), window(), QString(),
                                            QColorDialog::DontUseNativeDialog);
    // An invalid colour means the dialog was cancelled and nothing changes. OR-ing 0xFF000000
    // makes the chosen colour fully opaque.
    if (c.isValid())
        choisit(c.rgba() | 0xFF000000u);
}
