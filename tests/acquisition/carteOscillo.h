#pragma once
// A simulated oscilloscope board and its serial link, on a clock of µs shared with the window
// that reads it, for the block assembler's tests: no device, no wait. The board samples a
// sweep from each "Start" until "Stop" or the next "Start", sending each sample as the line
// "t,c1[,c2]": one by one as it takes them, or in bursts taken into its memory then sent.
// Its clock starts again at each sweep (from an origin), or runs on (the new sweep starting
// when the board reads "Start", or on the step it kept). The link carries one byte at a time
// and delivers it some time later. On the way anything a real board and link do happens, at
// a rate: a line damaged anywhere (its time, its counts, a field lost or split, cut short,
// garbage instead), stray lines, a line sent twice, two lines swapped, bytes lost, the board
// stalling within a line or resetting (what it had not sent is lost; it starts again, its
// clock from 0, and waits for "Start"); told "Stop", a board may drop what it had not sent.
// Every line is kept with what it carries, and every byte on the link with its line and its
// dates.
#include <QByteArray>
#include <QList>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <deque>
#include <limits>
#include <random>
#include <utility>
#include <vector>

class CarteOscillo
{
public:
    enum class Horloge { repart, continue_, pas }; // restarts; runs on; runs on in step
    struct Reglages
    {
        int voies = 2;
        qint64 pas = 500;           // its step (µs)
        qint64 origine = 0;         // the time of a sweep's first sample, clock restarting
        Horloge horloge = Horloge::repart;
        int rafale = 0;             // samples taken before they are sent; 0: each one sent at once
        double usParOctet = 86.8;   // the link's pace
        qint64 latence = 0;         // from the wire to the window
        qint64 delaiOrdre = 0;      // a command is obeyed that long after it came, at the earliest
        bool jetteAuStop = false;   // "Stop" drops what was not yet sent
        double taux = 0;            // faults a line
    };
    // A sample sent: its sweep, its number, its time and counts.
    struct Echantillon
    {
        int s = 0, k = 0;
        qint64 t = 0;
        int c1 = 0, c2 = 0;
    };
    struct Ligne
    {
        QByteArray texte;  // without its end
        int s = -1;        // the sweep it was sent in
        int k = -1;        // the sample it carries unharmed, or -1
        int de = -1;       // the sample it was sent for, harmed or not; -1 for a stray or garbage
    };
    struct Octet
    {
        char c;
        qint64 depart, arrivee;
        int ligne;         // in lignes
        int pos;           // in the line's text, then its end
    };

    CarteOscillo(std::mt19937 &alea, const Reglages &r) : r_(r), alea_(alea) {}

    // The counts of sample k of sweep s: its number in them, on one channel too.
    std::pair<int, int> Comptes(int s, int k) const
    {
        if (r_.voies == 1)
            return {(k + 389 * s) % 1024, 0};
        return {k % 1024, s % 1024};
    }
    // A command written by the window at date.
    void Ordre(bool start, qint64 date)
    {
        ordres_.push_back({date + qint64(6 * r_.usParOctet) + r_.latence + r_.delaiOrdre, start});
    }
    // Everything the board does up to date.
    void Avance(qint64 date)
    {
        for (;;) {
            const qint64 action = prochaineAction();
            // Stopped, starting, or waiting for its next sample, the board hears a command as
            // it comes; sending a burst, before each line; taking one, not at all.
            const bool attend = etat_ == Etat::arret || etat_ == Etat::demarrage || etat_ == Etat::continu;
            const qint64 ordre = ordres_.empty() ? Jamais : ordres_.front().first;
            if (attend && ordre <= date && ordre <= action) {
                obeit(ordre);
                continue;
            }
            if (action > date)
                return;
            agit(action);
        }
    }
    // The first n bytes on the link are no longer looked at.
    void Oublie(qsizetype n) { fil.erase(fil.begin(), fil.begin() + n); }
    // The sweeps' samples, in the order taken: sweep s is balayages[s].
    const std::vector<Echantillon> &Balayage(int s) const { return balayages_[std::size_t(s)]; }
    int Balayages() const { return int(balayages_.size()); }
    const Reglages &R() const { return r_; }

    std::vector<Octet> fil;    // the bytes on the link, in order, those lost left out
    std::vector<Ligne> lignes; // every line the board sent
    std::vector<qint64> debutsBalayage; // the date each sweep began

private:
    static constexpr qint64 Jamais = std::numeric_limits<qint64>::max();
    enum class Etat { arret, continu, prise, envoi, demarrage };

    int tirage(int n) { return std::uniform_int_distribution<int>(0, n - 1)(alea_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(alea_); }

    qint64 prochaineAction() const
    {
        switch (etat_) {
        case Etat::continu:
            return prochain_;
        case Etat::prise:
            return finPrise_;
        case Etat::envoi:
            return std::max(prochain_, libre_);
        case Etat::demarrage:
            return finDemarrage_;
        case Etat::arret:
            break;
        }
        return Jamais;
    }
    void agit(qint64 t)
    {
        if (etat_ == Etat::demarrage) { // started again, it waits for "Start"
            epoque_ = finDemarrage_;
            etat_ = Etat::arret;
            return;
        }
        if (etat_ != Etat::prise)
            while (!ordres_.empty() && ordres_.front().first <= t) {
                obeit(t);
                if (etat_ == Etat::arret || prochaineAction() != t)
                    return;
            }
        switch (etat_) {
        case Etat::continu:
            echantillon(t);
            prochain_ = t + r_.pas;
            break;
        case Etat::prise:
            etat_ = Etat::envoi;
            prochain_ = finPrise_;
            break;
        case Etat::envoi:
            envoie(t);
            if (++envoyes_ == int(prise_.size())) {
                etat_ = Etat::prise;
                debutPrise(libre_);
            }
            break;
        default:
            break;
        }
    }
    void obeit(qint64 t)
    {
        const bool start = ordres_.front().second;
        ordres_.pop_front();
        if (etat_ == Etat::demarrage)
            return; // the board is starting: it hears nothing
        if (!start) {
            etat_ = Etat::arret;
            if (r_.jetteAuStop)
                perd(t);
            return;
        }
        nouveauBalayage(t);
    }
    void nouveauBalayage(qint64 t)
    {
        balayages_.emplace_back();
        debutsBalayage.push_back(t);
        ++s_;
        k_ = 0;
        debut_ = t;
        echange_ = false;
        if (r_.horloge == Horloge::pas) // the next sample of the step it keeps
            debut_ = epoque_ + (t - epoque_ + r_.pas - 1) / r_.pas * r_.pas;
        if (r_.rafale > 0) {
            etat_ = Etat::prise;
            debutPrise(debut_);
        } else {
            etat_ = Etat::continu;
            prochain_ = debut_;
        }
    }
    // The time the board prints for a sample taken at date t.
    qint64 temps(qint64 t) const { return r_.horloge == Horloge::repart ? r_.origine + (t - debut_) : t - epoque_; }
    void debutPrise(qint64 t)
    {
        prise_.clear();
        for (int j = 0; j < r_.rafale; ++j)
            prise_.push_back(prendre(t + j * r_.pas));
        finPrise_ = t + r_.rafale * r_.pas;
        envoyes_ = 0;
    }
    Echantillon prendre(qint64 t)
    {
        Echantillon e{s_, k_++, temps(t), 0, 0};
        std::tie(e.c1, e.c2) = Comptes(e.s, e.k);
        balayages_.back().push_back(e);
        return e;
    }
    void echantillon(qint64 t) { sortie(prendre(t), t); }
    void envoie(qint64 t) { sortie(prise_[std::size_t(envoyes_)], t); }

    QByteArray texte(const Echantillon &e) const
    {
        std::array<char, 64> t{};
        char *p = std::to_chars(t.data(), t.data() + 24, e.t).ptr;
        *p++ = ',';
        p = std::to_chars(p, p + 12, e.c1).ptr;
        if (r_.voies == 2) {
            *p++ = ',';
            p = std::to_chars(p, p + 12, e.c2).ptr;
        }
        return QByteArray(t.data(), p - t.data());
    }
    // A sample's line, or what the way makes of it.
    void sortie(const Echantillon &e, qint64 t)
    {
        if (echange_) { // the line that came before its elder
            echange_ = false;
            ligne(texte(e), e.s, e.k, t);
            ligne(texte(retenu_), retenu_.s, retenu_.k, t);
            return;
        }
        const QByteArray sain = texte(e);
        if (!chance(r_.taux)) {
            ligne(sain, e.s, e.k, t);
            return;
        }
        switch (tirage(16)) {
        case 0: // a digit of its time changed, lost or one more
        case 1:
        case 2: {
            QByteArray d = sain;
            const qsizetype fin = d.indexOf(',');
            const qsizetype i = tirage(int(fin));
            if (d.size() > 1 && tirage(3) == 0)
                d.remove(i, 1);
            else if (tirage(2) == 0)
                d.insert(i, char('0' + tirage(10)));
            else
                d[i] = char('0' + tirage(10));
            ligne(d, e.s, d == sain ? e.k : -1, t, -1, e.k);
            break;
        }
        case 3: { // a digit of a count changed
            QByteArray d = sain;
            const qsizetype i = d.indexOf(',') + 1 + tirage(int(d.size() - d.indexOf(',') - 1));
            if (d[i] != ',')
                d[i] = char('0' + tirage(10));
            ligne(d, e.s, d == sain ? e.k : -1, t, -1, e.k);
            break;
        }
        case 4: { // a field lost
            QList<QByteArray> champs = sain.split(',');
            champs.removeAt(tirage(int(champs.size())));
            ligne(champs.join(','), e.s, -1, t, -1, e.k);
            break;
        }
        case 5: { // a letter in a field, or a blank that splits it
            QByteArray d = sain;
            d.insert(tirage(int(d.size()) + 1), tirage(2) == 0 ? 'x' : ' ');
            ligne(d, e.s, -1, t, -1, e.k);
            break;
        }
        case 6: // cut short
            ligne(sain.left(tirage(int(sain.size()))), e.s, -1, t, -1, e.k);
            break;
        case 7: // garbage instead
            ligne(std::array<QByteArray, 4>{"ERR", "#?!", "abc def", "1,2,3,4,5"}[std::size_t(tirage(4))], e.s, -1, t);
            break;
        case 8: // garbage before
            ligne(std::array<QByteArray, 3>{"ok", "?", "x,y,z"}[std::size_t(tirage(3))], e.s, -1, t);
            ligne(sain, e.s, e.k, t);
            break;
        case 9: { // a stray far ahead, then the line
            Echantillon loin = e;
            loin.t = e.t * 10 + 40 * r_.pas + tirage(10);
            ligne(texte(loin), e.s, -1, t);
            ligne(sain, e.s, e.k, t);
            break;
        }
        case 10: // sent twice
            ligne(sain, e.s, e.k, t);
            ligne(sain, e.s, e.k, t);
            break;
        case 11: // the next line comes first
            if (etat_ == Etat::continu) {
                retenu_ = e;
                echange_ = true;
            } else
                ligne(sain, e.s, e.k, t);
            break;
        case 12: // bytes lost on the way
            perte_ = 1 + tirage(25);
            ligne(sain, e.s, e.k, t, tirage(int(sain.size()) + 1));
            break;
        case 13: // the board stalls within the line
            arret_ = std::array<qint64, 3>{3'000, 30'000, 150'000}[std::size_t(tirage(3))];
            ligne(sain, e.s, e.k, t, tirage(int(sain.size()) + 1));
            break;
        case 14: // the board resets: what it had not sent is lost; it starts again, silent
            if (tirage(4) == 0) {
                perd(t);
                etat_ = Etat::demarrage;
                finDemarrage_ = t + 30'000 + tirage(300) * 1'000;
            } else
                ligne(sain, e.s, e.k, t);
            break;
        default: { // a stray going back (a digit lost), then the line
            Echantillon l = e;
            l.t = e.t / 10;
            ligne(texte(l), e.s, -1, t);
            ligne(sain, e.s, e.k, t);
            break;
        }
        }
    }
    // A line onto the link at date t, sent for sample de (k when unharmed); at byte a, its
    // loss or stall begins.
    void ligne(const QByteArray &t0, int s, int k, qint64 t, qsizetype a = -1, int de = -2)
    {
        const int id = int(lignes.size());
        lignes.push_back({t0, s, k, de == -2 ? k : de});
        const QByteArrayView fin = chance(0.5) ? "\r\n" : "\n";
        const auto octets = [&](qsizetype i) { return i < t0.size() ? t0[i] : fin[i - t0.size()]; };
        libre_ = std::max(libre_, t);
        for (qsizetype i = 0; i < t0.size() + fin.size(); ++i) {
            if (i == a)
                libre_ += std::exchange(arret_, 0);
            if (perte_ > 0 && (a < 0 || i >= a)) {
                --perte_;
                continue;
            }
            const qint64 depart = libre_;
            libre_ += qint64(r_.usParOctet);
            fil.push_back({octets(i), depart, depart + qint64(r_.usParOctet) + r_.latence, id, int(i)});
        }
    }
    // What was not on the wire at date t is lost.
    void perd(qint64 t)
    {
        while (!fil.empty() && fil.back().depart >= t)
            fil.pop_back();
        libre_ = t;
        perte_ = 0;
        arret_ = 0;
        echange_ = false;
    }

    Reglages r_;
    std::mt19937 &alea_;
    std::deque<std::pair<qint64, bool>> ordres_; // when each is heard, and whether it is "Start"
    std::vector<std::vector<Echantillon>> balayages_;
    Etat etat_ = Etat::arret;
    int s_ = -1, k_ = 0;
    qint64 debut_ = 0, epoque_ = 0; // the sweep's first sample; the board's start
    qint64 prochain_ = 0, finPrise_ = 0, finDemarrage_ = 0, libre_ = 0;
    std::vector<Echantillon> prise_;
    int envoyes_ = 0;
    bool echange_ = false;
    Echantillon retenu_;
    int perte_ = 0;
    qint64 arret_ = 0;
};
