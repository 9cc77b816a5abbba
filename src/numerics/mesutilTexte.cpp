// Colour names and the LaTeX forms of the characters of names, units and comments.
#include "numerics/mesutil.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

struct TcarLatex
{
    // One UTF-16 unit, so only characters of the basic plane can be listed.
    char16_t car;
    // Command words end in a space so a following letter is not read as part of the name.
    const char *math;  // math mode
    // Greek letters and signs are wrapped in $...$ so they can appear in running text.
    const char *texte; // text mode
};

// Greek letters, signs and escapes; superscripts are handled apart.
constexpr TcarLatex CarsLatex[] = {
    {u'α', "\\alpha ", "$\\alpha$"},     {u'β', "\\beta ", "$\\beta$"},
    {u'γ', "\\gamma ", "$\\gamma$"},     {u'δ', "\\delta ", "$\\delta$"},
    {u'ε', "\\epsilon ", "$\\epsilon$"}, {u'ζ', "\\zeta ", "$\\zeta$"},
    {u'η', "\\eta ", "$\\eta$"},         {u'θ', "\\theta ", "$\\theta$"},
    {u'κ', "\\kappa ", "$\\kappa$"},     {u'λ', "\\lambda ", "$\\lambda$"},
    {u'μ', "\\mu ", "$\\mu$"},           {u'ν', "\\nu ", "$\\nu$"},
    {u'ξ', "\\xi ", "$\\xi$"},           {u'π', "\\pi ", "$\\pi$"},
    {u'ρ', "\\rho ", "$\\rho$"},         {u'σ', "\\sigma ", "$\\sigma$"},
    {u'τ', "\\tau ", "$\\tau$"},         {u'φ', "\\phi ", "$\\phi$"},
    {u'χ', "\\chi ", "$\\chi$"},         {u'ψ', "\\psi ", "$\\psi$"},
    {u'ω', "\\omega ", "$\\omega$"},     {u'Γ', "\\Gamma ", "$\\Gamma$"},
    {u'Δ', "\\Delta ", "$\\Delta$"},     {u'Θ', "\\Theta ", "$\\Theta$"},
    {u'Λ', "\\Lambda ", "$\\Lambda$"},   {u'Ξ', "\\Xi ", "$\\Xi$"},
    {u'Π', "\\Pi ", "$\\Pi$"},           {u'Σ', "\\Sigma ", "$\\Sigma$"},
    {u'Φ', "\\Phi ", "$\\Phi$"},         {u'Ψ', "\\Psi ", "$\\Psi$"},
    {u'Ω', "\\Omega ", "$\\Omega$"},     {u'±', "\\pm ", "$\\pm$"},
    {u'≤', "\\leq ", "$\\leq$"},         {u'≥', "\\geq ", "$\\geq$"},
    {u'&', "\\&", "\\&"},                {u'#', "\\#", "\\#"},
    {u'%', "\\%", "\\%"},                {u'§', "\\S", "\\S"},
    {u'°', "°", "\\degres"},             {u'·', "\\cdot ", "$\\cdot$"},
    {u'⋅', "\\cdot ", "$\\cdot$"},       {u'‰', "\\textperthousand ", "\\textperthousand"},
    // Signs typed in comments, units and names that the document's fonts do not hold: the
    // nearest command.
    {u'ι', "\\iota ", "$\\iota$"},         {u'υ', "\\upsilon ", "$\\upsilon$"},   {u'Υ', "\\Upsilon ", "$\\Upsilon$"},
    {u'ϕ', "\\varphi ", "$\\varphi$"},     {u'ϑ', "\\vartheta ", "$\\vartheta$"},
    {u'ϵ', "\\epsilon ", "$\\epsilon$"},   {u'ς', "\\varsigma ", "$\\varsigma$"},
    {u'ο', "o", "o"},                      {u'µ', "\\mu ", "$\\mu$"},
    {u'\u2126', "\\Omega ", "$\\Omega$"},  {u'∆', "\\Delta ", "$\\Delta$"},
    {u'≈', "\\approx ", "$\\approx$"},     {u'≃', "\\simeq ", "$\\simeq$"},
    {u'∼', "\\sim ", "$\\sim$"},           {u'≡', "\\equiv ", "$\\equiv$"},
    {u'≠', "\\neq ", "$\\neq$"},           {u'∝', "\\propto ", "$\\propto$"},
    {u'≪', "\\ll ", "$\\ll$"},             {u'≫', "\\gg ", "$\\gg$"},
    {u'→', "\\rightarrow ", "$\\rightarrow$"}, {u'←', "\\leftarrow ", "$\\leftarrow$"},
    {u'↔', "\\leftrightarrow ", "$\\leftrightarrow$"},
    {u'⇒', "\\Rightarrow ", "$\\Rightarrow$"}, {u'⇔', "\\Leftrightarrow ", "$\\Leftrightarrow$"},
    {u'∞', "\\infty ", "$\\infty$"},       {u'−', "-", "$-$"},
    {u'∓', "\\mp ", "$\\mp$"},             {u'×', "\\times ", "$\\times$"},
    {u'÷', "\\div ", "$\\div$"},           {u'√', "\\surd ", "$\\surd$"},
    {u'∑', "\\sum ", "$\\sum$"},           {u'∏', "\\prod ", "$\\prod$"},
    {u'∫', "\\int ", "$\\int$"},           {u'∂', "\\partial ", "$\\partial$"},
    {u'∇', "\\nabla ", "$\\nabla$"},       {u'∈', "\\in ", "$\\in$"},
    {u'∀', "\\forall ", "$\\forall$"},     {u'∃', "\\exists ", "$\\exists$"},
    {u'∅', "\\emptyset ", "$\\emptyset$"}, {u'⊥', "\\perp ", "$\\perp$"},
    {u'∠', "\\angle ", "$\\angle$"},       {u'ℏ', "\\hbar ", "$\\hbar$"},
    {u'′', "'", "'"},                      {u'″', "''", "''"},
    {u'•', "\\bullet ", "\\textbullet{}"},  {u'…', "\\ldots ", "\\ldots{}"},
    // The narrow no-break space of French typography, and the other fixed spaces.
    {u'\u202F', "\\,", "\\,"},             {u'\u2009', "\\,", "\\,"},
    {u'\u2007', " ", " "},                 {u'\u2002', " ", " "},
    {u'\u2003', " ", " "},                 {u'\u00A0', "~", "~"},
};

// Beyond ASCII, what the document's fonts (T1 and its companion symbols) set as typed:
// Latin-1 and Latin Extended-A but for the few letters T1 lacks, and common punctuation.
bool settable(char16_t c)
{
    // Latin-1 and Latin Extended-A, minus a short list of letters.
    if (c >= 0xA0 && c <= 0x17F)
        return !QStringView(u"\u0126\u0127\u0138\u013F\u0140\u0149\u0166\u0167\u017F").contains(QChar(c));
    // Outside that range, only this listed punctuation passes.
    return QStringView(u"–—‘’‚“”„†‡‰‹›€™").contains(QChar(c));
}

// The plain character of a superscript sign or digit, or 0.
char16_t exposantSimple(QChar c)
{
    // ¹, ² and ³ sit in the Latin-1 block, apart from the other superscripts, so they need their
    // own cases.
    switch (c.unicode()) {
    case u'⁺': return u'+';
    case u'⁻': return u'-';
    case u'⁰': return u'0';
    case u'¹': return u'1';
    case u'²': return u'2';
    case u'³': return u'3';
    default:
        // ⁴..⁹ are consecutive code points: ⁷ gives '7'.
        if (c.unicode() >= u'⁴' && c.unicode() <= u'⁹')
            return char16_t(u'4' + (c.unicode() - u'⁴'));
        return 0;
    }
}

// Lookup order: table, superscripts, subscript digits, blanks and controls, then plain ASCII or a
// settable character. Every other character yields an empty string.
QString carLatex(QChar c, bool modeMath)
{
    // Reset first so the flag describes only this character when the caller reads it.
    ExposantLatex = false;
    for (const TcarLatex &e : CarsLatex)
        if (e.car == c.unicode())
            return QString::fromUtf8(modeMath ? e.math : e.texte);
    if (const char16_t simple = exposantSimple(c)) {
        // Only text mode reports the superscript; math mode returns the bare digit or sign.
        ExposantLatex = !modeMath;
        return QString(QChar(simple));
    }
    const char16_t u = c.unicode();
    // Subscript digits: a subscript of their own, which never doubles one before them.
    if (u >= u'₀' && u <= u'₉') {
        // Subscript digits ₀..₉ are consecutive: in math mode, '₂' gives "{}_{2}".
        const QChar chiffre(char16_t(u'0' + (u - u'₀')));
        return modeMath ? QStringLiteral("{}_{") + chiffre + u'}' : QStringLiteral("\\textsubscript{") + chiffre + u'}';
    }
    // Line ends and tabs are blanks (a blank line would end the paragraph inside a group);
    // the other control characters are refused by TeX: dropped, as are the characters no
    // font of the document holds.
    if (u == u'\t' || u == u'\n' || u == u'\r')
        return QStringLiteral(" ");
    if (u < 0x20 || u == 0x7F)
        return {};
    // ASCII that the table does not catch, such as $, _ and ^, is copied unescaped; NomLatexMath
    // escapes those first.
    if (u < 0x7F || settable(u))
        return QString(c);
    return {};
}

// A command made of letters ("\degres", "\S") would swallow a letter that follows it:
// "°C" must not become the unknown command "\degresC".
bool commandeOuverte(const QString &t)
{
    // Example: "\S" and "\degres" are open; "\&" is not, nor is "\pm " because of its trailing
    // space.
    return t.size() > 1 && t.front() == u'\\' && std::all_of(t.begin() + 1, t.end(), [](QChar c) {
               return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
           });
}

void separeCommande(QString &r, bool ouverte, QChar suivant)
{
    // Example: '°' then 'C' in text mode gives "\degres{}C"; the empty group ends the command
    // name.
    if (ouverte && suivant.isLetter())
        r += QStringLiteral("{}");
}

} // namespace

void CouleurFondClaire(TAlphaColor &couleur)
{
    // The sum of red, green and blue ignores alpha and ranges from 0 to 765. Example: 0xFF808080
    // sums to 384 and becomes beige; white, at 765, stays.
    const int somme = int((couleur >> 16) & 0xFF) + int((couleur >> 8) & 0xFF) + int(couleur & 0xFF);
    if (somme < 512)
        couleur = 0xFFF5F5DC; // beige
}

void CouleurTraitFoncee(TAlphaColor &couleur)
{
    // Example: white, at 765, becomes maroon; black, at 0, stays.
    const int somme = int((couleur >> 16) & 0xFF) + int((couleur >> 8) & 0xFF) + int(couleur & 0xFF);
    if (somme > 256)
        couleur = 0xFF800000; // maroon
}

QString NomCouleurLatex(TAlphaColor couleur)
{
    const char *nom = "black";
    switch (couleur) {
    case 0xFFFF0000: // red
    // Case labels without a break share the name set after the last of them.
    case 0xFF800080: nom = "red"; break; // purple
    case 0xFF800000: nom = "brown"; break; // maroon
    case 0xFF008000: nom = "green"; break;
    case 0xFF808000: nom = "olive"; break;
    case 0xFF0000FF: // blue
    case 0xFF000080: // navy
    case 0xFF00FFFF: // aqua
    case 0xFF87CEEB: nom = "blue"; break; // sky blue
    case 0xFF008080: nom = "teal"; break;
    case 0xFF808080: nom = "gray"; break;
    case 0xFFC0C0C0: nom = "lightgray"; break; // silver
    case 0xFF00FF00: nom = "lime"; break;
    case 0xFFFFFF00: nom = "yellow"; break;
    case 0xFFFF00FF: nom = "purple"; break; // fuchsia
    case 0xFFFFFFFF: nom = "white"; break;
    default: break;
    }
    // Every name is ASCII, so Latin-1 decoding reads it as written.
    return QString::fromLatin1(nom);
}

QString CarLatexMath(QChar c) { return carLatex(c, true); }
QString CarLatexTexte(QChar c) { return carLatex(c, false); }

QString ChaineLatexMath(const QString &s)
{
    QString r;
    bool ouverte = false;
    for (QChar c : s) {
        // Decides on the raw next character, before it is converted.
        separeCommande(r, ouverte, c);
        const QString t = CarLatexMath(c);
        // Carried to the next iteration, which decides whether to insert "{}".
        ouverte = commandeOuverte(t);
        r += t;
    }
    return r;
}

QString ChaineLatexTexte(const QString &s)
{
    QString r;
    bool dansExposant = false;
    bool ouverte = false;
    for (QChar c : s) {
        separeCommande(r, ouverte, c);
        const QString t = CarLatexTexte(c);
        ouverte = commandeOuverte(t);
        // ExposantLatex was just set by CarLatexTexte. A change opens or closes one superscript
        // group for the whole run: "m²s" gives "m$^{2}$s".
        if (ExposantLatex != dansExposant) {
            r += dansExposant ? QStringLiteral("}$") : QStringLiteral("$^{");
            dansExposant = ExposantLatex;
        }
        r += t;
    }
    // Closes a group left open by a trailing superscript.
    if (dansExposant)
        r += QStringLiteral("}$");
    return r;
}

QString NomLatexMath(const QString &nom)
{
    QString r;
    for (QChar c : nom) {
        switch (c.unicode()) {
        // The empty group keeps a letter after it from joining the command name.
        case u'\\': r += QStringLiteral("\\backslash{}"); break;
        case u'{': r += QStringLiteral("\\{"); break;
        case u'}': r += QStringLiteral("\\}"); break;
        case u'$': r += QStringLiteral("\\$"); break;
        case u'_': r += QStringLiteral("\\_"); break;
        case u'^': r += QStringLiteral("\\text{\\textasciicircum}"); break;
        case u'~': r += QStringLiteral("\\text{\\textasciitilde}"); break;
        default: r += c; break;
        }
    }
    // Each escape is plain ASCII, and ChaineLatexMath converts one character at a time, so it
    // copies the escapes unchanged.
    return ChaineLatexMath(r);
}

bool isLettre(QChar c)
{
    // Counts as a letter if Unicode says so or if it is in this Greek list.
    static constexpr QStringView grecques = u"αβγΓδΔεχζηθΘκλΛμνξΞπΠρσΣτφΦχψΨωΩ";
    return c.isLetter() || grecques.contains(c);
}

bool EstAlphanumeriqueAscii(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

bool isCaractereNom(QChar c) { return isLettre(c) || CarNom.contains(c); }

bool isCommentaire(const QString &ligne)
{
    for (QChar c : ligne) {
        if (c == u' ')
            continue;
        // Only spaces are skipped; a tab counts as the first character.
        return c == u'\'' || c == u';';
    }
    // An empty or all-space line counts as a comment.
    return true;
}

QString EnleveCte(const QString &s)
{
    // Whenever "Cte:" appears anywhere, the first four characters are dropped, wherever "Cte:"
    // sits.
    return s.contains(QStringLiteral("Cte:")) ? s.mid(4) : s;
}

int TstrListe::MyIndexOf(const QString &s) const
{
    for (qsizetype i = 0; i < size(); ++i)
        if (EnleveCte(at(i)) == s)
            return s == SeparateurListe ? int(i) - 1 : int(i);
    return -1;
}

void FiltreAscii(QString &s)
{
    // Drops spaces, control characters, '{', '|', '}', '~' and everything beyond ASCII.
    s.removeIf([](QChar c) { return c.unicode() < u'!' || c.unicode() > u'z'; });
}

int NbreLignesSection(const QString &ligne)
{
    // A line of one character has no room for a digit after the tag.
    if (ligne.size() < 2)
        return 0;
    // The search starts at 1, skipping the tag character; a line with no blank runs to its end.
    qsizetype fin = ligne.indexOf(u' ', 1);
    if (fin < 0)
        fin = ligne.size();
    // Example: "£12 VALEUR" has its blank at 3, so mid(1, 2) gives "12".
    const QString chiffres = ligne.mid(1, fin - 1);
    if (chiffres.isEmpty() || !std::all_of(chiffres.begin(), chiffres.end(), [](QChar c) {
            return c >= u'0' && c <= u'9';
        }))
        return 0;
    const std::string texte = chiffres.toStdString();
    int n = 0;
    const auto err = std::from_chars(texte.data(), texte.data() + texte.size(), n);
    // from_chars fails on a count too large for int, which then gives 0.
    return err.ec == std::errc() ? n : 0;
}
