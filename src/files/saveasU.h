#pragma once
// The shared file-name dialog: every save command asks here for a name only; the folder is
// the documents folder unless the name gives one, and the caller imposes the extension.
#include <QDialog>
#include <QString>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
namespace Ui {
class TSaveAsForm;
}

// The full name a typed name gives: "azerty" when empty, its extension replaced by
// `extension` (added when it has none, kept in its case when it is already that one),
// and placed in `dossier` unless it is an absolute path.
QString NomFichierImpose(const QString &texte, const QString &extension, const QString &dossier);

class TSaveAsForm : public QDialog
{
    Q_OBJECT
public:
    explicit TSaveAsForm(QWidget *parent = nullptr);
    ~TSaveAsForm() override;

    // The folder the names go to (RepDocuments) in PathLabel.
    void FormActivate();
    // The chosen name into nomFichier and the dialog closed with OK; for a file that
    // exists, only once the user agreed to replace it (otherwise the dialog stays open).
    void OkBtnClick();

    QString nomFichier; // the result: the full name chosen
    QString extension;  // set by the caller, with its point (".csv")

protected:
    // FormActivate, and the keyboard to the name field, its text selected.
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TSaveAsForm> ui_;

public:
    QLineEdit *const NomEdit;
    QLabel *const PathLabel;
    QPushButton *const OkBtn;
    QPushButton *const CancelBtn;
};

// The one dialog, created at start-up after the main window and kept until the end.
inline TSaveAsForm *SaveAsForm = nullptr;

// A name asked in that dialog (or, before it exists, in one of parent's own) under titre,
// with extension imposed: true, with the name in nom, when the user chose one. The dialog sits
// over parent's window while it is open; propose, when given, is the name it shows first.
bool DemandeNomFichier(QWidget *parent, const QString &titre, const QString &extension, QString &nom,
                       const QString &propose = {});
