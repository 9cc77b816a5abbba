#pragma once
// The preferences file (mesurielM.ini): read whole when the object is made, changed in
// memory, written back by Enregistre. Sections and keys are found without regard to case;
// the order of sections and keys and every value's text are kept as they are, so a writer
// that changes a few keys leaves the rest of the file alone. Each writer makes its own
// object, which reads the file again: sections written meanwhile by another window are
// not lost.
// Values: integers in decimal, Booleans "0"/"1" (read as an integer, any other value than
// 0 being true), colours as 24-bit integers, dates as ISO 8601 text.
#include <QDateTime>
#include <QString>

#include <memory>

class TfichierIni
{
public:
    // A missing or unreadable file gives an empty object: every read gives its default.
    explicit TfichierIni(const QString &nom);
    ~TfichierIni();
    TfichierIni(const TfichierIni &) = delete;
    TfichierIni &operator=(const TfichierIni &) = delete;

    QString LitChaine(const char *section, const char *cle, const QString &defaut = {}) const;
    // The whole value as a decimal integer; the default when the key is missing or its
    // value is not one.
    long GetLongValue(const char *section, const char *cle, long defaut) const;
    int LitEntier(const char *section, const char *cle, int defaut) const;
    bool LitBooleen(const char *section, const char *cle, bool defaut) const;
    QDateTime LitDate(const char *section, const char *cle, const QDateTime &defaut) const;

    // A key written for the first time goes at the end of its section, a new section at
    // the end of the file.
    void EcritChaine(const char *section, const char *cle, const QString &valeur);
    void EcritEntier(const char *section, const char *cle, long valeur);
    void EcritBooleen(const char *section, const char *cle, bool valeur);
    void EcritDate(const char *section, const char *cle, const QDateTime &valeur);
    void SupprimeCle(const char *section, const char *cle);

    // Writes the file; the file on disk is replaced only once the new one is whole. False
    // when it could not be written or the user protected it (the old file is then as it
    // was); the preferences are written at many moments, and only the options dialog says so.
    bool Enregistre() const;

private:
    struct Tdonnees;
    QString nom_;
    std::unique_ptr<Tdonnees> d_;
};
