#pragma once
// "Exporter Latex" from the main window's File menu, as the user does it: the export dialog
// shown, the boxes ticked, "Enregistrer", then the file name typed in the name dialog.
#include "app/mesMain.h"
#include "files/mesLatex.h"
#include "files/reponseNomFichier.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

// Writes the document to nom (without extension: the dialog gives ".tex"); coche ticks the
// parts wanted in the dialog first.
inline void ExporteLatexParLeMenu(TFMesurielMain &fenetre, const QString &nom,
                                  const std::function<void(TLatexDlg &)> &coche = {})
{
    bool montre = false;
    QTimer::singleShot(0, [&montre, nom, coche] {
        auto *dialogue = qobject_cast<TLatexDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(dialogue, nullptr);
        montre = true;
        if (coche)
            coche(*dialogue);
        RepondNomFichier(QStringLiteral("Sauvegarde au format Latex"), QStringLiteral(".tex"), nom);
        dialogue->PrintBtnClick();
    });
    fenetre.LatexMenu->trigger();
    EXPECT_TRUE(montre);
}
