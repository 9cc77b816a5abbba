// The header of a recovery copy, read from bytes as any input: a copy whose lengths do not fit
// its own size is refused, whatever they wrap to.
#include "numerics/formatSauvegarde.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

#include <limits>

namespace {

// A copy of old bytes, its header with the hashes of the new bytes' pages.
QByteArray copie(quint64 ancienne, quint64 nouvelle, qsizetype hashs, const QByteArray &anciens)
{
    return OctetsEntete({7, 42, ancienne, nouvelle, QByteArray(hashs * qsizetype(octetsHash), 'h')}) + anciens;
}

TEST(FormatSauvegarde, AHeaderIsReadOnlyWhenItsLengthsFitTheCopy)
{
    constexpr quint64 tres = std::numeric_limits<quint64>::max();
    const QByteArray anciens(5000, 'a');
    struct Cas
    {
        const char *quoi;
        QByteArray octets;
        bool lu;
    };
    const Cas cas[] = {
        {"whole", copie(5000, 4097, 2, anciens), true},
        {"empty new bytes", copie(5000, 0, 0, anciens), true},
        {"cut in its old bytes", copie(5000, 4097, 2, anciens).chopped(1), false},
        {"cut in its hashes", copie(5000, 4097, 2, anciens).first(qsizetype(octetsEnteteFixe) + 3), false},
        {"cut in its numbers", copie(5000, 4097, 2, anciens).first(20), false},
        {"another magic", QByteArray("MESURIEL-SAUVE2") + copie(5000, 4097, 2, anciens).sliced(15), false},
        // A new length near 2^64 whose count of pages wraps to none.
        {"new length wrapping the pages", copie(5000, tres, 0, anciens), false},
        {"new length wrapping the hashes", copie(5000, tres / 4, 0, anciens), false},
        {"old length past the copy", copie(tres, 4097, 2, anciens), false},
        {"old length wrapping the sum", copie(tres - qsizetype(octetsEnteteFixe) - 15, 4097, 2, anciens), false},
    };
    for (const Cas &c : cas) {
        TenteteSauvegarde e;
        EXPECT_EQ(LisEntete(c.octets, e), c.lu) << c.quoi;
    }
}

// A header that wraps is never sliced: the target against it is another file.
TEST(FormatSauvegarde, ATargetAgainstAWrappedHeaderIsAnotherFile)
{
    const QByteArray anciens(5000, 'a'), copieEntiere = copie(5000, std::numeric_limits<quint64>::max(), 0, anciens);
    TenteteSauvegarde e;
    e.peripherique = 7;
    e.inode = 42;
    e.ancienne = 5000;
    e.nouvelle = std::numeric_limits<quint64>::max();
    EXPECT_EQ(EtatCible(e, copieEntiere, 7, 42, QByteArray(6000, 'b')), Tetat::Etranger);
}

} // namespace
