#include "acquisition/assembleurOscillo.h"

#include "acquisition/decoupeLigne.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace {

constexpr double CompteParDefaut = 512; // a count that could not be read
constexpr int LongueurLigneMax = 255;   // longer, a line is no sample
// A line's rest comes within the link's time for this many bytes and this margin (a
// board's pause between its fields, a USB adapter holding a few bytes back).
constexpr double OctetsLigne = 32;
constexpr qint64 MargeLigneUs = 20'000;
// The old sweep's tail comes within this after "Start", and the link's time for what the
// board and the link hold.
constexpr qint64 DureeSuiteUs = 150'000;
constexpr double OctetsSuite = 512;
constexpr int PasPerdusMax = 3; // lines lost between two samples still in step
constexpr int PasSautMax = 16;  // lines lost between two of a sweep still on its step

// How far a time may stray from the step and still keep it: a clock read to a few µs.
double ecartAuPas(double pas) { return 1 + pas / 128; }

// The count of steps from one sample to another d µs after it, 1 to PasPerdusMax; 0 when d
// does not keep the step.
int pasDe(double d, double pas)
{
    if (!(pas > 0) || !(d > 0))
        return 0;
    const double m = std::nearbyint(d / pas);
    if (m < 1 || m > PasPerdusMax || std::abs(d - m * pas) > ecartAuPas(pas))
        return 0;
    return int(m);
}

// Whether a line d µs after the last one can be of the same sweep, a few lines lost
// between them.
bool dansLeFil(double d, double pas)
{
    const double m = std::nearbyint(d / pas);
    return m >= 1 && m <= PasSautMax && std::abs(d - m * pas) <= ecartAuPas(pas);
}

// The step of three times that go up by one to three steps each, the period asked of the
// board; 0 when they do not.
double pasDeTrois(double tx, double ty, double tz, double periode)
{
    return pasDe(ty - tx, periode) > 0 && pasDe(tz - ty, periode) > 0 ? periode : 0;
}

// The step of three times that go up by a step of their own, one each, of a board that keeps
// no part of the period asked (not a half, a third, two thirds of it, nor one to three
// times it); 0 when they do not.
double pasLibre(double tx, double ty, double tz, double periode)
{
    const double d1 = ty - tx, d2 = tz - ty, pas = (d1 + d2) / 2;
    if (!(d1 > 0) || !(d2 > 0) || std::abs(d1 - d2) > ecartAuPas(pas))
        return 0;
    for (int a = 1; a <= 3; ++a)
        for (int b = 1; b <= 3; ++b)
            if (std::abs(pas * b - periode * a) <= ecartAuPas(pas) * b)
                return 0;
    return pas;
}

// A whole number written in a field, a sign '+' allowed.
template <class T>
bool litNombre(QByteArrayView champ, T &v)
{
    if (champ.startsWith('+'))
        champ = champ.sliced(1);
    const char *fin = champ.data() + champ.size();
    const auto [p, ec] = std::from_chars(champ.data(), fin, v);
    return ec == std::errc() && p == fin && !champ.isEmpty();
}

// The time of a sample field: a whole number of µs however it is written ("40", "0.0",
// "0e0").
bool litTemps(QByteArrayView champ, double &t)
{
    double v = 0;
    if (!litNombre(champ, v) || !std::isfinite(v) || v < 0 || v != std::trunc(v))
        return false;
    t = v;
    return true;
}

double comptage(QByteArrayView champ)
{
    int v = 0;
    return litNombre(champ, v) ? v : CompteParDefaut;
}

// The fields of a line cut as the Arduino windows cut theirs (commas and/or blanks): the
// first ones in champs, their count returned (-1 for a line with a quote, which only the
// windows' own cutting reads).
int decoupe(QByteArrayView ligne, std::array<QByteArrayView, 4> &champs)
{
    if (ligne.contains('"'))
        return -1;
    const qsizetype n = ligne.size();
    const auto blanc = [&](qsizetype i) { return i < n && static_cast<unsigned char>(ligne[i]) <= ' '; };
    int m = 0;
    qsizetype p = 0;
    while (blanc(p))
        ++p;
    const auto ajoute = [&](qsizetype debut, qsizetype fin) {
        if (m < int(champs.size()))
            champs[std::size_t(m)] = ligne.sliced(debut, fin - debut);
        ++m;
    };
    while (p < n) {
        const qsizetype debut = p;
        while (p < n && !blanc(p) && ligne[p] != ',')
            ++p;
        ajoute(debut, p);
        while (blanc(p))
            ++p;
        if (p < n && ligne[p] == ',') {
            if (p + 1 == n)
                ajoute(n, n); // a final comma
            do
                ++p;
            while (blanc(p));
        }
    }
    return m;
}

} // namespace

// The link's time for a byte at the speed set (10 bits a byte). A board on a native USB port
// or a USB adapter follows no speed set: the reads measure the link's own pace, the fastest
// read of the last block (its bytes came after the read before it). How long the link may
// take is counted at the slower of the two; how soon the bytes may come, at the faster.
double TassembleurOscillo::microsParOctet() const { return 1e7 / std::max(etat_.reglages.baud, 300); }

double TassembleurOscillo::microsParOctetLent() const { return std::max(microsParOctet(), etat_.usParOctetMesure); }

double TassembleurOscillo::microsParOctetRapide() const
{
    return etat_.usParOctetMesure > 0 ? std::min(microsParOctet(), etat_.usParOctetMesure) : microsParOctet();
}

qint64 TassembleurOscillo::DelaiLigne() const { return qint64(OctetsLigne * microsParOctetLent()) + MargeLigneUs; }

qint64 TassembleurOscillo::DelaiSuite() const { return DureeSuiteUs + qint64(OctetsSuite * microsParOctetLent()); }

bool TassembleurOscillo::LigneEchantillon(QByteArrayView ligne, int voies)
{
    std::array<QByteArrayView, 4> champs;
    double t = 0;
    int c = 0;
    if (decoupe(ligne, champs) != voies + 1 || !litTemps(champs[0], t))
        return false;
    for (int i = 1; i <= voies; ++i)
        if (!litNombre(champs[std::size_t(i)], c))
            return false;
    return true;
}

QStringList TassembleurOscillo::Liste() const
{
    return DecoupeLigne(QString::fromLatin1(etat_.derniereLigne));
}

int TassembleurOscillo::LignesStockees() const
{
    return int(points_.size()) - (etat_.zero == TzeroOscillo::origine ? 1 : 0);
}

void TassembleurOscillo::Ouvre()
{
    etat_.chaineLue.clear();
    etat_.sauteLigne = etat_.tropLongue = etat_.douteuse = false;
    etat_.usParOctetMesure = 0; // another board, perhaps
}

// Whether a line at time t can be the old sweep's tail: a few steps of the old block's after
// its last time, as the sweep it went on with.
bool TassembleurOscillo::apresAncienne(double t) const
{
    const TetatOscillo &e = etat_;
    return e.pasAncien > 0 && t > e.finAncienne && dansLeFil(t - e.finAncienne, e.pasAncien);
}

void TassembleurOscillo::Commence(const TreglagesOscillo &r)
{
    TetatOscillo &e = etat_;
    // A board not stopped, or not yet, sends the last block's sweep on until it reads "Start".
    e.suiteAttendue = e.complet && e.pas > 0 && !points_.empty();
    e.finAncienne = e.suiteAttendue ? points_.back()[0] : 0;
    e.pasAncien = e.suiteAttendue ? e.pas : 0;
    // The link's pace: the fastest read of that block.
    if (e.complet && e.rapideMesure > 0)
        e.usParOctetMesure = e.rapideMesure;
    e.rapideMesure = 0;
    e.provisoire = e.enSuite = false;
    e.reglages = r;
    e.reglages.voies = std::clamp(r.voies, 1, 2);
    e.reglages.points = std::clamp(r.points, 4, 8192);
    e.zero = TzeroOscillo::aucun;
    e.tempsRecus = e.parIndex = e.sautEnAttente = e.complet = false;
    e.nbAttente = 0;
    e.pas = e.debutSegment = e.pasSegment = 0;
    e.lignesVues = e.lignesIgnorees = e.lignesSuite = 0;
    points_.clear();
    points_.reserve(std::size_t(e.reglages.points));
}

// The old sweep's tail goes on after the lines of it a clear threw away (the rest of the read
// that completed the block, what a window held up found): its last time is the last of theirs
// that keeps the old step.
void TassembleurOscillo::suiteJetee(QByteArrayView jetes)
{
    TetatOscillo &e = etat_;
    QByteArray ligne = e.sauteLigne ? QByteArray() : e.chaineLue;
    bool entiere = !e.sauteLigne;
    std::array<QByteArrayView, 4> champs;
    double t = 0;
    for (const char c : jetes) {
        if (static_cast<unsigned char>(c) >= 32) {
            ligne.append(c);
            continue;
        }
        if (entiere && decoupe(ligne, champs) == e.reglages.voies + 1 && litTemps(champs[0], t)
            && t > e.finAncienne && dansLeFil(t - e.finAncienne, e.pasAncien))
            e.finAncienne = t;
        ligne.resize(0);
        entiere = true;
    }
}

void TassembleurOscillo::Jette(QByteArrayView jetes, qint64 date)
{
    TetatOscillo &e = etat_;
    if (e.suiteAttendue)
        suiteJetee(jetes);
    e.chaineLue.resize(0);
    e.tropLongue = e.douteuse = false;
    // Nothing left at all: the line under way will never end. Else a line the clear cut has
    // its rest still to come.
    e.sauteLigne = !jetes.isEmpty() && static_cast<unsigned char>(jetes.back()) >= 32;
    e.dateLigne = e.dateVidage = e.dateLecture = date;
    e.octetsDepuisVidage = 0;
}

qsizetype TassembleurOscillo::Recoit(QByteArrayView octets, qint64 date)
{
    TetatOscillo &e = etat_;
    if (e.complet)
        return 0;
    if (octets.isEmpty()) {
        // Nothing came of the line's rest in the time the link needs to send it. A line a
        // clear cut is over; a line read in part, once a read made before this one had
        // already come past that time: one read held up says little, the board may have been
        // held up with it.
        if (LigneEnCours() && date - e.dateLigne >= DelaiLigne()) {
            if (e.sauteLigne || e.dateLecture - e.dateLigne >= DelaiLigne())
                finLigneEnCours();
            else if (!std::exchange(e.douteuse, true))
                e.finDouteuse = e.chaineLue.size();
        }
        finSuite(date);
        e.dateLecture = date;
        return 0;
    }
    // The bytes of this read came after the read before (or the clear), and no sooner than
    // the link carries them at its fastest. The read measures the link's pace: its bytes came
    // within the time since the read before.
    const double rapide = microsParOctetRapide();
    const auto arrivee = [&] {
        return std::max(e.dateLecture, e.dateVidage + qint64(double(e.octetsDepuisVidage) * rapide));
    };
    if (const double p = double(date - e.dateLecture) / double(octets.size());
        p > 0 && (e.rapideMesure == 0 || p < e.rapideMesure))
        e.rapideMesure = p;
    qsizetype pris = octets.size(), debutLigne = 0;
    for (qsizetype i = 0; i < octets.size() && !e.complet; ++i) {
        const auto octet = static_cast<unsigned char>(octets[i]);
        ++e.octetsDepuisVidage;
        if (octet >= 32) {
            if (e.sauteLigne)
                continue;
            if (e.chaineLue.isEmpty())
                debutLigne = i;
            if (e.chaineLue.size() < LongueurLigneMax)
                e.chaineLue.append(char(octet));
            else
                e.tropLongue = true;
            continue;
        }
        if (std::exchange(e.sauteLigne, false))
            continue;
        if (e.douteuse)
            jugeDouteuse();
        if (!e.chaineLue.isEmpty()) {
            const bool prise = finDeLigne(arrivee());
            if (e.complet)
                pris = prise ? i + 1 : debutLigne;
        }
    }
    if (!e.complet) {
        if (LigneEnCours())
            e.dateLigne = date;
        finSuite(date);
    }
    e.dateLecture = date;
    return pris;
}

// The line under way is over, its rest never to come: an incomplete line, left out.
void TassembleurOscillo::finLigneEnCours()
{
    TetatOscillo &e = etat_;
    if (!e.chaineLue.isEmpty()) {
        ++e.lignesVues;
        laisse();
    }
    e.chaineLue.resize(0);
    e.sauteLigne = e.tropLongue = e.douteuse = false;
}

// A line whose rest a read past its time did not find has just ended: when the bytes that
// came after make a sample line by themselves and not with it, they began a line of their
// own, and it is over; else they were its rest.
void TassembleurOscillo::jugeDouteuse()
{
    TetatOscillo &e = etat_;
    e.douteuse = false;
    const QByteArrayView ligne = e.chaineLue;
    if (e.tropLongue || e.finDouteuse <= 0 || e.finDouteuse >= ligne.size()
        || !LigneEchantillon(ligne.sliced(e.finDouteuse), e.reglages.voies)
        || LigneEchantillon(ligne, e.reglages.voies))
        return;
    ++e.lignesVues;
    laisse();
    e.chaineLue.remove(0, e.finDouteuse);
}

// The line just ended, come at the earliest at arrivee; false when it was not taken, the
// block having ended before it.
bool TassembleurOscillo::finDeLigne(qint64 arrivee)
{
    TetatOscillo &e = etat_;
    finSuite(arrivee);
    ++e.lignesVues;
    rendue_ = false;
    if (std::exchange(e.tropLongue, false))
        laisse();
    else
        traite(e.chaineLue);
    e.chaineLue.resize(0); // its room kept for the next line
    if (rendue_)
        --e.lignesVues;
    return !rendue_;
}

// Whether the old sweep's tail can still come at date.
void TassembleurOscillo::finSuite(qint64 date)
{
    if (etat_.suiteAttendue && date > etat_.dateVidage + DelaiSuite())
        etat_.suiteAttendue = false;
}

// One line: its fields, by the protocol's rules, then its place.
void TassembleurOscillo::traite(QByteArrayView ligne)
{
    TetatOscillo &e = etat_;
    e.derniereLigne.resize(0); // its room kept
    e.derniereLigne.append(ligne);
    std::array<QByteArrayView, 4> champs;
    int m = decoupe(ligne, champs);
    if (m < 0) { // quoted fields: the windows' own cutting
        const QStringList liste = Liste();
        m = int(liste.size());
        for (int j = 0; j < std::min(m, int(champs.size())); ++j)
            champs[std::size_t(j)] = guillemets_[std::size_t(j)] = liste[j].toLatin1();
    }
    const int n = e.reglages.voies;
    if (m != n + 1) {
        // A short line of counts before the first point is point 0, its fields the last
        // channels'. Not a line of words, nor one while the old sweep's tail may come: a stray.
        TpointOscillo p{0, CompteParDefaut, CompteParDefaut};
        bool comptes = m < n + 1 && points_.empty() && !e.suiteAttendue;
        for (int j = 0; j < m && comptes; ++j) {
            int c = 0;
            comptes = litNombre(champs[std::size_t(j)], c);
            p[std::size_t(j + n + 1 - m)] = c;
        }
        if (!comptes) {
            laisse();
            return;
        }
        e.zero = TzeroOscillo::ligneCourte;
        ajoute(p, 0);
        return;
    }
    TpointOscillo v{0, 0, 0};
    for (int i = 1; i <= n; ++i)
        v[std::size_t(i)] = comptage(champs[std::size_t(i)]);
    if (litTemps(champs[0], v[0])) {
        placeLigne(v);
        return;
    }
    if (e.tempsRecus) {
        laisse(); // a damaged line among lines that carry their time
        return;
    }
    // A board that sends no time: each sample at its index times the period, after an
    // origin made up with the first one's counts.
    if (points_.empty()) {
        points_.push_back({0, v[1], v[2]});
        e.zero = TzeroOscillo::origine;
    }
    e.parIndex = true;
    v[0] = double(points_.size()) * e.reglages.periode;
    ajoute(v, 0);
}

void TassembleurOscillo::placeLigne(const TpointOscillo &v)
{
    TetatOscillo &e = etat_;
    if (!e.tempsRecus) {
        e.tempsRecus = true;
        if (e.parIndex) {
            // The lines placed at their index were damaged ones: the block has times.
            laisse(LignesStockees() - (e.zero == TzeroOscillo::ligneCourte ? 1 : 0));
            points_.resize(e.zero == TzeroOscillo::ligneCourte ? 1 : 0);
            if (e.zero == TzeroOscillo::origine)
                e.zero = TzeroOscillo::aucun;
            e.parIndex = false;
        }
    }
    if (e.pas > 0)
        continue_(v);
    else
        attend(v);
}

// A line that waits for the run of three that begins the block (or begins it again).
void TassembleurOscillo::attend(const TpointOscillo &v)
{
    TetatOscillo &e = etat_;
    if (e.nbAttente == int(e.attente.size())) {
        std::move(e.attente.begin() + 1, e.attente.end(), e.attente.begin());
        --e.nbAttente;
        laisse();
    }
    e.attente[std::size_t(e.nbAttente++)] = v;
    commenceParTrois();
}

// The run of three lines in step that ends with the last one waiting, if any: the block
// begins with it (again, when it had begun), and the other lines waiting are left out.
void TassembleurOscillo::commenceParTrois()
{
    TetatOscillo &e = etat_;
    const auto temps = [&](int i) { return e.attente[std::size_t(i)][0]; };
    const int z = e.nbAttente - 1;
    int x0 = -1, y0 = -1;
    double pas = 0;
    for (int x = 0; x + 1 < z; ++x)
        for (int y = x + 1; y < z; ++y) {
            const double p = pasDeTrois(temps(x), temps(y), temps(z), e.reglages.periode);
            if (p > 0 && (x0 < 0 || temps(x) < temps(x0) || (temps(x) == temps(x0) && x > x0))) {
                x0 = x;
                y0 = y;
                pas = p;
            }
        }
    // Not in the period asked: a step of the board's own, three lines in a row.
    if (x0 < 0 && z >= 2 && (pas = pasLibre(temps(z - 2), temps(z - 1), temps(z), e.reglages.periode)) > 0) {
        x0 = z - 2;
        y0 = z - 1;
    }
    if (x0 < 0)
        return;
    const std::array<TpointOscillo, 3> trois{e.attente[std::size_t(x0)], e.attente[std::size_t(y0)],
                                             e.attente[std::size_t(z)]};
    // The other lines waiting are left out; those after the old block, the old sweep's tail
    // (however late they came: the board goes on with its sweep until it reads "Start").
    for (int i = 0; i < e.nbAttente; ++i)
        if (i != x0 && i != y0 && i != z) {
            if (temps(i) >= e.finAncienne && (e.suiteAttendue || apresAncienne(temps(i))))
                ++e.lignesSuite;
            else
                laisse();
        }
    e.nbAttente = 0;
    e.sautEnAttente = false;
    if (e.pas > 0 || (e.zero == TzeroOscillo::ligneCourte && trois[0][0] == 0)) {
        // The sweep began again (what the block held was the old sweep's tail, when it waited
        // for it or went on from the old block); or a real sample at time 0 takes the short
        // line's place.
        if (e.provisoire || e.enSuite)
            e.lignesSuite += LignesStockees();
        else
            laisse(LignesStockees());
        points_.clear();
    }
    // Lines from the old block's last time on, while its sweep's tail may come, make a block
    // that waits.
    e.provisoire = e.suiteAttendue && trois[0][0] >= e.finAncienne;
    if (!e.provisoire)
        e.suiteAttendue = false; // the new sweep has begun: the tail ended before it
    e.pas = pas;
    if (points_.empty()) {
        recommence(trois[0]);
    } else {
        e.enSuite = apresAncienne(trois[0][0]);
        e.debutSegment = trois[0][0];
        e.pasSegment = 0;
        ajoute(trois[0], 0);
    }
    for (std::size_t i = 1; i < trois.size(); ++i)
        if (!ajoute(trois[i], pasDe(trois[i][0] - trois[i - 1][0], pas))) {
            rendue_ = i + 1 < trois.size(); // the line just come is after the block
            break;
        }
}

// The block begins anew with that sample, after a point 0 at time 0 with its counts when it
// is not at time 0.
void TassembleurOscillo::recommence(const TpointOscillo &premier)
{
    TetatOscillo &e = etat_;
    points_.clear();
    e.enSuite = apresAncienne(premier[0]);
    e.zero = premier[0] == 0 ? TzeroOscillo::lu : TzeroOscillo::origine;
    if (e.zero == TzeroOscillo::origine)
        points_.push_back({0, premier[1], e.reglages.voies == 2 ? premier[2] : 0});
    e.debutSegment = premier[0];
    e.pasSegment = 0;
    ajoute(premier, 0);
}

// A line once the block has begun.
void TassembleurOscillo::continue_(const TpointOscillo &v)
{
    TetatOscillo &e = etat_;
    if (std::exchange(e.sautEnAttente, false)) {
        const TpointOscillo saut = e.saut;
        const int m = pasDe(v[0] - saut[0], e.pas);
        if (m > 0) {
            videAttente();
            if ((e.provisoire || e.enSuite) && !dansLeFil(saut[0] - e.dernier[0], e.pas)) {
                // A sweep of its own after the lines after the old block: these were its tail.
                e.lignesSuite += LignesStockees();
                e.provisoire = e.suiteAttendue;
                recommence(saut);
            } else {
                // The sweep went on past lines lost, or from one burst of the board's to the next.
                e.debutSegment = saut[0];
                e.pasSegment = 0;
                if (!ajoute(saut, 0)) {
                    rendue_ = true;
                    return;
                }
            }
            ajoute(v, m);
            return;
        }
        laisse(); // a stray line
    }
    const TpointOscillo dernier = e.dernier;
    const double d = v[0] - dernier[0];
    if (d > 0) {
        if (pasDe(d, e.pas) == 1) {
            videAttente();
            ajoute(v, 1);
        } else {
            e.saut = v;
            e.sautEnAttente = true;
        }
        return;
    }
    if (v == dernier) {
        laisse(); // sent twice
        return;
    }
    attend(v); // a stray, a late line, or the sweep beginning again
}

void TassembleurOscillo::videAttente()
{
    laisse(etat_.nbAttente);
    etat_.nbAttente = 0;
}

// Stores a point, nbPas steps of the sweep after the last (0: none to count); false when
// the block is complete. A block that waits holds no more than its points, the lines after
// them counted with the tail; a line in its step that came once the tail could no longer
// come shows it is a sweep of its own.
bool TassembleurOscillo::ajoute(const TpointOscillo &v, int nbPas)
{
    TetatOscillo &e = etat_;
    if (e.provisoire && !e.suiteAttendue && nbPas > 0)
        e.provisoire = false;
    if (int(points_.size()) >= e.reglages.points) {
        if (e.provisoire) {
            ++e.lignesSuite;
            e.dernier = v;
            return true;
        }
        termine(); // it was complete: the line is after it
        rendue_ = true;
        return false;
    }
    if (nbPas > 0) {
        e.pasSegment += nbPas;
        if (e.pasSegment >= 2)
            e.pas = (v[0] - e.debutSegment) / e.pasSegment;
    }
    points_.push_back({v[0], v[1], e.reglages.voies == 2 ? v[2] : 0});
    e.dernier = points_.back();
    if (int(points_.size()) < e.reglages.points || e.provisoire)
        return true;
    termine();
    return false;
}

void TassembleurOscillo::termine()
{
    TetatOscillo &e = etat_;
    e.complet = true;
    laisse(LignesEnAttente());
    e.nbAttente = 0;
    e.sautEnAttente = false;
}
