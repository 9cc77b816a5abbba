// Axis worlds and vector worlds.
#include "graphkerMonde.h"
#include "graphkerPaintBox.h"
#include "numerics/constmes.h"
#include "numerics/entiers.h"
#include "numerics/uniteker.h"
#include "numerics/affichenombre.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// What a world reads of its quantity.
TnombreFormat formatAxe(const Tunite *g)
{
    return g ? g->FormatU : fDefaut;
}

QString uniteAxe(const Tunite *g)
{
    return g ? g->nomUnite() : QString();
}

bool estDate(TnombreFormat f)
{
    return f == fDateTime || f == fDate || f == fTime;
}

// Rounded (halves to even) or truncated integer of a value known to be small; a value
// that cannot be converted gives the fallback.
int arrondi(double x, int sinon = 0)
{
    return ArrondiEntier(x).value_or(sinon);
}

int plancher(double x, int sinon = 0)
{
    return VersEntier(std::floor(x)).value_or(sinon);
}

int plafond(double x, int sinon = 0)
{
    return VersEntier(std::ceil(x)).value_or(sinon);
}

// v pulled back within the finite doubles.
double borne(double v)
{
    constexpr double M = std::numeric_limits<double>::max();
    return std::clamp(v, -M, M);
}

// Integer division rounded down (-4 div 3 = -2).
int divPlancher(int a, int b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

} // namespace

double ElargitDegenere(double v, double absolu)
{
    return v + std::max(absolu, std::fabs(v) * 1e-9);
}

Tmonde::Tmonde(TPaintBox *)
{
    reset(false);
}

void Tmonde::reset(bool IsPolaire)
{
    graduationPiActive = false;
    defini = false;
    autoTick = true;
    Orthonorme = false;
    Arrondi = 1;
    exposant = 1;
    a = 1;
    b = 0;
    origine = 0;
    Polaire = IsPolaire;
    if (IsPolaire)
        zeroInclus = true;
    if (Graduation != gLin || (Axe && estDate(formatAxe(Axe.get()))))
        zeroInclus = false;
    mini = maxi = zeroInclus ? 0 : NAN;
}

void Tmonde::affecteMinMax(double x)
{
    if (!std::isfinite(x))
        return;
    if (std::isnan(maxi) || x > maxi)
        maxi = x;
    if (std::isnan(mini) || x < mini)
        mini = x;
}

void Tmonde::Trouve(std::span<const double> V, int Debut, int Fin)
{
    Debut = std::max(Debut, 0);
    Fin = std::min<int>(Fin, int(V.size()) - 1);
    double vmin = NAN, vmax = NAN;
    for (int i = Debut; i <= Fin; ++i) {
        const double v = V[std::size_t(i)];
        if (!std::isfinite(v))
            continue;
        if (std::isnan(vmax) || v > vmax)
            vmax = v;
        if (std::isnan(vmin) || v < vmin)
            vmin = v;
    }
    if (std::isnan(vmin))
        return;
    // A logarithmic world cannot show values near zero or below it. A decibel world lays
    // zeros and tiny values on its floor (a spectrum keeps its scale), but a negative value
    // has no place on it: laid on the floor it would pass for a small positive one.
    if ((Graduation == gLog && vmin < 1e-12) || (Graduation == gdB && vmin < 0)) {
        Graduation = gLin;
        AxeLogImpossible = true;
    }
    switch (Graduation) {
    case gLin: {
        bool change = false;
        if (std::isnan(mini) || mini > vmin) {
            mini = vmin;
            change = true;
        }
        if (std::isnan(maxi) || vmax > maxi) {
            maxi = vmax;
            change = true;
        }
        if (!change)
            break;
        // A margin of 1/25 at each end, which never crosses zero nor leaves the doubles.
        const double m = DemiEtendue(mini, maxi) / 12.5;
        const double avantMaxi = maxi, avantMini = mini;
        maxi = borne(maxi + m);
        if (avantMaxi <= 0 && maxi > 0)
            maxi = 0;
        mini = borne(mini - m);
        if (avantMini >= 0 && mini < 0)
            mini = 0;
        break;
    }
    case gLog: {
        if (std::isnan(mini) || mini > std::log10(vmin))
            mini = std::log10(vmin);
        if (mini - std::floor(mini) < 0.1)
            mini = std::floor(mini) - 0.05;
        if (std::isnan(maxi) || std::log10(vmax) > maxi)
            maxi = std::log10(vmax);
        if (std::ceil(maxi) - maxi < 0.1)
            maxi = std::ceil(maxi) + 0.05;
        break;
    }
    case gdB: {
        const double plancher = plancherdB();
        vmin = std::max(vmin, plancher);
        if (std::isnan(mini) || mini > 20 * std::log10(vmin))
            mini = 20 * std::log10(vmin);
        if (plancher > vmax)
            vmax = 100 * plancher;
        if (std::isnan(maxi) || 20 * std::log10(vmax) > maxi)
            maxi = 20 * std::log10(vmax);
        if (maxi - DynamiquedB > mini)
            mini = maxi - DynamiquedB;
        break;
    }
    }
}

void Tmonde::MargeDecibel()
{
    if (Graduation != gdB || !std::isfinite(mini) || !std::isfinite(maxi))
        return;
    maxi = 10 * (std::floor((maxi + 5) / 10) + 1);
}

float Tmonde::affecte(double r) const
{
    // In double: on date axes (values near 45,000 days over minutes) single precision
    // would put the pixel hundreds of pixels away.
    const double p = pixel(r);
    if (std::isnan(p) || p < minInt || p > maxInt)
        return -1;
    return float(p);
}

void Tmonde::setDefaut()
{
    if (!std::isfinite(mini) || !std::isfinite(maxi)) {
        mini = 1;
        maxi = 2;
    }
    switch (Graduation) {
    case gLin:
        if (maxi - mini < 1e-30)
            elargitLin(1);
        break;
    case gLog:
        if (maxi - mini < 0.1)
            maxi = mini + 1;
        break;
    case gdB:
        if (maxi - mini < 1)
            maxi = mini + 20;
        break;
    }
}

void Tmonde::elargitLin(double absolu)
{
    maxi = ElargitDegenere(mini, absolu);
    if (std::isinf(maxi)) { // mini near the largest double: the range grows downwards
        maxi = mini;
        mini = -ElargitDegenere(-maxi, absolu);
    }
}

void Tmonde::fixeEchelle(double pente, double v0, double p0)
{
    a = pente;
    origine = v0;
    b = p0;
}

double Tmonde::versMonde(double v) const
{
    switch (Graduation) {
    case gLog: return std::log10(v);
    case gdB: return 20 * std::log10(std::max(v, plancherdB()));
    case gLin: break;
    }
    return v;
}

double Tmonde::plancherdB() const
{
    return std::isfinite(MinidB) && MinidB > 0 ? MinidB : MinidBDefaut;
}

int PlancherEnDecibels(double plancher)
{
    if (!std::isfinite(plancher) || plancher <= 0)
        plancher = Tmonde::MinidBDefaut;
    return arrondi(20 * std::log10(plancher), -120);
}

double PlancherDeDecibels(int decibels) { return std::pow(10.0, decibels / 20.0); }

double Tmonde::donnee(double v) const
{
    switch (Graduation) {
    case gLog: return std::pow(10.0, v);
    case gdB: return std::pow(10.0, v / 20);
    case gLin: break;
    }
    return v;
}

double Tmonde::ecart(double v1, double v2) const
{
    switch (Graduation) {
    case gLog: return std::log10(v2 / v1);
    case gdB: return 20 * std::log10(v2 / v1);
    case gLin: break;
    }
    return v2 - v1;
}

void Tmonde::etaleSur(double pMini, double pMaxi)
{
    // Halves, so that neither the span nor the pixels of the far end overflow; anchored at
    // the centre c, whose pixel is measured from mini (c − mini is exact on a narrow range).
    const double pente = (pMaxi - pMini) / 2 / DemiEtendue(mini, maxi);
    const double c = mini / 2 + maxi / 2;
    fixeEchelle(pente, c, pMini + (c - mini) * pente);
}

int Tmonde::nombreTicks(double fin) const
{
    if (!(deltaAxe > 0) || !std::isfinite(pointDebut))
        return 1;
    // (fin − pointDebut)/deltaAxe by halves: infinite for a tiny step, never an overflow of
    // the difference; NaN (no end) gives one tick.
    const double q = 2 * (DemiEtendue(pointDebut, fin) / deltaAxe);
    if (!(q > 1))
        return 1;
    int n = q >= TicksMax ? TicksMax : int(std::ceil(q));
    while (n > 1 && !(tick(n - 1) < fin))
        --n;
    return n;
}

bool Tmonde::pasMineurAvance(double fin) const
{
    const double e = std::max(std::fabs(pointDebut), std::fabs(fin));
    return e + deltaAxe > e;
}

void Tmonde::SetMinMaxDefaut(double min, double max)
{
    OrdonneReels(min, max);
    minDefaut = min;
    maxDefaut = max;
    if (Graduation == gLin) {
        mini = minDefaut;
        maxi = maxDefaut;
        zeroInclus = mini * maxi <= 0;
        return;
    }
    if (minDefaut < 1e-12)
        minDefaut = 1;
    if (minDefaut > maxDefaut)
        maxDefaut = 100 * minDefaut;
    const double facteur = Graduation == gLog ? 1 : 20;
    mini = facteur * std::log10(minDefaut);
    maxi = facteur * std::log10(maxDefaut);
    zeroInclus = false;
    if (!std::isfinite(mini) || !std::isfinite(maxi)) {
        minDefaut = 1;
        maxDefaut = 100;
        mini = 0;
        maxi = 2 * facteur;
    }
}

void Tmonde::GetMinMaxDefaut()
{
    minDefaut = donnee(mini);
    maxDefaut = donnee(maxi);
    if (Graduation == gLin)
        return;
    if (!std::isfinite(minDefaut) || !std::isfinite(maxDefaut)) {
        minDefaut = 1;
        maxDefaut = 100;
        mini = 0;
        maxi = Graduation == gLog ? 2 : 40;
    }
}

// --- Tick steps

void Tmonde::fixeDebutGraduation(double pas)
{
    pointDebut = std::ceil((Orthonorme ? miniOrtho : mini) / pas) * pas;
}

bool Tmonde::ticksDuree()
{
    double pas = (maxi - mini) / 6;
    if (!std::isfinite(pas) || !(pas > 0))
        return false;
    if (pas > 86400) {
        pas = std::ceil(pas / 86400) * 86400;
        formatDuree = QStringLiteral("dd\"j\"");
        Arrondi = 86400;
    } else if (pas > 3600) {
        int h = VersEntier(pas / 3600).value_or(1);
        if (h == 5)
            h = 6;
        else if (h == 7)
            h = 8;
        else if (h >= 9 && h <= 17)
            h = 12;
        else if (h >= 18 && h <= 24)
            h = 24;
        pas = 3600.0 * h;
        formatDuree = QStringLiteral("dd\"j \"hh");
        Arrondi = 3600;
    } else {
        pas = pas > 900 ? 900 * std::ceil(pas / 900) : 60 * std::ceil(pas / 60);
        formatDuree = QStringLiteral("hh:mm");
        Arrondi = 60;
    }
    deltaAxe = pas;
    pointDebut = std::nearbyint(mini / pas) * pas;
    exposant = 1;
    NbreChiffres = int(formatDuree.size());
    return true;
}

bool Tmonde::ticksDate()
{
    const double r = maxi - mini;
    if (!std::isfinite(r) || !(r > 0))
        return false;
    Arrondi = 1;
    double pas;
    auto multiple = [r](double u) { return u * std::ceil((r / 6) / u); };
    if (r > 30) {
        pas = std::ceil(r / 6);
        formatDuree = QStringLiteral("dd/mmm");
    } else if (r > 1) {
        pas = std::ceil(r / 6);
        formatDuree = QStringLiteral("dd\"j\" hh");
        Arrondi = 1.0 / 24;
    } else if (r > 0.25) {
        pas = multiple(1.0 / 24);
        formatDuree = QStringLiteral("hh:mm");
        Arrondi = 1.0 / 1440;
    } else if (r > 1.0 / 24) {
        pas = multiple(1.0 / 96);
        formatDuree = QStringLiteral("hh:mm");
        Arrondi = 1.0 / 1440;
    } else {
        pas = multiple(1.0 / 1440);
        formatDuree = QStringLiteral("mm:ss");
        Arrondi = 1.0 / 86400;
    }
    deltaAxe = pas;
    pointDebut = std::nearbyint(mini / pas) * pas;
    NbreChiffres = int(formatDuree.size());
    exposant = 1;
    return true;
}

void Tmonde::ticksDegre()
{
    double d = 15 * std::ceil(((maxi - mini) / 9) / 15);
    if (d == 75 || d == 105)
        d = 90;
    deltaAxe = d;
    NbreChiffres = 3;
    fixeDebutGraduation(d);
    exposant = 1;
}

void Tmonde::ticksPi()
{
    const double s = (maxi - mini) / 9;
    int n = plafond(12 * s / M_PI, 1);
    const int q = n % 12;
    if (q == 5 || q == 7)
        n = 6 * plafond(2 * s / M_PI, 1);
    else if (q == 10 || q == 11)
        n = 12 * plafond(s / M_PI, 1);
    deltaAxe = n * M_PI / 12;
    NbreChiffres = 5;
    fixeDebutGraduation(deltaAxe);
    exposant = 1;
    graduationPiActive = true;
}

TpasGraduation PasGraduation(double etendue, double pasManuel, bool manuel, double etendueAuto,
                             bool grandAxe)
{
    // Steps 0.1, 0.2, 0.5, 1, 2, 5. The quotients are compared in extended precision,
    // where the doubles nearest 0.1 and 0.2 lie above them: a range of exactly 1 gets 0.1 on
    // a long axis and 0.2 on a short one.
    static constexpr double P[6] = {0.1, 0.2, 0.5, 1, 2, 5};
    TpasGraduation r;
    if (manuel) {
        const auto n = ArrondiEntier(etendue / pasManuel);
        if (n && *n <= 64 && *n >= 2) {
            int k = plancher(std::log10(pasManuel));
            double m = etendue * std::pow(10.0, -k);
            if (m > 100) {
                m /= 10;
                ++k;
            }
            int i = 0;
            while ((long double)m / P[i] >= 20 && i < 5)
                ++i;
            r.statut = TstatutPas::Manuel;
            r.pas = pasManuel;
            r.nticks = std::max(1, plafond(P[i] * std::pow(10.0, k) / pasManuel, 1));
            r.puissance = k;
            return r;
        }
        r.statut = TstatutPas::Refuse;
    }
    double R = etendueAuto;
    if (!std::isfinite(R) || !(R > 0))
        R = 1;
    const int k = plancher(std::log10(R));
    const double m = R * std::pow(10.0, -k);
    const long double limite = grandAxe ? 10 : 5;
    int i = 0;
    while ((long double)m / P[i] >= limite && i < 5)
        ++i;
    r.pas = P[i] * std::pow(10.0, k);
    r.nticks = i % 3 == 1 ? 4 : 5;
    r.puissance = k;
    return r;
}

// PasGraduation of ranges that may lie beyond the largest double (whose spans are not
// doubles): those are taken a tenth, whose 1, 2, 5 step is ten times smaller.
static TpasGraduation pasDesEtendues(double mini, double maxi, double bas, double haut, double pasManuel,
                                     bool manuel, bool grandAxe)
{
    const bool dixieme = std::isinf(maxi - mini) || std::isinf(haut - bas);
    const double f = dixieme ? 10 : 1;
    TpasGraduation r = PasGraduation(DemiEtendue(mini, maxi) / (f / 2), pasManuel / f, manuel,
                                     DemiEtendue(bas, haut) / (f / 2), grandAxe);
    if (dixieme) {
        r.pas = r.statut == TstatutPas::Manuel ? pasManuel : r.pas * f;
        ++r.puissance;
    }
    return r;
}

void Tmonde::setDelta(bool grandAxe)
{
    graduationPiActive = false;
    exposant = 1;
    const double bas = Orthonorme ? miniOrtho : mini;
    const double haut = Orthonorme ? maxiOrtho : maxi;
    const double E = std::max(std::fabs(bas), std::fabs(haut));
    Nticks = 1;
    const TnombreFormat format = formatAxe(Axe.get());
    if (format == fLongueDuree && ticksDuree())
        return;
    if (estDate(format) && ticksDate())
        return;
    autoTick = autoTick || Graduation == gLog;
    if (!autoTick)
        deltaAxe = std::fabs(deltaAxe);
    const TpasGraduation pas = pasDesEtendues(mini, maxi, bas, haut, deltaAxe, !autoTick, grandAxe);
    if (pas.statut == TstatutPas::Refuse) {
        autoTick = true;
        DiffereMessage(constmes::erNombreGraduations); // shown after the painting
    }
    if (autoTick && ReglagesGraphe.GraduationPi) {
        const QString unite = uniteAxe(Axe.get());
        if (unite == QLatin1String("rad") && E > 0.8 && E < 100) {
            ticksPi();
            return;
        }
        if (unite == QStringLiteral("°") && E > 45 && E < 720) {
            ticksDegre();
            return;
        }
    }
    deltaAxe = pas.pas;
    Nticks = pas.nticks;
    int k = pas.puissance;
    // The digits from the largest value down to the labelled step: fewer would give two
    // neighbouring labels the same text.
    const int distincts = std::min(plafond(std::log10(E), 0) - plancher(std::log10(deltaAxe), 0), 17);
    NbreChiffres = distincts;
    if (autoTick)
        deltaAxe /= Nticks;
    if (k == -1)
        k = 0;
    // The labels' power of ten, taken into the prefix of a unit that carries one of its own
    // (Ec/mJ, never Ec/10³ 10⁻⁷ J).
    int puissance = 3 * divPlancher(k, 3);
    if (Tgrandeur *g = Axe.get(); g != nullptr && Graduation == gLin)
        puissance = g->PuissanceValeur(E, puissance);
    exposant = std::pow(10.0, puissance);
    if (Graduation == gLog) {
        NbreChiffres = 5;
        exposant = 1;
    } else {
        const int c = plafond(std::log10(E / exposant), 0);
        // Three to five digits, unless a range narrow beside its values needs more (as many
        // as a double holds).
        NbreChiffres = std::max(std::clamp(std::max(NbreChiffres, c), 3, 5), distincts);
    }
    if (Polaire) {
        pointDebut = deltaAxe;
        TickDebut = 1;
    } else {
        const double S = Nticks * deltaAxe;
        fixeDebutGraduation(S);
        const double q = pointDebut / S;
        TickDebut = arrondi((q - std::trunc(q)) * Nticks);
    }
}

// --- Label texts

// General format with n significant digits and the locale's decimal separator: plain
// notation unless the integer digits exceed n or the value is below 1e-5.
static QString formatGeneral(double x, int n)
{
    return affichenombre::Generale(x, n, 0, SeparateurDecimal);
}

static QString texteDate(double jours, const QString &format)
{
    // Day 0 of the date values is 30 December 1899.
    static const QDateTime origine(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    const auto ms = VersEntier<qint64>(std::nearbyint(jours * 86400000.0));
    if (!ms)
        return QString();
    QString f = format;
    f.replace(QStringLiteral("mmm"), QStringLiteral("MMM"));
    f.replace(QLatin1Char('"'), QLatin1Char('\''));
    return QLocale().toString(origine.addMSecs(*ms), f);
}

QString Tmonde::FormatMonde(double x) const
{
    if (std::isnan(x))
        return QString();
    if (Graduation == gLog) {
        double v = std::fabs(x);
        int p = 9;
        while (v >= 1000 && p < 18) {
            v /= 1000;
            ++p;
        }
        while (v < 1 && p > 0) {
            v *= 1000;
            --p;
        }
        if (p == 0 || p == 18)
            return QString();
        if (p == 8)
            return formatGeneral(v / 1000, 3);
        const QString entier = QString::number(arrondi(v));
        if (p == 9)
            return entier;
        return entier + QStringLiteral("·10") + ChiffresEnExposant(3 * (p - 9));
    }
    const TnombreFormat format = formatAxe(Axe.get());
    if (format == fLongueDuree)
        return FormatDuree(x);
    if (estDate(format))
        return texteDate(std::nearbyint(x / Arrondi) * Arrondi, formatDuree);
    if (Axe && std::fabs(x / deltaAxe) < 1e-5)
        return QStringLiteral("0");
    return formatGeneral(x / exposant, NbreChiffres);
}

// --- Vector worlds

void TmondeVecteur::Reset()
{
    defini = false;
    ax = ay = 0;
    maxi = 0;
    echelleTrace = false;
}

void TmondeVecteur::Trouve(const TVecteur *Vx, const TVecteur *Vy, int Nbre)
{
    if (!Vx || !Vy || Nbre <= 2)
        return;
    const int n = std::min({Nbre, int(Vx->size()), int(Vy->size())});
    for (int i = 0; i < n; ++i) {
        const double x = (*Vx)[std::size_t(i)], y = (*Vy)[std::size_t(i)];
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        maxi = std::max({maxi, std::fabs(x), std::fabs(y)});
    }
    defini = maxi > 0;
    if (!defini)
        return;
    // The largest of 5·10^k, 2·10^k, 1·10^k not above maxi.
    static constexpr double T[5] = {10, 5, 2, 1, 0.5};
    const double p = std::pow(10.0, std::floor(std::log10(maxi)));
    int i = 0;
    while (i < 4 && T[i] * p > maxi)
        ++i;
    echelle = T[i] * p;
}

void TmondeVecteur::GetEntier(double x, double y, QPointF &P) const
{
    P.setX(ArrondiEntier(ax * x).value_or(-1));
    P.setY(ArrondiEntier(ay * y).value_or(-1));
}

void TmondeVecteur::GetPolaire(double r, double teta, double rp, double tetap, double rs, double tetas, double &x,
                               double &y) const
{
    double R, T;
    if (vitesse) {
        R = rp;
        T = r * tetap;
    } else {
        R = rs - r * tetap * tetap;
        T = r * tetas + 2 * rp * tetap;
    }
    x = R * std::cos(teta) - T * std::sin(teta);
    y = R * std::sin(teta) + T * std::cos(teta);
}
