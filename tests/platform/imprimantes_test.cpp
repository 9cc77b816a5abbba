// The platform's printers behind their service: which one is active, and the printer object
// kept while it stays the active one.
#include "platform/imprimantes.h"

#include <QPrinter>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(Imprimantes, TheActivePrinterIsTheChoiceWhileItExistsElseTheFirst)
{
    QStringList noms{u"Salle 12"_s, u"Laboratoire"_s};
    QStringList faites;
    TgardeServiceImprimantes garde(TserviceImprimantes{[&] { return noms; }, [&](const QString &nom) {
                                                           faites.append(nom);
                                                           return std::make_unique<QPrinter>();
                                                       }});
    EXPECT_EQ(ListeImprimantes(), noms);
    EXPECT_EQ(NomImprimanteActive(), u"Salle 12"_s);
    QPrinter *premiere = &ImprimanteActive();
    EXPECT_EQ(&ImprimanteActive(), premiere); // kept, with its page setup
    ChoisitImprimante(u"Laboratoire"_s);
    EXPECT_EQ(NomImprimanteActive(), u"Laboratoire"_s);
    ImprimanteActive();
    EXPECT_EQ(faites, (QStringList{u"Salle 12"_s, u"Laboratoire"_s}));

    noms = {u"Salle 12"_s}; // the chosen printer was removed
    EXPECT_EQ(NomImprimanteActive(), u"Salle 12"_s);
    noms.clear();
    EXPECT_EQ(NomImprimanteActive(), QString());

    // A new service forgets the choice.
    noms = {u"A"_s, u"Laboratoire"_s};
    ChoisitImprimante(u"Laboratoire"_s);
    {
        TgardeServiceImprimantes autre(TserviceImprimantes{[] { return QStringList{u"A"_s, u"Laboratoire"_s}; }, {}});
        EXPECT_EQ(NomImprimanteActive(), u"A"_s);
    }
    EXPECT_EQ(NomImprimanteActive(), u"A"_s);
}
