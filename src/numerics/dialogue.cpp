/*
 * Sends the program's questions, messages and file choices to one installed dialog service, or to
 * a windowless fallback that writes messages to the error output, answers No or Cancel and chooses
 * no file. InstalleServiceDialogue swaps the pointer that ServiceDialogue and the free routines
 * read, so each call reaches whichever service is current at that moment. FormatMes builds message
 * text from a printf-like pattern, converting each argument with argumentFormate and then cutting
 * or padding it as its directive asks.
 */
#include "numerics/dialogue.h"

#include "numerics/entiers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// Used until the program or a test installs a service: nothing to show a box on.
class TServiceSansFenetre final : public TServiceDialogue
{
public:
    // The help number is ignored, and the answer is always No.
    bool Question(const QString &message, int) override
    {
        ecrit(message);
        return false;
    }
    TreponseDialogue QuestionAnnuler(const QString &message) override
    {
        ecrit(message);
        return TreponseDialogue::Annuler;
    }
    void Erreur(const QString &message, int) override { ecrit(message); }
    void Information(const QString &message) override { ecrit(message); }
    QString ChoixOuvrir(const TdemandeFichier &) override { return {}; }

private:
    static void ecrit(const QString &message)
    {
        const QByteArray texte = message.toUtf8();
        std::fwrite(texte.constData(), 1, size_t(texte.size()), stderr);
        std::fputc('\n', stderr);
    }
};

TServiceSansFenetre serviceSansFenetre;
// Starting at the fallback means ServiceDialogue never dereferences null.
TServiceDialogue *serviceCourant = &serviceSansFenetre;

QString nombre(double x, std::chars_format forme, int precision)
{
    char tampon[400];
    // A negative precision asks to_chars for the shortest text that reads back as x. to_chars
    // writes no terminator, so the length comes from r.ptr.
    const auto r = precision < 0 ? std::to_chars(tampon, tampon + sizeof tampon, x, forme)
                                 : std::to_chars(tampon, tampon + sizeof tampon, x, forme, precision);
    return QString::fromLatin1(tampon, r.ptr - tampon);
}

QString entier(qint64 n, int base)
{
    char tampon[70];
    const auto r = std::to_chars(tampon, tampon + sizeof tampon, n, base);
    // Hexadecimal digits come out upper case, so 255 in base 16 gives "FF".
    return QString::fromLatin1(tampon, r.ptr - tampon).toUpper();
}

QString argumentFormate(const TargFormat &a, char16_t type, int precision)
{
    // A string is passed through unchanged, whatever the directive.
    if (const QString *s = std::get_if<QString>(&a.v))
        return *s;
    const qint64 *n = std::get_if<qint64>(&a.v);
    const double x = n ? double(*n) : std::get<double>(a.v);
    if (type == u'd' || type == u'x') {
        const auto valeur = n ? std::optional<qint64>(*n) : ArrondiEntier<qint64>(x);
        // A double reaches %d or %x only when it is whole and fits qint64: 3.0 prints "3", while
        // 2.5 or NaN fall back to the general form.
        if (!valeur || (!n && x != std::trunc(x)))
            return nombre(x, std::chars_format::general, -1);
        QString t = entier(*valeur, type == u'x' ? 16 : 10);
        const bool negatif = t.startsWith(u'-');
        // Zeros go after any minus sign (negatif counts as 0 or 1), so -7 under %.3d gives "-007".
        while (t.size() - negatif < precision)
            t.insert(negatif, u'0');
        return t;
    }
    switch (type) {
    // With no precision given, %f uses 2 digits, %e 14 and %g 15.
    case u'f': return nombre(x, std::chars_format::fixed, precision < 0 ? 2 : precision);
    case u'e': return nombre(x, std::chars_format::scientific, precision < 0 ? 14 : precision);
    case u'g': return nombre(x, std::chars_format::general, precision < 0 ? 15 : precision);
    default: return n ? entier(*n, 10) : nombre(x, std::chars_format::general, -1);
    }
}

// Reads the digits at s[i..], moving i past them; -1 when there are none.
int litEntier(const QString &s, qsizetype &i)
{
    int n = -1;
    // Only ASCII digits count, because isDigit also accepts digits of other scripts.
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
        // std::max turns the starting -1 into 0 at the first digit. The cap at 1000 keeps long
        // runs of digits from overflowing.
        n = std::max(n, 0) * 10 + (s[i].unicode() - u'0');
        if (n > 1000)
            n = 1000;
        ++i;
    }
    return n;
}

} // namespace

TServiceDialogue &ServiceDialogue() { return *serviceCourant; }

TServiceDialogue *InstalleServiceDialogue(TServiceDialogue *service)
{
    // The fallback is reported as nullptr, so reinstalling the returned value goes back to it
    // through the null branch.
    TServiceDialogue *ancien = serviceCourant == &serviceSansFenetre ? nullptr : serviceCourant;
    serviceCourant = service ? service : &serviceSansFenetre;
    return ancien;
}

// A negative help number is passed on as 0.
bool OKMes(const QString &message, int aide) { return ServiceDialogue().Question(message, std::max(aide, 0)); }

void AfficheErreur(const QString &message, int aide) { ServiceDialogue().Erreur(message, aide); }

QString NomFichierOuvrir(const TdemandeFichier &demande) { return ServiceDialogue().ChoixOuvrir(demande); }

QStringList TServiceDialogue::ChoixOuvrirPlusieurs(const TdemandeFichier &demande)
{
    const QString nom = ChoixOuvrir(demande);
    // A cancelled single choice, with its empty name, gives an empty list.
    return nom.isEmpty() ? QStringList() : QStringList{nom};
}

QStringList NomsFichiersOuvrir(const TdemandeFichier &demande) { return ServiceDialogue().ChoixOuvrirPlusieurs(demande); }

QString FormatMes(const QString &format, std::initializer_list<TargFormat> arguments)
{
    QString r;
    auto arg = arguments.begin();
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        // A lone '%' at the end of the pattern is copied as it stands.
        if (c != u'%' || i + 1 >= format.size()) {
            r += c;
            ++i;
            continue;
        }
        const qsizetype debut = i++;
        if (format[i] == u'%') {
            r += u'%';
            ++i;
            continue;
        }
        const bool gauche = format[i] == u'-';
        if (gauche)
            ++i;
        const int largeur = litEntier(format, i);
        int precision = -1;
        if (i < format.size() && format[i] == u'.') {
            ++i;
            precision = std::max(litEntier(format, i), 0);
        }
        // Letters are matched in either case: %D works like %d.
        const char16_t type = i < format.size() ? format[i].toLower().unicode() : 0;
        if (!QStringView(u"dsfegx").contains(QChar(type)) || arg == arguments.end()) {
            // The loop resumes at the unknown letter, which is then copied as ordinary text: "%5q"
            // gives "%5q", and no argument is used.
            r += format.mid(debut, i - debut); // not a directive we fill: kept as written
            continue;
        }
        ++i;
        QString t = argumentFormate(*arg++, type, precision);
        // On %s the precision cuts the text: "%.2s" of "abc" gives "ab".
        if (type == u's' && precision >= 0)
            t.truncate(precision);
        // The width pads with spaces, on the left unless '-' was given. Text longer than the width
        // is kept whole.
        if (t.size() < largeur)
            t = gauche ? t.leftJustified(largeur) : t.rightJustified(largeur);
        r += t;
    }
    return r;
}

bool OKformat(const QString &format, std::initializer_list<TargFormat> arguments)
{
    return ServiceDialogue().Question(FormatMes(format, arguments), 0);
}
