#pragma once
// The help file opened by the desktop at one of its topics: the "Aide" buttons of the dialogs.
#include <QString>

// Topics of the help file (the ids of its sections).
inline const QString RubriqueSaisie = QStringLiteral("saisie");
inline const QString RubriqueFichiers = QStringLiteral("fichiers");
inline const QString RubriqueFormules = QStringLiteral("formules"); // formulas and units
inline const QString RubriqueGraphes = QStringLiteral("graphes");
inline const QString RubriqueModeles = QStringLiteral("modeles");
inline const QString RubriqueFourier = QStringLiteral("fourier");
inline const QString RubriqueStatistique = QStringLiteral("statistique");
inline const QString RubriqueNumerisation = QStringLiteral("numerisation"); // curves from a picture

// The topic of a message's help context (constmes::Aide…); the start of the help for a
// context without a topic of its own.
QString RubriqueAide(int contexte);

// Opens the HTML help at the topic; says so when the desktop cannot.
void OuvreAide(const QString &rubrique);
