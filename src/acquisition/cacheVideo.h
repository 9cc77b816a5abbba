#pragma once
// The frames of the open video already shown, kept as bitmap files "test%3d.bmp" in a
// folder of their own under the preferences folder, so that two running copies never share
// them and nothing else in that folder is touched. The files stay within a byte budget;
// a frame past it, or larger than Qt reads back, is not kept and is decoded again when shown.
#include <QString>

#include <memory>

class QImage;
class QTemporaryDir;

// The most the frames of one video may take on disk; lowered to half the free space.
inline constexpr qint64 BudgetCacheVideo = qint64(2) << 30;

class TcacheVideo
{
public:
    TcacheVideo();
    ~TcacheVideo();

    // A new, empty folder under dossierParent for frames 0..maxi (the previous one removed).
    void Ouvre(const QString &dossierParent, int maxi);
    // Removes the folder and its frames.
    void Ferme();

    // The file of frame n; empty outside 0..maxi or without a folder.
    QString Nom(int n) const;
    bool Contient(int n) const;
    // Saves frame n when it has a name, is not kept yet, fits in the budget and can be read
    // back: a frame that Qt's image reader would refuse is decoded again instead.
    bool Enregistre(int n, const QImage &image);
    static bool Relisible(const QImage &image);

    int maxi = -1;
    qint64 budget = BudgetCacheVideo;
    qint64 utilise = 0; // bytes of the frames kept

private:
    std::unique_ptr<QTemporaryDir> dossier_;
};
