#pragma once
// The shared file-name dialog answered once it is open, as the user would: its caption and
// extension checked, then texte typed and OK (or Cancel when texte is empty). The keys go
// where the user's would: the dialog must take them in its name field, its text selected,
// whatever the dialog showed last time.
#include "files/saveasU.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

inline void RepondNomFichier(const QString &titre, const QString &extension, const QString &texte)
{
    QTimer::singleShot(0, [titre, extension, texte] {
        auto *f = qobject_cast<TSaveAsForm *>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), titre);
        EXPECT_EQ(f->extension, extension);
        EXPECT_TRUE(QTest::qWaitFor(
            [f] { return QApplication::activeWindow() == f && QApplication::focusWidget() == f->NomEdit; }))
            << "the name field does not take the keys";
        EXPECT_EQ(f->NomEdit->selectedText(), f->NomEdit->text());
        if (texte.isEmpty())
            f->CancelBtn->click();
        else {
            for (const QChar c : texte) // accented letters too, which keyClicks does not know
                QTest::sendKeyEvent(QTest::Click, f->NomEdit, Qt::Key_unknown, QString(c), Qt::NoModifier);
            EXPECT_EQ(f->NomEdit->text(), texte);
            QTest::mouseClick(f->OkBtn, Qt::LeftButton); // the button takes the focus
        }
    });
}
