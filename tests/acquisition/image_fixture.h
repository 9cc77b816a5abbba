#pragma once
// The image windows reached from the menu, and the pictures their tests draw: saved in the
// private HOME, never stored with the sources.
#include "acquisition_fixture.h"

#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <functional>

class FenetreImage : public AcquisitionDemarree
{
protected:
    void SetUp() override
    {
        AcquisitionDemarree::SetUp();
        demarre();
    }

    // An image w x h painted by dessin on white, saved under nom.
    QString image(const QString &nom, int w, int h, const std::function<void(QPainter &)> &dessin = {},
                  QColor fond = Qt::white)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(fond);
        if (dessin) {
            QPainter p(&img);
            dessin(p);
        }
        const QString chemin = home.path() + QStringLiteral("/") + nom;
        EXPECT_TRUE(img.save(chemin));
        return chemin;
    }
    // The panel holding the picture at a fixed size, so that the zoom is known.
    static void panneau(QWidget *panel, int w, int h)
    {
        panel->setFixedSize(w, h);
        QApplication::processEvents();
    }
    static const TVecteur &colonne(const QString &nom) { return *pages[pageCourante]->ValeurVar[IndexNom(nom)]; }
    static QString signification(const QString &nom) { return grandeurs[IndexNom(nom)]->fonct.expression; }
    static QString unite(const QString &nom) { return grandeurs[IndexNom(nom)]->nomUnite(); }
    static void clic(QWidget *w, QPoint p)
    {
        QTest::mousePress(w, Qt::LeftButton, {}, p);
        QTest::mouseRelease(w, Qt::LeftButton, {}, p);
    }
    static void glisse(QWidget *w, QPoint de, QPoint a)
    {
        QTest::mousePress(w, Qt::LeftButton, {}, de);
        QTest::mouseMove(w, a);
        QTest::mouseRelease(w, Qt::LeftButton, {}, a);
    }
    // Pages filled up to 32, the last holding a row.
    static void remplitPages()
    {
        while (NbrePages < MaxPages) {
            AjoutePage();
            pages[pageCourante]->SetNmes(1);
        }
    }
};
