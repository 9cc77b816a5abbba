#pragma once
// The serial link of the Arduino windows: 8 data bits, no parity, 1 stop bit, a speed given
// by its ordinal. A device that fails (unplugged, read or write error) is closed at the first
// error, and the error stays flagged until the next opening.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QSerialPort;

// Speed ordinals of the options: 14 = 9600 .. 19 = 230400.
inline constexpr int PremiereVitesse = 14;
inline constexpr int DerniereVitesse = 19;
// Baud rate of an ordinal; 9600 for one out of range.
int BaudDeVitesse(int ordinal);

class SerialLink
{
public:
    SerialLink();
    ~SerialLink();
    SerialLink(const SerialLink &) = delete;
    SerialLink &operator=(const SerialLink &) = delete;

    QString DeviceName;
    int Vitesse = PremiereVitesse; // ordinal

    // True when the device is open afterwards.
    bool Ouvre();
    void Ferme();
    bool Active() const;
    // A resource, read or write error happened since the opening (the device is then closed).
    bool EnErreur() const { return erreur_; }
    qint64 InputCount();
    // Every byte waiting.
    QByteArray Lit();
    // Writes the bytes and waits until they are gone; false on an error.
    bool Ecrit(const QByteArray &octets);
    // Discards pending input and output.
    void Clear();
    // Discards pending output, and pending input by reading it: the bytes thrown away, so
    // that the reader knows where the line under way stood (nothing is lost unseen).
    QByteArray Jette();

    // The system's serial devices of boards (/dev/ttyACM*, /dev/ttyUSB*), then the names
    // added by tests.
    static QStringList EnumDevices();
    static QStringList DevicesAjoutes;

private:
    void signaleErreur();
    std::unique_ptr<QSerialPort> port_;
    bool erreur_ = false;
};
