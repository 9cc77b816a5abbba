#pragma once
// The program started as main() starts it (Demarrage), in a private HOME: the documents
// folder, the preferences file and the recovery copy are built inside it.
#include "app/demarrage.h"
#include "document/modele/cycledoc.h"
#include "numerics/mesutil.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class ProgrammeDemarre : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("HOME", home.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME"); // the documents folder is then HOME/Documents
        Demarrage();
    }
    void TearDown() override
    {
        FinDocument();
        qputenv("HOME", homeAvant);
        if (configAvant.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", configAvant);
        ConstruitChemins();
    }

    QByteArray homeAvant = qgetenv("HOME");
    QByteArray configAvant = qgetenv("XDG_CONFIG_HOME");
    QTemporaryDir home;
};
