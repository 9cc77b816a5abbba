#include "numerics/fichierAtomique.h"
#include "numerics/constmes.h"
#include "numerics/ecritureEnPlace.h"
#include "numerics/exceptions.h"
#include "numerics/fichierSysteme.h"
#include "numerics/mesutil.h"
#include "numerics/verrouLecture.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <new>

QString DebutTemporaire(const QString &nom)
{
    const QFileInfo f(nom);
    // The target's name is cut (never inside a character) so that the whole name fits, with
    // the longer of the two ends.
    const qsizetype place = octetsNomMax - 1 - marqueTemporaire.size() - lettresAleatoires
                            - std::max(FinTemporaire.size(), FinSauvegarde.size());
    QString base = f.fileName();
    while (base.toUtf8().size() > place) {
        base.chop(1);
        if (!base.isEmpty() && base.back().isHighSurrogate())
            base.chop(1);
    }
    return f.dir().filePath(u'.' + base + marqueTemporaire.toString());
}

bool FichierProtege(const QString &nom)
{
    const QByteArray natif = cheminNatif(cibleReelle(nom));
    struct stat s {};
    if (::stat(natif.constData(), &s) != 0)
        return false;
    // The administrator may write anything: only the permission bits tell what the owner meant.
    if (::geteuid() == 0)
        return (s.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    return ::faccessat(AT_FDCWD, natif.constData(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM);
}

TfichierAtomique::TfichierAtomique(const QString &nom) : nom_(nom), cible_(cibleReelle(nom)) {}

void TfichierAtomique::refuseProtege()
{
    if (FichierProtege(cible_))
        refuse(constmes::erFichierProtege);
}

TfichierAtomique::~TfichierAtomique() { Abandonne(); }

bool TfichierAtomique::Ouvre(OpenMode mode)
{
    Abandonne();
    echec_ = false;
    enPlace_ = false;
    unsetError();
    cible_ = cibleEcriture(nom_); // never through a link another user planted
    refuseProtege();
    RetireTemporairesPerimes(cible_);
    // The target opened without following a link anywhere in its path: its state and its
    // attributes are those of the file checked, never of another that a name takes meanwhile.
    const int ancien = ouvreSansLien(cible_, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat existant {};
    const bool existe = ancien >= 0 ? ::fstat(ancien, &existant) == 0
                                    : errno != ENOENT && ::lstat(cheminNatif(cible_).constData(), &existant) == 0;
    // In place of a file: private, then with that file's owner, group and permissions; a new
    // file gets the usual ones.
    QString nom;
    const int fd = creeVerrouille(DebutTemporaire(cible_), FinTemporaire, existe ? 0600 : 0666, nom);
    if (fd < 0) {
        if (ancien >= 0)
            ::close(ancien);
        refuseLienApparu();
        return false;
    }
    if (existe) {
        struct stat cree {};
        const bool autreProprietaire = ::fstat(fd, &cree) != 0 || cree.st_uid != existant.st_uid
                                       || cree.st_gid != existant.st_gid;
        // Only the administrator gives a file to another user: a file the saver cannot give
        // back to its owner is written in place.
        if (autreProprietaire && ::fchown(fd, existant.st_uid, existant.st_gid) != 0)
            enPlace_ = S_ISREG(existant.st_mode);
        ::fchmod(fd, existant.st_mode & 07777); // after the owner, which clears the set-id bits
        // Then the access list, which sets the group bits, and the other extended attributes:
        // a file that cannot take them (or whose attributes this user may not read) is
        // written in place too.
        if (!enPlace_ && (ancien < 0 || !copieAttributs(ancien, fd)))
            enPlace_ = S_ISREG(existant.st_mode);
    }
    if (ancien >= 0)
        ::close(ancien);
    if (!QFile::open(fd, mode, QFileDevice::AutoCloseHandle)) {
        retireSiMeme(nom, fd);
        ::close(fd);
        return false;
    }
    temporaire_ = nom;
    return true;
}

bool TfichierAtomique::Valide()
{
    if (temporaire_.isEmpty() || !isOpen())
        return false;
    bool ok = !echec_ && flush() && error() == QFileDevice::NoError && synchronise(handle());
    refuseProtege(); // protected while it was written
    const QByteArray natif = cheminNatif(temporaire_);
    ok = ok && memeFichier(handle(), natif)
         && (enPlace_ ? ecritEnPlace() : renommeParDessus(temporaire_, cible_));
    if (!ok || enPlace_) { // written in place, the temporary has served
        Abandonne();
        if (!ok)
            refuseLienApparu();
        return ok;
    }
    temporaire_.clear();
    close();
    // Else a power cut may bring the old file back. The file is in place: nothing from here
    // on makes the save a failure, not even memory running out.
    try {
        synchroniseDossier(cible_);
    } catch (const std::bad_alloc &) {
    }
    return true;
}

void TfichierAtomique::refuseLienApparu()
{
    // A link that took the place of a part of the path since the walk stops the save (no
    // write goes through one): the walk made again names it, as it names one planted before.
    const int erreur = errno;
    try {
        cibleEcriture(nom_);
    } catch (const EMesuriel &) {
        Abandonne();
        throw;
    }
    errno = erreur;
}

void TfichierAtomique::refuse(const QString &format)
{
    Abandonne();
    throw EMesuriel(format.arg(QDir::toNativeSeparators(nom_)));
}

bool TfichierAtomique::ecritEnPlace()
{
    switch (EcritEnPlace(cible_, handle())) {
    case TecritureEnPlace::Ecrit:
        return true;
    case TecritureEnPlace::Echec:
        break;
    case TecritureEnPlace::Occupe:
        refuse(constmes::erFichierOuvertAilleurs);
    case TecritureEnPlace::Dechire:
        refuse(constmes::erFichierIncompletNonEnregistre);
    }
    return false;
}

qint64 TfichierAtomique::writeData(const char *donnees, qint64 longueur)
{
    const qint64 n = QFile::writeData(donnees, longueur);
    if (n != longueur)
        echec_ = true; // a short write spoils the whole file, whatever follows
    return n;
}

void TfichierAtomique::Abandonne()
{
    if (!temporaire_.isEmpty()) {
        if (isOpen())
            retireSiMeme(temporaire_, handle());
        temporaire_.clear();
    }
    if (isOpen())
        close();
}
