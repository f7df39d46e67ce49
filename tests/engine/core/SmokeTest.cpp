/*
 * Passes whenever the test program builds, links and starts.
 */
#include <gtest/gtest.h>

TEST(Smoke, BuildsAndRuns) { EXPECT_EQ(1 + 1, 2); }
