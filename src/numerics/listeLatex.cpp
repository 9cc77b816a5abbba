#include "numerics/listeLatex.h"

#include "numerics/mesutil.h"

void AjouteLigneLatex(const QString &s) { ListeLatex.append(s); }

void AjouteTexteLatex(const QString &s) { ListeLatex.append(ChaineLatexTexte(s)); }

void AjouteItemLatex(const QString &s) { ListeLatex.append(QStringLiteral("\\item ") + ChaineLatexTexte(s)); }

QString EchappeLatex(const QString &s)
{
    QString r;
    r.reserve(s.size());
    for (QChar c : s) {
        switch (c.unicode()) {
        case u'\\': r += QStringLiteral("\\textbackslash{}"); break;
        case u'{': r += QStringLiteral("\\{"); break;
        case u'}': r += QStringLiteral("\\}"); break;
        case u'$': r += QStringLiteral("\\$"); break;
        case u'_': r += QStringLiteral("\\_"); break;
        case u'^': r += QStringLiteral("\\textasciicircum{}"); break;
        case u'~': r += QStringLiteral("\\textasciitilde{}"); break;
        // After \\ (a table's row) or \item, a [ would open an optional argument.
        case u'[': r += QStringLiteral("{[}"); break;
        default: r += c; break;
        }
    }
    return r;
}

QString TexteUtilisateurLatex(const QString &s) { return ChaineLatexTexte(EchappeLatex(s)); }
