/*
 * Runs the window that reads text lines from a board over a serial port and turns them into
 * points. In point-by-point mode each Start press stores the values last read; in the temporal
 * modes (triggered, relaxed, rolling) each line read during a sweep becomes a timed point.
 * TimerAcq polls the port. DecodeOctets cuts the bytes into lines and TraiteLigne splits them;
 * AjoutePointTemporel then times each line, waits for the threshold through franchitSeuil, stores
 * the point with rangePoint or ajouteRoulant and ends sweeps in finBalayage. liste, NbreColonnes,
 * indiceCourant and grapheA's monde entries are shared by the reading, the labels TimerGraphe
 * refreshes, the drawing and MesurielBtnClick's transfer to the document. Settings fill the
 * widgets at construction and are written back on close; the options dialog changes them only
 * while the port is closed.
 */
#include "acquisition/arduino.h"

#include "acquisition/arduinoDlg.h"
#include "acquisition/decoupeLigne.h"
#include "acquisition/reglagesAcquisition.h"
#include "acquisition/transfertAcquisition.h"
#include "graph/graphkerPaintBox.h"
#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/exceptions.h"
#include "numerics/fichierIni.h"
#include "numerics/protege.h"
#include "numerics/saisienombre.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QShowEvent>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <chrono>
#include <cmath>
#include <limits>

namespace {

// Fixed texts of the grid's column 0, one per row; columns 1 to 7 hold the time or index column
// and six channels, channel k in column k+1.
const QString TetesLignes[4] = {QStringLiteral("Nom"), QStringLiteral("Unité"), QStringLiteral("Mini"),
                                QStringLiteral("Maxi")};
constexpr int PauseCommandeMs = 50; // lets the board take a command before reading goes on
constexpr int VitesseLente = 14;    // 9600 baud: reading ticks every 20 ms
constexpr int LargeurValeurVoie = 90; // the least width of a value label, so that they move little

// QColor::fromRgba reads the value as a 32-bit ARGB word.
QColor couleurQt(TAlphaColor c) { return QColor::fromRgba(c); }

// Precise timers keep short intervals such as the 2 ms reading tick as closely as the platform
// allows; the parent owns and deletes them.
QTimer *nouveauTimer(QObject *parent, int intervalle)
{
    auto *t = new QTimer(parent);
    t->setTimerType(Qt::PreciseTimer);
    t->setInterval(intervalle);
    return t;
}

// The decimal places of a time the board writes: "12.34" has 2, "1.23458e3" 2 as well; -1
// for a text that is no decimal number.
int decimalesCarte(const QString &champ)
{
    const QString t = champ.trimmed();
    // Only the part before the exponent is checked as digits; an exponent that toInt cannot parse
    // makes the whole field non-decimal.
    qsizetype e = t.indexOf(u'e', 0, Qt::CaseInsensitive);
    int exposant = 0;
    if (e >= 0) {
        bool ok = false;
        exposant = t.mid(e + 1).toInt(&ok);
        if (!ok)
            return -1;
    } else {
        e = t.size();
    }
    // The separator is whichever of '.' and ',' comes later at its first occurrence; any second
    // separator fails the check below because only this index is allowed.
    const qsizetype point = std::max(t.indexOf(u'.'), t.indexOf(u','));
    // Every character before the exponent must be an ASCII digit, the one separator, or a sign in
    // front; the check against 128 rejects digits of other scripts that isDigit accepts.
    for (qsizetype i = 0; i < e; ++i)
        if (!(t[i].isDigit() && t[i].unicode() < 128) && i != point && !(i == 0 && (t[i] == u'-' || t[i] == u'+')))
            return -1;
    // A negative exponent adds places and a positive one removes them, never below zero: "5e-2"
    // gives 0 - (-2) = 2, "1.5e3" gives 1 - 3, clamped to 0.
    return std::max(int(point < 0 ? 0 : e - point - 1) - exposant, 0);
}

// t - origine in seconds, as the board's times give it: the difference of two decimal times
// rounded to their places is the decimal time itself (0.02, never 0.0199999999999818).
double ecartCarte(double t, double origine, const QString &champ, const QString &champOrigine)
{
    // The finer of the two fields sets the rounding, so "12.3" against "12.34" rounds to 2 places.
    const int d = std::max(decimalesCarte(champ), decimalesCarte(champOrigine));
    // A field that is not a plain decimal, or more than 15 places, falls back to the unrounded
    // difference.
    if (decimalesCarte(champ) < 0 || decimalesCarte(champOrigine) < 0 || d > 15)
        return t - origine;
    const double puissance = std::pow(10.0, d);
    // Example: 12.34 - 12.32 gives 0.0199999…, times 100 is 1.99999…, nearbyint makes 2, divided
    // by 100 gives 0.02.
    return std::nearbyint((t - origine) * puissance) / puissance;
}

} // namespace

// Qt::Window makes the form a top-level window even with a parent.
TArduinoForm::TArduinoForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setupUi(this);
    // The steady clock in nanoseconds times lines and sweeps without being moved by changes of the
    // wall clock.
    Horloge = [] {
        return qint64(std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count());
    };
    VoieSerie = std::make_unique<SerialLink>();
    grapheA = std::make_unique<TgrapheArduino>();
    tempsRoulant_ = std::make_unique<TvaleursArduino>();
    // labelVoie[0] shows the time or index, labels 1 to 6 the channels.
    labelVoie = {labelVoie0, labelVoie1, labelVoie2, labelVoie3, labelVoie4, labelVoie5, labelVoie6};
    SendBtn = {SendBtn0, SendBtn1, SendBtn2, SendBtn3};
    // Reading ticks every 2 ms; intervalleLecture lengthens this to 20 ms at the slow speed.
    TimerAcq = nouveauTimer(this, 2);
    TimerGraphe = nouveauTimer(this, 250);
    // A one-minute timer that hides VitesseLabel again after DecodeOctets shows it.
    TimerCarac = nouveauTimer(this, 60000);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setProperty("elementsTraduits", true); // its fixed cells are the interface's
    // With the headers hidden, the grid is exactly four rows high plus its frame.
    grid->setFixedHeight(4 * grid->verticalHeader()->defaultSectionSize() + 2 * grid->frameWidth());
    for (int l = 0; l < 4; ++l) {
        auto *tete = new QTableWidgetItem(TetesLignes[l]);
        // Only ItemIsEnabled: the row names can be neither selected nor edited.
        tete->setFlags(Qt::ItemIsEnabled);
        grid->setItem(l, 0, tete);
        for (int c = 1; c < 8; ++c) {
            auto *item = new QTableWidgetItem;
            // Each data column takes its channel's colour, column c the colour couleurVoie[c - 1].
            item->setForeground(couleurQt(couleurVoie[std::size_t(c - 1)]));
            grid->setItem(l, c, item);
        }
    }
    for (int k = 0; k < 7; ++k) {
        QPalette p = labelVoie[std::size_t(k)]->palette();
        p.setColor(QPalette::WindowText, couleurQt(couleurVoie[std::size_t(k)]));
        labelVoie[std::size_t(k)]->setPalette(p);
    }
    connect(ToolsBtn, &QToolButton::clicked, this, Commande([this] { ToolsBtnClick(); }));
    connect(StartBtn, &QToolButton::clicked, this, Commande([this] { StartBtnClick(); }));
    connect(StopBtn, &QToolButton::clicked, this, Commande([this] { StopBtnClick(); }));
    connect(RazBtn, &QToolButton::clicked, this, Commande([this] { RazBtnClick(); }));
    connect(MesurielBtn, &QToolButton::clicked, this, Commande([this] { MesurielBtnClick(); }));
    for (int k = 0; k < 4; ++k)
        connect(SendBtn[std::size_t(k)], &QToolButton::clicked, this, Commande([this, k] { SendBtnClick(k); }));
    connect(CommandEdit, &QLineEdit::textChanged, this, Commande([this] { CommandEditChange(); }));
    connect(CommandEdit, &QLineEdit::editingFinished, this, Commande([this] { CommandEditChange(); }));
    // cellChanged passes the row and column on, so each edit updates the matching monde entry;
    // code that fills cells blocks the grid's signals to avoid this.
    connect(grid, &QTableWidget::cellChanged, this,
            Commande([this](int l, int c) { gridCellEditSetData(l, c); }));
    connect(triggerTB, &QSlider::valueChanged, this, Commande([this] { triggerTBChange(); }));
    connect(TimerAcq, &QTimer::timeout, this, Commande([this] { TimerAcqTimer(); }));
    connect(TimerGraphe, &QTimer::timeout, this, Commande([this] { TimerGrapheTimer(); }));
    connect(TimerCarac, &QTimer::timeout, this, Commande([this] { TimerCaracTimer(); }));
    PaintBox->OnPaint = [this](Tcanvas &canvas) { PaintBoxPaint(canvas); };
    // The device list must exist before LitReglages, which keeps the saved port only when it is in
    // the list.
    ListeVoies();
    LitReglages();
    // The threshold follows the first value channel, monde[1].
    voieTrigger = 1;
    indiceCourant = 0;
    // -1 marks that no line has been decoded since the window was made.
    NbreColonnes = -1;
    tempsActif = false;
    // Applies the loaded mode to the grid's first column, the panels and the timers.
    AppliqueMode();
}

TArduinoForm::~TArduinoForm()
{
    // The global pointer is cleared only when it still points at this window.
    if (ArduinoForm == this)
        ArduinoForm = nullptr;
}

// --- settings

void TArduinoForm::LitReglages()
{
    // A reference into the global settings: what Lit reads stays there for the whole run.
    TreglagesArduino &r = ReglagesAcquisition.Arduino;
    r.Lit(TfichierIni(NomFichierIni));
    // Without any port an error shows; a saved port that no longer exists leaves DeviceName as it
    // was.
    if (SerialDevices.isEmpty())
        AfficheErreur(constmes::PasDeVoieSerie);
    else if (SerialDevices.contains(r.Com))
        VoieSerie->DeviceName = r.Com;
    VoieSerie->Vitesse = r.Baud;
    terminateur = tTerminateur(r.Terminateur);
    sendCommand = r.Commande;
    // Only buttons 1 to 3 have stored captions; button 0 sends the edit box's text.
    for (int k = 1; k < 4; ++k)
        SendBtn[std::size_t(k)]->setText(r.Caption[std::size_t(k)]);
    // Called after the captions are set, so a button with an empty caption shows its command
    // instead.
    majBoutonsEnvoi();
    tempsArduino = r.TempsArduino;
    CommandEdit->setText(sendCommand[0]);
    startCommand = r.Start;
    stopCommand = r.Stop;
    dureeMax = r.DureeMax;
    // setValue may emit valueChanged, which recomputes the threshold through triggerTBChange.
    triggerTB->setValue(r.Seuil);
    modeTemps = TModeTemporel(r.Mode);
    monocoup = r.Monocoup;
    pointparpoint = r.PointParPoint;
    trigger = TTrigger(r.Trigger);
    // Blocked so that filling the cells does not call gridCellEditSetData; the monde fields are
    // set directly in the same loop.
    const QSignalBlocker bloque(grid);
    for (int k = 0; k < TreglagesArduino::NbreMondes; ++k) {
        const std::size_t i = std::size_t(k);
        grid->item(0, k + 1)->setText(r.Nom[i]);
        grid->item(1, k + 1)->setText(r.Unite[i]);
        grid->item(2, k + 1)->setText(r.Mini[i]);
        grid->item(3, k + 1)->setText(r.Maxi[i]);
        TmondeArduino &m = *grapheA->monde[i];
        m.nom = r.Nom[i];
        m.unite = r.Unite[i];
        m.FminiStr = r.Mini[i];
        m.FmaxiStr = r.Maxi[i];
    }
}

// Though const, this writes the form's state into the global settings, then into the ini file.
void TArduinoForm::EcritReglages() const
{
    TreglagesArduino &r = ReglagesAcquisition.Arduino;
    r.Com = VoieSerie->DeviceName;
    r.Commande = sendCommand;
    for (int k = 1; k < 4; ++k)
        r.Caption[std::size_t(k)] = SendBtn[std::size_t(k)]->text();
    r.Start = startCommand;
    r.Stop = stopCommand;
    // The duration is stored rounded to whole seconds.
    r.DureeMax = int(std::lround(dureeMax));
    r.Terminateur = terminateur;
    r.Baud = VoieSerie->Vitesse;
    r.Mode = modeTemps;
    r.Seuil = triggerTB->value();
    r.Trigger = trigger;
    r.Monocoup = monocoup;
    r.PointParPoint = pointparpoint;
    r.TempsArduino = tempsArduino;
    for (int k = 0; k < TreglagesArduino::NbreMondes; ++k) {
        const std::size_t i = std::size_t(k);
        r.Nom[i] = grid->item(0, k + 1)->text();
        r.Unite[i] = grid->item(1, k + 1)->text();
        r.Mini[i] = grid->item(2, k + 1)->text();
        r.Maxi[i] = grid->item(3, k + 1)->text();
    }
    TfichierIni ini(NomFichierIni);
    r.Ecrit(ini);
    // Nothing reaches the file before Enregistre.
    ini.Enregistre();
}

// Send buttons 2..4 show when they have a command, with the command as text when they have
// none; the first is enabled when the edit box holds a command.
void TArduinoForm::majBoutonsEnvoi()
{
    SendBtn[0]->setEnabled(!sendCommand[0].isEmpty());
    for (std::size_t k = 1; k < 4; ++k) {
        SendBtn[k]->setVisible(!sendCommand[k].isEmpty());
        if (SendBtn[k]->text().isEmpty())
            SendBtn[k]->setText(sendCommand[k]);
    }
}

// --- window

void TArduinoForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only a show asked for by the program opens the port; a spontaneous show from the window
    // system leaves it as it is.
    if (!event->spontaneous())
        Protege([this] { FormShow(); });
}

void TArduinoForm::closeEvent(QCloseEvent *event)
{
    Protege([this] { FormClose(); });
    // The close is always accepted, whatever FormClose did.
    event->accept();
}

void TArduinoForm::FormShow() { OuvreVoie(); }

void TArduinoForm::FormClose()
{
    // Runs while the port is still open, so the stop command can still be sent.
    if (tempsActif)
        StopBtnClick(); // the sweep ends as "Stop" ends it: shown again, the window offers a new one
    tempsActif = false;
    TimerGraphe->stop();
    // Closing the port also stops the reading timer and forgets the last line.
    fermeVoie();
    EcritReglages();
    DocumentApresAcquisition();
}

void TArduinoForm::ListeVoies() { SerialDevices = SerialLink::EnumDevices(); }

void TArduinoForm::AppliqueMode()
{
    {
        const QSignalBlocker bloque(grid);
        // Column 1 follows the mode: "index" without a unit, or "temps" in "s"; signals are
        // blocked, and monde[0] is set just below instead.
        grid->item(0, 1)->setText(pointparpoint ? QStringLiteral("index") : QStringLiteral("temps"));
        grid->item(1, 1)->setText(pointparpoint ? QString() : QStringLiteral("s"));
    }
    // The live graph names the column as the grid and the page do.
    grapheA->monde[0]->nom = grid->item(0, 1)->text();
    grapheA->monde[0]->unite = grid->item(1, 1)->text();
    // The slider shows only in the triggered temporal mode with a trigger other than tClavier.
    triggerTB->setVisible(!pointparpoint && modeTemps == mDeclenche && trigger != tClavier);
    StartBtn->setEnabled(false);
    StopBtn->setEnabled(false);
    // Any running sweep is dropped, and half-read bytes are cleared so they cannot join the lines
    // of the new mode.
    TimerAcq->stop();
    PanelVoies->setVisible(pointparpoint);
    tempsActif = false;
    chaineLue.clear();
    enAttente_.clear();
    // The index axis takes its cells again after a temporal sweep set it to the duration.
    if (pointparpoint) {
        grapheA->monde[0]->FminiStr = grid->item(2, 1)->text();
        grapheA->monde[0]->FmaxiStr = grid->item(3, 1)->text();
    }
    // Point-by-point mode reads all the time to show live values; the temporal modes read only
    // after Start.
    if (pointparpoint && VoieSerie->Active()) {
        TimerAcq->start();
        TimerGraphe->start();
    } else
        TimerGraphe->stop();
}

void TArduinoForm::OuvreVoie()
{
    if (!VoieSerie->Active()) {
        // A port opened again reads a new board's values, or none: nothing read before is
        // current any more.
        oublieLigne();
        // An empty device name leaves the port closed without an error message.
        if (!VoieSerie->DeviceName.isEmpty() && !VoieSerie->Ouvre())
            AfficheErreur(constmes::ProblemeVoieSerie);
    }
    if (!VoieSerie->Active()) {
        StartBtn->setEnabled(false);
        return;
    }
    // Pending bytes and the port's input are cleared, so the first line decoded is a new one.
    chaineLue.clear();
    enAttente_.clear();
    VoieSerie->Clear();
    StartBtn->setEnabled(true);
    if (pointparpoint) {
        TimerAcq->start();
        TimerGraphe->start();
    }
}

void TArduinoForm::EnvoieCommande(const QString &commande)
{
    if (!VoieSerie->Active())
        return;
    // Reading resumes after the write only if it was running before; after a failed write
    // erreurLecture closes the port and reading stays stopped.
    const bool lecture = TimerAcq->isActive();
    TimerAcq->stop();
    const bool ecrit = VoieSerie->Ecrit(commande.toLatin1());
    // The pause blocks the interface thread for 50 ms, and it happens even when the write failed.
    QThread::msleep(PauseCommandeMs);
    if (!ecrit) {
        erreurLecture();
        return;
    }
    if (lecture)
        TimerAcq->start();
}

void TArduinoForm::SendBtnClick(int k)
{
    // The terminator index picks nothing, CR, LF or CR LF in that order.
    static const QString fins[4] = {QString(), QStringLiteral("\r"), QStringLiteral("\n"), QStringLiteral("\r\n")};
    EnvoieCommande(sendCommand[std::size_t(k)] + fins[terminateur]);
}

void TArduinoForm::CommandEditChange()
{
    // Called on both textChanged and editingFinished, so button 0 always sends what the box shows.
    sendCommand[0] = CommandEdit->text();
    SendBtn[0]->setEnabled(!sendCommand[0].isEmpty());
}

void TArduinoForm::gridCellEditSetData(int ligne, int colonne)
{
    // Column 0 and anything outside the four rows and seven data columns are ignored.
    if (colonne < 1 || colonne > 7 || ligne < 0 || ligne > 3)
        return;
    // Grid column c edits monde[c - 1]; row 3 is handled by the default branch.
    TmondeArduino &m = *grapheA->monde[std::size_t(colonne - 1)];
    const QString texte = grid->item(ligne, colonne)->text();
    switch (ligne) {
    case 0: m.nom = texte; break;
    case 1: m.unite = texte; break;
    case 2: m.FminiStr = texte; break;
    default: m.FmaxiStr = texte; break;
    }
    repaint_();
}

void TArduinoForm::triggerTBChange()
{
    TmondeArduino &m = *grapheA->monde[std::size_t(voieTrigger)];
    // The channel's current minimum and maximum bound the threshold.
    m.GetMinMax(grapheA->NbrePoints(), grapheA->NbrePointsNew, grapheA->modePoint);
    const double M = triggerTB->maximum();
    // The slider is inverted: the top of its range gives the minimum and 0 gives the maximum.
    // Example: mini 0, maxi 5, maximum 100, value 25 gives 0 + 5 × 75 / 100 = 3.75.
    seuilTrigger = m.mini + (m.maxi - m.mini) * (M - triggerTB->value()) / M;
}

void TArduinoForm::repaint_() { PaintBox->update(); }

// --- reading

void TArduinoForm::intervalleLecture() { TimerAcq->setInterval(VoieSerie->Vitesse == VitesseLente ? 20 : 2); }

void TArduinoForm::fermeVoie()
{
    // The timer stops before the port closes, so no tick reads a closed port.
    TimerAcq->stop();
    VoieSerie->Ferme();
    StartBtn->setEnabled(false);
    StopBtn->setEnabled(false);
    oublieLigne();
}

void TArduinoForm::oublieLigne()
{
    liste.clear();
    // With -1 channels, a point-by-point Start refuses to record until a new line arrives.
    NbreColonnes = -1;
    chaineLue.clear();
    enAttente_.clear();
    // monde[0] keeps its time or index value; only the channels become NAN.
    for (int k = 1; k < int(grapheA->monde.size()); ++k)
        grapheA->monde[std::size_t(k)]->valeurC = NAN;
    TimerGrapheTimer(); // no label keeps a value of the line forgotten
}

void TArduinoForm::erreurLecture()
{
    // The tools button is enabled again so another port can be chosen.
    tempsActif = false;
    fermeVoie();
    ToolsBtn->setEnabled(true);
    AfficheErreur(constmes::VerifierVoieSerie);
}

void TArduinoForm::TimerAcqTimer()
{
    // Each tick stops the timer and restarts it only at the end, while the port is active, so a
    // slow read never stacks ticks and a closed port ends the polling.
    TimerAcq->stop();
    // A port in error still goes through once, so the error is reported.
    if (!VoieSerie->Active() && !VoieSerie->EnErreur())
        return;
    try {
        // With nothing waiting, the empty array still lets DecodeOctets finish lines that an
        // earlier tick left pending when its time budget ran out.
        const QByteArray octets = VoieSerie->InputCount() > 0 ? VoieSerie->Lit() : QByteArray();
        if (VoieSerie->EnErreur())
            throw EMesuriel(constmes::VerifierVoieSerie);
        DecodeOctets(octets);
    } catch (const Exception &) {
        erreurLecture();
        return;
    }
    if (VoieSerie->Active())
        TimerAcq->start();
}

void TArduinoForm::DecodeOctets(const QByteArray &octets)
{
    // enAttente_ holds bytes not yet looked at; chaineLue holds the bytes of the line being built,
    // across ticks.
    enAttente_ += octets;
    QElapsedTimer budget;
    budget.start();
    qsizetype i = 0;
    while (i < enAttente_.size()) {
        const auto octet = static_cast<unsigned char>(enAttente_[i++]);
        // Bytes from 32 up are line content. Any control byte ends a non-empty line, so CR, LF or
        // CR LF all work and empty lines are skipped.
        if (octet >= 32) {
            chaineLue.append(char(octet));
            // Any byte at or above 60 shows VitesseLabel; TimerCarac hides it a minute later.
            if (octet >= 60 && !TimerCarac->isActive()) {
                TimerCarac->start();
                VitesseLabel->show();
            }
        } else if (!chaineLue.isEmpty()) {
            const QString ligne = QString::fromLatin1(chaineLue);
            chaineLue.clear();
            enAttente_.remove(0, i); // a line that raises is not decoded again
            // The line's bytes are gone from the buffer, so scanning restarts at its new front.
            i = 0;
            TraiteLigne(ligne);
            // After at least one line, reading stops once the budget is spent; the remaining bytes
            // wait in enAttente_ for the next tick.
            if (budget.elapsed() >= BudgetLectureMs)
                break;
        }
    }
    // Removes what was scanned; the bytes of an unfinished line already sit in chaineLue. After a
    // break i is 0 and nothing is removed.
    enAttente_.remove(0, i);
}

void TArduinoForm::TraiteLigne(const QString &ligne)
{
    // liste keeps the fields for the labels that TimerGrapheTimer writes.
    liste = DecoupeLigne(ligne);
    if (liste.isEmpty())
        return;
    // The channel count leaves out the time field when champTemps() holds and is capped at six.
    // Example: three fields with a time field give 2 channels.
    NbreColonnes = std::min(int(liste.size()) - (champTemps() ? 1 : 0), 6);
    if (pointparpoint) {
        // Point-by-point lines only show: the index and the values, with NAN for missing channels;
        // nothing is stored until Start.
        grapheA->monde[0]->valeurC = indiceCourant;
        for (int i = 1; i <= 6; ++i)
            grapheA->monde[std::size_t(i)]->valeurC = i <= NbreColonnes ? ChaineVersReel(liste[i - 1]) : NAN;
        repaint_();
    } else if (tempsActif)
        AjoutePointTemporel();
}

void TArduinoForm::AjoutePointTemporel()
{
    const qint64 maintenant = Horloge(); // read once: the line's own instant
    if (premiereLigne) { // the first line only sets the time origin
        premiereLigne = false;
        tZero = maintenant;
        return;
    }
    // Outside the rolling mode, lines read after the arrays are full are dropped.
    if (modeTemps != mRoll && indiceCourant > NbreMaxPointsArduino - 1)
        return;
    // valeurs[0] is the time, 1 to 6 the channels.
    std::array<double, 7> valeurs{};
    try {
        if (champTemps()) {
            // With a time field, field 0 is the time and fields 1 to NbreColonnes the channels.
            NbreColonnes = std::min(int(liste.size()) - 1, 6);
            for (int k = 0; k <= NbreColonnes; ++k)
                valeurs[std::size_t(k)] = ChaineVersReel(liste[k]);
            // Each sweep is timed from its own first point, so later sweeps end too; a
            // rolling acquisition has one origin, its first point.
            if (indiceCourant == 0 && (modeTemps != mRoll || PremierAppel)) {
                tempsZero = valeurs[0];
                origineCarte_ = liste[0];
            }
            // Example: origin field "100.00" and this line's "100.02" give 0.02 s.
            valeurs[0] = ecartCarte(valeurs[0], tempsZero, liste[0], origineCarte_);
        } else {
            // Without a time field, the host clock since tZero is used: 20 000 000 ns becomes 0.02
            // s.
            valeurs[0] = double(maintenant - tZero) / 1e9;
            for (int i = 1; i <= NbreColonnes; ++i)
                valeurs[std::size_t(i)] = ChaineVersReel(liste[i - 1]);
        }
    } catch (const Exception &) {
        return; // a field that is not a number: no point, silently
    }
    // While waiting, indiceCourant stays 0. With a time field each waiting line therefore becomes
    // the origin, and the crossing line is the origin of its sweep.
    if (attendSeuil()) {
        if (!franchitSeuil(valeurs, maintenant))
            return;
        valeurs[0] = 0; // the crossing line opens the sweep
    }
    // The stored points are now ones the transfer has not sent.
    nonTransferes_ = true;
    // valeurC holds the latest values for the live labels and for rangePoint.
    for (int k = 0; k <= NbreColonnes; ++k)
        grapheA->monde[std::size_t(k)]->valeurC = valeurs[std::size_t(k)];
    if (modeTemps == mRoll) {
        ajouteRoulant(valeurs[0]);
        repaint_();
        return;
    }
    // After the first relaxed sweep, points go to ValeurNew so the sweep on screen stays whole;
    // finBalayage copies them over.
    rangePoint(indiceCourant, modeTemps == mRelaxe && !PremierAppel);
    if (indiceCourant > 10)
        MesurielBtn->setEnabled(true);
    switch (modeTemps) {
    case mDeclenche:
        ++indiceCourant;
        grapheA->setNbrePoints(indiceCourant);
        break;
    case mRelaxe:
        ++indiceCourant;
        if (PremierAppel)
            grapheA->setNbrePoints(indiceCourant);
        else
            grapheA->NbrePointsNew = indiceCourant;
        break;
    case mRoll: // stored by ajouteRoulant
        break;
    }
    // A sweep ends when the arrays are full or the time passes the duration; the rolling mode has
    // returned before this.
    if (indiceCourant > NbreMaxPointsArduino - 1 || valeurs[0] > dureeMax)
        finBalayage(valeurs[0]);
    repaint_();
}

bool TArduinoForm::attendSeuil() const { return modeTemps == mDeclenche && trigger != tClavier && attenteTrigger; }

bool TArduinoForm::franchitSeuil(const std::array<double, 7> &valeurs, qint64 maintenant)
{
    const double v = valeurs[std::size_t(voieTrigger)];
    // Rising: the value reaches the threshold from below; falling: from above. Example: rising at
    // 2.5, previous 2.4, value 2.6 fires.
    const bool declenche = trigger == tMontant ? v >= seuilTrigger && precedent < seuilTrigger
                                               : v <= seuilTrigger && precedent > seuilTrigger;
    precedent = v;
    // While waiting the values only show: the sweep on display (a re-armed trigger's last
    // one) stays whole until the crossing replaces it, and no time passes.
    grapheA->monde[0]->valeurC = 0;
    for (int k = 1; k <= NbreColonnes; ++k)
        grapheA->monde[std::size_t(k)]->valeurC = valeurs[std::size_t(k)];
    if (!declenche)
        return false;
    attenteTrigger = false;
    // The crossing line becomes the sweep's time origin and index 0; the caller sets its time to
    // 0.
    tZero = maintenant;
    indiceCourant = 0;
    return true;
}

void TArduinoForm::finBalayage(double /*temps*/)
{
    // A re-armed trigger needs a real crossing: nothing lies beyond the infinities.
    const auto arme = [this] {
        attenteTrigger = true;
        precedent = trigger == tMontant ? std::numeric_limits<double>::infinity()
                                        : -std::numeric_limits<double>::infinity();
    };
    switch (modeTemps) {
    case mDeclenche:
        // A tClavier trigger or a single shot stops the acquisition, as Stop does.
        if (trigger == tClavier || monocoup) {
            StopBtnClick();
            return;
        }
        // Re-arming starts the next sweep at index 0 and leaves NbrePoints alone, so the last
        // sweep stays drawn until a crossing.
        indiceCourant = 0;
        PremierAppel = false;
        grapheA->NbrePointsNew = 0;
        tZero = Horloge();
        arme();
        break;
    case mRelaxe:
        // The first relaxed sweep was written straight into Valeur; later ones are copied from
        // ValeurNew once complete, with their count.
        if (!PremierAppel) {
            const int n = grapheA->NbrePointsNew;
            grapheA->setNbrePoints(n);
            for (auto &m : grapheA->monde)
                std::copy_n(m->ValeurNew.begin(), std::max(n, 0), m->Valeur.begin());
        }
        indiceCourant = 0;
        PremierAppel = false;
        grapheA->NbrePointsNew = 0;
        tZero = Horloge();
        // The start command is sent again to begin the next sweep.
        if (!startCommand.isEmpty())
            EnvoieCommande(startCommand);
        break;
    case mRoll: // no sweeps: the window rolls on
        break;
    }
}

void TArduinoForm::ajouteRoulant(double t)
{
    // tempsRoulant_ keeps each point's time since the acquisition's origin; the transfer uses
    // these times.
    TvaleursArduino &temps = *tempsRoulant_;
    int n = grapheA->NbrePoints();
    // The points older than the duration before the new one go, and the oldest when the
    // arrays are full; those left move to the front, in the order they came.
    int partis = n == NbreMaxPointsArduino ? 1 : 0;
    while (partis < n && t - temps[std::size_t(partis)] > dureeMax)
        ++partis;
    if (partis > 0) {
        n -= partis;
        // Shifting left with copy_n is sound: each destination lies before its source.
        std::copy_n(temps.begin() + partis, n, temps.begin());
        for (auto &m : grapheA->monde)
            std::copy_n(m->Valeur.begin() + partis, n, m->Valeur.begin());
    }
    temps[std::size_t(n)] = t;
    // rangePoint also writes monde[0] at n, but the loop below overwrites that with the shown
    // time.
    rangePoint(n, false);
    ++n;
    // The live graph shows the window from its oldest point.
    TvaleursArduino &affiche = grapheA->monde[0]->Valeur;
    for (int i = 0; i < n; ++i)
        affiche[std::size_t(i)] = temps[std::size_t(i)] - temps[0];
    indiceCourant = n;
    grapheA->setNbrePoints(n);
    grapheA->indexRoll = 0;
    grapheA->deltatRoll = 0;
    if (n > 10)
        MesurielBtn->setEnabled(true);
}

void TArduinoForm::videPoints()
{
    // Full reset for a new acquisition, including the flag of points not yet transferred.
    grapheA->setNbrePoints(0);
    grapheA->NbrePointsNew = 0;
    grapheA->indexRoll = 0;
    grapheA->deltatRoll = 0;
    indiceCourant = 0;
    voiesRangees_ = 0;
    nonTransferes_ = false;
    RazBtn->setEnabled(false);
    MesurielBtn->setEnabled(false);
}

void TArduinoForm::rangePoint(int j, bool nouveaux)
{
    for (int k = 0; k < int(grapheA->monde.size()); ++k) {
        TmondeArduino &m = *grapheA->monde[std::size_t(k)];
        (nouveaux ? m.ValeurNew : m.Valeur)[std::size_t(j)] = k <= std::max(NbreColonnes, 0) ? m.valeurC : NAN;
    }
    // voiesRangees_ keeps the widest line stored, which sets the number of columns transferred.
    voiesRangees_ = std::max(voiesRangees_, NbreColonnes);
}

// --- commands of the tool bar

void TArduinoForm::StartBtnClick()
{
    TimerGraphe->start();
    grapheA->indexRoll = 0;
    // Each point-by-point press stores one point with the values last read.
    if (pointparpoint) {
        grapheA->monde[0]->valeurC = indiceCourant;
        // Only the values of a line the open port brought are recorded.
        if (NbreColonnes < 1)
            AfficheErreur(constmes::AucuneLigneRecue);
        else if (indiceCourant < NbreMaxPointsArduino) {
            rangePoint(indiceCourant, false);
            ++indiceCourant;
            nonTransferes_ = true;
        }
        // Start stays enabled only while the arrays have room; the transfer needs more than 3
        // points.
        StartBtn->setEnabled(indiceCourant < NbreMaxPointsArduino);
        grapheA->setNbrePoints(indiceCourant);
        MesurielBtn->setEnabled(indiceCourant > 3);
        RazBtn->setEnabled(indiceCourant > 0);
        StopBtn->setEnabled(false);
        PanelVoies->show();
    } else {
        // A temporal Start empties the arrays and waits for its first line, which only sets the
        // time origin.
        indiceCourant = 0;
        voiesRangees_ = 0;
        grapheA->setNbrePoints(0);
        grapheA->NbrePointsNew = 0;
        premiereLigne = true;
        StopBtn->setEnabled(true);
        StartBtn->setEnabled(false);
        MesurielBtn->setEnabled(false);
        // PremierAppel marks the first sweep, which writes straight into Valeur.
        PremierAppel = true;
        tZero = Horloge();
        if (!startCommand.isEmpty())
            EnvoieCommande(startCommand);
        tempsActif = true;
        PanelVoies->hide();
        // The input is cleared after the start command, so bytes that arrived during the command's
        // pause are discarded.
        VoieSerie->Clear();
        if (modeTemps == mDeclenche && trigger != tClavier) {
            PanelVoies->show();
            triggerTBChange();
            attenteTrigger = true;
            // The first line never fires: the previous value lies beyond every threshold.
            precedent = trigger == tMontant ? std::numeric_limits<double>::infinity()
                                            : -std::numeric_limits<double>::infinity();
        } else
            attenteTrigger = false;
    }
    // The reading interval is set for the current speed before reading starts.
    intervalleLecture();
    if (VoieSerie->Active())
        TimerAcq->start();
    repaint_();
}

void TArduinoForm::StopBtnClick()
{
    // The stop command goes out only when a sweep was running.
    if (tempsActif && !stopCommand.isEmpty())
        EnvoieCommande(stopCommand);
    tempsActif = false;
    RazBtn->setEnabled(grapheA->NbrePoints() > 0);
    MesurielBtn->setEnabled(grapheA->NbrePoints() > 3);
    StopBtn->setEnabled(false);
    StartBtn->setEnabled(VoieSerie->Active());
    // Point-by-point mode keeps showing live values after Stop.
    if (pointparpoint && VoieSerie->Active())
        TimerGraphe->start();
    else
        TimerGraphe->stop();
    PanelVoies->setVisible(TimerGraphe->isActive());
    // In the relaxed mode an unfinished sweep in ValeurNew is dropped; the last complete one
    // stays.
    grapheA->NbrePointsNew = 0;
    TimerGrapheTimer();
}

void TArduinoForm::RazBtnClick()
{
    // Clears the points only; the mode and the settings stay, and a later mode change no longer
    // asks for confirmation.
    grapheA->setNbrePoints(0);
    grapheA->NbrePointsNew = 0;
    indiceCourant = 0;
    voiesRangees_ = 0;
    nonTransferes_ = false;
    repaint_();
}

void TArduinoForm::TimerGrapheTimer()
{
    for (int i = 1; i <= 6; ++i) {
        QString texte;
        // With a time field, channel i is field i; otherwise it is field i - 1.
        const int champ = champTemps() ? i : i - 1;
        // After oublieLigne, liste is empty and NbreColonnes is -1, so every channel label becomes
        // empty.
        if (i <= NbreColonnes && champ < liste.size()) {
            const TmondeArduino &m = *grapheA->monde[std::size_t(i)];
            texte = m.nom + u'=' + liste[champ] + u' ' + m.unite;
        }
        labelVoie[std::size_t(i)]->setText(texte);
    }
    grapheA->modePoint = pointparpoint;
    // The threshold is recomputed on each refresh, as the channel's minimum and maximum change.
    triggerTBChange();
    if (pointparpoint)
        labelVoie[0]->setText(QStringLiteral("index=") + QString::number(indiceCourant));
    else if (tempsActif && attendSeuil())
        labelVoie[0]->setText(texteAttente());
    else
        labelVoie[0]->setText(QStringLiteral("t=") + ReelVersChaineFixe(grapheA->monde[0]->valeurC, 5, 2)
                              + QStringLiteral(" s"));
    // A channel without a value takes no room, and no text is cut by its neighbour (the
    // window widens instead).
    for (std::size_t k = 0; k < labelVoie.size(); ++k) {
        QLabel &l = *labelVoie[k];
        // Label 0 is never hidden.
        l.setHidden(k > 0 && l.text().isEmpty());
        l.setMinimumWidth(std::max(LargeurValeurVoie, l.sizeHint().width()));
    }
    repaint_();
}

QString TArduinoForm::texteAttente() const
{
    const TmondeArduino &m = *grapheA->monde[std::size_t(voieTrigger)];
    const QString unite = m.unite.isEmpty() ? QString() : u' ' + m.unite;
    // "?" stands until a line gives the trigger channel a value.
    const QString valeur = NbreColonnes >= voieTrigger ? FormatChiffres(m.valeurC, 3) : QStringLiteral("?");
    return constmes::AttenteDeclenchement.arg(m.nom + u'=' + valeur + unite, FormatChiffres(seuilTrigger, 3) + unite);
}

void TArduinoForm::TimerCaracTimer()
{
    VitesseLabel->hide();
    TimerCarac->stop();
}

void TArduinoForm::PaintBoxPaint(Tcanvas &canvas)
{
    grapheA->mondeMax = voiesPoints();
    // The temporal time axis always runs from 0 to the duration, whatever the grid's cells say.
    if (!pointparpoint) {
        grapheA->monde[0]->FminiStr = QStringLiteral("0");
        grapheA->monde[0]->FmaxiStr = QString::number(dureeMax);
    }
    grapheA->modePoint = pointparpoint;
    grapheA->limiteCourbe = QRectF(PaintBox->rect());
    grapheA->DrawG(canvas);
}

void TArduinoForm::ToolsBtnClick()
{
    // The port stays closed while the dialog is open, and the device list is refreshed first.
    tempsActif = false;
    TimerGraphe->stop();
    fermeVoie();
    ListeVoies();
    if (SerialDevices.isEmpty()) {
        AfficheErreur(constmes::PasDeVoieSerie);
        return;
    }
    // The dialog is made once, as a child of the form, and reused.
    if (ArduinoDlg == nullptr)
        ArduinoDlg = new TArduinoDlg(this);
    OptionsVersDialogue(*ArduinoDlg);
    // A page holds one acquisition in one mode: points not yet transferred are lost only
    // when the user says so.
    if (ArduinoDlg->exec() == QDialog::Accepted
        && (!nonTransferes_ || !changeMode(*ArduinoDlg) || OKMes(constmes::PointsNonTransferesPerdus)))
        DialogueVersOptions(*ArduinoDlg);
    // The port is reopened in every case, including a cancelled dialog.
    OuvreVoie();
}

void TArduinoForm::OptionsVersDialogue(TArduinoDlg &dlg)
{
    dlg.DeviceNameCB->clear();
    dlg.DeviceNameCB->addItems(SerialDevices);
    // A device not in the list selects the first entry.
    dlg.DeviceNameCB->setCurrentIndex(std::max<int>(0, int(SerialDevices.indexOf(VoieSerie->DeviceName))));
    // The speed combo's index counts from PremiereVitesse; a value outside it selects index 0.
    const int vitesse = VoieSerie->Vitesse - PremiereVitesse;
    dlg.BaudCB->setCurrentIndex(vitesse >= 0 && vitesse < dlg.BaudCB->count() ? vitesse : 0);
    (pointparpoint ? dlg.PointRB : dlg.TempsRB)->setChecked(true);
    dlg.tempsCB->setCurrentIndex(modeTemps);
    dlg.TerminateurCB->setCurrentIndex(terminateur);
    // The dialog edits the commands and captions of buttons 1 to 3 only.
    const std::array<QLineEdit *, 3> commandes{dlg.commande1edit, dlg.commande2Edit, dlg.commande3Edit};
    const std::array<QLineEdit *, 3> textes{dlg.Edit1, dlg.Edit2, dlg.Edit3};
    for (std::size_t k = 0; k < 3; ++k) {
        commandes[k]->setText(sendCommand[k + 1]);
        textes[k]->setText(SendBtn[k + 1]->text());
    }
    dlg.DureeMaxSE->setValue(int(std::lround(dureeMax)));
    dlg.StartEdit->setText(startCommand);
    dlg.stopEdit->setText(stopCommand);
    dlg.MonocoupCB->setChecked(monocoup);
    dlg.TempsArduinoCB->setChecked(tempsArduino);
    dlg.TriggerCB->setCurrentIndex(trigger);
}

bool TArduinoForm::changeMode(const TArduinoDlg &dlg) const
{
    const bool point = dlg.PointRB->isChecked();
    // Switching between point-by-point and temporal is always a change; in point-by-point mode
    // nothing else counts.
    if (point != pointparpoint)
        return true;
    return !point
           && (TModeTemporel(std::max(0, dlg.tempsCB->currentIndex())) != modeTemps
               || dlg.TempsArduinoCB->isChecked() != tempsArduino);
}

void TArduinoForm::DialogueVersOptions(const TArduinoDlg &dlg)
{
    // Must run before the fields below are overwritten; afterwards the dialog would always match
    // the form.
    if (changeMode(dlg))
        videPoints(); // a new mode starts a new acquisition
    const std::array<QLineEdit *, 3> commandes{dlg.commande1edit, dlg.commande2Edit, dlg.commande3Edit};
    const std::array<QLineEdit *, 3> textes{dlg.Edit1, dlg.Edit2, dlg.Edit3};
    for (std::size_t k = 0; k < 3; ++k) {
        sendCommand[k + 1] = commandes[k]->text();
        SendBtn[k + 1]->setText(textes[k]->text());
    }
    // Runs after the captions are set, so an empty caption takes its command as text.
    majBoutonsEnvoi();
    pointparpoint = dlg.PointRB->isChecked();
    modeTemps = TModeTemporel(std::max(0, dlg.tempsCB->currentIndex()));
    terminateur = tTerminateur(std::max(0, dlg.TerminateurCB->currentIndex()));
    trigger = TTrigger(std::max(0, dlg.TriggerCB->currentIndex()));
    // The inverse of the index computed in OptionsVersDialogue.
    VoieSerie->Vitesse = std::max(0, dlg.BaudCB->currentIndex()) + PremiereVitesse;
    // With no entry selected, the device name stays as it was.
    if (dlg.DeviceNameCB->currentIndex() >= 0)
        VoieSerie->DeviceName = dlg.DeviceNameCB->currentText();
    dureeMax = dlg.DureeMaxSE->value();
    startCommand = dlg.StartEdit->text();
    stopCommand = dlg.stopEdit->text();
    monocoup = dlg.MonocoupCB->isChecked();
    tempsArduino = dlg.TempsArduinoCB->isChecked();
    // Applies the mode and stops reading; ToolsBtnClick reopens the port afterwards.
    AppliqueMode();
}

// --- transfer

void TArduinoForm::MesurielBtnClick()
{
    const int N = grapheA->NbrePoints();
    // The lines read since "Stop" are no point of the page.
    const int m = std::clamp(voiesRangees_, 1, 6);
    AcquisitionTransfer transfert(AcqArduino);
    {
        const QSignalBlocker bloque(grid);
        // Empty names become x0, x1 and so on; signals are blocked, so the live graph's names do
        // not change.
        for (int k = 0; k <= m; ++k)
            if (grid->item(0, k + 1)->text().isEmpty())
                grid->item(0, k + 1)->setText(QStringLiteral("x") + QString::number(k));
    }
    // A rolling page holds its points in the order they came, each at its own time.
    const bool roule = !pointparpoint && modeTemps == mRoll;
    for (int k = 0; k <= m; ++k) {
        TcolonneAcquisition c{grid->item(0, k + 1)->text(), grid->item(1, k + 1)->text(), {}};
        // The rolling time column takes the times since the origin, not the ones shown from the
        // oldest point.
        const TvaleursArduino &v = k == 0 && roule ? *tempsRoulant_ : grapheA->monde[std::size_t(k)]->Valeur;
        // Every column holds the same N points.
        c.valeurs.assign(v.begin(), v.begin() + N);
        transfert.colonnes.push_back(std::move(c));
    }
    TCoordonnee &coord = transfert.coordonnee;
    coord.nomX = transfert.colonnes[0].nom;
    coord.nomY = transfert.colonnes[1].nom;
    // Point-by-point data plot channel 2 against channel 1 when there are two channels; temporal
    // data plot channel 1 against time as a line.
    if (pointparpoint) {
        if (m >= 2) {
            coord.nomX = transfert.colonnes[1].nom;
            coord.nomY = transfert.colonnes[2].nom;
        }
        coord.Trace = {trPoint};
        coord.Motif = mCroix;
        coord.couleur = couleurVoie[1];
    } else {
        coord.Trace = {trLigne};
        coord.Ligne = LiDroite;
    }
    transfert.Execute();
    nonTransferes_ = false;
    // The points are now transferred, and closing runs FormClose, which saves the settings.
    close();
}
