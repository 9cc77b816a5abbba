#include "numerics/fichierIni.h"
#include "numerics/exceptions.h"
#include "numerics/mesutil.h"

#include <QFile>
#include <QList>

#include <SimpleIni.h>

#include <charconv>
#include <limits>
#include <string>

namespace {

// The text as SimpleIni reads it back from its own writing: one '\n' between lines, and a
// section line that lacks its ']' closed at the end of its line. SimpleIni would otherwise
// take such a line into the lines after it, and every save would make the file longer.
QByteArray TexteRegulier(QByteArray texte)
{
    texte.replace("\r\n", "\n").replace('\r', '\n');
    QList<QByteArray> lignes = texte.split('\n');
    for (QByteArray &ligne : lignes) {
        const QByteArray t = ligne.trimmed();
        if (t.startsWith('[') && !t.contains(']'))
            ligne = t + ']';
    }
    return lignes.join('\n');
}

} // namespace

struct TfichierIni::Tdonnees
{
    CSimpleIniA ini{true, false, false}; // UTF-8, one value per key, no multi-line values
};

TfichierIni::TfichierIni(const QString &nom) : nom_(nom), d_(std::make_unique<Tdonnees>())
{
    d_->ini.SetSpaces(false); // "key=value", as the file has always been written
    QFile f(nom);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray texte = TexteRegulier(f.readAll());
    if (d_->ini.LoadData(texte.constData(), std::size_t(texte.size())) < 0)
        d_->ini.Reset();
}

TfichierIni::~TfichierIni() = default;

QString TfichierIni::LitChaine(const char *section, const char *cle, const QString &defaut) const
{
    const char *v = d_->ini.GetValue(section, cle, nullptr);
    return v ? QString::fromUtf8(v) : defaut;
}

long TfichierIni::GetLongValue(const char *section, const char *cle, long defaut) const
{
    const char *v = d_->ini.GetValue(section, cle, nullptr);
    if (v == nullptr)
        return defaut;
    const std::string_view texte(v);
    long n = 0;
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), n);
    return erreur == std::errc() && fin == texte.data() + texte.size() && !texte.empty() ? n : defaut;
}

int TfichierIni::LitEntier(const char *section, const char *cle, int defaut) const
{
    const long n = GetLongValue(section, cle, defaut);
    return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max() ? int(n) : defaut;
}

bool TfichierIni::LitBooleen(const char *section, const char *cle, bool defaut) const
{
    return GetLongValue(section, cle, defaut ? 1 : 0) != 0;
}

QDateTime TfichierIni::LitDate(const char *section, const char *cle, const QDateTime &defaut) const
{
    const QDateTime d = QDateTime::fromString(LitChaine(section, cle), Qt::ISODate);
    return d.isValid() ? d : defaut;
}

void TfichierIni::EcritChaine(const char *section, const char *cle, const QString &valeur)
{
    d_->ini.SetValue(section, cle, valeur.toUtf8().constData());
}

void TfichierIni::EcritEntier(const char *section, const char *cle, long valeur)
{
    char tampon[24];
    const auto r = std::to_chars(tampon, tampon + sizeof tampon, valeur);
    d_->ini.SetValue(section, cle, std::string(tampon, r.ptr).c_str());
}

void TfichierIni::EcritBooleen(const char *section, const char *cle, bool valeur)
{
    d_->ini.SetValue(section, cle, valeur ? "1" : "0");
}

void TfichierIni::EcritDate(const char *section, const char *cle, const QDateTime &valeur)
{
    EcritChaine(section, cle, valeur.toString(Qt::ISODate));
}

void TfichierIni::SupprimeCle(const char *section, const char *cle)
{
    d_->ini.Delete(section, cle, false);
}

bool TfichierIni::Enregistre() const
{
    std::string texte;
    if (d_->ini.Save(texte) < 0)
        return false;
    try {
        return EcritAtomique(nom_, QByteArray::fromStdString(texte));
    } catch (const EMesuriel &) {
        return false; // protected by the user: kept as it is
    }
}
