#pragma once
// A dialog service for tests: answers questions from a script and records every box.
// It installs itself for its lifetime:
//     TServiceDialogueScripte dialogues;
//     dialogues.reponses = {TreponseDialogue::Oui};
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

    std::deque<TreponseDialogue> reponses; // taken in order by the questions
    TreponseDialogue defaut = TreponseDialogue::Non; // once the script is used up
    std::vector<Tvu> vus;

    TServiceDialogueScripte() : precedent_(InstalleServiceDialogue(this)) {}
    ~TServiceDialogueScripte() override { InstalleServiceDialogue(precedent_); }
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

private:
    TreponseDialogue suivante()
    {
        if (reponses.empty())
            return defaut;
        const TreponseDialogue r = reponses.front();
        reponses.pop_front();
        return r;
    }
    TServiceDialogue *precedent_;
};
