// SPDX-License-Identifier: MIT
#include "engine/log/Assert.h"

#include <gtest/gtest.h>

namespace td {

// Passes a valid and a negative count through TD_ASSERT, showing that a true condition lets the
// call return and a false one ends the process with a message.
int Checked(int n) {
  TD_ASSERT(n >= 0, "counts are never negative");
  return n;
}

TEST(AssertDeathTest, ABrokenInvariantStopsWithTheConditionMessageAndPlace) {
  EXPECT_EQ(Checked(3), 3);
  // The line number is matched as any digits, so code above may move.
  EXPECT_DEATH(Checked(-1), "AssertTest.cpp:[0-9]+: engine invariant broken: counts are never negative \\(n >= 0\\)");
}

}  // namespace td
