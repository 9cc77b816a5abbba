/*
 * Drives the Arduino oscilloscope window: settings are read at construction and written on close,
 * and showing the window opens the serial port. "Acquisition" sends each changed setting once
 * (period "T", channel count "C", sync mode "H", threshold "G"), tracked by the flags FechOK,
 * NbreVoiesOK, synchroOK and seuilOK, then sets up the assembler and sends "Start". A 1 ms precise
 * timer reads the port and hands the bytes to the assembler until a block is complete. That block
 * is copied into the graph's worlds. In single-shot mode the board is then stopped; otherwise the
 * next block starts from the bytes left over. The transfer runs each channel through its formula
 * and converts the time to seconds before handing the columns to AcquisitionTransfer.
 */
#include "acquisition/arduinoOscillo.h"

#include "acquisition/arduino.h"
#include "acquisition/arduinoOscilloDlg.h"
#include "acquisition/parserConversion.h"
#include "acquisition/reglagesAcquisition.h"
#include "acquisition/transfertAcquisition.h"
#include "graph/graphkerPaintBox.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/exceptions.h"
#include "numerics/fichierIni.h"
#include "numerics/protege.h"

#include <QApplication>
#include <QCloseEvent>
#include <QShowEvent>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace {

// In milliseconds, a wait after every command written, whether or not the write succeeded.
constexpr int PauseOrdreMs = 25;      // lets the board take a command
constexpr int PasProgression = 32;    // points between two repaints of the progress bar
// Width in pixels of each of the two channel columns of the grid.
constexpr int LargeurVoie = 200;

QColor couleurQtOscillo(TAlphaColor c) { return QColor::fromRgba(c); }

QTableWidgetItem *cellule(const QString &texte, bool fixe)
{
    auto *item = new QTableWidgetItem(texte);
    if (fixe)
        item->setFlags(Qt::ItemIsEnabled);
    return item;
}

} // namespace

int PleineEchelle(tResolution r)
{
    static constexpr int echelles[] = {255, 1023, 4095, 16383};
    // Any resolution outside 0 to 3 is clamped, so a value of 5 gives the last full scale, 16383.
    return echelles[std::clamp(int(r), 0, 3)];
}

TArduinoOscilloForm::TArduinoOscilloForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setupUi(this);
    VoieSerie = std::make_unique<SerialLink>();
    grapheA = std::make_unique<TgrapheArduino>();
    grapheA->isOscillo = true;
    uniteTemps.setNomUnite(QStringLiteral("s"));
    for (auto &p : Parser)
        p = std::make_unique<TParser>();
    // Microseconds of the steady clock: the dates the assembler receives with the bytes and with
    // discarded input.
    horloge = [] {
        return qint64(std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count());
    };
    TimerAcq = new QTimer(this);
    TimerAcq->setTimerType(Qt::PreciseTimer);
    // One tick runs at a time: TimerAcqTimer stops the timer on entry and starts it again only
    // when reading goes on.
    TimerAcq->setInterval(1);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // The height fits exactly three rows (name, unit, conversion) plus the top and bottom frame.
    grid->setFixedHeight(3 * grid->verticalHeader()->defaultSectionSize() + 2 * grid->frameWidth());
    grid->setProperty("elementsTraduits", true); // its fixed cells are the interface's
    grid->setColumnWidth(2, LargeurVoie);
    grid->setColumnWidth(3, LargeurVoie);
    for (int l = 0; l < 3; ++l)
        for (int c = 2; c < 4; ++c) {
            grid->setItem(l, c, cellule(QString(), false));
            // Columns 2 and 3 are channels 1 and 2, so column c takes couleurVoie[c - 1].
            grid->item(l, c)->setForeground(couleurQtOscillo(couleurVoie[std::size_t(c - 1)]));
        }
    ListeVoies();
    // The port list must come first, because the saved port is kept only if it is still listed.
    // Both run before the signals below are connected, so the controls they set trigger no
    // handler.
    LitReglages();
    const QString tetes[3] = {QStringLiteral("nom"), QStringLiteral("Unité"), QStringLiteral("conversion")};
    const QString temps[3] = {QStringLiteral("t"), QStringLiteral("s"), QString()};
    for (int l = 0; l < 3; ++l) {
        grid->setItem(l, 0, cellule(tetes[l], true));
        grid->setItem(l, 1, cellule(temps[l], true));
    }
    // World 0 is time; worlds 1 and 2 are the channels bound to grid columns 2 and 3.
    TmondeArduino &t = *grapheA->monde[0];
    grapheA->mondeMax = NbreVoiesSE->value();
    for (int i = 1; i <= 2; ++i) {
        TmondeArduino &m = *grapheA->monde[std::size_t(i)];
        m.FmaxiStr = QStringLiteral("1023");
        m.nom = grid->item(0, i + 1)->text();
        m.unite = grid->item(1, i + 1)->text();
    }
    for (auto &m : grapheA->monde)
        m->FminiStr = QStringLiteral("0");
    t.nom = QStringLiteral("t");
    t.unite = QStringLiteral("s");
    triggerTB->setVisible(synchroCB->currentIndex() != 0);
    AfficheDuree();
    ProgressBar->setValue(0);
    // With every flag false, the first "Acquisition" sends all four settings.
    FechOK = NbreVoiesOK = synchroOK = seuilOK = false;

    connect(toolsBtn, &QToolButton::clicked, this, Commande([this] { toolsBtnClick(); }));
    connect(startBtn, &QToolButton::clicked, this, Commande([this] { startBtnClick(); }));
    connect(StopBtn, &QToolButton::clicked, this, Commande([this] { StopBtnClick(); }));
    connect(mesurielBtn, &QToolButton::clicked, this, Commande([this] { mesurielBtnClick(); }));
    connect(NbreVoiesSE, &QSpinBox::valueChanged, this, Commande([this] { NbreVoiesSEChange(); }));
    connect(FechList, &QComboBox::currentIndexChanged, this, Commande([this] { FechListChange(); }));
    connect(synchroCB, &QComboBox::currentIndexChanged, this, Commande([this] { synchroCBChange(); }));
    connect(triggerTB, &QSlider::valueChanged, this, Commande([this] { triggerTBChange(); }));
    connect(TimerAcq, &QTimer::timeout, this, Commande([this] { TimerAcqTimer(); }));
    PaintBox->OnPaint = [this](Tcanvas &canvas) { PaintBoxPaint(canvas); };
}

TArduinoOscilloForm::~TArduinoOscilloForm()
{
    if (ArduinoOscilloForm == this)
        ArduinoOscilloForm = nullptr;
}

// --- settings

void TArduinoOscilloForm::LitReglages()
{
    TreglagesOscilloArduino &r = ReglagesAcquisition.OscilloArduino;
    r.Lit(TfichierIni(NomFichierIni));
    // A saved port that is no longer listed is replaced by the first one listed, or by no name at
    // all, in which case OuvreVoie opens nothing.
    if (SerialDevices.contains(r.Com))
        VoieSerie->DeviceName = r.Com;
    else
        VoieSerie->DeviceName = SerialDevices.isEmpty() ? QString() : SerialDevices.first();
    VoieSerie->Vitesse = r.Baud;
    NbrePointsArduino = r.NbreOscillo;
    FechList->setCurrentIndex(r.Fech);
    resolution = tResolution(r.Resolution);
    synchroCB->setCurrentIndex(r.Synchro);
    singleCB->setChecked(r.Monocoup);
    grapheA->ordreSinc = r.OrdreSinc;
    grapheA->avecSinc = r.Sinc;
    for (int i = 1; i <= 2; ++i) {
        const std::size_t k = std::size_t(i);
        grid->item(0, i + 1)->setText(r.Nom[k]);
        grid->item(1, i + 1)->setText(r.Unite[k]);
        grid->item(2, i + 1)->setText(r.Convert[k]);
    }
    NbreVoiesSE->setValue(r.NVoies);
}

void TArduinoOscilloForm::EcritReglages() const
{
    TreglagesOscilloArduino &r = ReglagesAcquisition.OscilloArduino;
    r.Com = VoieSerie->DeviceName;
    r.Baud = VoieSerie->Vitesse;
    r.Resolution = resolution;
    r.NbreOscillo = NbrePointsArduino;
    r.OrdreSinc = grapheA->ordreSinc;
    r.Sinc = grapheA->avecSinc;
    for (int i = 1; i <= 2; ++i) {
        const std::size_t k = std::size_t(i);
        r.Nom[k] = grid->item(0, i + 1)->text();
        r.Unite[k] = grid->item(1, i + 1)->text();
        r.Convert[k] = grid->item(2, i + 1)->text();
    }
    r.Fech = FechList->currentIndex();
    r.NVoies = NbreVoiesSE->value();
    r.Synchro = synchroCB->currentIndex();
    r.Monocoup = singleCB->isChecked();
    TfichierIni ini(NomFichierIni);
    r.Ecrit(ini);
    ini.Enregistre();
}

// --- window

void TArduinoOscilloForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        Protege([this] { FormShow(); });
}

void TArduinoOscilloForm::closeEvent(QCloseEvent *event)
{
    Protege([this] { FormClose(); });
    event->accept();
}

void TArduinoOscilloForm::FormShow() { OuvreVoie(); }

void TArduinoOscilloForm::FormClose()
{
    EcritReglages();
    TimerAcq->stop();
    VoieSerie->Ferme();
    DocumentApresAcquisition();
}

void TArduinoOscilloForm::ListeVoies() { SerialDevices = SerialLink::EnumDevices(); }

void TArduinoOscilloForm::OuvreVoie()
{
    if (!VoieSerie->DeviceName.isEmpty()) {
        const bool ouverte = VoieSerie->Active();
        if (ouverte || VoieSerie->Ouvre()) {
            if (!ouverte)
                assembleur.Ouvre(); // a port just opened begins at a line
            // Input already waiting is discarded so that the first block starts clean, whether the
            // port was just opened or was already open.
            VideEntree();
            startBtn->setEnabled(true);
            StopBtn->setEnabled(false);
        } else
            AfficheErreur(constmes::ProblemeVoieSerie);
    }
    // The channel worlds and the threshold slider both take the full scale of the current
    // resolution, for example 1023 for index 1.
    const int echelle = PleineEchelle(resolution);
    for (int k = 1; k <= 6; ++k)
        grapheA->monde[std::size_t(k)]->FmaxiStr = QString::number(echelle);
    {
        // Blocked so that a maximum that clamps the slider's value does not run triggerTBChange,
        // which could restart a block.
        const QSignalBlocker bloque(triggerTB);
        triggerTB->setMaximum(echelle);
    }
    // After the port is reopened, every setting is sent again at the next "Acquisition".
    FechOK = NbreVoiesOK = synchroOK = seuilOK = false;
}

// The period in µs, taken from the combo's text: only its digits are kept, and they are multiplied
// by 1000 when the text has a 'k'. For "2 kHz": 2 × 1000 = 2000 Hz, so 1e6 / 2000 = 500 µs. A text
// with no digits gives 0.
int TArduinoOscilloForm::PeriodeEchantillonnage() const
{
    const QString texte = FechList->currentText();
    QString chiffres;
    for (const QChar c : texte)
        if (c.isDigit())
            chiffres += c;
    double f = chiffres.toDouble();
    if (texte.contains(u'k'))
        f *= 1000;
    return f > 0 ? int(std::lround(1e6 / f)) : 0;
}

void TArduinoOscilloForm::AfficheDuree()
{
    // For example, 500 µs × 1000 points = 500000 µs, shown as 0.5 s; the time world's maximum
    // stays in µs.
    const double d = double(PeriodeEchantillonnage()) * NbrePointsArduino; // µs
    DureeLabel->setText(QStringLiteral("  Durée = ") + uniteTemps.formatValeurEtUnite(d / 1e6));
    grapheA->monde[0]->FmaxiStr = ReelVersChaineFixe(d, 6, 1);
}

// --- commands

void TArduinoOscilloForm::erreurVoie(const QString &message)
{
    // After a port failure only the options button stays enabled; choosing options reopens the
    // port.
    VoieSerie->Ferme();
    TimerAcq->stop();
    StopBtn->setEnabled(false);
    startBtn->setEnabled(false);
    toolsBtn->setEnabled(true);
    AfficheErreur(message);
}

bool TArduinoOscilloForm::EnvoieOrdre(const QString &ordre)
{
    if (!VoieSerie->Active())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QByteArray octets;
    octets.reserve(ordre.size() + 1);
    // Each character is sent as the low byte of its code, and the command ends with '\n'.
    for (const QChar c : ordre)
        octets += char(c.unicode() & 0xFF);
    octets += '\n';
    const bool ecrit = VoieSerie->Ecrit(octets);
    QThread::msleep(PauseOrdreMs);
    QApplication::restoreOverrideCursor();
    // A failed write closes the port through erreurVoie, so callers that must stop check
    // VoieSerie->Active() rather than the result.
    if (!ecrit) {
        erreurVoie(constmes::VerifierVoiesSerie);
        return false;
    }
    return true;
}

void TArduinoOscilloForm::startBtnClick() { demarre(QByteArray()); }

// "Acquisition", or the next block of repeated ones (reste: what was read after the block,
// its sweep's).
void TArduinoOscilloForm::demarre(const QByteArray &reste)
{
    // Start and Stop stay disabled while the settings are being sent, so a click cannot interrupt
    // the exchange.
    NbrePointsCourant = 0;
    startBtn->setEnabled(false);
    StopBtn->setEnabled(false);
    // A command that could not be written closed the port: the acquisition ends there.
    const auto envoie = [this](const QString &ordre, bool &envoye) {
        // A setting whose flag stays false is sent again at the next "Acquisition".
        envoye = EnvoieOrdre(ordre);
        return VoieSerie->Active();
    };
    // The order is period, channels, sync mode, then threshold. The threshold is sent only when
    // sync is on, as full scale minus the slider: 1023 with the slider at 300 sends "G723".
    if (!FechOK && !envoie(QStringLiteral("T") + QString::number(PeriodeEchantillonnage()), FechOK))
        return;
    if (!NbreVoiesOK) {
        NbreVoies = NbreVoiesSE->value();
        if (!envoie(QStringLiteral("C") + QString::number(NbreVoies), NbreVoiesOK))
            return;
        // The graph's channel count changes only once the board has been sent the new count.
        grapheA->mondeMax = NbreVoies;
    }
    const int mode = synchroCB->currentIndex();
    if (!synchroOK && !envoie(QStringLiteral("H") + QString::number(mode), synchroOK))
        return;
    if (!seuilOK && mode != 0
        && !envoie(QStringLiteral("G") + QString::number(PleineEchelle(resolution) - triggerTB->value()), seuilOK))
        return;
    // The assembler is set for this block before VideEntree, so the leftover bytes and the port's
    // pending input are handed to it with the new block's counts.
    assembleur.Commence({NbreVoies, NbrePointsArduino, PeriodeEchantillonnage(), BaudDeVitesse(VoieSerie->Vitesse)});
    VideEntree(reste);
    TimerAcq->start();
    ProgressBar->setMaximum(NbrePointsArduino);
    ProgressBar->setValue(0);
    StopBtn->setEnabled(true);
    // "Start" is written last, once the timer is running and Stop is enabled.
    EnvoieOrdre(QStringLiteral("Start"));
}

void TArduinoOscilloForm::StopBtnClick() { arrete(true); }

// "Stop". What the board sent before it obeyed is no block's: the input is discarded after
// the command's pause, so that a line it left unfinished ends there.
void TArduinoOscilloForm::arrete(bool signaleSinc)
{
    EnvoieOrdre(QStringLiteral("Stop"));
    VideEntree();
    StopBtn->setEnabled(false);
    // Acquisition can start again only if the port survived the "Stop" command.
    startBtn->setEnabled(VoieSerie->Active());
    TimerAcq->stop();
    PaintBox->update();
    // The transfer needs more than 100 points on the graph.
    mesurielBtn->setEnabled(grapheA->NbrePoints() > 100);
    SignaleLignesIgnorees(signaleSinc);
}

// A changed setting is sent at the next "Acquisition"; a running block starts again with it.
void TArduinoOscilloForm::relance()
{
    // With no block running, the cleared flag simply waits for the next "Acquisition".
    if (!StopBtn->isEnabled())
        return;
    StopBtnClick();
    startBtnClick();
}

void TArduinoOscilloForm::NbreVoiesSEChange()
{
    NbreVoiesOK = false;
    relance();
}

void TArduinoOscilloForm::FechListChange()
{
    FechOK = false;
    AfficheDuree();
    if (VoieSerie->Active())
        PaintBox->update();
    relance();
}

void TArduinoOscilloForm::synchroCBChange()
{
    synchroOK = false;
    triggerTB->setVisible(synchroCB->currentIndex() != 0);
    relance();
}

void TArduinoOscilloForm::triggerTBChange()
{
    seuilOK = false;
    relance();
}

// --- reading

void TArduinoOscilloForm::TimerAcqTimer()
{
    TimerAcq->stop();
    // A port in error is still read once, so that the failure below is reported.
    if (!VoieSerie->Active() && !VoieSerie->EnErreur())
        return;
    const QByteArray octets = VoieSerie->InputCount() > 0 ? VoieSerie->Lit() : QByteArray();
    if (VoieSerie->EnErreur()) {
        assembleur.Ouvre(); // the line under way is lost with the port
        erreurVoie(constmes::VerifierVoieSerie);
        return;
    }
    if (LitOctets(octets, horloge()))
        return; // a block ended: reading goes on only if it started the next
    if (VoieSerie->Active())
        TimerAcq->start();
}

bool TArduinoOscilloForm::LitOctets(const QByteArray &octets, qint64 date)
{
    // Once the block is complete, nothing more is taken in and no new end of block is reported.
    if (assembleur.Complet())
        return false;
    // Recoit returns how many bytes it consumed; the bytes after the end of the block are passed
    // on as the next block's start.
    const qsizetype pris = assembleur.Recoit(octets, date);
    return apresLecture(octets.mid(pris));
}

bool TArduinoOscilloForm::TraiteBloc(const QByteArray &ligne)
{
    if (assembleur.Complet())
        return false; // nothing more is stored
    // The line gets back its '\n' so that the assembler sees a whole line. The result is true only
    // while the block is still incomplete after it.
    return !LitOctets(ligne + '\n', horloge());
}

// The progress of the block under way; true when it is complete (reste: what was read after).
bool TArduinoOscilloForm::apresLecture(const QByteArray &reste)
{
    NbrePointsCourant = int(assembleur.Points().size());
    if (assembleur.Complet()) {
        finDuBloc(reste);
        return true;
    }
    // The bar is redrawn only after more than 32 new points: starting from 0 it moves at 33, then
    // at 66, and so on.
    if (NbrePointsCourant > ProgressBar->value() + PasProgression) {
        ProgressBar->setValue(NbrePointsCourant);
        ProgressBar->repaint();
    }
    return false;
}

void TArduinoOscilloForm::VideEntree(const QByteArray &reste) { assembleur.Jette(reste + VoieSerie->Jette(), horloge()); }

// The block received becomes the block shown.
void TArduinoOscilloForm::montreBloc()
{
    const std::vector<TpointOscillo> &points = assembleur.Points();
    auto &monde = grapheA->monde;
    // At most NbreMaxPointsArduino points are copied. Component 0 of each point is its time and
    // components 1 and 2 are the channels, so only time and up to two channels are filled.
    const int n = int(std::min<std::size_t>(points.size(), std::size_t(NbreMaxPointsArduino)));
    // With mondeMax clamped to 2, channels beyond the second are not copied.
    const int voies = std::clamp(grapheA->mondeMax, 0, 2);
    for (int k = 0; k <= voies; ++k)
        for (int j = 0; j < n; ++j)
            monde[std::size_t(k)]->ValeurNew[std::size_t(j)] = monde[std::size_t(k)]->Valeur[std::size_t(j)] =
                points[std::size_t(j)][std::size_t(k)];
    grapheA->setNbrePoints(n);
    // The ignored-line count is kept until SignaleLignesIgnorees reports it.
    lignesIgnoreesAffichees = assembleur.LignesIgnorees();
    // Oversampling weighs the samples by their index: with a line left out it is refused, and
    // the block is shown as it came.
    sincRefuse_ = grapheA->avecSinc && n >= 2 && !grapheA->PasReguliers();
}

void TArduinoOscilloForm::finDuBloc(const QByteArray &reste)
{
    mesurielBtn->setEnabled(true);
    montreBloc();
    ProgressBar->setValue(ProgressBar->maximum());
    PaintBox->update();
    if (singleCB->isChecked()) {
        // The board streams until told otherwise: what it sent after this block is no block's.
        VideEntree(reste);
        TimerAcq->stop();
        startBtn->setEnabled(true);
        StopBtn->setEnabled(false);
        EnvoieOrdre(QStringLiteral("Stop")); // a board that cannot be told disables "Acquisition"
        VideEntree(); // what it sent before it obeyed; a line it left unfinished ends there
        SignaleLignesIgnorees(true);
    } else
        demarre(reste); // the board sends its sweep on until it reads "Start"
}

void TArduinoOscilloForm::SignaleLignesIgnorees(bool signaleSinc)
{
    if (lignesIgnoreesAffichees > 0)
        ServiceDialogue().Information(constmes::LignesIgnoreesOscillo.arg(std::exchange(lignesIgnoreesAffichees, 0)));
    // The refusal flag is cleared even when it is not reported, as happens before a transfer.
    if (std::exchange(sincRefuse_, false) && signaleSinc)
        AfficheErreur(constmes::erSurechantillonnage);
}

void TArduinoOscilloForm::PaintBoxPaint(Tcanvas &canvas)
{
    // The graph is drawn within the paint box's whole rectangle.
    grapheA->limiteCourbe = QRectF(PaintBox->rect());
    grapheA->DrawG(canvas);
}

// --- options

void TArduinoOscilloForm::toolsBtnClick()
{
    TimerAcq->stop();
    VoieSerie->Clear();
    // The port is closed before the dialog opens, so another port or speed can be chosen.
    // OuvreVoie reopens it whether or not OK was pressed.
    VoieSerie->Ferme();
    StopBtn->setEnabled(false);
    startBtn->setEnabled(false);
    ListeVoies();
    if (SerialDevices.isEmpty()) {
        AfficheErreur(constmes::PasDeVoieSerie);
        return;
    }
    if (ArduinoOscilloDlg == nullptr)
        ArduinoOscilloDlg = new TArduinoOscilloDlg(this);
    OptionsVersDialogue(*ArduinoOscilloDlg);
    if (ArduinoOscilloDlg->exec() == QDialog::Accepted)
        DialogueVersOptions(*ArduinoOscilloDlg);
    OuvreVoie();
}

void TArduinoOscilloForm::OptionsVersDialogue(TArduinoOscilloDlg &dlg)
{
    dlg.DeviceNameCB->clear();
    dlg.ResolutionCB->setCurrentIndex(resolution);
    dlg.DeviceNameCB->addItems(SerialDevices);
    // A port missing from the list selects the first entry.
    dlg.DeviceNameCB->setCurrentIndex(std::max<int>(0, int(SerialDevices.indexOf(VoieSerie->DeviceName))));
    const int vitesse = VoieSerie->Vitesse - PremiereVitesse;
    // The speed is stored as the combo index plus PremiereVitesse; an index out of range falls
    // back to the first speed.
    dlg.BaudCB->setCurrentIndex(vitesse >= 0 && vitesse < dlg.BaudCB->count() ? vitesse : 0);
    const int taille = dlg.NbreCB->findText(QString::number(NbrePointsArduino));
    if (taille >= 0)
        dlg.NbreCB->setCurrentIndex(taille);
    dlg.SincCB->setChecked(grapheA->avecSinc);
    dlg.sincSB->setValue(grapheA->ordreSinc);
}

void TArduinoOscilloForm::DialogueVersOptions(const TArduinoOscilloDlg &dlg)
{
    VoieSerie->Vitesse = std::max(0, dlg.BaudCB->currentIndex()) + PremiereVitesse;
    if (dlg.DeviceNameCB->currentIndex() >= 0)
        VoieSerie->DeviceName = dlg.DeviceNameCB->currentText();
    resolution = tResolution(std::clamp(dlg.ResolutionCB->currentIndex(), 0, 3));
    // A text that is not a number gives 0 points.
    NbrePointsArduino = dlg.NbreCB->currentText().toInt();
    grapheA->ordreSinc = dlg.sincSB->value();
    // Oversampling is kept only for an order above 1.
    grapheA->avecSinc = dlg.SincCB->isChecked() && dlg.sincSB->value() > 1;
    AfficheDuree();
}

// --- transfer

void TArduinoOscilloForm::convertit(const TvaleursArduino &temps, const std::array<const TvaleursArduino *, 2> &voies,
                                    int n)
{
    n = std::clamp(n, 0, NbreMaxPointsArduino);
    // At least channel 1 is converted, even when the graph has no channel.
    const int m = std::clamp(grapheA->mondeMax, 1, 2);
    for (int i = 1; i <= m; ++i) {
        const QString formule = grid->item(2, i + 1)->text().trimmed();
        const TvaleursArduino &brut = *voies[std::size_t(i - 1)];
        TvaleursArduino &converti = ValeurReal[std::size_t(i)];
        // With no formula, the raw readings are copied as they are.
        if (formule.isEmpty()) {
            std::copy_n(brut.begin(), n, converti.begin());
            continue;
        }
        TParser &p = *Parser[std::size_t(i - 1)];
        p.Expression(formule, i);
        for (int j = 0; j < n; ++j) {
            // The formula reads the raw value through V, one point at a time.
            p.V = brut[std::size_t(j)];
            converti[std::size_t(j)] = p.Value();
        }
    }
    for (int j = 0; j < n; ++j)
        ValeurReal[0][std::size_t(j)] = temps[std::size_t(j)] / 1e6; // µs to s
}

int TArduinoOscilloForm::ConvertitVoies()
{
    const auto &monde = grapheA->monde;
    const int n = grapheA->NbrePoints();
    convertit(monde[0]->Valeur, {&monde[1]->Valeur, &monde[2]->Valeur}, n);
    return n;
}

int TArduinoOscilloForm::ConvertitVoiesSinc()
{
    const auto &monde = grapheA->monde;
    // Interpolated by index, a block with a line left out would put every point after it
    // a step early.
    if (grapheA->avecSinc && grapheA->NbrePoints() >= 2 && !grapheA->PasReguliers())
        throw EMesuriel(constmes::erSurechantillonnage);
    // InterpoleSinc can leave avecSinc false, which ends the loop and falls back to the raw
    // values.
    for (int i = 1; i <= std::clamp(grapheA->mondeMax, 1, 2) && grapheA->avecSinc; ++i)
        grapheA->InterpoleSinc(i);
    if (!grapheA->avecSinc) // too few points to oversample
        return ConvertitVoies();
    const int n = grapheA->NbreSinc();
    convertit(monde[0]->ValeurSinc, {&monde[1]->ValeurSinc, &monde[2]->ValeurSinc}, n);
    return n;
}

void TArduinoOscilloForm::TrouveGrandeur(AcquisitionTransfer &transfert, const QString &nom, const QString &unite,
                                         int monde, int n) const
{
    const TvaleursArduino &v = ValeurReal[std::size_t(monde)];
    // Only the first n values make the column, the count the conversion returned.
    transfert.colonnes.push_back({nom, unite, std::vector<double>(v.begin(), v.begin() + n)});
}

void TArduinoOscilloForm::mesurielBtnClick()
{
    arrete(false); // a refused oversampling is told by the transfer itself
    // At least one channel is transferred, the same count convertit uses.
    const int m = std::clamp(grapheA->mondeMax, 1, 2);
    {
        // Signals are blocked while the default names x1 and x2 are filled into empty name cells.
        const QSignalBlocker bloque(grid);
        for (int i = 1; i <= m; ++i)
            if (grid->item(0, i + 1)->text().isEmpty())
                grid->item(0, i + 1)->setText(QStringLiteral("x") + QString::number(i));
    }
    // Every channel is converted before the document changes: a formula that cannot be read
    // leaves it as it was.
    const int n = grapheA->avecSinc ? ConvertitVoiesSinc() : ConvertitVoies();
    AcquisitionTransfer transfert(AcqOscilloArduino);
    TrouveGrandeur(transfert, QStringLiteral("t"), QStringLiteral("s"), 0, n);
    for (int i = 1; i <= m; ++i)
        TrouveGrandeur(transfert, grid->item(0, i + 1)->text(), grid->item(1, i + 1)->text(), i, n);
    TCoordonnee &coord = transfert.coordonnee;
    // Time is the abscissa and the first channel the ordinate, drawn as a straight line between
    // points.
    coord.nomX = transfert.colonnes[0].nom;
    coord.nomY = transfert.colonnes[1].nom;
    coord.Trace = {trLigne};
    coord.Ligne = LiDroite;
    transfert.Execute();
    // Closing runs FormClose, which saves the settings and closes the port.
    close();
}
