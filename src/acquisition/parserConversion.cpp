/*
 * Holds one muparser instance per channel formula, with the variable V bound to the member V so
 * that Value reads the current count. Expression checks a formula once before any sample is
 * converted.
 */
#include "acquisition/parserConversion.h"

#include "numerics/constmes.h"
#include "numerics/exceptions.h"

#include <muParser.h>

struct TParser::Tmu
{
    mu::Parser parseur;
};

TParser::TParser() : mu_(std::make_unique<Tmu>())
{
    mu_->parseur.SetArgSep(';');
    mu_->parseur.DefineVar("V", &V);
}

TParser::~TParser() = default;

void TParser::Expression(const QString &formule, int voie)
{
    QString texte = formule;
    texte.replace(u',', u'.');
    const double garde = V;
    try {
        mu_->parseur.SetExpr(texte.toStdString());
        // A trial count for the one evaluation that makes muparser read the text. V is put back
        // afterwards whichever way the evaluation ends.
        V = 512;
        mu_->parseur.Eval();
    } catch (const mu::Parser::exception_type &) {
        V = garde;
        // Leaves the parser on a formula it can read, so a later Value returns the raw count.
        mu_->parseur.SetExpr("V");
        throw EMesuriel(constmes::erConversionVoie + QString::number(voie) + QStringLiteral(" : ") + formule);
    }
    V = garde;
}

double TParser::Value() { return mu_->parseur.Eval(); }
