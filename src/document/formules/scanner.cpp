/*
 * Cuts a formula into tokens, one per call of LitToken. LitCaractere advances through the text one
 * character at a time into carCourant. LitToken skips spaces and, by the first character, reads an
 * operator, an identifier, a number or a quoted text, then writes the token's start and length
 * into the integers the caller passed. OperateurToken then tells which operator the current token
 * stands for. Errors are raised as ECompile.
 */
#include "document/formules/scanner.h"

#include "numerics/constmes.h"
#include "numerics/exceptions.h"
#include "numerics/mesutil.h"
#include "numerics/saisienombre.h"

namespace {

// A name reaches 16 characters at most: the seventeenth raises an error.
constexpr int longueurNomMax = 16;

bool estCaractereOperateur(QChar c)
{
    return QStringView(u"()*+,-./;<=>[]^").contains(c);
}

bool estPointMultiplication(QChar c)
{
    // Three Unicode dot signs, each turned into '*' by LitToken.
    return c == QChar(0x22C5) || c == QChar(0x00B7) || c == QChar(0x2219);
}

bool estChiffre(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Prefix letters accepted at the end of a number (those of unit texts).
bool estPrefixeUnite(QChar c)
{
    return QStringView(u"EGMPTacdfhkmnp\u00B5").contains(c);
}

} // namespace

Tscanner::Tscanner(const QString &texte, int &posErreur, int &LongErreur)
    : texte(texte), longueur(int(texte.size())), posErreur(posErreur), LongErreur(LongErreur)
{
}

void Tscanner::LitCaractere()
{
    // position is 1-based, so texte[position - 1] is the next character. "_" and TAB give 0
    // without advancing, so every later read gives 0 again and the formula ends there.
    if (position <= longueur) {
        const QChar c = texte[position - 1];
        if (c != u'_' && c != u'\t') {
            carCourant = c;
            ++position;
            return;
        }
    }
    carCourant = QChar(0);
}

void Tscanner::litChiffres()
{
    while (estChiffre(carCourant)) {
        token += carCourant;
        LitCaractere();
    }
}

void Tscanner::litIdentificateur()
{
    while (isCaractereNom(carCourant)) {
        if (token.size() >= longueurNomMax)
            throw ECompile(constmes::erIdentificateurTropLong);
        token += carCourant;
        LitCaractere();
    }
}

void Tscanner::litNombre()
{
    litChiffres();
    // For "12.5E-3" this reads 12, then ".5", then "E-3". E or e always starts an exponent, before
    // the prefix letters are tried.
    if (carCourant == u'.') {
        token += carCourant;
        LitCaractere();
        litChiffres();
    }
    if (carCourant == u'E' || carCourant == u'e') {
        token += carCourant;
        LitCaractere();
        if (carCourant == u'+' || carCourant == u'-') {
            token += carCourant;
            LitCaractere();
        }
        litChiffres();
    } else if (estPrefixeUnite(carCourant)) { // 3m is 3E-3
        token += carCourant;
        LitCaractere();
        PrefixeVersExposant(token);
    }
}

void Tscanner::litTexte()
{
    // An unclosed text runs to the end of the formula and its token has no closing quote.
    if (!textePermis)
        throw ECompile(constmes::erTexteHorsIf);
    token += carCourant;
    LitCaractere();
    while (carCourant != QChar(0) && carCourant != u'"') {
        token += carCourant;
        LitCaractere();
    }
    if (carCourant == u'"')
        token += carCourant; // the closing quote stays the current character
}

void Tscanner::LitToken()
{
    while (carCourant == u' ')
        LitCaractere();
    token.clear();
    // carCourant was read at position - 1, so this is the token's 1-based start.
    posErreur = position - 1;
    const QChar c = carCourant;
    if (estCaractereOperateur(c) || estPointMultiplication(c)) {
        token = estPointMultiplication(c) ? QChar(u'*') : c;
        LitCaractere();
        // "<=" and ">=" become the one-character tokens ≤ and ≥.
        if ((c == u'<' || c == u'>') && carCourant == u'=') {
            token = c == u'<' ? QChar(0x2264) : QChar(0x2265);
            LitCaractere();
        }
    } else if (isLettre(c)) {
        litIdentificateur();
    } else if (estChiffre(c)) {
        litNombre();
    } else if (c == u'"') {
        litTexte();
    } else if (c != QChar(0)) {
        // Character 0 is the end and leaves the token empty.
        throw ECompile(constmes::erCaractereInterdit);
    }
    // Before the end, position is already one past the character after the token: in "ab+",
    // posErreur is 1 and position is 4, so the length is 2. At the end position no longer moves,
    // so for "ab" the length is 3 - 1 = 2.
    if (token.isEmpty())
        LongErreur = 0;
    else if (carCourant != QChar(0))
        LongErreur = position - posErreur - 1;
    else
        LongErreur = position - posErreur;
}

QChar Tscanner::OperateurToken(bool dansTest) const
{
    QChar op(0);
    // Single-character operators, including ≤ and ≥, stand for themselves. XOR, AND and OR, in any
    // case, give 'X', 'A' and 'O'. Any other token gives 0.
    if (token.size() == 1 && (estCaractereOperateur(token[0]) || token[0] == QChar(0x2264)
                              || token[0] == QChar(0x2265)))
        op = token[0];
    else if (token.compare(u"XOR", Qt::CaseInsensitive) == 0)
        op = u'X';
    else if (token.compare(u"AND", Qt::CaseInsensitive) == 0)
        op = u'A';
    else if (token.compare(u"OR", Qt::CaseInsensitive) == 0)
        op = u'O';
    const bool comparaison = op == u'<' || op == u'>' || op == QChar(0x2264) || op == QChar(0x2265);
    if (comparaison && !dansTest)
        throw ECompile(constmes::erOperateurHorsIf);
    return op;
}
