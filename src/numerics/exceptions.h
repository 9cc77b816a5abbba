#pragma once
// The program's exception classes. Every one derives from Exception, so an event
// handler or the application's last-resort catch can show any of them the same way.
#include <QString>
#include <exception>

class Exception : public std::exception
{
public:
    explicit Exception(QString message) : Message(std::move(message)), utf8_(Message.toUtf8()) {}
    const char *what() const noexcept override { return utf8_.constData(); }
    QString Message;

private:
    QByteArray utf8_;
};

#define MESURIEL_EXCEPTION(Nom)                              \
    class Nom : public Exception                             \
    {                                                        \
    public:                                                  \
        using Exception::Exception;                          \
    };

MESURIEL_EXCEPTION(EMesuriel)
MESURIEL_EXCEPTION(EGetFloatError)
MESURIEL_EXCEPTION(EIncertitudeError)
MESURIEL_EXCEPTION(EWaveError) // declared for completeness: nothing raises it
MESURIEL_EXCEPTION(EWavError)
MESURIEL_EXCEPTION(EUniteError)
MESURIEL_EXCEPTION(EComplexe)
MESURIEL_EXCEPTION(ECompile)
MESURIEL_EXCEPTION(EsystemeLineaireError)
// Math errors of an evaluation: the caller makes the value NaN and keeps the message.
MESURIEL_EXCEPTION(EMathError)

#undef MESURIEL_EXCEPTION
