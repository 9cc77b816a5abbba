#pragma once
// The Arduino oscilloscope: a board running an oscilloscope program samples blocks on its
// own clock; the window sets the sampling period, the channel count and the trigger with
// short commands ending in LF, starts a block, receives it as "t_µs,c1[,c2]" lines, shows
// it (oversampled by windowed sinc if asked) and transfers it, each channel converted by
// its formula, into a new page. Made on first use and kept.
#include "acquisition/assembleurOscillo.h"
#include "acquisition/grapheArduino.h"
#include "acquisition/voieSerie.h"
#include "numerics/uniteker.h"
#include "ui_arduinoOscillo.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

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
    // One received line and its end, read as the bytes of a read of the port made now;
    // false when it completed the block (or it was complete).
    bool TraiteBloc(const QByteArray &ligne);
    // The bytes of one read of the port, made at date (µs of horloge); true when they
    // completed the block, whose sweep the rest of them is (thrown away).
    bool LitOctets(const QByteArray &octets, qint64 date);
    // Discards the pending input: what the port holds, after reste (bytes already read that
    // are no block's).
    void VideEntree(const QByteArray &reste = {});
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
    tResolution resolution = r10bits;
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
    // The blocks out of the bytes read: the line under way (chaineLue), the fields of the
    // last line (Liste()), the block under way and the lines left out.
    TassembleurOscillo assembleur;
    // Lines left out of the block shown, until they are told when the acquisition ends.
    int lignesIgnoreesAffichees = 0;
    // The monotonic clock (µs) that dates each read; tests set theirs.
    std::function<qint64()> horloge;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void LitReglages();
    void EcritReglages() const;
    void erreurVoie(const QString &message);
    void relance();
    void demarre(const QByteArray &reste);
    void arrete(bool signaleSinc);
    bool apresLecture(const QByteArray &reste);
    void montreBloc();
    void finDuBloc(const QByteArray &reste);
    void SignaleLignesIgnorees(bool signaleSinc);
    void convertit(const TvaleursArduino &temps, const std::array<const TvaleursArduino *, 2> &voies, int n);

    bool sincRefuse_ = false; // the block shown cannot be oversampled: not yet told
};

// The window, made on first use.
inline TArduinoOscilloForm *ArduinoOscilloForm = nullptr;
