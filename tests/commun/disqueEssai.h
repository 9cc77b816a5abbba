#pragma once
// A disk of its own for a test of files: an ext4 image mounted on a loop device.
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdlib>
#include <string>

// A small file system of the usual kind (ext4, with its journal), mounted for the test when the
// system lets it: it gives a freed inode number back to the next file made, as the disks of a
// school's shares do; the test's own folder may not (without a journal, or busy with other
// programs' files). options: those of mkfs.ext4 ("-I 128": inodes too small to keep a birth
// time, as mke2fs makes them for small file systems). Its path, or empty.
class TdisqueEssai
{
public:
    explicit TdisqueEssai(const QString &dossier, const std::string &options = {})
        : image_(dossier + QStringLiteral("/disque.img")), point_(dossier + QStringLiteral("/disque"))
    {
        const std::string image = QFile::encodeName(image_).toStdString(), point = QFile::encodeName(point_).toStdString();
        monte_ = QDir().mkdir(point_)
                 && std::system(("truncate -s 32M '" + image + "' && mkfs.ext4 -q -F " + options + " '" + image
                                 + "' >/dev/null 2>&1 && mount -o loop '" + image + "' '" + point + "' >/dev/null 2>&1")
                                    .c_str())
                        == 0;
    }
    ~TdisqueEssai()
    {
        if (monte_) {
            [[maybe_unused]] const int r = std::system(("umount -l '" + QFile::encodeName(point_).toStdString() + "'").c_str());
        }
    }
    TdisqueEssai(const TdisqueEssai &) = delete;
    TdisqueEssai &operator=(const TdisqueEssai &) = delete;
    QString Chemin() const { return monte_ ? point_ : QString(); }

private:
    QString image_, point_;
    bool monte_ = false;
};
