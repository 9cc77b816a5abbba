#include "document/formules/ancienneSyntaxe.h"

#include "document/formules/grandeurs.h"

#include <QList>

namespace {

// The arguments of a function whose "(" is at ouvrante: where its ")" is (the end of the
// text when missing) and the separators between its arguments, nested calls skipped.
struct Arguments {
    qsizetype fin = 0;
    QList<qsizetype> separateurs;
};

Arguments litArguments(const QString &s, qsizetype ouvrante)
{
    Arguments a;
    a.fin = s.size();
    int niveau = 0;
    for (qsizetype i = ouvrante + 1; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'(') {
            ++niveau;
        } else if (c == u')') {
            if (niveau == 0) {
                a.fin = i;
                break;
            }
            --niveau;
        } else if ((c == u',' || c == u';') && niveau == 0) {
            a.separateurs.append(i);
        }
    }
    return a;
}

} // namespace

bool ConvertitAncienneSyntaxe(QString &s)
{
    if (NbreVariab == 0)
        return false;
    qsizetype k = s.indexOf(u"CRENEAU(", 0, Qt::CaseInsensitive);
    if (k < 0)
        k = s.indexOf(u"TRIANGLE(", 0, Qt::CaseInsensitive);
    if (k >= 0) {
        // CRENEAU(f, r) left the time implicit.
        const qsizetype ouvrante = s.indexOf(u'(', k);
        if (litArguments(s, ouvrante).separateurs.size() > 1 || NbreGrandeurs == 0)
            return false;
        s.insert(ouvrante + 1, grandeurs[0]->nom + u',');
        return true;
    }
    bool change = false;
    k = s.indexOf(u"BRUIT(", 0, Qt::CaseInsensitive);
    if (k >= 0) {
        s.replace(k, 5, QStringLiteral("Noise"));
        change = true;
    }
    k = s.indexOf(u"NOISE(", 0, Qt::CaseInsensitive);
    if (k >= 0) {
        // The older second argument of NOISE is dropped.
        const Arguments a = litArguments(s, k + 5);
        if (!a.separateurs.isEmpty()) {
            s.remove(a.separateurs.first(), a.fin - a.separateurs.first());
            change = true;
        }
    }
    return change;
}
