#pragma once
// The program started under the views' service with an empty document of its own: typed
// Variables, pages of signals sampled at a given rate, the Fourier tab shown at a fixed size.
// A grab() of a panel runs its paint at once.
#include "vues_fixture.h"

#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "graph/graphkerDefs.h"
#include "graph/graphkerDessin.h"
#include "numerics/fft.h"
#include "views/graphfft.h"

#include <QCoreApplication>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

using Tsignal = std::function<double(double)>;

class FenetreFourier : public VuesDemarrees
{
protected:
    void SetUp() override
    {
        VuesDemarrees::SetUp();
        reglagesAvant = ReglagesGraphe;
        fourierAvant = Fourier().FenetreFFT;
        demarre();
        fenetre->FermeDocument(); // an empty document
        ModeAcquisition = AcqClavier;
        f = FGrapheFFT;
        ASSERT_NE(f, nullptr);
        fenetre->resize(1000, 760);
        fenetre->WindowTab->setCurrentWidget(fenetre->FFTtab);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        ReglagesGraphe = reglagesAvant;
        Fourier().FenetreFFT = fourierAvant;
        NbreHarmAff = 0;
        OptimiseFFT = false;
        VuesDemarrees::TearDown();
    }

    static CodeGrandeur variable(const QString &nom, const QString &unite, TgenreGrandeur genre = Variable)
    {
        const CodeGrandeur c = AjouteExperimentale(nom, genre);
        EXPECT_NE(c, grandeurInconnue);
        grandeurs[c]->setNomUnite(unite);
        grandeurs[c]->indexG = c;
        MajIndexGrandeurs();
        return c;
    }
    // "t" in s, then one Variable in V per name.
    static void grandeursSignal(const QStringList &noms)
    {
        variable(QStringLiteral("t"), QStringLiteral("s"));
        for (const QString &nom : noms)
            variable(nom, QStringLiteral("V"));
        AffecteGrandeurTri();
    }
    // A new current page of n rows, t = r/fe, each signal a function of t.
    static Tpage &pageSignal(int n, double fe, const std::vector<Tsignal> &signaux)
    {
        NouvellePage();
        Tpage &p = *pages[pageCourante];
        p.SetNmes(n);
        for (int r = 0; r < n; ++r) {
            const double t = r / fe;
            (*p.ValeurVar[0])[r] = t;
            for (std::size_t k = 0; k < signaux.size(); ++k)
                (*p.ValeurVar[CodeGrandeur(k + 1)])[r] = signaux[k](t);
        }
        p.affecteVariableP(false);
        return p;
    }
    static Tsignal sinus(double a, double freq, double continu = 0)
    {
        return [=](double t) { return continu + a * std::sin(2 * std::numbers::pi * freq * t); };
    }
    // The document is new: the refresh as a file opened gives it.
    void nouvelles() { fenetre->WMMesMaj(TtypeMaj::NouvellesDonnees); }
    void peint() { f->PaintBoxFrequence->grab(); }
    void peintTemps() { f->PaintBoxTemps->grab(); }
    std::vector<QString> messages() const
    {
        std::vector<QString> m;
        for (const auto &vu : dialogues->vus)
            m.push_back(vu.message);
        return m;
    }

    TFGrapheFFT *f = nullptr;
    TreglagesGraphe reglagesAvant;
    Tfenetre fourierAvant = Tfenetre::rectangulaire;
};

// The peak labels of the spectrum graph, in the order they were made.
inline std::vector<const TdessinText *> etiquettes(const TgrapheMes &g)
{
    std::vector<const TdessinText *> l;
    for (const auto &t : g.DessinTexts)
        if (t->identification == identRaie)
            l.push_back(t.get());
    return l;
}

// The frequency a line label shows ("441,0 Hz", "1,323 kHz"), in hertz.
inline double frequenceEtiquette(const QString &texte)
{
    const QStringList morceaux = texte.split(u' ');
    if (morceaux.size() != 2)
        return std::nan("");
    bool ok = false;
    const double valeur = QString(morceaux[0]).replace(u',', u'.').toDouble(&ok);
    const QString unite = morceaux[1];
    const double prefixe = unite == u"kHz" ? 1e3 : unite == u"Hz" ? 1 : std::nan("");
    return ok ? valeur * prefixe : std::nan("");
}
