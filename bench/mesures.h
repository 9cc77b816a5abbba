// What the file benchmarks build alike: the values of an acquisition (a time, a position, a
// measured voltage and a count), a document of pages of them, such rows written as a table,
// and the table imports with their anchor, a bare std::from_chars pass over the table's text.
#pragma once

#include "document/formules/grandeurs.h"
#include "document/modele/cycledoc.h"
#include "document/modele/pages.h"
#include "document/modele/registre.h"
#include "numerics/affichenombre.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <string>

inline constexpr int nVariablesMesure = 4; // t, x, U, N

// Variable j of row `ligne` of page `page`.
inline double ValeurMesure(int page, int ligne, int j)
{
    const double t = ligne * 1e-3;
    switch (j) {
    case 0: return t;
    case 1: return std::sin(t * (page + 1)) * 0.25;
    case 2: return 4.2 + 1e-3 * std::cos(t * 7.0 + page);
    default: return double((ligne * 37 + page) % 1000);
    }
}

// A new document of the Variables t, x, U and N on nPages pages of n rows each, ',' as the
// decimal separator of its rows.
inline void ConstruitMesures(int nPages, int n)
{
    DebutDocument();
    ResetDocument();
    SeparateurDecimal = u',';
    for (const char *nom : {"t", "x", "U", "N"})
        AjouteExperimentale(QString::fromLatin1(nom), Variable);
    for (int p = 0; p < nPages; ++p) {
        NouvellePage();
        Tpage &page = *pages[pageCourante];
        page.SetNmes(n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < nVariablesMesure; ++j)
                (*page.ValeurVar[j])[i] = ValeurMesure(p, i, j);
    }
}

// The file `nom` of a folder that lasts as long as the program: the header lines `entete`,
// then n rows of the first page's values (15 significant digits) separated by sep.
inline QString FichierMesures(const QString &nom, const std::string &entete, char sep, int n)
{
    static QTemporaryDir dossier;
    std::string texte = entete;
    char buf[32];
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < nVariablesMesure; ++j) {
            texte.append(buf, std::to_chars(buf, buf + sizeof buf, ValeurMesure(0, i, j), std::chars_format::general, 15).ptr);
            texte += j + 1 < nVariablesMesure ? sep : '\n';
        }
    const QString chemin = dossier.filePath(nom);
    QFile f(chemin);
    if (f.open(QIODevice::WriteOnly))
        f.write(texte.data(), qint64(texte.size()));
    return chemin;
}

// The anchor of the table imports: the file read whole, its first `lignesEntete` lines
// skipped, then every number converted by std::from_chars, one separator after each.
inline void AncreFromChars(benchmark::State &state, const QString &fichier, int lignesEntete)
{
    for (auto _ : state) {
        QFile f(fichier);
        if (!f.open(QIODevice::ReadOnly)) {
            state.SkipWithError("read failed");
            break;
        }
        const QByteArray texte = f.readAll();
        const char *c = texte.constData();
        const char *const e = c + texte.size();
        for (int entete = 0; entete < lignesEntete; ++entete) {
            while (c < e && *c != '\n')
                ++c;
            ++c;
        }
        double s = 0;
        while (c < e) {
            double x = 0;
            c = std::from_chars(c, e, x).ptr + 1;
            s += x;
        }
        benchmark::DoNotOptimize(s);
    }
}

// The table imports: a new document, then `lit`, the import of a table of n rows, into the
// document emptied before each run.
template <class Lit>
void ImporteTable(benchmark::State &state, int n, Lit lit)
{
    DebutDocument();
    for (auto _ : state) {
        ResetDocument();
        if (!lit() || pages[1]->nmes() != n || NbreGrandeurs != nVariablesMesure)
            state.SkipWithError("import failed");
    }
}
