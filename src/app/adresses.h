#pragma once
// The program's pages on the web: the mailing list, the author's site and the page of the
// latest version. Opened through the desktop, never through a shell.
#include <QString>

inline const QString AdresseListe = QStringLiteral("https://mesuriel.example.org/liste/");
inline const QString AdresseSite = QStringLiteral("https://mesuriel.example.org/");
inline const QString AdresseVersion = QStringLiteral("https://mesuriel.example.org/version/");
inline const QString AdresseContact = QStringLiteral("mesuriel@example.org");
