// What the painting benchmarks set up alike: an offscreen GUI application (the graph's text
// needs fonts), a document of one page of Variables, and a painting of a graph into an image,
// which also scales its worlds.
#pragma once

#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "graph/graphker.h"
#include "graph/graphkerPainter.h"

#include "paires.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <vector>

// The runs of a painting program under a GUI application (text needs fonts), offscreen
// unless the environment chose a platform.
inline void MesureHorsEcran(int &argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}

// A new document of one page of n rows holding the Variables named, the graph window being
// largeur × hauteur; their codes, in order.
inline std::vector<CodeGrandeur> PageDeVariables(const QStringList &noms, int n, int largeur, int hauteur)
{
    DebutDocument();
    TailleFenetreGraphe = QPointF(largeur, hauteur);
    std::vector<CodeGrandeur> codes;
    for (const QString &nom : noms)
        codes.push_back(AjouteExperimentale(nom, Variable));
    NouvellePage();
    pages[pageCourante]->SetNmes(n);
    return codes;
}

// The column of Variable `code` on the current page.
inline TVecteur &Colonne(CodeGrandeur code)
{
    return *pages[pageCourante]->ValeurVar[std::size_t(code)];
}

inline QImage ImageBlanche(int largeur, int hauteur)
{
    QImage image(largeur, hauteur, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// One painting of g over the whole image.
inline void PeintGraphe(TgrapheMes &g, QImage &image)
{
    QPainter painter(&image);
    TcanvasPainter canvas(painter);
    g.grapheOK = true;
    g.Draw(canvas, QSizeF(image.size()));
}
