#pragma once
// The acquisition windows' settings, kept in their sections of the preferences file: each
// window reads its section when it is made and writes it each time it closes. A value out
// of its range reads as its default.
#include <QString>

#include <array>

class TfichierIni;

// Section "Arduino": the line acquisition window.
struct TreglagesArduino
{
    static constexpr int NbreMondes = 7; // index or time, then six channels
    QString Com;                         // device name of the port
    int Baud = 14;                       // speed ordinal, 14 = 9600 .. 19 = 230400
    int Terminateur = 0;                 // tNone, tCR, tLF, tCRLF
    std::array<QString, 4> Commande;     // 0: the tool bar's edit box, 1..3: send buttons 2..4
    std::array<QString, 4> Caption;      // 1..3: texts of send buttons 2..4
    bool TempsArduino = false;
    QString Start, Stop;
    int DureeMax = 15; // seconds, 1..3600
    int Seuil = 512;   // threshold bar position, 0..1023
    int Mode = 0;      // mDeclenche, mRelaxe, mRoll
    bool Monocoup = true;
    bool PointParPoint = true;
    int Trigger = 0; // tMontant, tDescendant, tClavier
    std::array<QString, NbreMondes> Nom{QStringLiteral("t"), QStringLiteral("X"), QStringLiteral("Y"),
                                        QStringLiteral("Z"), QStringLiteral("aX"), QStringLiteral("aY"),
                                        QStringLiteral("aZ")};
    std::array<QString, NbreMondes> Unite{QStringLiteral("s")};
    std::array<QString, NbreMondes> Mini{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                         QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                         QStringLiteral("0")};
    std::array<QString, NbreMondes> Maxi{QString(),         QStringLiteral("1"), QStringLiteral("1"),
                                         QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"),
                                         QStringLiteral("1")};

    void Lit(const TfichierIni &ini);
    // In the window's order; a grid key is written only when its cell is not empty.
    void Ecrit(TfichierIni &ini) const;
};

// Section "Video": the video window.
struct TreglagesVideo
{
    QString Echelle = QStringLiteral("1"); // scale edit text
    bool TracePoints = true;
    bool TraceEch = true;
    int IncertXY = 1;       // pixels, 1..8
    bool Trigo = true;
    int NbrePoints = 1;     // points per image, 1..3
    int RollingShutter = 0; // milliseconds, 0..50

    void Lit(const TfichierIni &ini);
    void Ecrit(TfichierIni &ini) const;
};

// Section "Bitmap": the curve digitising window (names, units, kinds of axis).
struct TreglagesBitmap
{
    QString nomX = QStringLiteral("x"), nomY = QStringLiteral("y"), nomT = QStringLiteral("t");
    QString uniteX = QStringLiteral("m"), uniteY = QStringLiteral("m"), uniteT = QStringLiteral("s");
    bool polaire = false;
    bool avecT = true;
    bool logX = false, logY = false;

    void Lit(const TfichierIni &ini);
    void Ecrit(TfichierIni &ini) const;
};

// Section "Optique": the interference profile window.
struct TreglagesOptique
{
    int Largeur = 2;                         // line width, 1..9
    QString Echelle = QStringLiteral("10");  // text of the length edit
    int Gamma = 100;                         // gamma x 100, 100..300
    int Unite = 2;                           // m, mm, µm, nm
    int TypeEchelle = 0;                     // "Echelle", "Pixel", "Index"
    int Moyenne = 3;                         // lines averaged on either side, 1..8
    int FilterOpen = 0;                      // filter index of the open dialog, kept as read

    void Lit(const TfichierIni &ini);
    void Ecrit(TfichierIni &ini) const;
};

// Section "Arduino" too: the oscilloscope. "Com", "Baud", "Monocoup", "Nom"i and "Unite"i
// (i = 1, 2) are the line window's keys, read here with the oscilloscope's defaults.
struct TreglagesOscilloArduino
{
    QString Com;
    int Baud = 17;           // speed ordinal, 17 = 57600
    int NbreOscillo = 256;   // points of a block: 256, 512 .. 8192
    int Fech = 5;            // entry of the sampling frequencies, 5 = "2 kHz"
    int Resolution = 1;      // 8, 10, 12 or 14 bits
    int Synchro = 0;         // free-running, rising or falling threshold
    bool Monocoup = true;
    int OrdreSinc = 2;       // oversampling factor, 1..16
    bool Sinc = false;
    // Channels 1 and 2 (entry 0 unused).
    std::array<QString, 3> Nom{QString(), QStringLiteral("X"), QStringLiteral("Y")};
    std::array<QString, 3> Unite{QString(), QStringLiteral("V"), QStringLiteral("V")};
    std::array<QString, 3> Convert{QString(), QStringLiteral("V*5.0/1024"), QStringLiteral("V*5.0/1024")};
    int NVoies = 2;

    void Lit(const TfichierIni &ini);
    // In the window's order; a channel key is written only when its cell is not empty.
    void Ecrit(TfichierIni &ini) const;
};

struct TreglagesAcquisition
{
    TreglagesArduino Arduino;
    TreglagesVideo Video;
    TreglagesBitmap Bitmap;
    TreglagesOptique Optique;
    TreglagesOscilloArduino OscilloArduino;
};

inline TreglagesAcquisition ReglagesAcquisition;
