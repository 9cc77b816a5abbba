#pragma once
// The coordinates dialog over the started program: a document of experimental Variables
// with their units, and the dialog opened on a graph without being shown (init), its
// controls then set through their API and confirmed (apply).
#include "graphe_fixture.h"

#include "app/valeurs.h"
#include "numerics/affichenombre.h"
#include "views/coordphys.h"

#include <QApplication>
#include <QTimer>

#include <utility>

class DialogueCoordonnees : public GrapheVues
{
protected:
    void SetUp() override
    {
        GrapheVues::SetUp();
        fenetre->show();
        fenetre->TimerDemarrage->stop(); // no default document over the test's
        SeparateurDecimal = u',';
    }

    // Variables "nom:unité", nbPages pages of n rows; column k holds (k + 1) i at row i.
    void document(const QStringList &variables, int n = 10, int nbPages = 1)
    {
        QList<CodeGrandeur> codes;
        for (const QString &v : variables) {
            const QStringList nu = v.split(u':');
            codes.append(variable(nu[0], nu.value(1)));
        }
        indexe();
        for (int k = 0; k < nbPages; ++k) {
            Tpage &p = page(n);
            for (int c = 0; c < codes.size(); ++c)
                remplit(p, codes[c], [c](int i) { return (c + 1.0) * i + c; });
        }
    }

    // The dialog opened on g without showing it.
    TFcoordonneesPhys &ouvre(TgrapheMes &g, bool listeConst = false, bool modelePermis = false)
    {
        TFcoordonneesPhys &d = CreeFcoordonneesPhys();
        d.Agraphe = &g;
        d.ListeConst = listeConst;
        d.modelePermis = modelePermis;
        d.init();
        return d;
    }
    TFcoordonneesPhys &ouvre() { return ouvre(graphe()); }

    // The coordinate of tab k + 1 becomes the current one.
    static void onglet(TFcoordonneesPhys &d, int k) { d.VariableLB->setCurrentIndex(k); }

    // The next modal dialog is answered by f as soon as it shows.
    template <class F>
    static void repond(F f)
    {
        QTimer::singleShot(0, [f] {
            if (auto *w = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                f(*w);
        });
    }
};
