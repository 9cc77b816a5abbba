#pragma once
// A started document with quantities and pages, a graph on no paint box, and the canvas
// that records what the graph paints (8 x 16 pixels per character), or a QImage of it.
#include "document/modele/cycledoc.h"
#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "graph/graphker.h"
#include "graph/graphkerEnregistreur.h"
#include "graph/graphkerPainter.h"
#include "numerics/affichenombre.h"

#include <QDir>
#include <QDomDocument>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <utility>

inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// An element `balise` of the children given as name/text pairs.
inline QDomElement Noeud(QDomDocument &doc, const char *balise,
                         std::initializer_list<std::pair<const char *, const char *>> enfants)
{
    QDomElement n = doc.createElement(balise);
    for (const auto &[nom, texte] : enfants) {
        QDomElement e = doc.createElement(nom);
        e.appendChild(doc.createTextNode(texte));
        n.appendChild(e);
    }
    return n;
}

class Dessin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DebutDocument();
        SeparateurDecimal = u'.';
        TailleFenetreGraphe = QPointF(800, 600);
    }
    void TearDown() override
    {
        g.canvas = nullptr; // a fixture may have handed it the recorder
        g.Reset();
        FinDocument();
    }

    // A new experimental Variable with its unit.
    static CodeGrandeur Exp(const QString &nom, const QString &unite = {})
    {
        const CodeGrandeur code = AjouteExperimentale(nom, Variable);
        if (!unite.isEmpty())
            grandeurs[code]->setNomUnite(unite);
        return code;
    }
    // A new current page of n rows; column code filled by f(row).
    static Tpage &Page(int n)
    {
        EXPECT_TRUE(NouvellePage());
        Tpage &p = *pages[pageCourante];
        p.SetNmes(n);
        return p;
    }
    static void Remplit(Tpage &p, CodeGrandeur code, const std::function<double(int)> &f)
    {
        for (int i = 0; i < p.nmes(); ++i)
            (*p.ValeurVar[code])[i] = f(i);
    }
    // A curve of the page's columns y(x) on world m.
    std::shared_ptr<TCourbe> Courbe(CodeGrandeur x, CodeGrandeur y, TindiceMonde m = 1, int page = 0)
    {
        if (page == 0)
            page = pageCourante;
        Tpage &p = *pages[page];
        return g.AjouteCourbe(p.ValeurVar[x], p.ValeurVar[y], m, p.nmes(), grandeurs[x], grandeurs[y], page);
    }
    // A curve of columns of its own, on no page.
    std::shared_ptr<TCourbe> Points(TVecteur x, TVecteur y, TindiceMonde m = 1)
    {
        const int n = int(x.size());
        return g.AjouteCourbe(std::make_shared<TVecteur>(std::move(x)), std::make_shared<TVecteur>(std::move(y)),
                              m, n, nullptr, nullptr, 0);
    }
    // Paints an 800 x 600 box (and panel) on the recorder.
    void Dessine(double W = 800, double H = 600)
    {
        rec.primitives.clear();
        g.grapheOK = true;
        g.Draw(rec, QSizeF(W, H));
    }
    // Paints on an image; kept as a PNG in $MESURIEL_PNG when set (to look at it).
    QImage Image(const QString &nom, int W = 800, int H = 600)
    {
        QImage image(W, H, QImage::Format_ARGB32);
        image.fill(0xFF123456); // not the graph's white
        {
            QPainter p(&image);
            TcanvasPainter c(p);
            g.grapheOK = true;
            g.Draw(c, QSizeF(W, H));
        }
        const QString dossier = qEnvironmentVariable("MESURIEL_PNG");
        if (!dossier.isEmpty())
            image.save(QDir(dossier).filePath(nom + QStringLiteral(".png")));
        return image;
    }
    // Every world defined and putting value v on pixel v, mapped far beyond the box.
    void MondesIdentite()
    {
        for (int m = 0; m <= mondeMax; ++m) {
            Tmonde &w = g.monde[m];
            w.a = 1;
            w.b = 0;
            w.minInt = -1e6f;
            w.maxInt = 1e6f;
            w.defini = true;
        }
    }
    std::vector<Tprimitive> De(Tprimitive::Genre genre) const { return rec.deGenre(genre); }
    // Texts drawn, in order.
    QStringList Textes() const
    {
        QStringList r;
        for (const Tprimitive &p : rec.primitives)
            if (p.genre == Tprimitive::Texte)
                r << p.texte;
        return r;
    }

    TgrapheMes g{nullptr};
    TcanvasEnregistreur rec{8, 16};
};
