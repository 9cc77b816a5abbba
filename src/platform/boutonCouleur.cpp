/*
 * A push button that shows a colour as a framed swatch and offers it through a drop-down menu. The
 * menu holds a grid of sixteen fixed colours and an entry for Qt's colour dialog. Both routes end
 * in choisitCouleur, which stores the colour through setCouleur and then emits couleurChoisie.
 * setCouleur alone only stores and redraws, so code setting the colour emits nothing.
 */
#include "platform/boutonCouleur.h"

#include "numerics/protege.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// A swatch: the colour framed in dark grey.
QIcon pastille(TAlphaColor c, QSize taille)
{
    QPixmap image(taille);
    image.fill(QColor::fromRgba(c));
    QPainter p(&image);
    p.setPen(Qt::darkGray);
    // The rectangle shrinks by one pixel on the right and bottom so the frame is drawn inside the
    // pixmap.
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return QIcon(image);
}

} // namespace

const std::array<TAlphaColor, 16> &TboutonCouleur::CouleursUsuelles()
{
    static const std::array<TAlphaColor, 16> couleurs{
        0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFF808080,
        0xFFC0C0C0, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
    return couleurs;
}

TboutonCouleur::TboutonCouleur(QWidget *parent) : QPushButton(parent)
{
    setIconSize(QSize(40, 14));
    auto *menu = new QMenu(this);
    auto *grille = new QWidget(menu);
    auto *disposition = new QGridLayout(grille);
    disposition->setSpacing(2);
    disposition->setContentsMargins(4, 4, 4, 4);
    const auto &couleurs = CouleursUsuelles();
    for (int i = 0; i < int(couleurs.size()); ++i) {
        auto *b = new QToolButton(grille);
        b->setAutoRaise(true);
        b->setIconSize(QSize(16, 16));
        b->setIcon(pastille(couleurs[i], QSize(16, 16)));
        const TAlphaColor c = couleurs[i];
        // The menu is closed first, since a click on a widget inside it does not close it.
        connect(b, &QToolButton::clicked, this, Commande([this, menu, c] {
            menu->close();
            choisitCouleur(c);
        }));
        // Eight per row, so the sixteen colours fill two rows: colour 9 goes to row 1, column 1.
        disposition->addWidget(b, i / 8, i % 8);
    }
    auto *action = new QWidgetAction(menu);
    action->setDefaultWidget(grille);
    menu->addAction(action);
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Autres couleurs…")), &QAction::triggered, this,
            Commande(this, &TboutonCouleur::choisit));
    setMenu(menu);
    // The default black is drawn so the button has a swatch before any choice.
    setCouleur(couleur_);
}

void TboutonCouleur::setCouleur(TAlphaColor c)
{
    // The alpha byte is forced to full, so 0x00123456 is stored as 0xFF123456.
    couleur_ = 0xFF000000u | c;
    setIcon(pastille(couleur_, iconSize()));
}

void TboutonCouleur::choisitCouleur(TAlphaColor c)
{
    setCouleur(c);
    emit couleurChoisie(couleur_);
}

void TboutonCouleur::choisit()
{
    const QColor c = QColorDialog::getColor(QColor::fromRgba(couleur_), window(), QString(),
                                            QColorDialog::DontUseNativeDialog);
    // getColor returns an invalid colour on cancel, and nothing changes then; rgb() gives an
    // opaque value.
    if (c.isValid()) // else cancelled
        choisitCouleur(c.rgb());
}
