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

constexpr int PauseOrdreMs = 25;      // lets the board take a command
constexpr int CompteParDefaut = 512;  // a count that could not be read
constexpr int PasProgression = 32;    // points between two repaints of the progress bar
constexpr int LargeurVoie = 200;
constexpr int LignesEgareesMax = 8;   // stray lines in a row that the line after them can undo
// The old sweep's tail comes within this after "Start", and the time the link takes to carry
// what the board and the link hold.
constexpr qint64 DureeSuiteMs = 150;
constexpr qint64 OctetsSuite = 512;

QColor couleurQtOscillo(TAlphaColor c) { return QColor::fromRgba(c); }

QTableWidgetItem *cellule(const QString &texte, bool fixe)
{
    auto *item = new QTableWidgetItem(texte);
    if (fixe)
        item->setFlags(Qt::ItemIsEnabled);
    return item;
}

// The count of a sample field; the default when it is not an integer.
double comptage(const QString &champ)
{
    bool ok = false;
    const int v = champ.toInt(&ok);
    return ok ? v : CompteParDefaut;
}

// Whether a line d µs after another is one to n sampling periods after it (a clock read to
// a few µs; lines lost between them): two lines of a sweep, not a stray that happens to
// come after.
bool auPas(double d, double periode, int n)
{
    const double tolerance = std::max(periode / 4, 8.0);
    for (int k = 1; k <= n; ++k)
        if (std::abs(d - k * periode) <= tolerance)
            return true;
    return false;
}

// The time of a sample field: a whole number however it is written ("40", "0.0", "0e0").
bool litTemps(const QString &champ, double &t)
{
    bool ok = false;
    const double v = champ.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v != std::trunc(v))
        return false;
    t = v;
    return true;
}

} // namespace

int PleineEchelle(tResolution r)
{
    static constexpr int echelles[] = {255, 1023, 4095, 16383};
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
    horloge = [] {
        return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count());
    };
    TimerAcq = new QTimer(this);
    TimerAcq->setTimerType(Qt::PreciseTimer);
    TimerAcq->setInterval(1);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setFixedHeight(3 * grid->verticalHeader()->defaultSectionSize() + 2 * grid->frameWidth());
    grid->setColumnWidth(2, LargeurVoie);
    grid->setColumnWidth(3, LargeurVoie);
    for (int l = 0; l < 3; ++l)
        for (int c = 2; c < 4; ++c) {
            grid->setItem(l, c, cellule(QString(), false));
            grid->item(l, c)->setForeground(couleurQtOscillo(couleurVoie[std::size_t(c - 1)]));
        }
    ListeVoies();
    LitReglages();
    const QString tetes[3] = {QStringLiteral("nom"), QStringLiteral("Unité"), QStringLiteral("conversion")};
    const QString temps[3] = {QStringLiteral("t"), QStringLiteral("s"), QString()};
    for (int l = 0; l < 3; ++l) {
        grid->setItem(l, 0, cellule(tetes[l], true));
        grid->setItem(l, 1, cellule(temps[l], true));
    }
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
            if (!ouverte) { // a port just opened begins at a line
                chaineLue.clear();
                sauteLigne = false;
            }
            VideEntree();
            startBtn->setEnabled(true);
            StopBtn->setEnabled(false);
        } else
            AfficheErreur(constmes::ProblemeVoieSerie);
    }
    const int echelle = PleineEchelle(resolution);
    for (int k = 1; k <= 6; ++k)
        grapheA->monde[std::size_t(k)]->FmaxiStr = QString::number(echelle);
    {
        const QSignalBlocker bloque(triggerTB);
        triggerTB->setMaximum(echelle);
    }
    FechOK = NbreVoiesOK = synchroOK = seuilOK = false;
}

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
    const double d = double(PeriodeEchantillonnage()) * NbrePointsArduino; // µs
    DureeLabel->setText(QStringLiteral("  Durée = ") + uniteTemps.formatValeurEtUnite(d / 1e6));
    grapheA->monde[0]->FmaxiStr = ReelVersChaineFixe(d, 6, 1);
}

// --- commands

void TArduinoOscilloForm::erreurVoie(const QString &message)
{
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
    for (const QChar c : ordre)
        octets += char(c.unicode() & 0xFF);
    octets += '\n';
    const bool ecrit = VoieSerie->Ecrit(octets);
    QThread::msleep(PauseOrdreMs);
    QApplication::restoreOverrideCursor();
    if (!ecrit) {
        erreurVoie(constmes::VerifierVoiesSerie);
        return false;
    }
    return true;
}

void TArduinoOscilloForm::startBtnClick()
{
    NbrePointsCourant = 0;
    lignesIgnorees = 0;
    lignesIgnoreesDeSuite = 0;
    finBlocPrecedent.reset();
    rivale.reset();
    startBtn->setEnabled(false);
    StopBtn->setEnabled(false);
    // A command that could not be written closed the port: the acquisition ends there.
    const auto envoie = [this](const QString &ordre, bool &envoye) {
        envoye = EnvoieOrdre(ordre);
        return VoieSerie->Active();
    };
    if (!FechOK && !envoie(QStringLiteral("T") + QString::number(PeriodeEchantillonnage()), FechOK))
        return;
    if (!NbreVoiesOK) {
        NbreVoies = NbreVoiesSE->value();
        if (!envoie(QStringLiteral("C") + QString::number(NbreVoies), NbreVoiesOK))
            return;
        grapheA->mondeMax = NbreVoies;
    }
    const int mode = synchroCB->currentIndex();
    if (!synchroOK && !envoie(QStringLiteral("H") + QString::number(mode), synchroOK))
        return;
    if (!seuilOK && mode != 0
        && !envoie(QStringLiteral("G") + QString::number(PleineEchelle(resolution) - triggerTB->value()), seuilOK))
        return;
    VideEntree();
    TimerAcq->start();
    ProgressBar->setMaximum(NbrePointsArduino);
    ProgressBar->setValue(0);
    StopBtn->setEnabled(true);
    EnvoieOrdre(QStringLiteral("Start"));
}

void TArduinoOscilloForm::StopBtnClick()
{
    EnvoieOrdre(QStringLiteral("Stop"));
    StopBtn->setEnabled(false);
    startBtn->setEnabled(VoieSerie->Active());
    TimerAcq->stop();
    PaintBox->update();
    mesurielBtn->setEnabled(grapheA->NbrePoints() > 100);
    SignaleLignesIgnorees();
}

// A changed setting is sent at the next "Acquisition"; a running block starts again with it.
void TArduinoOscilloForm::relance()
{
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
    if (!VoieSerie->Active() && !VoieSerie->EnErreur())
        return;
    const QByteArray octets = VoieSerie->InputCount() > 0 ? VoieSerie->Lit() : QByteArray();
    if (VoieSerie->EnErreur()) {
        chaineLue.clear();
        erreurVoie(constmes::VerifierVoieSerie);
        return;
    }
    if (LitOctets(octets) >= 0)
        return; // a block ended: reading goes on only if it started the next
    if (VoieSerie->Active())
        TimerAcq->start();
}

qsizetype TArduinoOscilloForm::LitOctets(const QByteArray &octets)
{
    lecture_ = octets;
    posLecture_ = 0;
    coupure_ = -1;
    enLecture_ = true;
    while (posLecture_ < lecture_.size()) {
        const bool finDeLigne = static_cast<unsigned char>(lecture_[posLecture_]) < 32;
        const char c = lecture_[posLecture_++];
        if (sauteLigne) {
            sauteLigne = !finDeLigne;
            continue;
        }
        if (!finDeLigne) {
            chaineLue.append(c);
            continue;
        }
        if (!chaineLue.isEmpty())
            TraiteBloc(std::exchange(chaineLue, QByteArray()));
    }
    enLecture_ = false;
    lecture_.clear();
    return coupure_;
}

void TArduinoOscilloForm::VideEntree()
{
    QByteArray jetes;
    if (enLecture_) {
        if (coupure_ < 0)
            coupure_ = posLecture_;
        jetes = lecture_.mid(posLecture_);
        posLecture_ = lecture_.size();
    }
    OctetsJetes(jetes + VoieSerie->Jette());
}

// The line under way when the input was thrown away began before: what comes after it, up
// to its end, is no line of its own (a time cut to "8500" from "128500").
void TArduinoOscilloForm::OctetsJetes(const QByteArray &jetes)
{
    bool entamee = sauteLigne || !chaineLue.isEmpty();
    chaineLue.clear();
    qsizetype fin = jetes.size();
    while (fin > 0 && static_cast<unsigned char>(jetes[fin - 1]) >= 32)
        --fin;
    if (fin > 0)
        entamee = fin < jetes.size();
    else
        entamee = entamee || !jetes.isEmpty();
    sauteLigne = entamee;
}

bool TArduinoOscilloForm::TraiteBloc(const QByteArray &ligne)
{
    if (NbrePointsCourant >= NbrePointsArduino)
        return true; // the block is complete: nothing more is stored
    if (NbrePointsCourant == 0) {
        tempsRecus = false;
        rivale.reset();
    }
    liste = TArduinoForm::DecoupeLigne(QString::fromLatin1(ligne));
    const int n = std::clamp(NbreVoies, 1, 6);
    const int m = int(liste.size());
    auto &monde = grapheA->monde;
    if (m != n + 1) {
        if (NbrePointsCourant == 0 && m < n + 1) {
            // A short first line: the fields are the last channels' counts.
            monde[0]->ValeurNew[0] = 0;
            for (int i = 1; i <= n; ++i)
                monde[std::size_t(i)]->ValeurNew[0] = CompteParDefaut;
            for (int j = 0; j < m; ++j) {
                bool ok = false;
                const int v = liste[j].toInt(&ok);
                if (ok)
                    monde[std::size_t(j + n + 1 - m)]->ValeurNew[0] = v;
            }
            pointZero = TpointZero::ligneCourte;
            NbrePointsCourant = 1;
            return true;
        }
        laisse();
        return true;
    }
    std::array<double, 7> v{};
    for (int i = 1; i <= n; ++i)
        v[std::size_t(i)] = comptage(liste[i]);
    if (!litTemps(liste[0], v[0])) {
        if (tempsRecus) {
            laisse(); // a damaged line among lines that carry their time
            return true;
        }
        // A board that sends no time: the sample's index times the period.
        if (NbrePointsCourant == 0) {
            v[0] = -1; // not 0: the origin is made up first
            commenceBloc(v);
        }
        v[0] = double(NbrePointsCourant) * PeriodeEchantillonnage();
        return ajoutePoint(v);
    }
    if (!tempsRecus) {
        // The lines placed at their index before were damaged ones: the block has times.
        const int garde = NbrePointsCourant > 0 && pointZero == TpointZero::ligneCourte ? 1 : 0;
        if (NbrePointsCourant > garde) {
            lignesIgnorees += NbrePointsCourant - 1;
            NbrePointsCourant = garde;
        }
        tempsRecus = true;
    }
    if (finBlocPrecedent) {
        if (horloge() >= finSuite)
            finBlocPrecedent.reset();
        else if (v[0] > *finBlocPrecedent) {
            // The sweep the last block was cut from, sent before this block's "Start". What
            // the block held before it was no sample of the next sweep.
            ++lignesSuite;
            if (NbrePointsCourant > 0)
                lignesIgnorees += NbrePointsCourant - (pointZero == TpointZero::origine ? 1 : 0);
            lignesIgnorees += rivale ? 1 : 0;
            NbrePointsCourant = 0;
            rivale.reset();
            return true;
        }
    }
    return placeLigne(v);
}

// Index of the block's first point that is a sample received.
int TArduinoOscilloForm::premierReel() const { return pointZero == TpointZero::lu ? 0 : 1; }

// A line left out of the block, told at the end.
void TArduinoOscilloForm::laisse()
{
    ++lignesIgnorees;
    ++lignesIgnoreesDeSuite;
}

// A line that carries its time. The block's first sample is taken on trust only until the
// next line: a line that does not follow it is held as its rival, and the line after them
// says which one the sweep goes on from. The same holds for a line that goes back before
// the block's first sample (a board whose clock started again): two lines in step from there
// begin the block anew.
bool TArduinoOscilloForm::placeLigne(const std::array<double, 7> &v)
{
    const double t = v[0];
    const int p = NbrePointsCourant;
    const int r0 = premierReel();
    const int reels = p == 0 ? 0 : p - r0;
    if (reels <= 0)
        return commenceBloc(v);
    const TvaleursArduino &temps = grapheA->monde[0]->ValeurNew;
    const double periode = PeriodeEchantillonnage();
    const double dernier = temps[std::size_t(p - 1)];
    // A rival one or two periods before this line beats a first sample that is not: a board
    // whose step is not the period is still followed.
    const bool rivalAuPas = rivale && auPas(t - (*rivale)[0], periode, 2);
    const bool suit = reels == 1 ? (auPas(t - dernier, periode, 2 * (1 + lignesIgnoreesDeSuite))
                                    || (!rivalAuPas && t > dernier
                                        && t - dernier <= 2 * periode * (1 + lignesIgnoreesDeSuite)))
                                 : prendLigneEnOrdre(t);
    if (suit) {
        if (rivale) {
            rivale.reset();
            ++lignesIgnorees;
        }
        return ajoutePoint(v);
    }
    if (rivale && t > (*rivale)[0] && t - (*rivale)[0] <= 2 * periode) {
        // The rival and this line go on together: the samples before were not the sweep's.
        lignesIgnorees += NbrePointsCourant - r0;
        NbrePointsCourant = pointZero == TpointZero::ligneCourte ? 1 : 0;
        const std::array<double, 7> r = *rivale;
        rivale.reset();
        lignesIgnoreesDeSuite = 0;
        if (!commenceBloc(r))
            return false;
        return ajoutePoint(v);
    }
    if (reels == 1 || t < temps[std::size_t(r0)]) {
        if (rivale)
            laisse();
        rivale = v;
        return true;
    }
    laisse();
    return true;
}

// The block's first sample: point 0 at time 0, or after an origin made up at time 0 with its
// counts. A real sample at time 0 takes the place of a short first line.
bool TArduinoOscilloForm::commenceBloc(const std::array<double, 7> &v)
{
    if (v[0] == 0) {
        if (NbrePointsCourant > 0)
            ++lignesIgnorees; // the short line
        NbrePointsCourant = 0;
        pointZero = TpointZero::lu;
        return ajoutePoint(v);
    }
    if (NbrePointsCourant == 0) {
        for (int k = 0; k <= std::clamp(NbreVoies, 1, 6); ++k)
            grapheA->monde[std::size_t(k)]->ValeurNew[0] = k == 0 ? 0 : v[std::size_t(k)];
        pointZero = TpointZero::origine;
        NbrePointsCourant = 1;
    }
    if (v[0] < 0)
        return true; // placed by the caller at its index
    return ajoutePoint(v);
}

bool TArduinoOscilloForm::ajoutePoint(const std::array<double, 7> &v)
{
    const std::size_t p = std::size_t(NbrePointsCourant);
    for (int k = 0; k <= std::clamp(NbreVoies, 1, 6); ++k)
        grapheA->monde[std::size_t(k)]->ValeurNew[p] = v[std::size_t(k)];
    ++NbrePointsCourant;
    lignesIgnoreesDeSuite = 0;
    if (NbrePointsCourant - premierReel() >= 2)
        finBlocPrecedent.reset(); // two samples in step: this block's sweep has begun
    if (NbrePointsCourant > ProgressBar->value() + PasProgression) {
        ProgressBar->setValue(NbrePointsCourant);
        ProgressBar->repaint();
    }
    if (NbrePointsCourant < NbrePointsArduino)
        return true;
    finDuBloc();
    return false;
}

void TArduinoOscilloForm::finDuBloc()
{
    auto &monde = grapheA->monde;
    mesurielBtn->setEnabled(true);
    lignesIgnoreesAffichees = std::exchange(lignesIgnorees, 0);
    grapheA->setNbrePoints(NbrePointsArduino);
    ProgressBar->setValue(ProgressBar->maximum());
    for (int k = 0; k <= std::clamp(grapheA->mondeMax, 0, 6); ++k)
        std::copy_n(monde[std::size_t(k)]->ValeurNew.begin(), NbrePointsArduino, monde[std::size_t(k)]->Valeur.begin());
    PaintBox->update();
    // The board streams until told otherwise: what it sent after this block is no block's.
    VideEntree();
    if (singleCB->isChecked()) {
        TimerAcq->stop();
        startBtn->setEnabled(true);
        StopBtn->setEnabled(false);
        EnvoieOrdre(QStringLiteral("Stop")); // a board that cannot be told disables "Acquisition"
        SignaleLignesIgnorees();
    } else {
        // Not stopped, the board sends its sweep on until it reads "Start": the lines after
        // this block's last time are that sweep's, not the next block's, for a while.
        const double fin = monde[0]->ValeurNew[std::size_t(NbrePointsArduino - 1)];
        startBtnClick();
        finBlocPrecedent = fin;
        finSuite = horloge() + DureeSuiteMs + OctetsSuite * 10 * 1000 / BaudDeVitesse(VoieSerie->Vitesse);
    }
}

// Whether a line at time t, after the block's first two samples, is stored. A line not after
// the last point is a stray one (a digit lost, a line sent twice): left out. Unless the points
// after some sample q among the last few had jumped ahead of the step the block had up to q
// and this line comes after q: those points were the stray lines (a digit too many), left
// out, and this line takes the first one's place; a run of bad lines never becomes the
// reference. The block's last point, which nothing after it can undo, must keep to the step
// before it or the sampling period (times the lines left out since then, so that the block
// still ends on a board that goes on). An origin made up at time 0 is no sample to judge by.
bool TArduinoOscilloForm::prendLigneEnOrdre(double t)
{
    const TvaleursArduino &temps = grapheA->monde[0]->ValeurNew;
    const int p = NbrePointsCourant;
    const int r0 = premierReel();
    const auto pasAvant = [&](int q) {
        return q > r0 ? temps[std::size_t(q)] - temps[std::size_t(q - 1)] : double(PeriodeEchantillonnage());
    };
    const double dernier = temps[std::size_t(p - 1)];
    if (t > dernier) {
        const double pas = std::max(pasAvant(p - 1), double(PeriodeEchantillonnage()));
        return p + 1 < NbrePointsArduino || t - dernier <= 2 * pas * (1 + lignesIgnoreesDeSuite);
    }
    if (t == dernier)
        return false;
    for (int q = p - 2; q >= std::max(r0, p - 1 - LignesEgareesMax); --q) {
        const double tq = temps[std::size_t(q)];
        if (tq == t)
            return false;
        if (tq > t)
            continue;
        if (temps[std::size_t(q + 1)] - tq <= 2 * pasAvant(q))
            return false; // the points after q kept to the step: this line is the stray one
        lignesIgnorees += p - 1 - q;
        NbrePointsCourant = q + 1;
        return true;
    }
    return false;
}

void TArduinoOscilloForm::SignaleLignesIgnorees()
{
    if (lignesIgnoreesAffichees > 0)
        ServiceDialogue().Information(constmes::LignesIgnoreesOscillo.arg(std::exchange(lignesIgnoreesAffichees, 0)));
}

void TArduinoOscilloForm::PaintBoxPaint(Tcanvas &canvas)
{
    grapheA->limiteCourbe = QRectF(PaintBox->rect());
    grapheA->DrawG(canvas);
}

// --- options

void TArduinoOscilloForm::toolsBtnClick()
{
    TimerAcq->stop();
    VoieSerie->Clear();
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
    dlg.DeviceNameCB->setCurrentIndex(std::max<int>(0, int(SerialDevices.indexOf(VoieSerie->DeviceName))));
    const int vitesse = VoieSerie->Vitesse - PremiereVitesse;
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
    NbrePointsArduino = dlg.NbreCB->currentText().toInt();
    grapheA->ordreSinc = dlg.sincSB->value();
    grapheA->avecSinc = dlg.SincCB->isChecked() && dlg.sincSB->value() > 1;
    AfficheDuree();
}

// --- transfer

void TArduinoOscilloForm::convertit(const TvaleursArduino &temps, const std::array<const TvaleursArduino *, 2> &voies,
                                    int n)
{
    n = std::clamp(n, 0, NbreMaxPointsArduino);
    const int m = std::clamp(grapheA->mondeMax, 1, 2);
    for (int i = 1; i <= m; ++i) {
        const QString formule = grid->item(2, i + 1)->text().trimmed();
        const TvaleursArduino &brut = *voies[std::size_t(i - 1)];
        TvaleursArduino &converti = ValeurReal[std::size_t(i)];
        if (formule.isEmpty()) {
            std::copy_n(brut.begin(), n, converti.begin());
            continue;
        }
        TParser &p = *Parser[std::size_t(i - 1)];
        p.Expression(formule, i);
        for (int j = 0; j < n; ++j) {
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
    transfert.colonnes.push_back({nom, unite, std::vector<double>(v.begin(), v.begin() + n)});
}

void TArduinoOscilloForm::mesurielBtnClick()
{
    StopBtnClick();
    const int m = std::clamp(grapheA->mondeMax, 1, 2);
    {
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
    coord.nomX = transfert.colonnes[0].nom;
    coord.nomY = transfert.colonnes[1].nom;
    coord.Trace = {trLigne};
    coord.Ligne = LiDroite;
    transfert.Execute();
    close();
}
