// The block assembler against a simulated board that fails anywhere (carteOscillo.h): runs of
// sweeps read as the window reads them, every stored point checked against what the board
// sent. What no rule can tell from a sample is let pass by a rule of the checker, named.
#include "carteOscillo.h"

#include "acquisition/decoupeLigne.h"
#include "acquisition/assembleurOscillo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The kinds the checker lets pass, as no line can tell them from a sample; each names the
// sample the point stands for:
enum Indetectable {
    // the damaged line of a sample, at that sample's own time to a clock's few µs (its counts
    // damaged, or a digit of its time): stored as that sample, in its place;
    tempsAuPas,
    // a damaged line (or bytes of two lines run together) at the time of another sample of
    // the sweep whose own line never came whole in the block's reads (lost or damaged too),
    // or came whole just before or after it: it stands where that sample would, and nothing
    // tells which of two lines at one time is the sample;
    aLaPlaceDUnPerdu,
    // a line shorter than a sample line before the block's first sample: the protocol makes
    // it point 0 (time 0, the counts it lacks 512), until a sample at time 0 comes;
    ligneCourteEnTete,
    // a board whose clock runs on across "Start": while the old sweep's tail may still come,
    // a new sweep in step with it cannot be told from it (the tail begins the block), nor a
    // jump from one burst of the new sweep to the next from the jump from the tail to the new
    // sweep (the block begins at that burst);
    horlogeSansRupture,
    // a sweep's sample that no two samples follow in step closely enough (within three steps
    // of the period asked; the very next two lines, for a board that keeps a step of its
    // own), the lines after it lost or damaged, cannot be told from a stray: the block
    // begins after it;
    premierIsole,
    nombreIndetectables
};
const char *const nomsIndetectables[] = {"tempsAuPas", "aLaPlaceDUnPerdu", "ligneCourteEnTete", "horlogeSansRupture",
                                         "premierIsole"};

// A line as the window cut it from the bytes it read: its bytes on the link, and the board's
// line it is whole and unharmed, or -1. An incomplete line is one whose rest never came.
struct LigneLue
{
    qsizetype debut = 0, fin = 0;
    int ligne = -1;
    bool complete = true;
};

// The cut of the bytes into lines by the rules the window follows (a line ends at a byte
// below 32; a clear skips the rest of the line it cut, or ends it when it found nothing; a
// read that finds nothing of a line's rest may end it, when the assembler says its time is
// over, or leave it in doubt: the bytes after it then begin a line of their own when they
// make a sample line by themselves and not with it).
class Decoupe
{
public:
    explicit Decoupe(const CarteOscillo &c) : carte_(c) {}
    // A read of bytes debut.. of the link (lue of them, its lines up to fin taken); finie: a
    // read that found nothing ended the line under way.
    void Lecture(qsizetype debut, qsizetype fin, qsizetype lue, bool finie)
    {
        if (lue == 0) {
            if (finie && ligne_ >= 0)
                lignes.push_back({ligne_, fin, -1, false});
            if (finie)
                ligne_ = coupure_ = -1, saute_ = false;
            return;
        }
        for (qsizetype i = debut; i < fin; ++i) {
            if (static_cast<unsigned char>(carte_.fil[std::size_t(i)].c) >= 32) {
                if (!saute_ && ligne_ < 0)
                    ligne_ = i;
                continue;
            }
            if (std::exchange(saute_, false))
                continue;
            if (ligne_ >= 0 && ligne_ < coupure_ && coupure_ < i && i - ligne_ <= LongueurMax
                && TassembleurOscillo::LigneEchantillon(texte(coupure_, i), carte_.R().voies)
                && !TassembleurOscillo::LigneEchantillon(texte(ligne_, i), carte_.R().voies)) {
                lignes.push_back({ligne_, coupure_, -1, false});
                ligne_ = coupure_;
            }
            coupure_ = -1;
            if (ligne_ >= 0)
                lignes.push_back({ligne_, i, entiere(ligne_, i), true});
            ligne_ = -1;
        }
    }
    // A read that found nothing left the line under way in doubt: its rest would begin at
    // byte fin.
    void EnDoute(qsizetype fin) { coupure_ = fin; }
    void Vidage(qsizetype debut, qsizetype fin)
    {
        coupure_ = -1;
        ligne_ = -1;
        saute_ = fin > debut && static_cast<unsigned char>(carte_.fil[std::size_t(fin - 1)].c) >= 32;
    }
    // The first n bytes on the link are forgotten (none of the line under way).
    qsizetype Oubliables(qsizetype n) const { return ligne_ >= 0 ? std::min(n, ligne_) : n; }
    void Decale(qsizetype n)
    {
        if (ligne_ >= 0)
            ligne_ -= n;
        if (coupure_ >= 0)
            coupure_ -= n;
    }
    QByteArray Texte(const LigneLue &l) const { return texte(l.debut, l.fin); }
    // The board's line all the bytes of l come from, or null (bytes of two lines).
    const CarteOscillo::Ligne *Source(const LigneLue &l) const
    {
        const int id = carte_.fil[std::size_t(l.debut)].ligne;
        for (qsizetype i = l.debut; i < l.fin; ++i)
            if (carte_.fil[std::size_t(i)].ligne != id)
                return nullptr;
        return &carte_.lignes[std::size_t(id)];
    }

    std::vector<LigneLue> lignes; // of the block under way

private:
    // The board's line that bytes debut..fin - 1, then the line end at fin, are whole.
    int entiere(qsizetype debut, qsizetype fin) const
    {
        const CarteOscillo::Octet &o = carte_.fil[std::size_t(debut)];
        const CarteOscillo::Ligne &l = carte_.lignes[std::size_t(o.ligne)];
        if (o.pos != 0 || l.k < 0 || fin - debut != l.texte.size())
            return -1;
        for (qsizetype i = debut; i <= fin; ++i)
            if (carte_.fil[std::size_t(i)].ligne != o.ligne || carte_.fil[std::size_t(i)].pos != int(i - debut))
                return -1;
        return o.ligne;
    }

    QByteArray texte(qsizetype debut, qsizetype fin) const
    {
        QByteArray t;
        for (qsizetype i = debut; i < fin; ++i)
            t += carte_.fil[std::size_t(i)].c;
        return t;
    }

    static constexpr qsizetype LongueurMax = 255; // the assembler keeps no more of a line
    const CarteOscillo &carte_;
    qsizetype ligne_ = -1; // where the line under way began
    qsizetype coupure_ = -1; // where the rest of a line in doubt would begin
    bool saute_ = false;
};

// One run: a board, its link, and the window's part around the assembler (the reads every
// tick or after a hold-up, the clears at the end of each block, "Stop" and "Start").
class Banc
{
public:
    Banc(std::mt19937 &alea, const CarteOscillo::Reglages &rc, const TreglagesOscillo &ro, bool monocoup,
         std::string nom)
        : alea_(alea), carte_(alea, rc), reglages_(ro), monocoup_(monocoup), nom_(std::move(nom)),
          decoupe_(carte_)
    {
    }
    // Until that many blocks were checked; the count of blocks each rule let pass.
    void Joue(int blocs, std::array<int, nombreIndetectables> &regles)
    {
        demarre();
        qint64 debutBloc = date_, calme = date_;
        int relances = 0;
        while (blocsVus_ < blocs) {
            date_ += tirage(60) == 0 ? 20'000 + 1000 * tirage(380) : 1000; // held up, now and then
            if (date_ - debutBloc > 120'000'000) {
                ADD_FAILURE() << nom_ << ": no block in 120 s";
                return;
            }
            carte_.Avance(date_);
            const qsizetype arrives = arriveJusqua(date_);
            if (arrives > lu_)
                calme = date_;
            else if (date_ - calme > 3'000'000) {
                // Nothing comes (the board started again): the user stops and starts again.
                if (++relances > 3) {
                    ADD_FAILURE() << nom_ << ": no block after " << relances << " starts";
                    return;
                }
                carte_.Ordre(false, date_);
                date_ += 25'000;
                vide(lu_);
                demarre();
                calme = debutBloc = date_;
                continue;
            }
            const QByteArray octets = bytes(lu_, arrives);
            const bool enCours = a_.LigneEnCours(), douteuse = a_.Etat().douteuse;
            const qsizetype pris = a_.Recoit(octets, date_);
            if (!douteuse && a_.Etat().douteuse)
                decoupe_.EnDoute(lu_);
            decoupe_.Lecture(lu_, lu_ + (a_.Complet() ? pris : octets.size()), octets.size(),
                             enCours && !a_.LigneEnCours());
            if (!a_.Complet()) {
                lu_ = arrives;
                continue;
            }
            const qsizetype reste = lu_ + pris;
            lu_ = arrives;
            verifie(regles);
            if (::testing::Test::HasFatalFailure() || echecs_ > 3)
                return;
            // The window's part at the end of a block.
            if (monocoup_) {
                vide(reste);
                carte_.Ordre(false, date_);
                date_ += 25'000;
                vide(lu_);
                date_ += 30'000 + 1000 * tirage(2000); // the user, before the next
                demarre();
            } else
                demarre(reste);
            calme = debutBloc = date_;
            relances = 0;
        }
    }

    // The points let pass as damaged lines, by rule.
    int PointsAbimes() const { return pointsAbimes_; }

private:
    int tirage(int n) { return std::uniform_int_distribution<int>(0, n - 1)(alea_); }
    qsizetype arriveJusqua(qint64 date) const
    {
        qsizetype i = lu_;
        while (i < qsizetype(carte_.fil.size()) && carte_.fil[std::size_t(i)].arrivee <= date)
            ++i;
        return i;
    }
    QByteArray bytes(qsizetype debut, qsizetype fin) const
    {
        QByteArray o;
        o.reserve(fin - debut);
        for (qsizetype i = debut; i < fin; ++i)
            o += carte_.fil[std::size_t(i)].c;
        return o;
    }
    // A clear of the input: the bytes from debut that arrived by now.
    void vide(qsizetype debut)
    {
        carte_.Avance(date_);
        const qsizetype fin = arriveJusqua(date_);
        a_.Jette(bytes(debut, fin), date_);
        decoupe_.Vidage(debut, fin);
        lu_ = fin;
    }
    // "Acquisition", or the next block of repeated ones (its clear takes what was read after
    // the last block from reste).
    void demarre(qsizetype reste = -1)
    {
        a_.Commence(reglages_);
        decoupe_.lignes.clear();
        // What was read before is no longer looked at.
        const qsizetype oublies = decoupe_.Oubliables(reste >= 0 ? reste : lu_);
        carte_.Oublie(oublies);
        decoupe_.Decale(oublies);
        lu_ -= oublies;
        reste -= reste >= 0 ? oublies : 0;
        balayageDuStart_ = carte_.Balayages(); // the sweep "Start" begins, once the board reads it
        vide(reste >= 0 ? reste : lu_);
        carte_.Ordre(true, date_);
        date_ += 25'000;
    }
    // Where a point of the block comes from.
    struct Place
    {
        const CarteOscillo::Echantillon *e = nullptr; // the sample it is
        std::size_t lue = 0;                           // the line it was read in
        bool origine = false;                          // the origin made up
        int regle = -1;                                // the rule that lets it pass
    };
    double ecart() const { return 1 + double(carte_.R().pas) / 128; }
    void verifie(std::array<int, nombreIndetectables> &regles);
    int placeDesPoints(std::vector<Place> &places);
    void verifieDebut(const std::vector<Place> &places, int s, std::array<int, nombreIndetectables> &regles);
    const CarteOscillo::Echantillon *echantillonA(int b, double t) const;
    bool luEntier(int b, int k, std::size_t debut, std::size_t fin) const;
    int regleAbimee(std::size_t i, const TpointOscillo &p, int s, bool sansRupture) const;
    bool enPasAvecLaPrecedente(int b) const;
    const CarteOscillo::Echantillon *echantillonLu(std::size_t i, int s) const;
    void echec(const std::string &quoi);

    std::mt19937 &alea_;
    CarteOscillo carte_;
    TreglagesOscillo reglages_;
    bool monocoup_;
    std::string nom_;
    TassembleurOscillo a_;
    Decoupe decoupe_;
    qint64 date_ = 1'000'000;
    qsizetype lu_ = 0;
    int blocsVus_ = 0, echecs_ = 0;
    int balayagePrecedent_ = -1, balayageDuStart_ = 0;
    int pointsAbimes_ = 0;
};

// The point a line gives by the protocol, when it carries a time (or, short, as point 0).
bool pointDe(const QByteArray &texte, int voies, bool court, TpointOscillo &p)
{
    const QStringList champs = DecoupeLigne(QString::fromLatin1(texte));
    const int m = int(champs.size());
    p = {0, 512, voies == 2 ? 512.0 : 0.0};
    bool ok = true;
    if (court) {
        for (int j = 0; j < m && ok; ++j)
            p[std::size_t(j + voies + 1 - m)] = champs[j].toInt(&ok);
        return m < voies + 1 && ok;
    }
    if (m != voies + 1)
        return false;
    p[0] = champs[0].toDouble(&ok);
    for (int i = 1; i <= voies; ++i) {
        bool compte = false;
        const int c = champs[i].toInt(&compte);
        p[std::size_t(i)] = compte ? c : 512;
    }
    return ok && p[0] >= 0 && p[0] == std::trunc(p[0]);
}

void Banc::echec(const std::string &quoi)
{
    ++echecs_;
    const std::vector<LigneLue> &lues = decoupe_.lignes;
    std::string texte; // the last lines read; * damaged, ~ incomplete
    for (std::size_t i = lues.size() > 40 ? lues.size() - 40 : 0; i < lues.size(); ++i)
        texte += decoupe_.Texte(lues[i]).toStdString() + (lues[i].ligne >= 0 ? "" : lues[i].complete ? "*" : "~") + " | ";
    std::string debuts;
    for (int b = std::max(0, carte_.Balayages() - 3); b < carte_.Balayages(); ++b)
        debuts += std::to_string(carte_.debutsBalayage[std::size_t(b)]) + " ";
    ADD_FAILURE() << nom_ << ", block " << blocsVus_ - 1 << ": " << quoi << "\n  lines read: " << texte << "\n  at "
                  << date_ << " µs, the last sweeps began at " << debuts << ", the input cleared at "
                  << a_.Etat().dateVidage << ", the last block ended at " << a_.Etat().finAncienne;
}

// The sample of sweep b at time t, or null.
const CarteOscillo::Echantillon *Banc::echantillonA(int b, double t) const
{
    if (b < 0 || b >= carte_.Balayages())
        return nullptr;
    for (const CarteOscillo::Echantillon &e : carte_.Balayage(b))
        if (double(e.t) == t)
            return &e;
    return nullptr;
}

// Whether sample k of sweep b came whole in a line of the block's reads debut..fin - 1.
bool Banc::luEntier(int b, int k, std::size_t debut, std::size_t fin) const
{
    for (std::size_t i = debut; i < std::min(fin, decoupe_.lignes.size()); ++i)
        if (const LigneLue &l = decoupe_.lignes[i];
            l.ligne >= 0 && carte_.lignes[std::size_t(l.ligne)].s == b && carte_.lignes[std::size_t(l.ligne)].k == k)
            return true;
    return false;
}

// The rule that lets point p pass as the damaged line i of the block's reads, read whole
// (sweep s of the block, or the one before when the clock ran on in step), or -1.
int Banc::regleAbimee(std::size_t i, const TpointOscillo &p, int s, bool sansRupture) const
{
    const LigneLue &lue = decoupe_.lignes[i];
    TpointOscillo lu{};
    if (lue.ligne >= 0 || !lue.complete || !pointDe(decoupe_.Texte(lue), reglages_.voies, false, lu) || lu != p)
        return -1;
    const auto duBloc = [&](int b) { return b == s || (sansRupture && b == s - 1); };
    // Sent for a sample, at that sample's time (to a clock's few µs).
    if (const CarteOscillo::Ligne *l = decoupe_.Source(lue);
        l != nullptr && l->de >= 0 && duBloc(l->s)
        && std::abs(double(carte_.Balayage(l->s)[std::size_t(l->de)].t) - p[0]) <= ecart())
        return tempsAuPas;
    // At the time of a sample of the block's sweep that never came whole, or came whole next
    // to it.
    for (const int b : {s, s - 1})
        if (const CarteOscillo::Echantillon *e = duBloc(b) ? echantillonA(b, p[0]) : nullptr;
            e != nullptr
            && (!luEntier(b, e->k, 0, decoupe_.lignes.size()) || luEntier(b, e->k, i > 0 ? i - 1 : i, i + 2)))
            return aLaPlaceDUnPerdu;
    return -1;
}

// Sweep b began in step with the one before: a board whose clock runs on in step.
bool Banc::enPasAvecLaPrecedente(int b) const
{
    if (b <= 0 || b >= carte_.Balayages() || carte_.R().horloge == CarteOscillo::Horloge::repart
        || carte_.Balayage(b - 1).empty() || carte_.Balayage(b).empty())
        return false;
    const double pas = double(carte_.R().pas);
    const double d = double(carte_.Balayage(b).front().t - carte_.Balayage(b - 1).back().t);
    return std::abs(d - std::nearbyint(d / pas) * pas) <= ecart();
}

// The sample of sweep s line i read whole carries, or none.
const CarteOscillo::Echantillon *Banc::echantillonLu(std::size_t i, int s) const
{
    const LigneLue &lue = decoupe_.lignes[i];
    if (lue.ligne < 0)
        return nullptr;
    const CarteOscillo::Ligne &l = carte_.lignes[std::size_t(lue.ligne)];
    return l.s == s ? &carte_.Balayage(s)[std::size_t(l.k)] : nullptr;
}

// Each point of the block: a sample read whole, the origin made up, or a kind a rule lets
// pass; the sweep of the block's samples, or -1 after a failure.
int Banc::placeDesPoints(std::vector<Place> &places)
{
    const std::vector<TpointOscillo> &P = a_.Points();
    const std::vector<LigneLue> &lues = decoupe_.lignes;
    std::map<TpointOscillo, std::pair<const CarteOscillo::Echantillon *, std::size_t>> sains;
    for (std::size_t i = 0; i < lues.size(); ++i)
        if (lues[i].ligne >= 0) {
            const CarteOscillo::Ligne &l = carte_.lignes[std::size_t(lues[i].ligne)];
            const CarteOscillo::Echantillon &e = carte_.Balayage(l.s)[std::size_t(l.k)];
            sains.emplace(TpointOscillo{double(e.t), double(e.c1), double(e.c2)}, std::pair{&e, i});
        }
    places.assign(P.size(), {});
    int s = -1; // the sweep of the block's last sample
    for (std::size_t j = P.size(); j-- > 0;)
        if (const auto e = sains.find(P[j]); e != sains.end()) {
            places[j] = {e->second.first, e->second.second};
            s = s < 0 ? e->second.first->s : s;
        }
    if (s < 0) {
        echec("no sample in the block");
        return -1;
    }
    if (s + 1 == balayageDuStart_ && enPasAvecLaPrecedente(s + 1)) {
        for (Place &p : places) // the old sweep's tail made the whole block
            p.regle = horlogeSansRupture;
        return s + 1;
    }
    const bool sansRupture = enPasAvecLaPrecedente(s);
    for (std::size_t j = 0; j < P.size(); ++j) {
        Place &p = places[j];
        if (p.e != nullptr && (p.e->s == s || (p.e->s == s - 1 && sansRupture))) {
            p.regle = p.e->s == s ? -1 : horlogeSansRupture;
            continue;
        }
        p.e = nullptr;
        p.origine = j == 0 && P.size() > 1 && P[0][0] == 0 && P[1][0] != 0 && P[0][1] == P[1][1] && P[0][2] == P[1][2];
        TpointOscillo lu{};
        for (std::size_t i = 0; i < lues.size() && p.regle < 0 && !p.origine; ++i) {
            if (lues[i].ligne >= 0 || !lues[i].complete)
                continue;
            if (j == 0 && pointDe(decoupe_.Texte(lues[i]), reglages_.voies, true, lu) && lu == P[0])
                p.regle = ligneCourteEnTete;
            else
                p.regle = regleAbimee(i, P[j], s, sansRupture);
        }
        if (p.regle < 0 && !p.origine) {
            echec("point " + std::to_string(j) + " (" + std::to_string(P[j][0]) + "," + std::to_string(P[j][1]) + ","
                  + std::to_string(P[j][2]) + ") is no sample of sweep " + std::to_string(s) + " at its own time");
            return -1;
        }
    }
    return s;
}

// The block begins at the first sample of its sweep read whole whose run of three in step
// was complete when the block's own was; every sample of the sweep read whole between its
// first and its last point is stored or told.
void Banc::verifieDebut(const std::vector<Place> &places, int s, std::array<int, nombreIndetectables> &regles)
{
    const std::vector<TpointOscillo> &P = a_.Points();
    const std::vector<LigneLue> &lues = decoupe_.lignes;
    std::vector<std::size_t> premiers; // the lines of the block's first three samples
    for (const Place &p : places)
        if (p.e != nullptr && p.e->s == s && premiers.size() < 3)
            premiers.push_back(p.lue);
    if (premiers.size() < 3 || std::any_of(places.begin(), places.begin() + std::min<std::ptrdiff_t>(4, P.size()),
                                           [](const Place &p) { return p.regle >= 0; }))
        return; // the block begins with a kind a rule let pass
    // A board that keeps the period: lines one to three steps apart; else the next two lines.
    const bool pasLibre = carte_.R().pas != reglages_.periode;
    const double pas = double(carte_.R().pas);
    const auto auPas = [&](double d) {
        const double m = std::nearbyint(d / pas);
        return m >= 1 && m <= (pasLibre ? 1 : 3) && std::abs(d - m * pas) <= ecart();
    };
    const std::size_t portee = pasLibre ? 2 : 15; // the lines that wait together
    const bool sansRupture = enPasAvecLaPrecedente(s)
                             || (carte_.R().horloge != CarteOscillo::Horloge::repart && carte_.R().rafale > 0);
    const int kPremier = places[places[0].origine ? 1 : 0].e->k;
    bool isole = false, sansRuptureVu = false;
    for (std::size_t i = 0; i < lues.size(); ++i) {
        const CarteOscillo::Echantillon *e = echantillonLu(i, s);
        if (e == nullptr || e->k >= kPremier)
            continue;
        bool enTrois = false;
        for (std::size_t i2 = i + 1; i2 < lues.size() && i2 <= i + portee && !enTrois; ++i2)
            for (std::size_t i3 = i2 + 1; i3 <= premiers[2] && i3 <= i + portee && !enTrois; ++i3) {
                const CarteOscillo::Echantillon *e2 = echantillonLu(i2, s), *e3 = echantillonLu(i3, s);
                enTrois = e2 != nullptr && e3 != nullptr && auPas(double(e2->t - e->t)) && auPas(double(e3->t - e2->t));
            }
        if (enTrois && !sansRupture) {
            echec("sample " + std::to_string(e->k) + " of the sweep, read whole and followed in step, is not the "
                  "block's first (" + std::to_string(kPremier) + ")");
            return;
        }
        (enTrois ? sansRuptureVu : isole) = true;
    }
    if (sansRuptureVu)
        ++regles[horlogeSansRupture];
    else if (isole)
        ++regles[premierIsole];
    std::map<double, bool> stockes;
    for (const TpointOscillo &p : P)
        stockes[p[0]] = true;
    int manquants = 0;
    for (std::size_t i = premiers[0] + 1; i < lues.size(); ++i)
        if (const CarteOscillo::Echantillon *e = echantillonLu(i, s);
            e != nullptr && e->k > kPremier && double(e->t) < P.back()[0] && !stockes.contains(double(e->t)))
            ++manquants;
    if (a_.LignesIgnorees() < manquants)
        echec(std::to_string(manquants) + " samples left out, " + std::to_string(a_.LignesIgnorees()) + " told");
}

void Banc::verifie(std::array<int, nombreIndetectables> &regles)
{
    ++blocsVus_;
    const std::vector<TpointOscillo> &P = a_.Points();
    const int lues = int(decoupe_.lignes.size());
    // Every line read is stored, left out or the old sweep's tail.
    if (a_.LignesVues() != lues || lues != a_.LignesStockees() + a_.LignesIgnorees() + a_.LignesSuite())
        echec(std::to_string(lues) + " lines read, " + std::to_string(a_.LignesVues()) + " seen, "
              + std::to_string(a_.LignesStockees()) + " stored, " + std::to_string(a_.LignesIgnorees())
              + " left out, " + std::to_string(a_.LignesSuite()) + " of the tail");
    if (int(P.size()) != reglages_.points) {
        echec("a block of " + std::to_string(P.size()) + " points");
        return;
    }
    std::vector<Place> places;
    const int s = placeDesPoints(places);
    if (s < 0)
        return;
    // Times that go up; the samples in the order of the sweep, a sweep after the last block's.
    for (std::size_t j = 1; j < P.size(); ++j)
        if (!(P[j][0] > P[j - 1][0]))
            echec("point " + std::to_string(j) + " at " + std::to_string(P[j][0]) + " after "
                  + std::to_string(P[j - 1][0]));
    int kDernier = -1;
    for (const Place &p : places)
        if (p.e != nullptr && p.e->s == s) {
            if (p.e->k <= kDernier)
                echec("sample " + std::to_string(p.e->k) + " after sample " + std::to_string(kDernier));
            kDernier = p.e->k;
        }
    if (s <= balayagePrecedent_)
        echec("sweep " + std::to_string(s) + " after sweep " + std::to_string(balayagePrecedent_));
    balayagePrecedent_ = s;
    verifieDebut(places, s, regles);
    std::array<bool, nombreIndetectables> vues{};
    for (const Place &p : places)
        if (p.regle >= 0) {
            vues[std::size_t(p.regle)] = true;
            pointsAbimes_ += p.regle == tempsAuPas || p.regle == aLaPlaceDUnPerdu ? 1 : 0;
        }
    for (int r = 0; r < nombreIndetectables; ++r)
        regles[std::size_t(r)] += vues[std::size_t(r)] ? 1 : 0;
}

// Runs of a board that fails anywhere: channels, block sizes, periods (the board's own step
// now and then), link speeds and delays, clocks that start again, run on, or run on in step,
// bursts, single shots and repeated blocks, a window held up now and then, faults of every
// kind at every rate. Each block is checked. A board without faults needs no rule, but for
// a clock that runs on; what a rule lets pass stays rare.
TEST(AssembleurGenere, EveryStoredPointIsASampleOfItsSweepAtItsTime)
{
    std::mt19937 alea(20260117);
    const auto tirage = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(alea); };
    std::array<int, nombreIndetectables> regles{};
    int blocs = 0, points = 0, pointsAbimes = 0;
    for (int essai = 0; essai < 400 && !::testing::Test::HasFailure(); ++essai) {
        static constexpr int periodes[] = {10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000};
        static constexpr int bauds[] = {9600, 19200, 57600, 115200, 230400};
        TreglagesOscillo ro{1 + tirage(2), std::array{16, 16, 16, 32, 32, 64, 64, 256}[std::size_t(tirage(8))],
                            periodes[tirage(10)], bauds[tirage(5)]};
        CarteOscillo::Reglages rc;
        rc.voies = ro.voies;
        rc.pas = tirage(10) > 0 ? ro.periode : tirage(2) == 0 ? ro.periode * 4 / 5 : ro.periode * 5 / 4;
        // The board's real pace: half, the same as or twice the speed set (a native USB port,
        // a board set otherwise than the window).
        rc.usParOctet = 1e7 / ro.baud * std::array{2.0, 1.0, 0.5}[std::size_t(tirage(3))];
        rc.latence = std::array<qint64, 3>{0, 1000, 16'000}[std::size_t(tirage(3))];
        rc.delaiOrdre = std::array<qint64, 3>{0, 2000, 10'000}[std::size_t(tirage(3))];
        rc.jetteAuStop = tirage(2) == 0;
        rc.taux = std::array{0.0, 0.01, 0.03, 0.08}[std::size_t(tirage(4))];
        // A board sends each sample as it takes it only when the link keeps up; else in bursts
        // of 0.3 s at most.
        const bool continu = 24 * rc.usParOctet <= 0.7 * double(rc.pas);
        rc.rafale = continu && tirage(3) > 0 ? 0 : std::array{40, 100, 300}[std::size_t(tirage(3))];
        rc.rafale = std::min<int>(rc.rafale, std::max<int>(20, int(300'000 / rc.pas)));
        rc.horloge = std::array{CarteOscillo::Horloge::repart, CarteOscillo::Horloge::repart,
                                CarteOscillo::Horloge::continue_, CarteOscillo::Horloge::pas}[std::size_t(tirage(4))];
        if (rc.horloge == CarteOscillo::Horloge::pas && rc.rafale > 0)
            rc.horloge = CarteOscillo::Horloge::continue_; // a step kept across bursts is no timer's
        rc.origine = std::array<qint64, 5>{0, 0, 40, 1000, tirage(int(3 * rc.pas))}[std::size_t(tirage(5))];
        const bool monocoup = tirage(5) < 2;
        std::ostringstream nom;
        nom << "run " << essai << " (" << ro.voies << " channels, " << ro.points << " points, period " << ro.periode
            << ", step " << rc.pas << ", " << ro.baud << " baud set, " << 1e7 / rc.usParOctet << " sent, clock " << int(rc.horloge) << ", burst " << rc.rafale
            << ", origin " << rc.origine << ", faults " << rc.taux << (monocoup ? ", single shots" : ", repeated")
            << ")";
        Banc banc(alea, rc, ro, monocoup, nom.str());
        const int n = 3 + tirage(6);
        std::array<int, nombreIndetectables> ici{};
        banc.Joue(n, ici);
        if (rc.taux == 0)
            for (int r = 0; r < nombreIndetectables; ++r)
                if (r != horlogeSansRupture || rc.horloge == CarteOscillo::Horloge::repart) {
                    EXPECT_EQ(ici[std::size_t(r)], 0) << nom.str() << ": " << nomsIndetectables[r];
                }
        for (int r = 0; r < nombreIndetectables; ++r)
            regles[std::size_t(r)] += ici[std::size_t(r)];
        blocs += n;
        points += n * ro.points;
        pointsAbimes += banc.PointsAbimes();
    }
    std::ostringstream bilan;
    for (int r = 0; r < nombreIndetectables; ++r)
        bilan << nomsIndetectables[r] << " " << regles[std::size_t(r)] << " ";
    std::cout << blocs << " blocks, " << points << " points; blocks let pass by a rule: " << bilan.str()
              << "(points of damaged lines let pass: " << pointsAbimes << ")\n";
    EXPECT_GT(blocs, 2000);
    EXPECT_LT(pointsAbimes, points / 200);
    // A block that begins with what a rule lets pass is rare but for a clock that runs on.
    EXPECT_LT(regles[ligneCourteEnTete] + regles[premierIsole], blocs / 100);
}

} // namespace
