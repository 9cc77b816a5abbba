#pragma once
// The dialog service of numerics/dialogue.h on Qt: message boxes for the questions and
// messages, the file dialogs for the file choices. All are modal: a call returns once
// the user answered.
#include "numerics/dialogue.h"

class TServiceDialogueQt final : public TServiceDialogue
{
public:
    bool Question(const QString &message, int aide) override;
    TreponseDialogue QuestionAnnuler(const QString &message) override;
    void Erreur(const QString &message, int aide) override;
    void Information(const QString &message) override;
    QString ChoixOuvrir(const TdemandeFichier &demande) override;
    QStringList ChoixOuvrirPlusieurs(const TdemandeFichier &demande) override;
};

class QWidget;

// The window the boxes and file dialogs sit over: the active one. While the active window is
// hidden (a dialog closed a moment ago, before the desktop moved the focus back), the visible
// window that had the focus last. Null when there is none.
QWidget *FenetreDesDialogues();

// The width a box needs for its whole title beside the window's icon and three buttons of
// the title bar.
int LargeurTitreBoite(const QString &titre, const QWidget &boite);

// Installs the Qt service for the rest of the run (and follows which windows take the focus);
// returns the one it replaces.
TServiceDialogue *InstalleDialoguesQt();
