#pragma once
// The conversion formula of an oscilloscope channel: an expression in the variable V, the
// raw count of one sample, evaluated by muparser. A comma is read as a decimal point, as in
// every typed number; the arguments of a function are separated by ';'. The document's own
// formulas are not involved: a quantity named V changes nothing here.
#include <QString>

#include <memory>

class TParser
{
public:
    TParser();
    ~TParser();
    TParser(const TParser &) = delete;
    TParser &operator=(const TParser &) = delete;

    // Sets the formula of channel voie and evaluates it once on a count, since muparser
    // reads the text only at its first evaluation: a formula it cannot read raises
    // EMesuriel naming the channel, and the previous formula is lost.
    void Expression(const QString &formule, int voie);
    // The formula's value for the count V.
    double Value();

    double V = 0;

private:
    struct Tmu;
    std::unique_ptr<Tmu> mu_;
};
