#include "files/saveasU.h"
#include "ui_saveasU.h"

#include "files/mesfile.h"
#include "numerics/constmes.h"
#include "numerics/dialogue.h"
#include "numerics/mesutil.h"

#include <QDir>
#include <QFileInfo>
#include <QStyle>

QString NomFichierImpose(const QString &texte, const QString &extension, const QString &dossier)
{
    const QString nom = ChangeExtension(texte.isEmpty() ? QStringLiteral("azerty") : texte, extension);
    // A relative name, with or without folders, goes under the documents folder, never
    // under whatever folder the program was started from.
    return QDir::cleanPath(QDir(dossier).filePath(nom));
}

bool DemandeNomFichier(QWidget *parent, const QString &titre, const QString &extension, QString &nom)
{
    std::unique_ptr<TSaveAsForm> propre; // when the program's own one does not exist (yet)
    TSaveAsForm *f = SaveAsForm;
    if (f == nullptr) {
        propre = std::make_unique<TSaveAsForm>(parent);
        f = propre.get();
    }
    f->setWindowTitle(titre);
    f->extension = extension;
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
    connect(OkBtn, &QPushButton::clicked, this, &TSaveAsForm::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TSaveAsForm::~TSaveAsForm() = default;

void TSaveAsForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TSaveAsForm::FormActivate() { PathLabel->setText(QDir::toNativeSeparators(RepDocuments)); }

void TSaveAsForm::OkBtnClick()
{
    const QString nom = NomFichierImpose(NomEdit->text(), extension, RepDocuments);
    if (QFileInfo::exists(nom) && !OKformat(constmes::RemplacerFichier, {nom}))
        return;
    nomFichier = nom;
    accept();
}
