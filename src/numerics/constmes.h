#pragma once
// The central table of the program's messages. Texts are used exactly as they stand;
// every message shown to the user comes from here. Each area keeps its own block.
#include <QString>

namespace constmes {

// --- vectors, complex numbers, linear systems
inline const QString erSystemeLineaire = QStringLiteral("Erreur résolution système linéaire");
inline const QString erPuissanceNonEntiere = QStringLiteral("Puissance non entière");

// --- number entry
inline const QString erNombreMalEcrit = QStringLiteral("Nombre mal écrit");
inline const QString erIdentificateurTropLong = QStringLiteral("Identificateur trop long");
inline const QString erInterne = QStringLiteral("Erreur interne");
inline const QString erExpressionTropCompliquee = QStringLiteral("Expression trop compliquée");
inline const QString erChaineVide = QStringLiteral("chaine vide");
inline const QString erNombre = QStringLiteral("Erreur nombre");
inline const QString erParentheseOuvrante = QStringLiteral("Erreur (");
inline const QString erParentheseFermante = QStringLiteral("Erreur )");

// --- graph kernel
inline const QString erNombreGraduations =
    QStringLiteral("Nombre de graduations <2 ou >64 => retour au mode automatique");

} // namespace constmes
