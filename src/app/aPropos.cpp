/*
 * Builds the about dialog from its designer form, fills the version, contact and list lines once
 * at construction and the product name each time the box is shown, and opens the latest-version
 * page on request; it also draws the program icon from the bundled SVG.
 */
#include "app/aPropos.h"

#include "app/adresses.h"
#include "numerics/protege.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "platform/bureau.h"

#include <QPainter>
#include <QSvgRenderer>

QPixmap IconeProgramme(int taille)
{
    QPixmap image(taille, taille);
    // The transparent fill keeps the areas the drawing leaves empty see-through; render scales the
    // SVG to the whole square.
    image.fill(Qt::transparent);
    QSvgRenderer dessin(QStringLiteral(":/icons/hicolor/scalable/apps/mesuriel.svg"));
    QPainter peintre(&image);
    dessin.render(&peintre);
    return image;
}

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    ProgramIcon->setPixmap(IconeProgramme(64));
    QFont gras = ProductName->font();
    gras.setBold(true);
    gras.setPointSizeF(gras.pointSizeF() * 1.4);
    ProductName->setFont(gras);
    Version->setText(QStringLiteral("Version " MESURIEL_VERSION));
    Contact->setText(QStringLiteral("Contact : ") + AdresseContact);
    Liste->setText(QStringLiteral("Liste de diffusion : ") + AdresseListe);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ReleaseBtn, &QPushButton::clicked, this, Commande([this] { ReleaseBtnClick(); }));
}

TAboutBox::~TAboutBox()
{
    // Clearing the shared pointer stops the main window from reusing a box that has been deleted.
    if (AboutBox == this)
        AboutBox = nullptr;
}

void TAboutBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Protege([this] { FormShow(); });
}

void TAboutBox::FormShow() { ProductName->setText(constmes::NomProduit); }

void TAboutBox::ReleaseBtnClick()
{
    // When the desktop cannot open the page, the error message names it so the user can visit it
    // by hand.
    if (!OuvreURL(AdresseVersion))
        AfficheErreur(constmes::AccesImpossible + AdresseVersion);
}
