/*
 * Keeps decoded video frames as BMP files in a temporary folder. Ouvre makes the folder and sets
 * the byte budget, Nom maps a frame index to its file, Enregistre writes a frame while the budget
 * allows it, and Ferme removes the folder and everything in it.
 */
#include "acquisition/cacheVideo.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <algorithm>

TcacheVideo::TcacheVideo() = default;
TcacheVideo::~TcacheVideo() = default;

void TcacheVideo::Ouvre(const QString &dossierParent, int nMaxi)
{
    Ferme();
    QDir().mkpath(dossierParent);
    // QTemporaryDir replaces the Xs with unique characters, so each call gets a folder of its own.
    dossier_ = std::make_unique<QTemporaryDir>(QDir(dossierParent).filePath(QStringLiteral("video-XXXXXX")));
    if (!dossier_->isValid()) {
        // Without a folder, Nom returns an empty name and nothing is ever saved.
        dossier_.reset();
        return;
    }
    maxi = nMaxi;
    const QStorageInfo disque(dossier_->path());
    budget = BudgetCacheVideo;
    if (disque.isValid() && disque.bytesAvailable() >= 0)
        budget = std::min(budget, disque.bytesAvailable() / 2);
}

void TcacheVideo::Ferme()
{
    dossier_.reset(); // QTemporaryDir removes its folder
    maxi = -1;
    utilise = 0;
}

QString TcacheVideo::Nom(int n) const
{
    if (!dossier_ || n < 0 || n > maxi)
        return {};
    // The frame number is padded with spaces to three characters: frame 7 is "test  7.bmp".
    return dossier_->filePath(QStringLiteral("test%1.bmp").arg(n, 3));
}

bool TcacheVideo::Contient(int n) const
{
    const QString nom = Nom(n);
    return !nom.isEmpty() && QFileInfo::exists(nom);
}

bool TcacheVideo::Relisible(const QImage &image)
{
    // The reader allocates the frame as 32-bit pixels, within its limit in mebibytes (0: none).
    const qint64 limite = qint64(QImageReader::allocationLimit()) << 20;
    // Four bytes per pixel: a 640 by 480 frame needs 1,228,800 bytes against the limit.
    return !image.isNull() && (limite <= 0 || qint64(image.width()) * image.height() * 4 <= limite);
}

bool TcacheVideo::Enregistre(int n, const QImage &image)
{
    const QString nom = Nom(n);
    if (nom.isEmpty() || QFileInfo::exists(nom) || !Relisible(image))
        return false;
    // An estimate checked before writing: 640 by 480 gives 921,600 + 1024 = 922,624 bytes.
    const qint64 taille = qint64(image.width()) * image.height() * 3 + 1024; // 24-bit rows and header
    if (utilise + taille > budget || !image.save(nom, "BMP"))
        return false;
    // The real file size is counted rather than the estimate.
    utilise += QFileInfo(nom).size();
    return true;
}
