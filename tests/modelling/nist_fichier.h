#pragma once
// A NIST StRD nonlinear regression file: its parameters (two starts, certified value and
// standard deviation) and its data columns by name.
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include <gtest/gtest.h>

#include <vector>

// What a file gives: per parameter its two starts, certified value and deviation; the data
// columns by name.
struct FichierNist
{
    struct Parametre
    {
        QString nom;
        double depart[2];
        double certifie;
        double ecart;
    };
    std::vector<Parametre> parametres;
    QStringList colonnes;
    std::vector<std::vector<double>> lignes;
};

inline FichierNist Lit(const QString &nom)
{
    FichierNist f;
    QFile fichier(QStringLiteral(MESURIEL_FIXTURES "/nist/") + nom + QStringLiteral(".dat"));
    EXPECT_TRUE(fichier.open(QIODevice::ReadOnly | QIODevice::Text)) << nom.toStdString();
    QTextStream in(&fichier);
    const QRegularExpression parametre(QStringLiteral(R"(^\s*(b\d+)\s*=\s*(\S+)\s+(\S+)\s+(\S+)\s+(\S+)\s*$)"));
    bool donnees = false;
    while (!in.atEnd()) {
        const QString ligne = in.readLine();
        const QStringList champs = ligne.split(u' ', Qt::SkipEmptyParts);
        if (donnees) {
            if (champs.size() == f.colonnes.size()) {
                std::vector<double> v;
                for (const QString &c : champs)
                    v.push_back(c.toDouble());
                f.lignes.push_back(v);
            }
        } else if (const auto m = parametre.match(ligne); m.hasMatch()) {
            f.parametres.push_back({m.captured(1),
                                    {m.captured(2).toDouble(), m.captured(3).toDouble()},
                                    m.captured(4).toDouble(),
                                    m.captured(5).toDouble()});
        } else if (ligne.startsWith(QStringLiteral("Data:")) && !champs.contains(QStringLiteral("Response"))
                   && champs.size() >= 3 && !champs[1].front().isDigit()) {
            f.colonnes = champs.mid(1);
            donnees = true;
        }
    }
    return f;
}
