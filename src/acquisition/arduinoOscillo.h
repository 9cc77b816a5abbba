#pragma once
// The Arduino oscilloscope: a board running an oscilloscope program samples blocks on its
// own clock; the window sets the sampling period, the channel count and the trigger with
// short commands ending in LF, starts a block, receives it as "t_µs,c1[,c2]" lines, shows
// it (oversampled by windowed sinc if asked) and transfers it, each channel converted by
// its formula, into a new page. Made on first use and kept.
#include "acquisition/grapheArduino.h"
#include "acquisition/voieSerie.h"
#include "numerics/uniteker.h"
#include "ui_arduinoOscillo.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class AcquisitionTransfer;
class QTimer;
class TArduinoOscilloDlg;
class TParser;

enum tResolution { r8bits, r10bits, r12bits, r14bits };
// The ADC's full scale of a resolution.
int PleineEchelle(tResolution r);

class TArduinoOscilloForm : public QWidget, public Ui::TArduinoOscilloForm
{
    Q_OBJECT
public:
    explicit TArduinoOscilloForm(QWidget *parent = nullptr);
    ~TArduinoOscilloForm() override;

    // --- handlers
    void FormShow();
    void FormClose();
    void toolsBtnClick();
    void startBtnClick();
    void StopBtnClick();
    void mesurielBtnClick();
    void NbreVoiesSEChange();
    void FechListChange();
    void synchroCBChange();
    void triggerTBChange();
    void TimerAcqTimer();
    void PaintBoxPaint(Tcanvas &canvas);

    // --- routines
    void ListeVoies();
    void OuvreVoie();
    // Period in µs of the selected sampling frequency.
    int PeriodeEchantillonnage() const;
    // Sends the command and LF, then pauses 25 ms; true when it was written.
    bool EnvoieOrdre(const QString &ordre);
    // One received line; false when it completed the block (the rest of the read is the
    // old block's).
    bool TraiteBloc(const QByteArray &ligne);
    // The bytes of one read, cut into lines for TraiteBloc as the reading tick does: the
    // count of bytes taken before the rest of the read was thrown away (a block ended with
    // it), or -1.
    qsizetype LitOctets(const QByteArray &octets);
    // Discards the pending input: the rest of the read under way and what the port holds.
    void VideEntree();
    // Bytes of the link thrown away unread.
    void OctetsJetes(const QByteArray &jetes);
    // Adds to the transfer the quantity of that name, found or made with that unit when the
    // transfer runs, filled with n rows of ValeurReal's world.
    void TrouveGrandeur(AcquisitionTransfer &transfert, const QString &nom, const QString &unite, int monde,
                        int n) const;
    // The channels converted into ValeurReal (time in s, then the channels); the count of
    // rows. Raises on a formula that cannot be read.
    int ConvertitVoies();
    // The same from the oversampled arrays, recomputed now.
    int ConvertitVoiesSinc();
    void OptionsVersDialogue(TArduinoOscilloDlg &dlg);
    void DialogueVersOptions(const TArduinoOscilloDlg &dlg);
    // "  Durée = " and the block's duration; the time world's range.
    void AfficheDuree();

    std::unique_ptr<SerialLink> VoieSerie;
    QByteArray chaineLue;
    tResolution resolution = r10bits;
    QStringList liste;
    std::unique_ptr<TgrapheArduino> grapheA;
    std::array<std::unique_ptr<TParser>, 2> Parser; // one per channel
    int NbrePointsCourant = 0;
    int NbreVoies = 1;
    QStringList SerialDevices;
    int NbrePointsArduino = 256;
    std::array<TvaleursArduino, 3> ValeurReal{}; // time (s), channel 1, channel 2
    bool FechOK = false, NbreVoiesOK = false, synchroOK = false, seuilOK = false;
    Tunite uniteTemps;
    QTimer *TimerAcq = nullptr;
    // Lines dropped in the block under way (wrong field count, out of order), and in the
    // block shown, until they are told when the acquisition ends.
    int lignesIgnorees = 0;
    int lignesIgnoreesAffichees = 0;
    // Lines left out since the last point stored.
    int lignesIgnoreesDeSuite = 0;
    // After a block that started the next at once: its last time. The board's sweep goes on
    // until it reads "Start": lines after that time are its tail, until the next block has
    // two samples in step or the clock reaches finSuite (a board whose clock runs on): 150 ms
    // and the time the link takes to carry 512 bytes after the block.
    std::optional<double> finBlocPrecedent;
    qint64 finSuite = 0;
    // Lines of an old sweep's tail passed over (a running count).
    int lignesSuite = 0;
    // The clock (ms) that bounds how long the old sweep's tail is looked for; tests set theirs.
    std::function<qint64()> horloge;
    // Where point 0 of the block under way came from: a line at time 0, the origin made up
    // before a first line at another time (with its counts), or a short first line.
    enum class TpointZero { lu, origine, ligneCourte };
    TpointZero pointZero = TpointZero::lu;
    // The block under way has had a line whose time could be read: a line whose time cannot
    // be read is then a damaged one, and no longer placed at its index.
    bool tempsRecus = false;
    // A line that did not follow the block's only sample, or went back before its first,
    // held until the next line shows which of them is the stray: time, then the counts.
    std::optional<std::array<double, 7>> rivale;
    // A line begun before the input was discarded: its end is skipped.
    bool sauteLigne = false;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void LitReglages();
    void EcritReglages() const;
    void erreurVoie(const QString &message);
    void relance();
    bool prendLigneEnOrdre(double t);
    int premierReel() const;
    void laisse();
    bool placeLigne(const std::array<double, 7> &v);
    bool commenceBloc(const std::array<double, 7> &v);
    bool ajoutePoint(const std::array<double, 7> &v);
    void finDuBloc();
    void SignaleLignesIgnorees();
    void convertit(const TvaleursArduino &temps, const std::array<const TvaleursArduino *, 2> &voies, int n);

    QByteArray lecture_;       // the read being cut into lines
    qsizetype posLecture_ = 0; // its next byte
    qsizetype coupure_ = -1;   // where the input was discarded in it
    bool enLecture_ = false;
};

// The window, made on first use.
inline TArduinoOscilloForm *ArduinoOscilloForm = nullptr;
