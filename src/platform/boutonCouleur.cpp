#include "platform/boutonCouleur.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

TboutonCouleur::TboutonCouleur(QWidget *parent) : QPushButton(parent)
{
    setIconSize(QSize(40, 14));
    setCouleur(couleur_);
    connect(this, &QPushButton::clicked, this, &TboutonCouleur::choisit);
}

void TboutonCouleur::setCouleur(TAlphaColor c)
{
    couleur_ = 0xFF000000u | c;
    QPixmap pastille(iconSize());
    pastille.fill(QColor::fromRgba(couleur_));
    {
        QPainter p(&pastille);
        p.setPen(Qt::darkGray);
        p.drawRect(pastille.rect().adjusted(0, 0, -1, -1));
    }
    setIcon(QIcon(pastille));
}

void TboutonCouleur::choisit()
{
    const QColor c = QColorDialog::getColor(QColor::fromRgba(couleur_), this);
    if (!c.isValid())
        return; // cancelled
    setCouleur(c.rgb());
    emit couleurChoisie(couleur_);
}
