#pragma once
// The blocks of the Arduino oscilloscope, assembled from the bytes the board sends, apart
// from any window. In: "Start" (Commence), the bytes of each read of the port with the date
// the read was made (µs of a monotonic clock), and the bytes each clear of the input threw
// away. Out: the block, each sample of one sweep at its own time, and the count of lines
// left out. The rules, in the order a line meets them:
// - A line ends at any byte below 32. The rest of a line begun before a clear is skipped.
//   A line a clear cut is over when a read finds none of its rest the link's time for a
//   whole line (and a margin) after the clear, or when a clear finds nothing at all: its
//   bytes are lost anyway, and waiting longer could skip the next line whole. A line read in
//   part is over only when the link was seen quiet past that time: a read or a clear that
//   finds nothing after a read that already came past it, or a clear that finds nothing at
//   all; or when, a read past its time having found nothing, the next bytes make a sample
//   line of their own that they do not make with it. A read that comes late and finds
//   nothing proves nothing: a board on the same machine, held up with the window, may not
//   have had its turn, and the line's rest comes in the next read.
// - A line "t,c1[,c2]" carries a sample. A shorter line of counts before the block's first
//   point is point 0 (time 0, the missing counts 512), unless the old sweep's tail may come;
//   a line whose time cannot be read is placed at its index while no line of the block had a
//   time; any other line is left out.
// - The block begins at the first of three lines whose times go up by a step, one to three
//   steps apart: a stray line is never its first sample. Of such runs, the one that starts
//   earliest in time wins, then the one whose first line came last. A block whose first
//   sample is not at time 0 gets a point 0 at time 0 with that sample's counts.
// - Then a line one step after the last point is a sample; two or more steps after it (lines
//   lost, a burst of the board's), or off the step, only when the next line keeps the step
//   with it. A line that goes back is left out, unless two more lines keep a step with it
//   and with each other: the board's sweep began again, and the block begins again with it.
// - A board not stopped after a block (or not yet, or not obeying) sends its sweep on until
//   it reads "Start": its tail, lines a few of the old block's steps after its last time
//   (or after the last line of it the clear at "Start" threw away). A block that begins
//   with them gives way to a sweep that goes back (the board's clock started again) or to
//   a sweep of its own ahead of them, off their step (the board's clock runs on: the tail
//   ended where the new sweep began); its lines, and those waiting
//   a few old steps after the old block, are then counted as the tail, never as left out,
//   however late they came. While the tail may come, lines after the old block make a block
//   that waits: it is the block once a line in its step comes when the tail can no longer
//   come, 150 ms and the link's time for 512 bytes after the clear at "Start". A line came
//   after the read before its own, and no sooner than the link carries the bytes since the
//   clear (a window held up does not make a tail a block). A board on a native USB port
//   follows no speed set: the fastest read of the last block measures the link's pace. The
//   link's time is counted at the slower of that and the speed set's, how soon bytes may
//   come at the faster.
//   Nothing of a new sweep is lost; a board whose clock runs on in step across "Start"
//   cannot be told from its tail, whose lines then begin the block.
#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

#include <array>
#include <vector>

// A point of a block: time (µs), then the counts of channels 1 and 2.
using TpointOscillo = std::array<double, 3>;

struct TreglagesOscillo
{
    int voies = 1;     // 1 or 2
    int points = 256;  // the block's size
    int periode = 500; // the sampling period asked of the board (µs)
    int baud = 57600;  // the link's speed
};

// Where point 0 of the block under way came from.
enum class TzeroOscillo { aucun, lu, origine, ligneCourte };

// The whole state of the assembly, one value.
struct TetatOscillo
{
    TreglagesOscillo reglages;
    // --- the line under way
    QByteArray chaineLue;       // its bytes
    bool sauteLigne = false;    // begun before a clear: skipped to its end
    bool tropLongue = false;    // longer than any sample line: no sample
    qint64 dateLigne = 0;       // the date of the read that brought its last byte
    bool douteuse = false;      // a read past its time found nothing: its rest may not come
    qsizetype finDouteuse = 0;  // its bytes then; those after may begin a line of their own
    QByteArray derniereLigne;   // the last line (its fields: Liste())
    // --- the dates of the reads
    qint64 dateLecture = 0;         // the last read or clear
    qint64 dateVidage = 0;          // the last clear
    qint64 octetsDepuisVidage = 0;  // bytes read since
    // --- the link's pace: the fastest read of the block (µs a byte over the time since the
    // read before), and of the last block (0: none measured)
    double rapideMesure = 0, usParOctetMesure = 0;
    // --- the old sweep's tail, which may come after "Start"
    bool suiteAttendue = false;
    double finAncienne = 0;     // the last block's last time
    double pasAncien = 0;       // and its step (0: no block before)
    bool provisoire = false;    // the block is made of lines after it: it waits
    bool enSuite = false;       // the block began a few old steps after it: it may be the tail
    // --- the block under way
    TzeroOscillo zero = TzeroOscillo::aucun;
    bool tempsRecus = false;  // a line of the block carried its time
    bool parIndex = false;    // its points stand at their index (no time yet)
    std::array<TpointOscillo, 16> attente{}; // lines that await a run of three in step
    int nbAttente = 0;
    TpointOscillo dernier{};    // the last line the block went on with (its last point)
    bool sautEnAttente = false; // a line ahead of it, off its step, held
    TpointOscillo saut{};
    double pas = 0;             // the sweep's step
    double debutSegment = 0;    // the first point since the last jump, and the steps since
    double pasSegment = 0;
    int lignesVues = 0, lignesIgnorees = 0, lignesSuite = 0;
    bool complet = false;
};

class TassembleurOscillo
{
public:
    // A port just opened: its first byte begins a line.
    void Ouvre();
    // "Start": a block begins.
    void Commence(const TreglagesOscillo &r);
    // The bytes of a read made at date (µs); the count of them taken: fewer than all when
    // the block was completed within them (the rest is its sweep's, for the clear).
    qsizetype Recoit(QByteArrayView octets, qint64 date);
    // The input was cleared at date: these bytes were in it.
    void Jette(QByteArrayView jetes, qint64 date);

    bool Complet() const { return etat_.complet; }
    // The points of the block under way (of the block once complete).
    const std::vector<TpointOscillo> &Points() const { return points_; }
    int LignesIgnorees() const { return etat_.lignesIgnorees; }
    // Lines of the old sweep's tail, and lines after a block that waited for it.
    int LignesSuite() const { return etat_.lignesSuite; }
    // Lines ended since "Start", incomplete ones over included: each stored, left out,
    // of the tail, or still awaiting its place.
    int LignesVues() const { return etat_.lignesVues; }
    int LignesStockees() const;
    int LignesEnAttente() const { return etat_.nbAttente + (etat_.sautEnAttente ? 1 : 0); }
    bool LigneEnCours() const { return etat_.sauteLigne || !etat_.chaineLue.isEmpty(); }
    const TetatOscillo &Etat() const { return etat_; }
    // The fields of the last line.
    QStringList Liste() const;
    // Whether a line by itself is a sample line of a board sending voies channels: its time,
    // then its counts, each a number.
    static bool LigneEchantillon(QByteArrayView ligne, int voies);
    // How long the rest of a line may take (µs), and how long after the clear at "Start"
    // the old sweep's tail may come.
    qint64 DelaiLigne() const;
    qint64 DelaiSuite() const;

private:
    bool finDeLigne(qint64 arrivee);
    void finLigneEnCours();
    void jugeDouteuse();
    bool apresAncienne(double t) const;
    void suiteJetee(QByteArrayView jetes);
    void traite(QByteArrayView ligne);
    void placeLigne(const TpointOscillo &v);
    void attend(const TpointOscillo &v);
    void commenceParTrois();
    void continue_(const TpointOscillo &v);
    void recommence(const TpointOscillo &premier);
    bool ajoute(const TpointOscillo &v, int nbPas);
    void laisse(int n = 1) { etat_.lignesIgnorees += n; }
    void videAttente();
    void finSuite(qint64 date);
    void termine();
    double microsParOctet() const;
    double microsParOctetLent() const;
    double microsParOctetRapide() const;

    TetatOscillo etat_;
    std::vector<TpointOscillo> points_;
    bool rendue_ = false; // the line being placed came after the block: not taken
    std::array<QByteArray, 4> guillemets_; // the fields of a line read with quotes
};
