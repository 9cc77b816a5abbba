/*
 * Tests that WMMesMaj passes update codes only to the refresh function currently installed, either
 * by InstalleMajGenerale or by a TgardeMajGenerale guard for its scope. They also check that the
 * codes keep their numeric values.
 */
#include "numerics/servicesPrincipal.h"

#include <gtest/gtest.h>

#include <vector>

TEST(WMMesMaj, ReachesTheInstalledRefreshOnly)
{
    WMMesMaj(TtypeMaj::NouvellesDonnees); // nothing installed: nothing happens
    std::vector<TtypeMaj> codes;
    // InstalleMajGenerale reports whether a refresh was already installed; none is installed yet,
    // so it returns false.
    EXPECT_FALSE(InstalleMajGenerale([&](TtypeMaj code) { codes.push_back(code); }));
    WMMesMaj(TtypeMaj::NouvellesDonnees);
    WMMesMaj(TtypeMaj::SelectionPages);
    EXPECT_EQ(codes, (std::vector<TtypeMaj>{TtypeMaj::NouvellesDonnees, TtypeMaj::SelectionPages}));
    // Installing an empty function returns true because the lambda was installed, and it removes
    // that lambda: NouvellePage then reaches nobody and codes keeps two entries.
    EXPECT_TRUE(InstalleMajGenerale({}));
    WMMesMaj(TtypeMaj::NouvellePage);
    EXPECT_EQ(codes.size(), 2u);
}

TEST(WMMesMaj, CodesKeepTheirNumbers)
{
    const std::pair<TtypeMaj, int> cas[] = {
        {TtypeMaj::ModeleAjuste, 0},     {TtypeMaj::NouvellesDonnees, 3}, {TtypeMaj::PageCourante, 4},
        {TtypeMaj::DocumentFerme, 7},    {TtypeMaj::DocumentTrie, 9},     {TtypeMaj::ValeursGraphe, 14},
        {TtypeMaj::LignesModifiees, 16}, {TtypeMaj::SelectionPages, 17},  {TtypeMaj::ParametresEdites, 20}};
    for (auto [code, valeur] : cas)
        EXPECT_EQ(int(code), valeur);
}

TEST(WMMesMaj, GuardInstallsForItsScopeOnly)
{
    std::vector<TtypeMaj> dehors, dedans;
    TgardeMajGenerale exterieur([&](TtypeMaj c) { dehors.push_back(c); });
    {
        TgardeMajGenerale garde([&](TtypeMaj c) { dedans.push_back(c); });
        // precedent() is true because the outer guard had installed its refresh; leaving the block
        // puts that refresh back, so AvantChangePage reaches only dehors.
        EXPECT_TRUE(garde.precedent());
        WMMesMaj(TtypeMaj::PageSupprimee);
    }
    WMMesMaj(TtypeMaj::AvantChangePage);
    EXPECT_EQ(dedans, std::vector<TtypeMaj>{TtypeMaj::PageSupprimee});
    EXPECT_EQ(dehors, std::vector<TtypeMaj>{TtypeMaj::AvantChangePage});
}
