#pragma once
// The Arduino line acquisition window: reads text lines from a board on a serial port, shows
// the last values of up to six channels, plots them live and turns the points into a new
// page. Point by point (each "Acquisition" records the values received) or temporal (a
// triggered, free-running or rolling sweep of timed points). Made on first use and kept.
#include "acquisition/grapheArduino.h"
#include "acquisition/voieSerie.h"
#include "ui_arduino.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

class QTimer;
class QToolButton;
class QLabel;
class TArduinoDlg;

enum TTrigger { tMontant, tDescendant, tClavier };
enum TModeTemporel { mDeclenche, mRelaxe, mRoll };
enum tTerminateur { tNone, tCR, tLF, tCRLF };

// The longest a reading tick decodes lines, so that the window stays responsive; the lines
// left wait for the next tick, none is dropped.
inline constexpr int BudgetLectureMs = 4;

class TArduinoForm : public QWidget, public Ui::TArduinoForm
{
    Q_OBJECT
public:
    explicit TArduinoForm(QWidget *parent = nullptr);
    ~TArduinoForm() override;

    // --- handlers
    void FormShow();
    void FormClose();
    void ToolsBtnClick();
    void StartBtnClick();
    void StopBtnClick();
    void RazBtnClick();
    void MesurielBtnClick();
    void SendBtnClick(int k);
    void CommandEditChange();
    void gridCellEditSetData(int ligne, int colonne);
    void triggerTBChange();
    void TimerAcqTimer();
    void TimerGrapheTimer();
    void TimerCaracTimer();
    void PaintBoxPaint(Tcanvas &canvas);

    // --- routines
    void ListeVoies();
    void AppliqueMode();
    void OuvreVoie();
    void EnvoieCommande(const QString &commande);
    // The bytes read by a tick, after those a previous tick left: every complete line is
    // decoded until the tick's budget runs out; a partial line waits for its end.
    void DecodeOctets(const QByteArray &octets);
    void TraiteLigne(const QString &ligne);
    void AjoutePointTemporel();
    void OptionsVersDialogue(TArduinoDlg &dlg);
    void DialogueVersOptions(const TArduinoDlg &dlg);

    // Nanoseconds of the steady clock the temporal sweeps are timed with on the computer:
    // finer than the lines, so that lines read together still come in their order; tests
    // give their own.
    std::function<qint64()> Horloge;

    std::unique_ptr<SerialLink> VoieSerie;
    int indiceCourant = 0;
    bool monocoup = true;
    bool pointparpoint = true;
    bool attenteTrigger = false;
    int voieTrigger = 1;
    double seuilTrigger = 0;
    double precedent = 0;
    TTrigger trigger = tMontant;
    QStringList liste;
    bool tempsActif = false;
    std::unique_ptr<TgrapheArduino> grapheA;
    bool premiereLigne = false;
    int NbreColonnes = -1;
    qint64 tZero = 0;
    double tempsZero = 0;
    bool PremierAppel = false;
    std::array<QLabel *, 7> labelVoie{};
    QStringList SerialDevices;
    std::array<QString, 4> sendCommand;
    std::array<QToolButton *, 4> SendBtn{};
    TModeTemporel modeTemps = mDeclenche;
    double dureeMax = 15;
    QString startCommand, stopCommand;
    QByteArray chaineLue;
    tTerminateur terminateur = tNone;
    bool tempsArduino = false;
    QTimer *TimerAcq = nullptr;
    QTimer *TimerGraphe = nullptr;
    QTimer *TimerCarac = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void LitReglages();
    void EcritReglages() const;
    void majBoutonsEnvoi();
    void intervalleLecture();
    void erreurLecture();
    // The port closed: nothing is read, "Acquisition" has nothing to record.
    void fermeVoie();
    // The last line read belongs to the port's opening that read it: its values go.
    void oublieLigne();
    // With the board's clock, the first field of a temporal line is its time, no channel;
    // a point-by-point line has none (the temporal options do not act there).
    bool champTemps() const { return tempsArduino && !pointparpoint; }
    void finBalayage(double temps);
    // A threshold trigger waits for its crossing.
    bool attendSeuil() const;
    // The line of these values, read at that instant, fires the waiting trigger: it then
    // opens the sweep as point 0 at time 0. Any line shows its values.
    // "Attente du déclenchement" with the watched channel's value and the threshold.
    QString texteAttente() const;
    bool franchitSeuil(const std::array<double, 7> &valeurs, qint64 maintenant);
    void repaint_();
    // A rolling point of the current values at time t: appended after the others, then the
    // points older than the duration before it are let go.
    void ajouteRoulant(double t);
    // Empty counters and no point: a new acquisition.
    void videPoints();
    // Stores point j of every world, from the current values: a channel the line lacked is
    // a missing value, never what an earlier point or acquisition left in that place.
    void rangePoint(int j, bool nouveaux);
    // The channels the live graph shows: those of the last line, or more when a point
    // stored holds more. The transfer takes the stored ones only.
    int voiesPoints() const { return std::max(NbreColonnes, voiesRangees_); }
    // The options of the dialog change the mode (point, temporal mode, clock).
    bool changeMode(const TArduinoDlg &dlg) const;

    QByteArray enAttente_; // bytes read but not yet decoded (a tick's budget ran out)
    QString origineCarte_;  // the board's time field at the origin, as it wrote it
    // Rolling mode: the times of the points since the acquisition's origin (world 0 holds
    // them from the oldest point shown, for the live graph).
    std::unique_ptr<TvaleursArduino> tempsRoulant_;
    // Points acquired since the last transfer or clearing.
    bool nonTransferes_ = false;
    // The most channels of a point stored since the counters were emptied.
    int voiesRangees_ = 0;
};

// The window, made on first use.
inline TArduinoForm *ArduinoForm = nullptr;
