#pragma once
// The tests of a suite run in one process, one after the other: after each test the
// document's globals are freed as at the end of a run (FinDocument), so that the next test
// builds its own start state (DemarreDocument, DebutDocument) whatever this one left.
// Included by one file of each test program whose fixtures build the document themselves.
#include "document/modele/cycledoc.h"

#include <gtest/gtest.h>

namespace finDocument {

class TfinDocument : public testing::EmptyTestEventListener
{
    void OnTestEnd(const testing::TestInfo &) override { FinDocument(); }
};

inline const bool installe = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new TfinDocument);
    return true;
}();

} // namespace finDocument
