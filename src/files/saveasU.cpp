#include "files/saveasU.h"
#include "ui_saveasU.h"

#include "files/mesfile.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/fichierSysteme.h"
#include "numerics/mesutil.h"
#include "numerics/protege.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QLayout>
#include <QStyle>

QString NomFichierImpose(const QString &texte, const QString &extension, const QString &dossier)
{
    const QString nom = ChangeExtension(texte.isEmpty() ? QStringLiteral("azerty") : texte, extension);
    // A relative name, with or without folders, goes under the documents folder, never
    // under whatever folder the program was started from.
    return QDir::cleanPath(QDir(dossier).filePath(nom));
}

namespace {

// The shared dialog moved over the window that asks, and back to its owner afterwards: a modal
// dialog belongs to its parent's window, and the desktop brings that window to the front with
// it, over the one where the user is working.
class TparentProvisoire
{
public:
    TparentProvisoire(QDialog *dialogue, QWidget *fenetre) : dialogue_(dialogue), avant_(dialogue->parentWidget())
    {
        if (fenetre != nullptr && fenetre != avant_)
            dialogue->setParent(fenetre, dialogue->windowFlags());
    }
    ~TparentProvisoire()
    {
        if (dialogue_ && dialogue_->parentWidget() != avant_.data())
            dialogue_->setParent(avant_, dialogue_->windowFlags());
    }
    TparentProvisoire(const TparentProvisoire &) = delete;
    TparentProvisoire &operator=(const TparentProvisoire &) = delete;

private:
    QPointer<QDialog> dialogue_;
    QPointer<QWidget> avant_;
};

} // namespace

bool DemandeNomFichier(QWidget *parent, const QString &titre, const QString &extension, QString &nom,
                       const QString &propose)
{
    std::unique_ptr<TSaveAsForm> propre; // when the program's own one does not exist (yet)
    TSaveAsForm *f = SaveAsForm;
    if (f == nullptr) {
        propre = std::make_unique<TSaveAsForm>(parent);
        f = propre.get();
    }
    const TparentProvisoire dessus(f, parent != nullptr ? parent->window() : nullptr);
    f->setWindowTitle(titre);
    f->extension = extension;
    if (!propose.isEmpty())
        f->NomEdit->setText(propose);
    if (f->exec() != QDialog::Accepted)
        return false;
    nom = f->nomFichier;
    return true;
}

TSaveAsForm::TSaveAsForm(QWidget *parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TSaveAsForm>()), NomEdit((ui_->setupUi(this), ui_->NomEdit)),
      PathLabel(ui_->PathLabel), OkBtn(ui_->OkBtn), CancelBtn(ui_->CancelBtn)
{
    OkBtn->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    CancelBtn->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(OkBtn, &QPushButton::clicked, this, Commande(this, &TSaveAsForm::OkBtnClick));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TSaveAsForm::~TSaveAsForm() = default;

void TSaveAsForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
    // The dialog took its size before the folder was written: a folder that wraps gets the
    // height of its lines, none of them cut.
    if (QLayout *l = layout(); l != nullptr && l->hasHeightForWidth()) {
        l->activate();
        if (const int h = l->totalHeightForWidth(width()); h > height())
            resize(width(), h);
    }
    // Whatever had the keys when the dialog last closed, and whichever window was in front
    // (another window closed a moment ago), the user types the name first: the name field
    // takes the keys, its text selected so that typing replaces it.
    NomEdit->setFocus(Qt::OtherFocusReason);
    NomEdit->selectAll();
    activateWindow();
}

void TSaveAsForm::FormActivate() { PathLabel->setText(QDir::toNativeSeparators(RepDocuments)); }

void TSaveAsForm::OkBtnClick()
{
    const QString nom = NomFichierImpose(NomEdit->text(), extension, RepDocuments);
    // Through a symbolic link, the question names the file that the save would replace.
    if (QFileInfo::exists(nom) && !OKformat(constmes::RemplacerFichier, {cibleReelle(nom)}))
        return;
    nomFichier = nom;
    accept();
}
