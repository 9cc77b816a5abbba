#include "platform/dialoguesQt.h"

#include "platform/aide.h"

#include "numerics/affichenombre.h"
#include "numerics/constmes.h"
#include "numerics/protege.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <QTreeView>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace {

// The windows in the order they last took the focus, the latest last.
std::vector<QPointer<QWidget>> &activations()
{
    static std::vector<QPointer<QWidget>> fenetres;
    return fenetres;
}

void suitActivations()
{
    static bool suivi = false;
    if (suivi || qApp == nullptr)
        return;
    suivi = true;
    // The active window is already the one of the new focus when the signal comes.
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, Commande([] {
        QWidget *fenetre = QApplication::activeWindow();
        std::vector<QPointer<QWidget>> &v = activations();
        std::erase_if(v, [fenetre](const QPointer<QWidget> &p) { return p.isNull() || p == fenetre; });
        if (fenetre != nullptr)
            v.emplace_back(fenetre);
    }));
}

} // namespace

int LargeurTitreBoite(const QString &titre, const QWidget &boite)
{
    const QFont police = QApplication::font("QMdiSubWindowTitleBar");
    const int barre = boite.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &boite);
    return QFontMetrics(police).horizontalAdvance(titre) + 4 * std::max(barre, 32);
}

QWidget *FenetreDesDialogues()
{
    if (QWidget *w = QApplication::activeWindow(); w != nullptr && w->isVisible())
        return w;
    // Hidden a moment ago, the active window has not yet handed the focus back: the desktop
    // gives it to the window the user was in before.
    const std::vector<QPointer<QWidget>> &v = activations();
    for (auto p = v.rbegin(); p != v.rend(); ++p)
        if (!p->isNull() && (*p)->isVisible())
            return *p;
    return nullptr;
}

namespace {

// The guillemets hold to the words they enclose: a line of a box never ends on "«" nor
// starts with "»".
QString guillemetsInsecables(QString texte)
{
    texte.replace(QStringLiteral("« "), QStringLiteral("«\u00A0"));
    texte.replace(QStringLiteral(" »"), QStringLiteral("\u00A0»"));
    return texte;
}

// The box at least as wide as its title beside the window's icon and three buttons: the
// desktop would cut it otherwise, "M…" over the box of "Manque )".
void largeurDuTitre(QMessageBox &boite)
{
    auto *grille = qobject_cast<QGridLayout *>(boite.layout());
    if (grille == nullptr)
        return;
    const int largeur = LargeurTitreBoite(boite.windowTitle(), boite);
    grille->addItem(new QSpacerItem(largeur, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grille->rowCount(), 0, 1,
                    grille->columnCount());
}

// The lines that a paragraph takes once wrapped at the width given.
int lignesPliees(const QString &paragraphe, const QFontMetrics &police, int largeur)
{
    const QRect r = police.boundingRect(QRect(0, 0, largeur, 1 << 24), Qt::TextWordWrap, paragraphe);
    return std::max(1, (r.height() + police.lineSpacing() - 1) / std::max(police.lineSpacing(), 1));
}

// The message within `lignes` lines wrapped at `largeur`: the lines past them left out and a
// last one says how many ("… et 12 autres"); a list ("…: « a », « b », …") that does not fit
// keeps its first items and says how many it leaves out; a paragraph that is no list is cut.
// A box taller than the screen would hide its buttons.
QString messageALaTaille(const QString &message, const QFontMetrics &police, int largeur, int lignes)
{
    const QStringList paragraphes = message.split(u'\n');
    auto hauteur = [&](const QString &p) { return lignesPliees(p, police, largeur); };
    QStringList gardes;
    int prises = 0;
    for (qsizetype i = 0; i < paragraphes.size(); ++i) {
        const QString &p = paragraphes[i];
        const int reste = lignes - prises - (i + 1 < paragraphes.size() ? 1 : 0); // a line for "… et N autres"
        if (hauteur(p) <= reste) {
            gardes.append(p);
            prises += hauteur(p);
            continue;
        }
        // The paragraph cut: whole items of its list, or characters, with what is left out.
        const QStringList items = p.split(QStringLiteral(", "));
        QString coupe;
        if (items.size() > 1) {
            for (qsizetype k = items.size() - 1; k >= 1 && coupe.isEmpty(); --k) {
                const QString essai = QStringList(items.mid(0, k)).join(QStringLiteral(", ")) + QStringLiteral(" ")
                                      + constmes::EtAutres.arg(items.size() - k);
                if (hauteur(essai) <= reste || k == 1)
                    coupe = essai;
            }
        }
        if (coupe.isEmpty() || hauteur(coupe) > reste) {
            qsizetype n = p.size();
            do
                n = n * 3 / 4;
            while (n > 0 && hauteur(p.left(n) + u'…') > std::max(reste, 1));
            coupe = p.left(n) + u'…';
        }
        if (reste > 0) {
            gardes.append(coupe);
            ++i;
        }
        if (i < paragraphes.size())
            gardes.append(constmes::EtAutres.arg(paragraphes.size() - i));
        break;
    }
    return gardes.join(u'\n');
}

// The message as the box shows it: within the screen, its buttons in sight.
QString messageVisible(const QString &message, const QWidget &boite)
{
    const QScreen *ecran = boite.screen() != nullptr ? boite.screen() : QGuiApplication::primaryScreen();
    if (ecran == nullptr)
        return message;
    const QRect place = ecran->availableGeometry();
    const QFontMetrics police(boite.font());
    // The box wraps its text at about half the screen's width; its title, icon, margins and
    // buttons take about ten lines' height.
    const int largeur = std::clamp(place.width() / 2 - 80, 200, 420);
    const int lignes = std::max(3, place.height() / std::max(police.lineSpacing(), 1) - 10);
    return messageALaTaille(message, police, largeur, lignes);
}

// Modal: returns once the user answered; closing the box gives NoButton (or Cancel).
QMessageBox::StandardButton montre(QMessageBox::Icon icone, const QString &message,
                                   QMessageBox::StandardButtons boutons, QMessageBox::StandardButton defaut)
{
    QMessageBox boite(icone, QApplication::applicationDisplayName(), QString(), boutons, FenetreDesDialogues());
    boite.setText(guillemetsInsecables(messageVisible(message, boite)));
    boite.setDefaultButton(defaut);
    largeurDuTitre(boite);
    boite.exec();
    return boite.standardButton(boite.clickedButton());
}

// The box of a message with a help context: "Aide" opens the help at the context's topic,
// and the box comes back, its question still to answer.
QMessageBox::StandardButton montreAvecAide(QMessageBox::Icon icone, const QString &message,
                                           QMessageBox::StandardButtons boutons, QMessageBox::StandardButton defaut,
                                           int aide)
{
    for (;;) {
        const QMessageBox::StandardButton r = montre(icone, message, boutons, defaut);
        if (r != QMessageBox::Help)
            return r;
        OuvreAide(RubriqueAide(aide));
    }
}

// A file's size in the default locale's words ("1,83 Kio" in French), with the decimal
// separator of the program's numbers.
QString tailleFichier(qint64 octets)
{
    const QLocale locale;
    return locale.formattedDataSize(octets).replace(locale.decimalPoint(), SeparateurDecimal);
}

// The file list of the dialogs with its sizes and dates in the program's locale (French),
// where Qt's file model writes them in the system's ("1.21 MiB", "15 Dec 2026"); the sizes
// with the decimal separator of the program's numbers.
class TfichiersLocaux : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *fichiers = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || fichiers == nullptr || (index.column() != 1 && index.column() != 3))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (QIdentityProxyModel::data(index, role).toString().isEmpty()) // a folder's size
            return QString();
        if (index.column() == 1)
            return tailleFichier(fichiers->size(source));
        return QLocale().toString(fichiers->lastModified(source), QLocale::ShortFormat);
    }
};

// The columns of the detailed list wide enough for their titles and for what the folder shown
// holds ("872 octets", "Dernière modification"), the names whole: Qt sizes the columns for
// short English texts at the first opening and, later, gives back from its settings the
// widths a former session left, the names' too. The dialog widens, within the screen, to
// show every column; the room left over goes to the names.
void ajusteColonnes(QTreeView *liste)
{
    QHeaderView *entetes = liste->header();
    int autres = 0;
    for (int colonne = 1; colonne < entetes->count(); ++colonne) {
        if (entetes->isSectionHidden(colonne))
            continue;
        liste->resizeColumnToContents(colonne);
        entetes->resizeSection(colonne, std::max(entetes->sectionSize(colonne), entetes->sectionSizeHint(colonne)));
        autres += entetes->sectionSize(colonne);
    }
    liste->resizeColumnToContents(0);
    const int noms = entetes->sectionSize(0);
    QWidget *fenetre = liste->window();
    int place = liste->viewport()->width();
    const int manque = noms + autres - place;
    if (manque > 0 && fenetre->screen() != nullptr) {
        const int largeur = std::min(fenetre->width() + manque, fenetre->screen()->availableGeometry().width());
        place += largeur - fenetre->width();
        fenetre->resize(largeur, fenetre->height());
    }
    entetes->resizeSection(0, std::max(noms, place - autres));
}

// The columns sized once each folder shown is read, the first one or one the user goes to.
void colonnesAjustees(QFileDialog &dialogue)
{
    auto *liste = dialogue.findChild<QTreeView *>(QStringLiteral("treeView"));
    auto *fichiers = dialogue.findChild<QFileSystemModel *>();
    if (liste == nullptr || fichiers == nullptr)
        return;
    const auto ajuste = Commande([liste] { ajusteColonnes(liste); });
    QObject::connect(fichiers, &QFileSystemModel::directoryLoaded, liste, ajuste, Qt::QueuedConnection);
    // A folder read before gives no new signal.
    QObject::connect(&dialogue, &QFileDialog::directoryEntered, liste, ajuste, Qt::QueuedConnection);
}

QStringList choisit(const TdemandeFichier &demande, QFileDialog::AcceptMode mode, QFileDialog::FileMode fichiers)
{
    QFileDialog dialogue(FenetreDesDialogues(), demande.titre, demande.dossier,
                         demande.filtres.join(QStringLiteral(";;")));
    dialogue.setProxyModel(new TfichiersLocaux(&dialogue));
    colonnesAjustees(dialogue);
    dialogue.setAcceptMode(mode);
    dialogue.setFileMode(fichiers);
    if (!demande.nom.isEmpty())
        dialogue.selectFile(demande.nom);
    if (dialogue.exec() != QDialog::Accepted)
        return {};
    return dialogue.selectedFiles();
}

QString premier(const QStringList &noms) { return noms.isEmpty() ? QString() : noms.constFirst(); }

} // namespace

bool TServiceDialogueQt::Question(const QString &message, int aide)
{
    QMessageBox::StandardButtons boutons = QMessageBox::Yes | QMessageBox::No;
    if (aide > 0)
        boutons |= QMessageBox::Help;
    return montreAvecAide(QMessageBox::Question, message, boutons, QMessageBox::Yes, aide) == QMessageBox::Yes;
}

TreponseDialogue TServiceDialogueQt::QuestionAnnuler(const QString &message)
{
    switch (montre(QMessageBox::Question, message, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                   QMessageBox::Yes)) {
    case QMessageBox::Yes: return TreponseDialogue::Oui;
    case QMessageBox::No: return TreponseDialogue::Non;
    default: return TreponseDialogue::Annuler;
    }
}

void TServiceDialogueQt::Erreur(const QString &message, int aide)
{
    QMessageBox::StandardButtons boutons = QMessageBox::Ok;
    if (aide != 0)
        boutons |= QMessageBox::Help;
    montreAvecAide(QMessageBox::Critical, message, boutons, QMessageBox::Ok, aide);
}

void TServiceDialogueQt::Information(const QString &message)
{
    montre(QMessageBox::Information, message, QMessageBox::Ok, QMessageBox::Ok);
}

QString TServiceDialogueQt::ChoixOuvrir(const TdemandeFichier &demande)
{
    return premier(choisit(demande, QFileDialog::AcceptOpen, QFileDialog::ExistingFile));
}

QStringList TServiceDialogueQt::ChoixOuvrirPlusieurs(const TdemandeFichier &demande)
{
    return choisit(demande, QFileDialog::AcceptOpen, QFileDialog::ExistingFiles);
}

TServiceDialogue *InstalleDialoguesQt()
{
    suitActivations();
    static TServiceDialogueQt service;
    return InstalleServiceDialogue(&service);
}
