/*
 * Wraps a QSerialPort in a small open, read, write and close interface. Every failure path goes
 * through signaleErreur, which sets erreur_ and closes the port, so Active() turns false after a
 * resource, read or write error until Ouvre runs again. Reads and writes check isOpen before they
 * start and again after each wait, because a wait can emit errorOccurred and the handler then
 * closes the port mid-call.
 */
#include "acquisition/voieSerie.h"

#include "numerics/protege.h"

#include <QSerialPort>
#include <QSerialPortInfo>

QStringList SerialLink::DevicesAjoutes;

int BaudDeVitesse(int ordinal)
{
    // Indexed by ordinal minus PremiereVitesse, so ordinal 16 gives 38400; the range test keeps
    // the index inside the six entries.
    static constexpr int bauds[] = {9600, 19200, 38400, 57600, 115200, 230400};
    if (ordinal < PremiereVitesse || ordinal > DerniereVitesse)
        return bauds[0];
    return bauds[ordinal - PremiereVitesse];
}

SerialLink::SerialLink() : port_(std::make_unique<QSerialPort>())
{
    // Only these three errors close the link; a timeout, such as the one a zero-length wait in
    // InputCount reports, must leave the port open.
    QObject::connect(port_.get(), &QSerialPort::errorOccurred, Commande([this](QSerialPort::SerialPortError e) {
        // After an unplug the port repeats its resource error while staying open.
        if (e == QSerialPort::ResourceError || e == QSerialPort::ReadError || e == QSerialPort::WriteError)
            signaleErreur();
    }));
}

SerialLink::~SerialLink() = default;

void SerialLink::signaleErreur()
{
    erreur_ = true;
    if (port_->isOpen())
        port_->close();
}

bool SerialLink::Ouvre()
{
    // An already open port keeps its settings and its error flag; a new name or speed takes effect
    // only after Ferme.
    if (port_->isOpen())
        return true;
    erreur_ = false;
    port_->setPortName(DeviceName);
    port_->setBaudRate(BaudDeVitesse(Vitesse));
    port_->setDataBits(QSerialPort::Data8);
    port_->setParity(QSerialPort::NoParity);
    port_->setStopBits(QSerialPort::OneStop);
    port_->setFlowControl(QSerialPort::NoFlowControl);
    if (!port_->open(QIODevice::ReadWrite)) {
        erreur_ = false; // a refused opening is no error of a running link
        return false;
    }
    return true;
}

void SerialLink::Ferme()
{
    if (port_->isOpen())
        port_->close();
}

bool SerialLink::Active() const { return port_->isOpen(); }

qint64 SerialLink::InputCount()
{
    if (!port_->isOpen())
        return 0;
    port_->waitForReadyRead(0); // takes in what the device holds without waiting
    return port_->isOpen() ? port_->bytesAvailable() : 0;
}

QByteArray SerialLink::Lit()
{
    if (!port_->isOpen())
        return {};
    QByteArray octets = port_->readAll();
    if (port_->error() == QSerialPort::ReadError || port_->error() == QSerialPort::ResourceError)
        signaleErreur();
    return octets;
}

bool SerialLink::Ecrit(const QByteArray &octets)
{
    if (!port_->isOpen())
        return false;
    // A write that hands over fewer bytes than asked counts as a failure and closes the link.
    if (port_->write(octets) != octets.size()) {
        signaleErreur();
        return false;
    }
    // Each round waits up to one second; the loop ends when the output is drained, on a timeout,
    // or when an error closes the port, and the return value tells which.
    while (port_->isOpen() && port_->bytesToWrite() > 0)
        if (!port_->waitForBytesWritten(1000))
            break;
    return port_->isOpen();
}

void SerialLink::Clear()
{
    if (port_->isOpen())
        port_->clear();
}

QByteArray SerialLink::Jette()
{
    if (!port_->isOpen())
        return {};
    port_->clear(QSerialPort::Output);
    port_->waitForReadyRead(0); // takes in what the device holds
    return port_->isOpen() ? port_->readAll() : QByteArray();
}

QStringList SerialLink::EnumDevices()
{
    QStringList noms;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        const QString nom = info.systemLocation();
        // Only USB and ACM board devices are listed; built-in ttyS ports are left out.
        if (nom.startsWith(QStringLiteral("/dev/ttyACM")) || nom.startsWith(QStringLiteral("/dev/ttyUSB")))
            noms.append(nom);
    }
    noms.sort();
    // The added names come after the sorted system names, unsorted and without removing
    // duplicates.
    return noms + DevicesAjoutes;
}
