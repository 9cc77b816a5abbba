// Renders an SVG icon to a square PNG at build time, for desktops that look for bitmaps
// of fixed sizes: iconesPng <icone.svg> <taille> <sortie.png>.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 4) {
        std::fputs("usage: iconesPng icone.svg taille sortie.png\n", stderr);
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    const int taille = QByteArray(argv[2]).toInt();
    if (!svg.isValid() || taille <= 0) {
        std::fprintf(stderr, "iconesPng: %s illisible\n", argv[1]);
        return 1;
    }
    QImage image(taille, taille, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter peintre(&image);
        peintre.setRenderHint(QPainter::Antialiasing);
        svg.render(&peintre);
    }
    if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "iconesPng: %s non écrit\n", argv[3]);
        return 1;
    }
    return 0;
}
