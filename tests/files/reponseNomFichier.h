#pragma once
// The shared file-name dialog answered once it is open, as the user would: its caption and
// extension checked, then texte typed and OK (or Cancel when texte is empty).
#include "files/saveasU.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

inline void RepondNomFichier(const QString &titre, const QString &extension, const QString &texte)
{
    QTimer::singleShot(0, [titre, extension, texte] {
        auto *f = qobject_cast<TSaveAsForm *>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), titre);
        EXPECT_EQ(f->extension, extension);
        if (texte.isEmpty())
            f->CancelBtn->click();
        else {
            f->NomEdit->setText(texte);
            f->OkBtn->click();
        }
    });
}
