// The one table of section tags (mesfileWin.h) and its classifier: every tag the writer
// writes is read back as its section, in a section line and in a sub-section line alike.
#include "files/mesfileWin.h"

#include <gtest/gtest.h>

TEST(TagsSections, EveryTagWrittenIsReadBackAsItsSection)
{
    for (const auto &t : TagsSections) {
        if (t.tag.isEmpty())
            continue;
        EXPECT_EQ(TagSection(t.section), t.tag.toString());
        EXPECT_EQ(ClasseSection(QStringLiteral("£1 ") + t.tag.toString()), t.section) << t.tag.toString().toStdString();
    }
    for (const auto &t : TagsSousSections) {
        if (t.tag.isEmpty())
            continue;
        EXPECT_EQ(ClasseSousSection(QStringLiteral("&2 ") + t.tag.toString(), 2), t.section) << t.tag.toString().toStdString();
    }
    EXPECT_EQ(TagSection(Tsection::Graphe), QStringLiteral("GRAPHE VAR"));
    EXPECT_EQ(TagSousSection(TsousSection::StdevParam), QStringLiteral("STDEV PARAM"));
}

TEST(TagsSections, LinesThatOnlyLookLikeATagAreUnknown)
{
    const struct { const char16_t *ligne; Tsection section; } cas[] = {
        {u"£1 GRAPHE CONST", Tsection::Inconnue}, {u"£3 NOM XYZ", Tsection::Inconnue},
        {u"£2 UNITE", Tsection::Inconnue},        {u"£1 NOM SAUVE", Tsection::NomSauve},
        {u"£2 INCERT GLB", Tsection::IncertGlb},  {u"£0 DATETIME", Tsection::DateTime},
        {u"£4 grandeurtri", Tsection::Inconnue},  {u"£1 X PAGE", Tsection::Inconnue},
    };
    for (const auto &c : cas)
        EXPECT_EQ(ClasseSection(QString::fromUtf16(c.ligne)), c.section) << QString::fromUtf16(c.ligne).toStdString();
    EXPECT_EQ(ClasseSousSection(QStringLiteral("&3 BORNES FFT"), 3), TsousSection::Inconnue); // two lines or none
    EXPECT_EQ(ClasseSousSection(QStringLiteral("&1 ORIGINE TEMPS"), 1), TsousSection::OrigineTemps);
}
