// The lines of the predefined shapes: parameter names, the fitted line and the curves drawn
// from the fitted parameters.
#include "modelling/modeleGr.h"

#include "document/formules/grandeurs.h"
#include "document/reglagesAjustement.h"
#include "modelling/hoteModele.h"
#include "numerics/fmath.h"

bool GenreModeleGrValide(int tag)
{
    return tag >= 0 && tag < NbreGenresModeleGr;
}

namespace {

bool estFiltre(TgenreModeleGr g)
{
    // Relies on the filter shapes lying together in the enum, from mgPasseBas1 to mgPasseHaut2.
    return g >= mgPasseBas1 && g <= mgPasseHaut2;
}

bool avecFacteur(TgenreModeleGr g)
{
    // These filter shapes take a third parameter written Q or m.
    return g == mgPasseBande || g == mgPasseBas2 || g == mgPasseHaut2;
}

} // namespace

// Taken by a quantity or by a model parameter of the document (the models compiled so far,
// the one about to be replaced included).
QString TmodeleGr::unique(const QString &nom) const
{
    // A taken name gets the model number once, then a second time if that is taken too. For model
    // 2, "a" gives "a2", then "a22"; the result is not checked again.
    const QString chiffres = QString::number(numeroModele);
    QString r = nom;
    if (IndexNom(r) != grandeurInconnue) {
        r += chiffres;
        if (IndexNom(r) != grandeurInconnue)
            r += chiffres;
    }
    return r;
}

void TmodeleGr::choisitNoms()
{
    // The default names are written first, and each shape then overrides its own slots. Names
    // written directly, such as Q, m, T, λ, Vm, KM and the names built from nX and nY, do not go
    // through unique.
    nomParam = {};
    if (estFiltre(Genre)) {
        nomParam[1] = unique(QStringLiteral("G0"));
        nomParam[2] = unique(nX + u'0');
    } else {
        nomParam[1] = unique(QStringLiteral("a"));
        nomParam[2] = unique(QStringLiteral("b"));
    }
    if (Genre == mgQualite)
        nomParam[3] = unique(QStringLiteral("ω0"));
    else if (avecFacteur(Genre))
        nomParam[3] = ReglagesAjustement.FacteurQualite ? QStringLiteral("Q") : QStringLiteral("m");
    else
        nomParam[3] = unique(QStringLiteral("c"));
    nomParam[4] = unique(QStringLiteral("φ"));
    nomParam[5] = unique(QStringLiteral("τ"));
    switch (Genre) {
    case mgSinus:
    case mgSinusAmorti:
    case mgSinusDiverge:
        nomParam[3] = QStringLiteral("T");
        break;
    case mgEchelon1:
    case mgRadio:
        // The step and decay shapes use τ as their second parameter.
        nomParam[2] = nomParam[5];
        break;
    case mgQualite:
        // For the quality shape, φ moves to slot 5 and λ takes slot 4, after a, b and ω0.
        nomParam[5] = nomParam[4];
        nomParam[4] = QStringLiteral("λ");
        break;
    case mgHyperbolique:
        nomParam[1] = QStringLiteral("Vm");
        nomParam[2] = QStringLiteral("KM");
        break;
    case mgSigmoide:
        nomParam[1] = nY + QStringLiteral("min");
        nomParam[2] = nY + QStringLiteral("max");
        nomParam[3] = nX + u'0';
        nomParam[4] = unique(QStringLiteral("b"));
        break;
    case mgGauss:
    case mgLorentz:
        nomParam[3] = unique(Genre == mgGauss ? QStringLiteral("σ") : QStringLiteral("Γ"));
        nomParam[2] = nX + u'0';
        nomParam[1] = unique(QStringLiteral("A"));
        break;
    default:
        break;
    }
}

void TmodeleGr::ecritLignes()
{
    const QString &X = nX, &Y = nY;
    const QString &a = nomParam[1], &b = nomParam[2], &c = nomParam[3], &p4 = nomParam[4], &p5 = nomParam[5];
    const QString S = ReglagesAjustement.ModeleCosinus ? QStringLiteral("cos") : QStringLiteral("sin");
    const QString W = AngleEnDegre ? QStringLiteral("360") : QStringLiteral("2*π");
    // The first line is the model, "Y=…". Lines of the form "Y(X):=" are superposed curves
    // computed from the same parameters. For example, with X = t and Y = u, the affine shape gives
    // "u=a*t+b".
    const QString L2 = Y + u'(' + X + QStringLiteral("):=");
    // The period form uses W = 360 or 2*π to match the angle unit, so X = c spans one full turn.
    const QString sinus = a + u'+' + b + u'*' + S + u'(' + W + u'*' + X + u'/' + c + u'+' + p4 + u')';
    QStringList &E = Expression;
    const QString Y_ = Y + u'=';
    switch (Genre) {
    case mgAffine:
        E << Y_ + a + u'*' + X + u'+' + b;
        break;
    case mgParabolique:
        E << Y_ + a + u'+' + b + u'*' + X + u'+' + c + u'*' + X + QStringLiteral("^2");
        break;
    case mgSinus:
        E << Y_ + sinus;
        break;
    case mgSinusAmorti:
    case mgSinusDiverge: {
        const QString e = Genre == mgSinusAmorti ? QStringLiteral("exp(-") : QStringLiteral("exp(");
        const QString enveloppe = b + u'*' + e + X + u'/' + p5 + u')';
        // The oscillation is multiplied by exp(∓X/τ), and the two superposed lines draw the
        // envelope a ± b·exp(∓X/τ).
        E << Y_ + sinus + u'*' + e + X + u'/' + p5 + u')';
        E << L2 + a + u'+' + enveloppe << L2 + a + u'-' + enveloppe;
        break;
    }
    case mgEchelon1:
        // The superposed lines are the asymptote Y = a and the tangent at the origin a·X/b.
        E << Y_ + a + QStringLiteral("*(1-exp(-") + X + u'/' + b + QStringLiteral("))");
        E << L2 + a << L2 + a + u'*' + X + u'/' + b;
        break;
    case mgPuissance:
        E << Y_ + a + u'*' + X + u'^' + b;
        break;
    case mgRadio:
        E << Y_ + a + QStringLiteral("*exp(-") + X + u'/' + b + u')';
        // The superposed line is the tangent at the origin, a·(1 − X/b).
        E << L2 + a + QStringLiteral("*(1-") + X + u'/' + b + u')';
        break;
    case mgQualite: {
        // a, b, ω0, λ, φ
        const QString amorti = QStringLiteral("exp(-") + p4 + u'*' + c + u'*' + X + u')';
        // The pseudo-pulsation is ω0·√(1−λ²) and the decay exp(−λ·ω0·X). The two superposed lines
        // are the envelope a ± b times that decay.
        E << Y_ + a + u'+' + b + u'*' + S + u'(' + c + u'*' + X + QStringLiteral("*sqrt(1-") + p4 +
                 QStringLiteral("^2)+") + p5 + QStringLiteral(")*") + amorti;
        E << L2 + a + u'+' + b + u'*' + amorti << L2 + a + u'-' + b + u'*' + amorti;
        break;
    }
    case mgHyperbolique:
        // The literal names Vm and KM match the names choisitNoms gives this shape.
        E << Y_ + QStringLiteral("Vm*") + X + QStringLiteral("/(KM+") + X + u')';
        break;
    case mgLineaire:
        E << Y_ + a + u'*' + X;
        break;
    case mgSigmoide:
        E << Y_ + a + QStringLiteral("+(") + b + u'-' + a + QStringLiteral(")/(1+(") + X + u'/' + c + QStringLiteral(")^") +
                 p4 + u')';
        break;
    case mgGauss:
        E << Y_ + a + QStringLiteral("*exp(-((") + X + u'-' + b + QStringLiteral(")/") + c + QStringLiteral(")^2/2)");
        break;
    case mgLorentz:
        E << Y_ + a + QStringLiteral("/((") + X + u'-' + b + QStringLiteral(")^2+(") + c + QStringLiteral("/2)^2)");
        break;
    case mgPasseBas1:
    case mgPasseHaut1:
    case mgPasseBande:
    case mgPasseBas2:
    case mgPasseHaut2:
        ecritFiltre(L2);
        break;
    case mgManuel:
    case mgAffineDouble:
        // These shapes get one empty line.
        E << QString();
        break;
    }
}

// The filters: gains in ratio or in decibels, second order with a quality factor or a
// damping coefficient (written as the letters Q and m).
void TmodeleGr::ecritFiltre(const QString &L2)
{
    const QString &X = nX, &Y = nY, &G0 = nomParam[1], &X0 = nomParam[2];
    const bool dB = ReglagesAjustement.GainDecibel;
    const bool Q = ReglagesAjustement.FacteurQualite;
    // D1 = |1 + j·X/X0|. With Q, DEN = |1 + j·(X/X0)/Q − (X/X0)²|; with m, DEN = |1 + 2j·m·X/X0 −
    // (X/X0)²|.
    const QString rapport = X + u'/' + X0;
    const QString D1 = QStringLiteral("abs(1+j*") + rapport + u')';
    const QString D2 = u'(' + rapport + QStringLiteral(")^2");
    const QString DEN = Q ? QStringLiteral("abs(1+j*") + rapport + QStringLiteral("/Q-") + D2 + u')'
                          : QStringLiteral("abs(1+2*j*m*") + rapport + u'-' + D2 + u')';
    const QString logX = QStringLiteral("*log(") + rapport + u')';
    QStringList &E = Expression;
    const QString Y_ = Y + u'=';
    switch (Genre) {
    case mgPasseBas1:
        E << (dB ? Y_ + G0 + QStringLiteral("-20*log(") + D1 + u')' : Y_ + G0 + u'/' + D1);
        // Low-pass: the superposed lines are the plateau G0 and the high-side asymptote G0·X0/X,
        // written G0 − 20·log(X/X0) in decibels.
        E << L2 + G0 << (dB ? L2 + G0 + QStringLiteral("-20") + logX : L2 + G0 + u'*' + X0 + u'/' + X);
        break;
    case mgPasseHaut1:
        E << (dB ? Y_ + G0 + QStringLiteral("+20") + logX + QStringLiteral("-20*log(") + D1 + u')'
                 : Y_ + G0 + u'*' + rapport + u'/' + D1);
        E << L2 + G0 << (dB ? L2 + G0 + QStringLiteral("+20") + logX : L2 + G0 + u'*' + rapport);
        break;
    case mgPasseBande: {
        const QString P = Q ? QStringLiteral("Q") : QStringLiteral("m");
        // With Q, the band-pass term is |1 + j·(X/X0 − X0/X)·Q|; with m, the bracket is divided by
        // 2m instead. Its two superposed lines divide or multiply by P on either side of X0.
        const QString D = QStringLiteral("abs(1+j*(") + rapport + u'-' + X0 + u'/' + X +
                          (Q ? QStringLiteral(")*Q)") : QStringLiteral(")/2/m)"));
        E << (dB ? Y_ + G0 + QStringLiteral("-20*log(") + D + u')' : Y_ + G0 + u'/' + D);
        if (dB)
            E << u'\'' + L2 + G0 + QStringLiteral("-20*log(") + rapport + u'*' + P + u')'
              << u'\'' + L2 + G0 + QStringLiteral("+20*log(") + rapport + u'/' + P + u')';
        else
            E << u'\'' + L2 + G0 + u'*' + X0 + u'/' + X + u'/' + P << u'\'' + L2 + G0 + u'*' + rapport + u'/' + P;
        break;
    }
    case mgPasseBas2:
        E << (dB ? Y_ + G0 + QStringLiteral("-20*log(") + DEN + u')' : Y_ + G0 + u'/' + DEN);
        E << L2 + G0
          << (dB ? L2 + G0 + QStringLiteral("-40") + logX : L2 + G0 + QStringLiteral("*(") + X0 + u'/' + X + QStringLiteral(")^2"));
        break;
    case mgPasseHaut2:
        E << (dB ? Y_ + G0 + QStringLiteral("+40") + logX + QStringLiteral("-20*log(") + DEN + u')'
                 : Y_ + G0 + u'*' + D2 + u'/' + DEN);
        E << L2 + G0 << (dB ? L2 + G0 + QStringLiteral("+40") + logX : L2 + G0 + u'*' + D2);
        break;
    default:
        break;
    }
}

void TmodeleGr::Init(TgenreModeleGr Agenre, THoteModele &Agraphe, int Numero)
{
    Genre = Agenre;
    // A number outside 1..NbreIntervalles is replaced by 1. It is the suffix unique appends.
    numeroModele = Numero >= 1 && Numero <= NbreIntervalles ? Numero : 1;
    const TcoordonneeModele c = Agraphe.Coordonnee(1);
    nX = c.nomX;
    nY = c.nomY;
    mondeGr = 1;
    choisitNoms();
    Expression.clear();
    // The host is asked for radians before the lines are written. The quality shape's argument
    // ω0·X has no 2π or 360 factor.
    if (Genre == mgQualite)
        Agraphe.PassageEnRadian(true);
    ecritLignes();
}

void TmodeleGr::GetParametres(TableauParam &p) const
{
    // Each shape slot is matched to a document parameter through its name. Names that do not
    // resolve to a number in 1..MaxParametres are skipped, and SetParametres below uses the same
    // mapping.
    for (int i = 1; i <= NbreParamModeleGr[Genre]; ++i) {
        const int j = NumeroParam(IndexNom(nomParam[i]));
        if (j >= 1 && j <= MaxParametres)
            p[j] = parametreGr[i];
    }
}

void TmodeleGr::SetParametres(const TableauParam &p)
{
    for (int i = 1; i <= NbreParamModeleGr[Genre]; ++i) {
        const int j = NumeroParam(IndexNom(nomParam[i]));
        if (j >= 1 && j <= MaxParametres)
            parametreGr[i] = p[j];
    }
}
