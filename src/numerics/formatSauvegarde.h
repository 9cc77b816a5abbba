#pragma once
// The whole copy of a target written in place (".<name>.mesuriel-XXXXXX.sauve") holds, before
// the target's old bytes, what names the file it belongs to and the save that tore it: the
// file's device and inode, the old and new lengths, and a hash of each block of the new bytes.
// It is put back only over that same file while each of its blocks is an old or a new one: a
// file written whole since, by another save or another program, is never rolled back.
//
// A copy found beside a file is input like any other: its header is read from its bytes and
// checked against the copy's own size before anything is taken from it.
#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>
#include <functional>

#include <sys/types.h>

inline constexpr char magieSauvegarde[16] = "MESURIEL-SAUVE1";
inline constexpr std::size_t octetsBloc = 4096; // a page: a kill or a power cut leaves whole pages
inline constexpr std::size_t octetsHash = 8;
// The magic and the four numbers that begin every header, before the hashes.
inline constexpr std::size_t octetsEnteteFixe = sizeof magieSauvegarde + 4 * sizeof(quint64);

struct TenteteSauvegarde
{
    quint64 peripherique = 0, inode = 0, ancienne = 0, nouvelle = 0;
    QByteArray hashs; // octetsHash bytes a block of the new bytes
    off_t taille() const { return off_t(octetsEnteteFixe) + off_t(hashs.size()); }
};

// The header's bytes, as they begin the copy.
QByteArray OctetsEntete(const TenteteSauvegarde &e);
// The header of the copy of the file cible about to be written with the bytes of nouveau.
bool EnteteSauvegarde(int cible, int nouveau, TenteteSauvegarde &e);

// The fixed part of a header (its first octetsEnteteFixe bytes, or fewer) of a copy of
// tailleCopie bytes: its numbers in e, and the count of bytes of its hashes that follow them;
// false for any other file, or a copy whose lengths do not fit its size.
bool LisEnteteFixe(QByteArrayView fixe, quint64 tailleCopie, TenteteSauvegarde &e, std::size_t &octetsHashs);
// The header of a whole copy, from all its bytes; false for any other file, or a copy cut.
bool LisEntete(QByteArrayView copie, TenteteSauvegarde &e);
// The same from the copy's descriptor.
bool LisEntete(int fd, TenteteSauvegarde &e);

// What the target is to a copy of its old bytes: another file, or changed since by another
// write (Etranger); its old bytes or its new ones, whole; or torn by that save, each block old
// or new.
enum class Tetat { Etranger, Ancien, Nouveau, Dechire };

// longueur bytes at position (fewer at the end); false on an error.
using TlitOctets = std::function<bool(quint64 position, std::size_t longueur, QByteArray &octets)>;
// The target of longueur bytes, read by cible, against the copy of header e whose old bytes
// anciens reads (from the first one, after the header).
Tetat EtatCible(const TenteteSauvegarde &e, quint64 longueur, const TlitOctets &cible, const TlitOctets &anciens);
// The same for a target of the device and inode given, from the bytes of the copy and of the target.
Tetat EtatCible(const TenteteSauvegarde &e, QByteArrayView copie, quint64 peripherique, quint64 inode,
                QByteArrayView cible);
// The same for the target fd (its device, inode and bytes) and the copy's descriptor.
Tetat EtatCible(const TenteteSauvegarde &e, int copie, int cible);
