#pragma once
// A simulated board on a pseudo-terminal pair: the window opens the slave's name like a
// serial device; the board reads the commands on the master, answers scripted replies and
// sends lines at a set rate. What it writes goes out as fast as the device takes it, or at
// a set number of bytes per second, as a serial line would.
// Like a real board it can also stream: a start command makes it send lines until a stop
// command. Its output queue may be bounded: what does not fit (nobody reads, the line is
// slow) is dropped, and each byte may take a while to reach the computer, so that what was
// sent just before a command arrives after it. Told to stop, it may drop what it had not yet
// sent, as a board reset or a transmit queue cleared does, leaving a line unfinished.
#include <QByteArray>
#include <QElapsedTimer>
#include <QMap>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class FakeBoard
{
public:
    FakeBoard()
    {
        maitre_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (maitre_ < 0 || grantpt(maitre_) != 0 || unlockpt(maitre_) != 0)
            return;
        nom = QString::fromLocal8Bit(ptsname(maitre_));
        // The slave stays open in raw mode, so that the master never reads a hang-up
        // between two openings of the port.
        esclave_ = ::open(ptsname(maitre_), O_RDWR | O_NOCTTY);
        termios t{};
        tcgetattr(esclave_, &t);
        cfmakeraw(&t);
        tcsetattr(esclave_, TCSANOW, &t);
        notifier_ = std::make_unique<QSocketNotifier>(maitre_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { lit(); });
        QObject::connect(&cadence_, &QTimer::timeout, [this] { envoieLigneCadencee(); });
        QObject::connect(&flux_, &QTimer::timeout, [this] { envoieLigneFlux(); });
        flux_.setTimerType(Qt::PreciseTimer);
        cadence_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&vidage_, &QTimer::timeout, [this] { vide(); });
        QObject::connect(&obeit_, &QTimer::timeout, [this] { obeit(); });
        obeit_.setTimerType(Qt::PreciseTimer);
        vidage_.setTimerType(Qt::PreciseTimer);
        vidage_.setSingleShot(true);
    }
    ~FakeBoard()
    {
        cadence_.stop();
        flux_.stop();
        vidage_.stop();
        obeit_.stop();
        notifier_.reset();
        FermeMaitre();
        if (esclave_ >= 0)
            ::close(esclave_);
    }
    FakeBoard(const FakeBoard &) = delete;
    FakeBoard &operator=(const FakeBoard &) = delete;

    bool ok() const { return maitre_ >= 0 && esclave_ >= 0; }
    // Queued behind what is still to go; what the device does not take at once goes later.
    // With a bounded queue, the bytes beyond it are dropped (counted in perdus).
    void Ecrit(const QByteArray &octets)
    {
        if (aEnvoyer_.isEmpty()) {
            debit_.start();
            envoyesDebit_ = 0;
        }
        QByteArray pris = octets;
        if (capacite > 0 && aEnvoyer_.size() + pris.size() > capacite) {
            const qsizetype place = std::max<qsizetype>(0, capacite - aEnvoyer_.size());
            perdus += int(pris.size() - place);
            pris.truncate(place);
        }
        if (!pris.isEmpty()) {
            aEnvoyer_ += pris;
            if (!horloge_.isValid())
                horloge_.start();
            dates_.push_back({aEnvoyer_.size(), horloge_.elapsed()});
        }
        vide();
    }
    // Nothing left to send.
    bool Vide() const { return aEnvoyer_.isEmpty(); }
    // Every byte the window wrote has been read (and its commands obeyed).
    bool ToutLu() const
    {
        int n = 0;
        return maitre_ < 0 || (::ioctl(maitre_, FIONREAD, &n) == 0 && n == 0);
    }
    // Sends ligne(k) every periodeMs for k = 0, 1, ... (lignes lines, or without end).
    void Cadence(int periodeMs, std::function<QByteArray(int)> ligne, int lignes = -1)
    {
        genere_ = std::move(ligne);
        restantes_ = lignes;
        envoyees = 0;
        cadence_.start(periodeMs);
    }
    void ArreteCadence() { cadence_.stop(); }
    // A streaming board: on the start command (without its end of line) it sends ligne(k)
    // every periodeMs for k = 0, 1, ... until the stop command; a start while streaming
    // begins again at k = 0. Every line sent is kept in lignes.
    void Flux(int periodeMs, std::function<QByteArray(int)> ligne, const QByteArray &start = "Start",
              const QByteArray &stop = "Stop")
    {
        genereFlux_ = std::move(ligne);
        periodeFlux_ = periodeMs;
        startFlux_ = start;
        stopFlux_ = stop;
    }
    // The stream's period from now on (timing jitter), k going on.
    void PeriodeFlux(int periodeMs)
    {
        periodeFlux_ = periodeMs;
        if (flux_.isActive())
            flux_.start(periodeMs);
    }
    bool EnFlux() const { return flux_.isActive(); }
    // A board that streams from its start, as a sketch without commands does.
    void DemarreFlux() { demarre(); }
    void ArreteFlux() { flux_.stop(); }
    // The test is over: its generators may hold its body's locals, so the board sends nothing
    // more, whatever the events still queued for the window ask of it.
    void Eteint()
    {
        cadence_.stop();
        flux_.stop();
        obeit_.stop();
        ordres_.clear();
        genere_ = {};
        genereFlux_ = {};
        retenue = {};
    }
    // The unplugged board.
    void FermeMaitre()
    {
        notifier_.reset();
        if (maitre_ >= 0)
            ::close(maitre_);
        maitre_ = -1;
    }

    QString nom;                       // the device the window opens
    QByteArray recu;                   // every byte the window wrote
    QStringList commandes;             // what it wrote, split on LF
    QMap<QByteArray, QByteArray> reponses; // command (without its LF) -> reply
    int envoyees = 0;
    int octetsParSeconde = 0;          // 0: as fast as the device takes them; 115200 baud: 11,520
    int capacite = 0;                  // bytes the output queue holds; 0: no bound
    int latenceMs = 0;                 // a byte reaches the device that long after it was queued
    int perdus = 0;                    // bytes dropped by a full queue
    std::vector<QByteArray> lignes;    // the stream's lines, in the order sent
    std::vector<qint64> dates;         // the board's clock (ms) at each of them: its periods added up
    std::size_t debutFlux = 0;         // index in lignes of the line k = 0 of the last start
    std::function<bool()> retenue;     // while it says so, the stream holds its next line back
    int departs = 0, arrets = 0;       // start and stop commands obeyed
    bool parMoities = false;           // each line of the stream goes out in two halves, a period apart
    bool jetteAuStop = false;          // the stop command drops what is still to send
    int lignesCoupees = 0;             // drops that left a line unfinished on the device
    int delaiOrdreMs = 0;              // the stream's start and stop commands are obeyed that long
                                       // after they are read (a board busy sampling), its lines
                                       // going on meanwhile

private:
    void lit()
    {
        char tampon[256];
        const ssize_t n = ::read(maitre_, tampon, sizeof tampon);
        if (n <= 0)
            return;
        recu.append(tampon, n);
        qsizetype fin;
        while ((fin = recu.indexOf('\n', debutCommande_)) >= 0) {
            const QByteArray commande = recu.mid(debutCommande_, fin - debutCommande_);
            debutCommande_ = fin + 1;
            commandes.append(QString::fromLatin1(commande));
            const QByteArray cle = commande.endsWith('\r') ? commande.chopped(1) : commande;
            if (reponses.contains(cle))
                Ecrit(reponses.value(cle));
            if (genereFlux_ && !startFlux_.isEmpty() && cle == startFlux_)
                ordonne(true);
            else if (genereFlux_ && !stopFlux_.isEmpty() && cle == stopFlux_)
                ordonne(false);
        }
        // A one-letter start sent without an end of line, as the sketches read it.
        if (genereFlux_ && startFlux_.size() == 1 && recu.mid(debutCommande_) == startFlux_) {
            debutCommande_ = recu.size();
            ++departs;
            demarre();
        }
    }
    // A start (or stop) command read: obeyed now, or after the board's delay.
    void ordonne(bool start)
    {
        if (delaiOrdreMs <= 0) {
            execute(start);
            return;
        }
        if (!horloge_.isValid())
            horloge_.start();
        ordres_.push_back({horloge_.elapsed() + delaiOrdreMs, start});
        if (!obeit_.isActive())
            obeit_.start(1);
    }
    void obeit()
    {
        while (!ordres_.empty() && horloge_.elapsed() >= ordres_.front().first) {
            const bool start = ordres_.front().second;
            ordres_.pop_front();
            execute(start);
        }
        if (ordres_.empty())
            obeit_.stop();
    }
    void execute(bool start)
    {
        if (start) {
            ++departs;
            demarre();
            return;
        }
        ++arrets;
        flux_.stop();
        if (jetteAuStop)
            jette();
        else
            Ecrit(std::exchange(moitie_, QByteArray()));
    }
    // What is still to send is lost; the device may be left within a line.
    void jette()
    {
        if (!aEnvoyer_.isEmpty() && dernierEcrit_ != '\n')
            ++lignesCoupees;
        aEnvoyer_.clear();
        dates_.clear();
        moitie_.clear();
    }
    void vide()
    {
        if (maitre_ < 0) {
            aEnvoyer_.clear();
            return;
        }
        qsizetype n = aEnvoyer_.size();
        if (octetsParSeconde > 0)
            n = std::min<qsizetype>(n, debit_.elapsed() * octetsParSeconde / 1000 - envoyesDebit_);
        if (latenceMs > 0) { // only the bytes queued long enough ago
            qsizetype murs = 0;
            for (const auto &[fin, date] : dates_)
                if (horloge_.elapsed() - date >= latenceMs)
                    murs = fin;
            n = std::min(n, murs);
        }
        if (n > 0) {
            const ssize_t ecrits = ::write(maitre_, aEnvoyer_.constData(), std::size_t(n));
            if (ecrits > 0) {
                dernierEcrit_ = aEnvoyer_.at(qsizetype(ecrits) - 1);
                aEnvoyer_.remove(0, ecrits);
                envoyesDebit_ += ecrits;
                for (auto &d : dates_)
                    d.first -= ecrits;
                while (!dates_.empty() && dates_.front().first <= 0)
                    dates_.pop_front();
            }
        }
        if (aEnvoyer_.isEmpty())
            dates_.clear();
        else if (!vidage_.isActive())
            vidage_.start(1);
    }
    void envoieLigneFlux()
    {
        if (!genereFlux_ || (retenue && retenue()))
            return;
        const QByteArray l = genereFlux_(kFlux_++);
        lignes.push_back(l);
        dateFlux_ += periodeFlux_;
        dates.push_back(dateFlux_);
        if (!parMoities) {
            Ecrit(l);
            return;
        }
        Ecrit(std::exchange(moitie_, l.mid(l.size() / 2)) + l.left(l.size() / 2));
    }
    void demarre()
    {
        kFlux_ = 0;
        debutFlux = lignes.size();
        flux_.start(periodeFlux_);
    }
    void envoieLigneCadencee()
    {
        if (restantes_ == 0 || !genere_) {
            cadence_.stop();
            return;
        }
        Ecrit(genere_(envoyees++));
        if (restantes_ > 0)
            --restantes_;
    }

    int maitre_ = -1, esclave_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer cadence_, vidage_, flux_, obeit_;
    std::deque<std::pair<qint64, bool>> ordres_; // commands read, when each is obeyed
    QByteArray aEnvoyer_;
    QElapsedTimer debit_;
    qint64 envoyesDebit_ = 0;
    std::function<QByteArray(int)> genere_;
    int restantes_ = -1;
    std::function<QByteArray(int)> genereFlux_;
    int periodeFlux_ = 10, kFlux_ = 0;
    qint64 dateFlux_ = 0;
    QByteArray startFlux_, stopFlux_;
    QElapsedTimer horloge_;
    std::deque<std::pair<qsizetype, qint64>> dates_; // end in aEnvoyer_ of each write, its date
    qsizetype debutCommande_ = 0;
    char dernierEcrit_ = '\n'; // the last byte the device took
    QByteArray moitie_;         // the half of the stream's last line still to send
};
