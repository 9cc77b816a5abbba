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

#include "paires.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <stdexcept>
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

// The same document, built again only when another one (of another size) took its place:
// what a side does before its batch when its partner works on another document.
inline void RetrouveMesures(int nPages, int n)
{
    if (NbrePages != nPages || pages[1]->nmes() != n)
        ConstruitMesures(nPages, n);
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
inline Tcote AncreFromChars(const QString &fichier, int lignesEntete)
{
    return {[fichier, lignesEntete] {
        QFile f(fichier);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("read failed");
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
    }};
}

// The table imports: a new document, then `lit`, the import of a table of n rows, into the
// document emptied before each call.
template <class Lit>
Tcote ImporteTable(int n, Lit lit)
{
    DebutDocument();
    return {[n, lit] {
        ResetDocument();
        if (!lit() || pages[1]->nmes() != n || NbreGrandeurs != nVariablesMesure)
            throw std::runtime_error("import failed");
    }};
}

// The pairs of a table import, of 1,024 and of 131,072 rows: `lit(nom)` against the anchor,
// `fichier(n)` being the file of n rows with its `lignesEntete` header lines.
template <class Fichier, class Lit>
void PairesImport(const std::string &nom, Fichier fichier, int lignesEntete, Lit lit)
{
    for (int n : {1024, 131072}) {
        const std::string lignes = std::to_string(n);
        Paire(nom + "/" + lignes + " vs FromChars/" + lignes,
              [=] {
                  const QString f = fichier(n);
                  return ImporteTable(n, [=] { return lit(f); });
              },
              [=] { return AncreFromChars(fichier(n), lignesEntete); }, nom + " " + lignes + " rows / from_chars", 2)
            .Unite(benchmark::kMicrosecond);
    }
}
