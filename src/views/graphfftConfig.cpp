// The Fourier window's settings in the document file: the "FOURIER" section of the native
// file and the "FOURIER" element of the XML variant.
#include "views/graphfft.h"

#include "document/formules/grandeurs.h"
#include "document/modele/pages.h"
#include "files/listejointe.h"
#include "graph/graphkerDessin.h"
#include "numerics/entiers.h"
#include "numerics/ligneswin.h"
#include "numerics/mesutil.h"
#include "numerics/noeudxml.h"

#include <QDomDocument>
#include <QDomElement>

#include <algorithm>
#include <limits>

namespace {

// The count of values the OPTIONS subsection announces; ecritConfig writes exactly this many, and
// litConfig reads any further values as plain lines so that it stays in step.
constexpr int ValeursOptions = 18;

// The ranges of the settings a document gives (those of the Fourier options dialog, or of the
// preferences for the sound frequency): a value outside, NaN or infinite leaves the setting as
// it was, so that nothing absurd reaches the graph or, at exit, the preferences file.
constexpr double MinidBMini = 1e-15, MinidBMaxi = 1e15;
// DecadedB is taken from a document only in 0 to 10.
constexpr int DecadedBMaxi = 10;
// A document's count of labelled lines is taken only in 0 to 1024 (prendNbreHarmAff).
constexpr int NbreHarmAffMaxi = 1024;
// The largest int, as a double, bounds the sonagram's maximum frequency; the lower bound, 1, is
// given at each call.
constexpr double FreqSonMaxMaxi = std::numeric_limits<int>::max();

// Stores v, converted to T, only inside [mini, maxi]. A NaN fails both comparisons and an infinity
// exceeds any finite bound, so neither is stored. Example: a PrecisionFFT of 250 hundredths gives
// 2.5, outside [0, 1], so the previous precision stays.
template <class T>
void prend(T &reglage, double v, double mini, double maxi)
{
    if (v >= mini && v <= maxi)
        reglage = T(v);
}

// Goes through AffecteNbreRaies so that the spin box shows the count as well; a count outside 0 to
// 1024 changes neither.
void prendNbreHarmAff(TFGrapheFFT &f, int n)
{
    if (n >= 0 && n <= NbreHarmAffMaxi)
        f.AffecteNbreRaies(n);
}

// An empty name when the frequency quantity does not exist.
QString nomFrequence()
{
    return grandeurs[cFrequence] != nullptr ? grandeurs[cFrequence]->nom : QString();
}

// Without a frequency quantity, the name read is dropped.
void nommeFrequence(const QString &nom)
{
    if (grandeurs[cFrequence] != nullptr)
        grandeurs[cFrequence]->nom = nom;
}

// The height of the time panel, as the splitter gives it.
int hauteurTemps(const TFGrapheFFT &f)
{
    // The splitter's first pane is the time panel; 0 when the splitter reports no sizes.
    const QList<int> tailles = f.SplitterTemps->sizes();
    return tailles.isEmpty() ? 0 : tailles.first();
}

void fixeHauteurTemps(TFGrapheFFT &f, int hauteur)
{
    const QList<int> tailles = f.SplitterTemps->sizes();
    // The total of both panes when the splitter has two, otherwise the form's height.
    const int total = tailles.size() == 2 ? tailles[0] + tailles[1] : f.height();
    // Each pane keeps at least 50 pixels. Example: total 400, asked 380, gives h = 350 and 50 for
    // the spectrum; with a total of 80, both panes get 50.
    const int h = std::clamp(hauteur, 50, std::max(50, total - 50));
    f.SplitterTemps->setSizes({h, std::max(50, total - h)});
}

} // namespace

// Writes three subsections, Y, F and OPTIONS; litConfig reads OPTIONS back by position, so the 18
// values must keep this order.
void TFGrapheFFT::ecritConfig()
{
    TgrapheMes &G = *GrapheFrequence;
    const int n = int(std::min<qsizetype>(ListeY.size(), 6));
    // The names in the coding of the file's names section (Greek letters on one byte each).
    EcritSousSectionWin(n, QStringLiteral("Y"));
    // The graph's coordinates are indexed from 1: ordinate i takes the name its coordinate holds,
    // or the ListeY entry when that name is empty.
    for (int i = 1; i <= n; ++i)
        EcritChaineWin(G.coordonnee[i].nomY.isEmpty() ? ListeY[i - 1] : G.coordonnee[i].nomY);
    EcritSousSectionWin(1, QStringLiteral("F"));
    EcritChaineWin(nomFrequence());
    EcritSousSectionWin(ValeursOptions, QStringLiteral("OPTIONS"));
    const Tpage *page = PageCourante();
    EcritEntierWin(G.superposePage);
    EcritEntierWin(int(G.monde[1].Graduation));
    // litConfig reads value 3 and drops it, as it does values 5, 10, 11, 16 and 17.
    EcritEntierWin(0);
    EcritReelWin(G.monde[1].MinidB);
    EcritEntierWin(page != nullptr ? page->nmes() : 0);
    // The precision goes in hundredths, so 0.25 gives 25, and litConfig divides by 100; 0 when
    // ArrondiEntier gives no value.
    EcritEntierWin(ArrondiEntier(double(ReglagesGraphe.PrecisionFFT) * 100).value_or(0));
    EcritEntierWin(enveloppeSpectre);
    EcritEntierWin(SonagrammeBtn->isChecked());
    EcritEntierWin(OptimiseFFT);
    EcritEntierWin(0);
    EcritEntierWin(0);
    EcritEntierWin(TempsBtn->isChecked());
    // The time panel's height in pixels; fixeHauteurTemps brings it back within the splitter's
    // bounds on reading.
    EcritEntierWin(hauteurTemps(*this));
    EcritEntierWin(ReglagesGraphe.DecadedB);
    EcritEntierWin(NbreHarmAff);
    EcritReelWin(0.03);
    EcritEntierWin(3);
    EcritReelWin(Fourier().FreqSonMax);
}

// Reads subsections for as long as the current line starts with CarSousSection. NbreLignesSection
// gives each header's count n of values, and the header's text chooses the reader. FENETRE is
// tested before the single letter F because its header contains F as well. Every branch reads
// exactly n values, so an unknown subsection is skipped whole.
void TFGrapheFFT::litConfig()
{
    TgrapheMes &G = *GrapheFrequence;
    while (!LigneWin.isEmpty() && LigneWin.startsWith(CarSousSection)) {
        const int n = NbreLignesSection(LigneWin);
        const QString entete = LigneWin;
        if (entete.contains(u"OPTIONS")) {
            // Value k only when the header announces at least k values.
            auto lit = [&](int k, auto &&action) {
                if (k <= n)
                    action();
            };
            // Superposed pages are set on both graphs at once.
            lit(1, [&] { G.superposePage = GrapheTemps->superposePage = LitBooleanWin(); });
            lit(2, [&] { G.monde[1].Graduation = EnumereFichier<Tgraduation>(LitEntierWin(), gdB); });
            lit(3, [&] { LitEntierWin(); });
            lit(4, [&] { prend(G.monde[1].MinidB, LitReelWin(), MinidBMini, MinidBMaxi); });
            lit(5, [&] { LitLigneWin(); });
            // Hundredths back to a fraction: 25 gives 0.25, kept only within [0, 1].
            lit(6, [&] { prend(ReglagesGraphe.PrecisionFFT, LitEntierWin() / 100.0, 0, 1); });
            lit(7, [&] { enveloppeSpectre = LitBooleanWin(); });
            lit(8, [&] { SonagrammeBtn->setChecked(LitBooleanWin()); });
            lit(9, [&] { OptimiseFFT = LitBooleanWin(); });
            lit(10, [&] { LitEntierWin(); });
            lit(11, [&] { LitEntierWin(); });
            lit(12, [&] { TempsBtn->setChecked(LitBooleanWin()); });
            lit(13, [&] { fixeHauteurTemps(*this, LitEntierWin()); });
            lit(14, [&] { prend(ReglagesGraphe.DecadedB, LitEntierWin(), 0, DecadedBMaxi); });
            lit(15, [&] { prendNbreHarmAff(*this, LitEntierWin()); });
            lit(16, [&] { LitLigneWin(); });
            lit(17, [&] { LitLigneWin(); });
            lit(18, [&] { prend(Fourier().FreqSonMax, LitReelWin(), 1, FreqSonMaxMaxi); });
            for (int k = ValeursOptions + 1; k <= n; ++k)
                LitLigneWin();
        } else if (entete.contains(u'Y')) {
            ListeY.clear(); // the file's ordinates, not added to those of the previous document
            for (int i = 0; i < n; ++i) {
                const QString nom = LitChaineWin();
                // Up to six names are kept, yet all n are read so that the next header is reached.
                if (ListeY.size() <= 5)
                    ListeY.append(nom);
            }
        } else if (entete.contains(u"FENETRE")) {
            for (int i = 0; i < n; ++i)
                LitEntierWin();
        } else if (entete.contains(u'F')) {
            // The name is the first of the lines announced; the others keep the reader in step.
            for (int i = 0; i < n; ++i) {
                const QString nom = LitChaineWin();
                if (i == 0)
                    nommeFrequence(nom);
            }
        } else {
            for (int i = 0; i < n; ++i)
                LitLigneWin();
        }
        // Reads the line after the values; the loop tests it as the next header.
        LitLigneWin();
    }
    // Both graphs are marked gmXY alone, dropping earlier flags, so that the next paint rebuilds
    // their coordinates from the settings read.
    GrapheFrequence->modif = {gmXY};
    GrapheTemps->modif = {gmXY};
}

void TFGrapheFFT::ecritConfigXML(QDomElement &noeud)
{
    TgrapheMes &G = *GrapheFrequence;
    // The ordinates as one string joined with DelimiteurValeurs; litConfigXML splits it back with
    // the same delimiter.
    ecritChaineXML(noeud, QStringLiteral("Y"), JointListe(ListeY, DelimiteurValeurs, false));
    ecritChaineXML(noeud, QStringLiteral("X"), nomFrequence());
    ecritBoolXML(noeud, QStringLiteral("SuperPage"), G.superposePage);
    ecritEntXML(noeud, QStringLiteral("Graduation"), int(G.monde[1].Graduation));
    ecritEntXML(noeud, QStringLiteral("Fenetre"), int(Fourier().FenetreFFT));
    ecritReelXML(noeud, QStringLiteral("MinidB"), G.monde[1].MinidB);
    ecritReelXML(noeud, QStringLiteral("PrecisionFFT"), ReglagesGraphe.PrecisionFFT);
    ecritBoolXML(noeud, QStringLiteral("EnveloppeSpectre"), enveloppeSpectre);
    ecritBoolXML(noeud, QStringLiteral("SonagrammeBtn"), SonagrammeBtn->isChecked());
    ecritBoolXML(noeud, QStringLiteral("NbreHarmOpt"), OptimiseFFT);
    ecritBoolXML(noeud, QStringLiteral("TempsBtn"), TempsBtn->isChecked());
    ecritEntXML(noeud, QStringLiteral("DecadedB"), ReglagesGraphe.DecadedB);
    // Only the user's labels are stored, each as its own TEXTE child.
    for (const auto &texte : G.DessinTexts) {
        if (texte->identification == identRaie) // peak labels are made again at each paint
            continue;
        QDomElement e = noeud.ownerDocument().createElement(QStringLiteral("TEXTE"));
        noeud.appendChild(e);
        texte->StoreXML(e);
    }
}

// Walks the element's children by tag name, so their order does not matter and unknown tags are
// passed over. Y replaces ListeY as a whole. The element azerty carries the time panel's height.
// TEXTE and DESSIN both load as a text drawing marked dataFile.
void TFGrapheFFT::litConfigXML(const QDomElement &noeud)
{
    TgrapheMes &G = *GrapheFrequence;
    for (QDomElement e = noeud.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString nom = e.tagName();
        if (nom == u"Y")
            ListeY = SepareListe(e.text(), DelimiteurValeurs);
        else if (nom == u"SuperPage")
            G.superposePage = GrapheTemps->superposePage = litBoolXML(e);
        else if (nom == u"Graduation")
            G.monde[1].Graduation = EnumereFichier<Tgraduation>(litEntXML(e), gdB);
        else if (nom == u"MinidB")
            prend(G.monde[1].MinidB, litReelXML(e), MinidBMini, MinidBMaxi);
        else if (nom == u"PrecisionFFT")
            prend(ReglagesGraphe.PrecisionFFT, litReelXML(e), 0, 1);
        else if (nom == u"EnveloppeSpectre")
            enveloppeSpectre = litBoolXML(e);
        else if (nom == u"SonagrammeBtn")
            SonagrammeBtn->setChecked(litBoolXML(e));
        else if (nom == u"NbreHarmOpt")
            OptimiseFFT = litBoolXML(e);
        else if (nom == u"TempsBtn")
            TempsBtn->setChecked(litBoolXML(e));
        else if (nom == u"azerty")
            fixeHauteurTemps(*this, litEntXML(e));
        else if (nom == u"DecadedB")
            prend(ReglagesGraphe.DecadedB, litEntXML(e), 0, DecadedBMaxi);
        else if (nom == u"NbreHarmAff")
            prendNbreHarmAff(*this, litEntXML(e));
        else if (nom == u"Fenetre")
            Fourier().FenetreFFT = EnumereFichier<Tfenetre>(litEntXML(e), int(Tfenetre::rectangleAjuste));
        else if (nom == u"FreqMaxSonagramme")
            prend(Fourier().FreqSonMax, litReelXML(e), 1, FreqSonMaxMaxi);
        else if (nom == u"X")
            nommeFrequence(e.text());
        else if (nom == u"TEXTE" || nom == u"DESSIN") {
            auto texte = std::make_unique<TdessinText>(G);
            texte->LoadXML(e);
            texte->dataFile = true;
            G.DessinTexts.Add(std::move(texte));
        }
        // "ContinuInclus" and any other node: ignored
    }
    // As in litConfig, both graphs are marked gmXY for the next paint.
    G.modif = {gmXY};
    GrapheTemps->modif = {gmXY};
}
