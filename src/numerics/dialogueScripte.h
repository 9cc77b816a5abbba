#pragma once
// A dialog service for tests: answers questions and file choices from a script and
// records every box and every file request. It installs itself for its lifetime:
//     TServiceDialogueScripte dialogues;
//     dialogues.reponses = {TreponseDialogue::Oui};
//     dialogues.noms = {dossier + "/mesures.mw3"};
//     ... code under test ...
//     EXPECT_EQ(dialogues.vus.at(0).message, ...);
#include "numerics/dialogue.h"

#include <deque>
#include <vector>

class TServiceDialogueScripte final : public TServiceDialogue
{
public:
    enum Tgenre { Question_, QuestionAnnuler_, Erreur_, Information_ };
    struct Tvu
    {
        Tgenre genre;
        QString message;
        int aide;
    };
    struct Tdemande
    {
        TdemandeFichier fichier;
    };

    std::deque<TreponseDialogue> reponses; // taken in order by the questions
    TreponseDialogue defaut = TreponseDialogue::Non; // once the script is used up
    std::vector<Tvu> vus;
    std::deque<QString> noms; // taken in order by the file choices; none left: Cancel
    std::vector<Tdemande> demandes;

    TServiceDialogueScripte() : garde_(this) {}
    TServiceDialogueScripte(const TServiceDialogueScripte &) = delete;
    TServiceDialogueScripte &operator=(const TServiceDialogueScripte &) = delete;

    bool Question(const QString &message, int aide) override
    {
        vus.push_back({Question_, message, aide});
        return suivante() == TreponseDialogue::Oui;
    }
    TreponseDialogue QuestionAnnuler(const QString &message) override
    {
        vus.push_back({QuestionAnnuler_, message, 0});
        return suivante();
    }
    void Erreur(const QString &message, int aide) override { vus.push_back({Erreur_, message, aide}); }
    void Information(const QString &message) override { vus.push_back({Information_, message, 0}); }
    QString ChoixOuvrir(const TdemandeFichier &demande) override { return nomSuivant(demande); }

private:
    TreponseDialogue suivante()
    {
        if (reponses.empty())
            return defaut;
        const TreponseDialogue r = reponses.front();
        reponses.pop_front();
        return r;
    }
    QString nomSuivant(const TdemandeFichier &demande)
    {
        demandes.push_back({demande});
        if (noms.empty())
            return {};
        QString nom = std::move(noms.front());
        noms.pop_front();
        return nom;
    }
    TgardeServiceDialogue garde_;
};
