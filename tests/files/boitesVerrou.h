#pragma once
// A dialog service that, at every box it is asked to show, tries the lock that a save takes on
// a file (exclusive, without waiting) and notes whether it was free: a reader that held the
// file while a box stayed open would keep every save of it waiting as long.
#include "numerics/dialogue.h"

#include <QFile>
#include <QString>

#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

class TboitesVerrou final : public TServiceDialogue
{
public:
    explicit TboitesVerrou(QString fichier) : fichier_(std::move(fichier)), garde_(this) {}
    TboitesVerrou(const TboitesVerrou &) = delete;
    TboitesVerrou &operator=(const TboitesVerrou &) = delete;

    std::vector<QString> messages;
    std::vector<bool> libre; // for each box: the file's lock was free while it was shown

    bool Question(const QString &message, int) override
    {
        note(message);
        return false;
    }
    TreponseDialogue QuestionAnnuler(const QString &message) override
    {
        note(message);
        return TreponseDialogue::Annuler;
    }
    void Erreur(const QString &message, int) override { note(message); }
    void Information(const QString &message) override { note(message); }
    QString ChoixOuvrir(const TdemandeFichier &) override { return {}; }

private:
    void note(const QString &message)
    {
        messages.push_back(message);
        const int fd = ::open(QFile::encodeName(fichier_).constData(), O_RDONLY | O_CLOEXEC);
        libre.push_back(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0);
        if (fd >= 0)
            ::close(fd);
    }
    QString fichier_;
    TgardeServiceDialogue garde_;
};
