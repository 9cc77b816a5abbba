#include "files/mesfile.h"

#include "files/mesfileWin.h"
#include "numerics/constmes.h"
#include "numerics/ligneswin.h"
#include "numerics/mesutil.h"

#include <QFile>
#include <QSaveFile>

namespace {

// Position of the extension's dot in the name, or -1 (a dot of a folder does not count).
qsizetype pointExtension(const QString &nom)
{
    const qsizetype point = nom.lastIndexOf(u'.');
    const qsizetype dossier = std::max(nom.lastIndexOf(u'/'), nom.lastIndexOf(u'\\'));
    return point > dossier + 1 ? point : -1;
}

bool extensionEst(const QString &nom, QStringView ext)
{
    return ExtensionMajuscule(nom) == ext.toString().toUpper();
}

QString avecExtensionParDefaut(const QString &nom)
{
    return pointExtension(nom) < 0 ? nom + QStringLiteral(".mw3") : nom;
}

} // namespace

bool EcritAtomique(const QString &nom, const QByteArray &octets)
{
    QSaveFile fichier(nom);
    if (!fichier.open(QIODevice::WriteOnly))
        return false;
    if (fichier.write(octets) != octets.size()) {
        fichier.cancelWriting();
        return false;
    }
    return fichier.commit();
}

QString ExtensionMajuscule(const QString &nom)
{
    const qsizetype point = pointExtension(nom);
    return point < 0 ? QString() : nom.mid(point).toUpper();
}

QString ChangeExtension(const QString &nom, QStringView ext)
{
    if (extensionEst(nom, ext))
        return nom;
    const qsizetype point = pointExtension(nom);
    return (point < 0 ? nom : nom.left(point)) + ext.toString();
}

TchoixFichier ChoixOuverture(const QString &nom)
{
    const QString n = avecExtensionParDefaut(nom);
    if (extensionEst(n, u".mw3"))
        return {TmethodeFichier::LitWin, n};
    if (extensionEst(n, u".csv"))
        return {TmethodeFichier::LitCSV, n};
    if (extensionEst(n, u".wav"))
        return {TmethodeFichier::LitWav, n};
    if (extensionEst(n, u".mxml"))
        return {TmethodeFichier::LitXML, n};
    return {TmethodeFichier::LitTableur, n};
}

TchoixFichier ChoixEnregistrement(const QString &nom)
{
    if (extensionEst(nom, u".mw3"))
        return {TmethodeFichier::EcritWin, nom};
    return {TmethodeFichier::EcritXML, ChangeExtension(nom, u".mxml")};
}

TchoixFichier ChoixEnregistrementSous(const QString &nom)
{
    return {TmethodeFichier::EcritWin, ChangeExtension(nom, u".mw3")};
}

TchoixFichier ChoixAjout(const QString &nom)
{
    const QString n = avecExtensionParDefaut(nom);
    if (extensionEst(n, u".mw3"))
        return {TmethodeFichier::AjouteWin, n};
    if (extensionEst(n, u".csv"))
        return {TmethodeFichier::AjouteCSV, n};
    if (extensionEst(n, u".wav"))
        return {TmethodeFichier::LitWav, n};
    if (extensionEst(n, u".mxml"))
        return {TmethodeFichier::AjouteXML, n};
    return {TmethodeFichier::AjouteTableur, n};
}

bool TFichierMesuriel::AjouteXML(const QString &)
{
    ErreurFichier = constmes::erFormatFichier;
    return false;
}

// --- the native file on disk

bool EnregistreLignesWin(const QString &nom)
{
    const QByteArray travail = TexteTravailWin();
    if (!EcritAtomique(nom, RecodeFichierEcriture(travail)))
        return false;
    EcritCopieTravail(travail);
    return true;
}

bool ChargeLignesWin(const QString &nom, QByteArray *travail)
{
    QFile fichier(nom);
    if (!fichier.open(QIODevice::ReadOnly))
        return false;
    const QByteArray texte = RecodeFichierLecture(fichier.readAll());
    if (fichier.error() != QFileDevice::NoError)
        return false;
    ChargeTravailWin(texte);
    if (travail != nullptr)
        *travail = texte;
    return true;
}

void EcritCopieTravail(const QByteArray &travail)
{
    // The recovery copy only: a failure here does not undo the save or the read.
    if (!NomFichierTravail.isEmpty())
        EcritAtomique(NomFichierTravail, travail);
}
