/*
 * Appends lines to the shared ListeLatex, escapes user text for LaTeX, draws the export mark, and
 * builds and recognizes the names of graph side files. NomFichierCoteLatex and EstFichierCoteLatex
 * both start from BaseFichiersCoteLatex, so names built during an export are the ones later
 * matched.
 */
#include "numerics/listeLatex.h"

#include "numerics/mesutil.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>

void AjouteLigneLatex(const QString &s) { ListeLatex.append(s); }

void AjouteTexteLatex(const QString &s) { ListeLatex.append(ChaineLatexTexte(s)); }

void AjouteItemLatex(const QString &s) { ListeLatex.append(QStringLiteral("\\item ") + ChaineLatexTexte(s)); }

// Each character is replaced once, in a single pass, so the braces added by \textbackslash{} are
// not escaped again; "a_b" gives "a\_b".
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

// Saves the current mark for the destructor, then draws six characters from the 62 letters and
// digits; with an empty prise the first draw is kept.
TgardeMarqueLatex::TgardeMarqueLatex(const std::function<bool(const QString &)> &prise) : avant_(MarqueLatex)
{
    static constexpr char lettres[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString marque;
    do {
        marque.clear();
        for (int i = 0; i < 6; ++i)
            marque += QLatin1Char(lettres[QRandomGenerator::global()->bounded(int(sizeof lettres - 1))]);
    } while (prise && prise(marque));
    MarqueLatex = marque;
}

QString BaseFichiersCoteLatex(const QString &nomFichier)
{
    const QString nom = QFileInfo(nomFichier).completeBaseName();
    QString base;
    for (const QChar c : nom) {
        // Anything outside ASCII letters and digits becomes "-" plus four uppercase hex digits of
        // its UTF-16 unit: a space (0x20) gives "-0020".
        if (EstAlphanumeriqueAscii(c))
            base += c;
        else
            base += u'-' + QStringLiteral("%1").arg(uint(c.unicode()), 4, 16, QChar(u'0')).toUpper();
    }
    constexpr qsizetype longueurMax = 160;
    if (base.size() <= longueurMax)
        return base;
    // Long names keep at most 64 of their ASCII letters and digits, then "--" and the first 16 hex
    // digits of the name's SHA-256.
    QString court = nom;
    court.removeIf([](QChar c) { return !EstAlphanumeriqueAscii(c); });
    const QByteArray empreinte = QCryptographicHash::hash(nom.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return court.left(64) + QStringLiteral("--") + QString::fromLatin1(empreinte);
}

QString NomFichierCoteLatex(const QString &nomFichier, QChar suffixe, int k)
{
    QString nom = BaseFichiersCoteLatex(nomFichier);
    // Outside an export there is no mark, so the name is just base, suffixe, k and ".txt".
    if (!MarqueLatex.isEmpty())
        nom += u'-' + MarqueLatex;
    return nom + suffixe + QString::number(k) + QStringLiteral(".txt");
}

bool EstFichierCoteLatex(const QString &nomFichier, const QString &nom, const QString &marque)
{
    // After base and "-" come six letters or digits (the mark), then one letter, digits and
    // ".txt": "chute-k3Zf9aV0.txt" splits into "k3Zf9a" and "V0.txt". Unmarked names such as
    // "chuteV0.txt" lack the hyphen and fail.
    const QString base = BaseFichiersCoteLatex(nomFichier) + u'-';
    if (!nom.startsWith(base))
        return false;
    const QStringView reste = QStringView(nom).sliced(base.size());
    if (reste.size() < 6 || !std::all_of(reste.begin(), reste.begin() + 6, EstAlphanumeriqueAscii)
        || (!marque.isEmpty() && reste.first(6) != marque))
        return false;
    static const QRegularExpression fin(QStringLiteral("^[A-Za-z][0-9]+\\.txt$"));
    return fin.match(reste.sliced(6).toString()).hasMatch();
}
