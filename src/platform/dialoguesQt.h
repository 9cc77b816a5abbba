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

// Installs the Qt service for the rest of the run; returns the one it replaces.
TServiceDialogue *InstalleDialoguesQt();
