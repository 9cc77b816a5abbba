#include "numerics/servicesPrincipal.h"

#include <gtest/gtest.h>

#include <vector>

TEST(WMMesMaj, ReachesTheInstalledRefreshOnly)
{
    WMMesMaj(3); // nothing installed: nothing happens
    std::vector<int> codes;
    EXPECT_FALSE(InstalleMajGenerale([&](int code) { codes.push_back(code); }));
    WMMesMaj(3);
    WMMesMaj(17);
    EXPECT_EQ(codes, (std::vector<int>{3, 17}));
    EXPECT_TRUE(InstalleMajGenerale({}));
    WMMesMaj(5);
    EXPECT_EQ(codes.size(), 2u);
}
