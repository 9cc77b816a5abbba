#include "platform/dialoguesQt.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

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
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [] {
        QWidget *fenetre = QApplication::activeWindow();
        std::vector<QPointer<QWidget>> &v = activations();
        std::erase_if(v, [fenetre](const QPointer<QWidget> &p) { return p.isNull() || p == fenetre; });
        if (fenetre != nullptr)
            v.emplace_back(fenetre);
    });
}

} // namespace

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

// Modal: returns once the user answered; closing the box gives NoButton (or Cancel).
QMessageBox::StandardButton montre(QMessageBox::Icon icone, const QString &message,
                                   QMessageBox::StandardButtons boutons, QMessageBox::StandardButton defaut)
{
    QMessageBox boite(icone, QApplication::applicationDisplayName(), message, boutons,
                      FenetreDesDialogues());
    boite.setDefaultButton(defaut);
    boite.exec();
    return boite.standardButton(boite.clickedButton());
}

// The file list of the dialogs with its sizes and dates in the program's locale (French),
// where Qt's file model writes them in the system's ("1.21 MiB", "15 Dec 2026").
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
        const QLocale locale;
        if (index.column() == 1)
            return locale.formattedDataSize(fichiers->size(source));
        return locale.toString(fichiers->lastModified(source), QLocale::ShortFormat);
    }
};

QStringList choisit(const TdemandeFichier &demande, QFileDialog::AcceptMode mode, QFileDialog::FileMode fichiers)
{
    QFileDialog dialogue(FenetreDesDialogues(), demande.titre, demande.dossier,
                         demande.filtres.join(QStringLiteral(";;")));
    dialogue.setProxyModel(new TfichiersLocaux(&dialogue));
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
    return montre(QMessageBox::Question, message, boutons, QMessageBox::Yes) == QMessageBox::Yes;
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
    montre(QMessageBox::Critical, message, boutons, QMessageBox::Ok);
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
