/*
 * Keyword tables whose index is the function code, and a name lookup over the one-argument table.
 * Each array lists its names in code order, so a keyword's position is its CodeFonction or
 * CodeFonctionGlb value. Some column-wide keywords appear at two positions, in both languages.
 */
#include "document/formules/nomsFonctions.h"

const std::array<QStringView, NbreFonctions> nomFonction{
    u"ABS",   u"SIGN",   u"ECH",  u"OPP",   u"INV",    u"ATAN",    u"INT",     u"CEIL",
    u"FLOOR", u"FRAC",   u"ROUND", u"SQR",  u"SQRT",   u"EXP",     u"LN",      u"LOG",
    u"SIN",   u"COS",    u"TAN",  u"SINC",  u"SC1",    u"J1C",     u"J1C1",    u"ERF",
    u"RAND",  u"ASIN",   u"ACOS", u"GAMMA", u"FACT",   u"CH",      u"SH",      u"TH",
    u"NOT",   u"ATH",    u"RE",   u"IM",    u"ARG",    u"",        u"TODATE",  u"EXTMOIS",
    u"EXTJOUR", u"EXTANNEE", u"EXTHEURE", u"DEGDEC", u"", u""};

const std::array<QStringView, NbreFonctionsGlb> nomFonctionGlb{
    u"MIN",     u"POS",      u"MOYP",    u"MOY",     u"MOYF",   u"SOMME",  u"SOMMEF",
    u"EFF",     u"INIT",     u"FREQ",    u"FREQINST", u"PHASE", u"BRUIT",  u"STDEV",
    u"PENTE",   u"ORIGINE",  u"CNP",     u"CRENEAU", u"TRIANGLE", u"FILTRE", u"FILTRE",
    u"ENV",     u"HARM",     u"CORR",    u"SOLVE",   u"",       u"",       u"DIFF",
    u"DIFF2",   u"AIRE",     u"LISSE",   u"TCORR",   u"PHASEC", u"INTG",   u"INTG",
    u"INTGD",   u"POISSON",  u"GAUSS",   u"BINOM",   u"BESSEL", u"MODUL",  u"",
    u"",        u"MAX"};

const std::array<QStringView, NbreFonctionsGlb> nomFonctionGlbAnglais{
    u"MIN",     u"POS",      u"AVG",     u"MEAN",    u"MEANF",  u"SUM",    u"SUMF",
    u"RMS",     u"INIT",     u"FREQ",    u"FREQINST", u"PHASE", u"NOISE",  u"STDEV",
    u"SLOPE",   u"ORIGIN",   u"CNP",     u"CRENEAU", u"TRIANGLE", u"FILTER", u"FILTER",
    u"ENV",     u"HARM",     u"CORR",    u"SOLVE",   u"",       u"",       u"DIFF",
    u"DIFF2",   u"AIRE",     u"LISSE",   u"TCORR",   u"PHASEC", u"INTG",   u"INTG",
    u"INTGD",   u"POISSON",  u"GAUSS",   u"BINOM",   u"BESSEL", u"MODUL",  u"",
    u"",        u"MAX"};

bool ChercheFonction(QStringView nom, CodeFonction &code)
{
    // Without this check an empty name would equal the unnamed slots and return the first of them.
    if (nom.isEmpty())
        return false;
    // A linear scan in code order, where the first match wins and case is ignored, so "sqrt" and
    // "Sqrt" both give the code of SQRT.
    for (int i = 0; i < NbreFonctions; ++i)
        if (nom.compare(nomFonction[i], Qt::CaseInsensitive) == 0) {
            // The index is the code; on failure code is left as the caller set it.
            code = static_cast<CodeFonction>(i);
            return true;
        }
    return false;
}
