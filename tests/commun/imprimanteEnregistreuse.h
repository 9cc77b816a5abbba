#pragma once
// A printer that puts nothing on paper: it records what a print job draws, each text with
// the height of its baseline and each image with its frame, in order, with the page it is on,
// and the job's page breaks. Its page is A4 at 300 dpi: 2480 × 3508 pixels.
//     TjournalImpression journal;
//     TimprimanteEnregistreuse printer(journal);
//     ... DebutImpression(printer) ... FinImpression();
//     journal.textes() == {"En-tête", "t = 0"}
#include <QImage>
#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPrintEngine>
#include <QPrinter>
#include <QRectF>
#include <QStringList>
#include <QTextItem>

#include <vector>

struct TjournalImpression
{
    enum Tgenre { Texte, Image, Saut };
    struct Telement
    {
        Tgenre genre;
        int page;       // from 1
        QString texte;  // a text's characters
        double y;       // a text's baseline, an image's top
        QRectF cadre;   // an image's frame
        QSize taille;   // an image's size in pixels
    };
    std::vector<Telement> elements;
    int debuts = 0, fins = 0;
    int page = 1;

    QStringList textes() const
    {
        QStringList l;
        for (const Telement &e : elements)
            if (e.genre == Texte)
                l.append(e.texte);
        return l;
    }
    std::vector<Telement> images() const
    {
        std::vector<Telement> l;
        for (const Telement &e : elements)
            if (e.genre == Image)
                l.push_back(e);
        return l;
    }
    // The texts and images in order, and "|" for a page break.
    QStringList suite() const
    {
        QStringList l;
        for (const Telement &e : elements)
            l.append(e.genre == Texte ? e.texte : e.genre == Image ? QStringLiteral("[image]") : QStringLiteral("|"));
        return l;
    }
};

class TmoteurEnregistreur final : public QPaintEngine, public QPrintEngine
{
public:
    static constexpr int Largeur = 2480, Hauteur = 3508, Dpi = 300;

    explicit TmoteurEnregistreur(TjournalImpression &journal) : QPaintEngine(AllFeatures), journal_(journal) {}

    // --- painting
    bool begin(QPaintDevice *) override
    {
        ++journal_.debuts;
        journal_.page = 1;
        return true;
    }
    bool end() override
    {
        ++journal_.fins;
        return true;
    }
    void updateState(const QPaintEngineState &) override {}
    Type type() const override { return User; }
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        journal_.elements.push_back({TjournalImpression::Texte, journal_.page, item.text(), p.y(), {}, {}});
    }
    void drawImage(const QRectF &r, const QImage &image, const QRectF &, Qt::ImageConversionFlags) override
    {
        journal_.elements.push_back({TjournalImpression::Image, journal_.page, {}, r.top(), r, image.size()});
    }
    void drawPixmap(const QRectF &r, const QPixmap &pixmap, const QRectF &) override
    {
        journal_.elements.push_back({TjournalImpression::Image, journal_.page, {}, r.top(), r, pixmap.size()});
    }

    // --- the printer
    void setProperty(PrintEnginePropertyKey cle, const QVariant &valeur) override { proprietes_[cle] = valeur; }
    QVariant property(PrintEnginePropertyKey cle) const override
    {
        if (proprietes_.contains(cle))
            return proprietes_.value(cle);
        switch (cle) {
        case PPK_QPageLayout:
            return QVariant::fromValue(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        case PPK_Resolution:
            return Dpi;
        default:
            return {};
        }
    }
    bool newPage() override
    {
        ++journal_.page;
        journal_.elements.push_back({TjournalImpression::Saut, journal_.page, {}, 0, {}, {}});
        return true;
    }
    bool abort() override { return false; }
    int metric(QPaintDevice::PaintDeviceMetric m) const override
    {
        switch (m) {
        case QPaintDevice::PdmWidth: return Largeur;
        case QPaintDevice::PdmHeight: return Hauteur;
        case QPaintDevice::PdmWidthMM: return 210;
        case QPaintDevice::PdmHeightMM: return 297;
        case QPaintDevice::PdmNumColors: return INT_MAX;
        case QPaintDevice::PdmDepth: return 32;
        case QPaintDevice::PdmDpiX: case QPaintDevice::PdmDpiY:
        case QPaintDevice::PdmPhysicalDpiX: case QPaintDevice::PdmPhysicalDpiY: return Dpi;
        case QPaintDevice::PdmDevicePixelRatio: return 1;
        case QPaintDevice::PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }
    QPrinter::PrinterState printerState() const override { return isActive() ? QPrinter::Active : QPrinter::Idle; }

private:
    TjournalImpression &journal_;
    QMap<PrintEnginePropertyKey, QVariant> proprietes_;
};

namespace detail {
// Holds the engine so that it outlives the printer built on it.
struct TporteurMoteur
{
    explicit TporteurMoteur(TjournalImpression &journal) : moteur(journal) {}
    TmoteurEnregistreur moteur;
};
} // namespace detail

class TimprimanteEnregistreuse final : private detail::TporteurMoteur, public QPrinter
{
public:
    explicit TimprimanteEnregistreuse(TjournalImpression &journal)
        : detail::TporteurMoteur(journal), QPrinter(QPrinter::HighResolution)
    {
        setEngines(&moteur, &moteur);
    }
};
