#pragma once
// A simulated board on a pseudo-terminal pair: the window opens the slave's name like a
// serial device; the board reads the commands on the master, answers scripted replies and
// sends lines at a set rate. What it writes goes out as fast as the device takes it, or at
// a set number of bytes per second, as a serial line would.
#include <QByteArray>
#include <QElapsedTimer>
#include <QMap>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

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
        cadence_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&vidage_, &QTimer::timeout, [this] { vide(); });
        vidage_.setTimerType(Qt::PreciseTimer);
        vidage_.setSingleShot(true);
    }
    ~FakeBoard()
    {
        cadence_.stop();
        vidage_.stop();
        notifier_.reset();
        FermeMaitre();
        if (esclave_ >= 0)
            ::close(esclave_);
    }
    FakeBoard(const FakeBoard &) = delete;
    FakeBoard &operator=(const FakeBoard &) = delete;

    bool ok() const { return maitre_ >= 0 && esclave_ >= 0; }
    // Queued behind what is still to go; what the device does not take at once goes later.
    void Ecrit(const QByteArray &octets)
    {
        if (aEnvoyer_.isEmpty()) {
            debit_.start();
            envoyesDebit_ = 0;
        }
        aEnvoyer_ += octets;
        vide();
    }
    // Nothing left to send.
    bool Vide() const { return aEnvoyer_.isEmpty(); }
    // Sends ligne(k) every periodeMs for k = 0, 1, ... (lignes lines, or without end).
    void Cadence(int periodeMs, std::function<QByteArray(int)> ligne, int lignes = -1)
    {
        genere_ = std::move(ligne);
        restantes_ = lignes;
        envoyees = 0;
        cadence_.start(periodeMs);
    }
    void ArreteCadence() { cadence_.stop(); }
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
        }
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
        if (n > 0) {
            const ssize_t ecrits = ::write(maitre_, aEnvoyer_.constData(), std::size_t(n));
            if (ecrits > 0) {
                aEnvoyer_.remove(0, ecrits);
                envoyesDebit_ += ecrits;
            }
        }
        if (!aEnvoyer_.isEmpty() && !vidage_.isActive())
            vidage_.start(1);
    }
    void envoieLigneCadencee()
    {
        if (restantes_ == 0) {
            cadence_.stop();
            return;
        }
        Ecrit(genere_(envoyees++));
        if (restantes_ > 0)
            --restantes_;
    }

    int maitre_ = -1, esclave_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer cadence_, vidage_;
    QByteArray aEnvoyer_;
    QElapsedTimer debit_;
    qint64 envoyesDebit_ = 0;
    std::function<QByteArray(int)> genere_;
    int restantes_ = -1;
    qsizetype debutCommande_ = 0;
};
