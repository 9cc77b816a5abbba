#include "numerics/formatSauvegarde.h"
#include "numerics/fichierSysteme.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cstring>

namespace {

QByteArray hashBloc(const QByteArray &octets)
{
    return QCryptographicHash::hash(octets, QCryptographicHash::Sha256).first(octetsHash);
}

// Never wraps, whatever the length a header gives.
quint64 blocs(quint64 longueur) { return longueur / octetsBloc + (longueur % octetsBloc != 0); }

// The bytes of octets from position on, fewer at its end.
TlitOctets lecteurOctets(QByteArrayView octets)
{
    return [octets](quint64 position, std::size_t longueur, QByteArray &lu) {
        const quint64 taille = quint64(octets.size());
        const quint64 debut = std::min(position, taille);
        lu = octets.sliced(qsizetype(debut), qsizetype(std::min(quint64(longueur), taille - debut))).toByteArray();
        return true;
    };
}

bool zeros(QByteArrayView octets)
{
    return std::all_of(octets.begin(), octets.end(), [](char c) { return c == 0; });
}

} // namespace

QByteArray OctetsEntete(const TenteteSauvegarde &e)
{
    QByteArray o(magieSauvegarde, sizeof magieSauvegarde);
    for (const quint64 v : {e.peripherique, e.inode, e.ancienne, e.nouvelle})
        o.append(reinterpret_cast<const char *>(&v), sizeof v);
    return o + e.hashs;
}

bool EnteteSauvegarde(int cible, int nouveau, TenteteSauvegarde &e)
{
    struct stat c {}, n {};
    if (::fstat(cible, &c) != 0 || ::fstat(nouveau, &n) != 0)
        return false;
    e = {quint64(c.st_dev), quint64(c.st_ino), quint64(c.st_size), quint64(n.st_size), {}};
    QByteArray bloc;
    for (quint64 i = 0; i < blocs(e.nouvelle); ++i) {
        if (!litA(nouveau, off_t(i * octetsBloc), octetsBloc, bloc))
            return false;
        e.hashs += hashBloc(bloc);
    }
    return quint64(e.hashs.size()) == blocs(e.nouvelle) * octetsHash;
}

bool LisEnteteFixe(QByteArrayView fixe, quint64 tailleCopie, TenteteSauvegarde &e, std::size_t &octetsHashs)
{
    if (fixe.size() < qsizetype(octetsEnteteFixe) || !fixe.startsWith(QByteArrayView(magieSauvegarde, sizeof magieSauvegarde)))
        return false;
    quint64 v[4];
    std::memcpy(v, fixe.constData() + sizeof magieSauvegarde, sizeof v);
    e = {v[0], v[1], v[2], v[3], {}};
    // Each length checked against what the copy holds after the fixed part, without a sum or
    // a product that could wrap: the hashes, then the old bytes fill it exactly.
    if (tailleCopie < octetsEnteteFixe)
        return false;
    const quint64 reste = tailleCopie - octetsEnteteFixe;
    if (blocs(e.nouvelle) > reste / octetsHash)
        return false;
    octetsHashs = std::size_t(blocs(e.nouvelle) * octetsHash);
    return e.ancienne == reste - octetsHashs;
}

namespace {

// The header from the copy of tailleCopie bytes that lit reads.
bool lisEntete(const TlitOctets &lit, quint64 tailleCopie, TenteteSauvegarde &e)
{
    QByteArray fixe;
    std::size_t octetsHashs = 0;
    if (!lit(0, octetsEnteteFixe, fixe) || !LisEnteteFixe(fixe, tailleCopie, e, octetsHashs)
        || !lit(octetsEnteteFixe, octetsHashs, e.hashs))
        return false;
    return quint64(e.hashs.size()) == octetsHashs && tailleCopie == quint64(e.taille()) + e.ancienne;
}

} // namespace

bool LisEntete(QByteArrayView copie, TenteteSauvegarde &e) { return lisEntete(lecteurOctets(copie), quint64(copie.size()), e); }

bool LisEntete(int fd, TenteteSauvegarde &e)
{
    struct stat s {};
    if (::fstat(fd, &s) != 0)
        return false;
    return lisEntete([fd](quint64 position, std::size_t longueur, QByteArray &o) { return litA(fd, off_t(position), longueur, o); },
                     quint64(s.st_size), e);
}

Tetat EtatCible(const TenteteSauvegarde &e, quint64 longueur, const TlitOctets &cible, const TlitOctets &anciens)
{
    // The save gave the file its new length before writing when it grew it, after when it
    // shrank it, and so does the put back: any other length is not a state it left.
    if (longueur != e.ancienne && longueur != e.nouvelle)
        return Tetat::Etranger;
    bool ancien = longueur == e.ancienne, nouveau = longueur == e.nouvelle;
    QByteArray t, a;
    // Ranges of a block at most, cut at the end of the new bytes: the rest of an old file
    // longer than the new one follows them until the new length is set.
    for (quint64 debut = 0; debut < longueur;) {
        quint64 fin = std::min(debut - debut % octetsBloc + octetsBloc, longueur);
        if (debut < e.nouvelle)
            fin = std::min(fin, e.nouvelle);
        if (!cible(debut, std::size_t(fin - debut), t) || quint64(t.size()) != fin - debut)
            return Tetat::Etranger;
        const quint64 hash = debut / octetsBloc * octetsHash;
        // Past a length, the zeros of a file lengthened before its bytes were written.
        const bool estNouveau = debut < e.nouvelle ? debut % octetsBloc == 0 && std::min(debut + octetsBloc, e.nouvelle) == fin
                                                         && hash + octetsHash <= quint64(e.hashs.size())
                                                         && hashBloc(t) == e.hashs.sliced(qsizetype(hash), octetsHash)
                                                   : zeros(t);
        const quint64 finAncien = std::clamp(e.ancienne, debut, fin);
        const bool estAncien = anciens(debut, std::size_t(finAncien - debut), a) && a == t.first(qsizetype(finAncien - debut))
                               && zeros(QByteArrayView(t).sliced(qsizetype(finAncien - debut)));
        if (!estNouveau && !estAncien)
            return Tetat::Etranger;
        ancien = ancien && estAncien;
        nouveau = nouveau && estNouveau;
        debut = fin;
    }
    return ancien ? Tetat::Ancien : nouveau ? Tetat::Nouveau : Tetat::Dechire;
}

Tetat EtatCible(const TenteteSauvegarde &e, QByteArrayView copie, quint64 peripherique, quint64 inode,
                QByteArrayView cible)
{
    if (peripherique != e.peripherique || inode != e.inode || copie.size() < e.taille())
        return Tetat::Etranger;
    return EtatCible(e, quint64(cible.size()), lecteurOctets(cible), lecteurOctets(copie.sliced(e.taille())));
}

Tetat EtatCible(const TenteteSauvegarde &e, int copie, int cible)
{
    struct stat s {};
    if (::fstat(cible, &s) != 0 || quint64(s.st_dev) != e.peripherique || quint64(s.st_ino) != e.inode)
        return Tetat::Etranger;
    return EtatCible(
        e, quint64(s.st_size),
        [cible](quint64 position, std::size_t longueur, QByteArray &o) { return litA(cible, off_t(position), longueur, o); },
        [&](quint64 position, std::size_t longueur, QByteArray &o) {
            return litA(copie, e.taille() + off_t(position), longueur, o);
        });
}
