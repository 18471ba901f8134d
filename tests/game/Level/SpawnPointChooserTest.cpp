// SPDX-License-Identifier: MIT
// The multiplayer spawn-point choice on its own: free points drawn at random, the point
// used longest ago when all are taken, and nothing to choose among no points.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/Level/SpawnPointChooser.h"

namespace game::test {
namespace {

// Feeds a chooser lists that mark each point as occupied or free and checks every answer against
// the indices allowed at that step, then measures how evenly many draws spread. The chooser
// remembers earlier choices, so the draws of a case form one sequence and each row depends on
// those before it. In the third case the first draw takes point 1, so with all three occupied the
// next answers are 0, 2 and then 1 again.
TEST(SpawnPointChooser, FreePointsFirstThenTheOneUsedLongestAgo) {
  struct Draw {
    std::vector<bool> occupied;
    std::vector<size_t> allowed;  // the acceptable answers; empty: no choice
  };
  struct Case {
    const char* name;
    std::vector<Draw> draws;
  };
  const std::vector<bool> ALL3 = {true, true, true};
  const Case cases[] = {
      {"only free points are drawn", {{{true, false, true, false}, {1, 3}}, {{true, false, true, false}, {1, 3}},
                                      {{false, true, true, true}, {0}}}},
      {"all occupied: oldest use first",
       {{{true, true, false}, {2}}, {{false, true, true}, {0}}, {{true, false, true}, {1}},
        {ALL3, {2}}, {ALL3, {0}}, {ALL3, {1}}, {ALL3, {2}}}},
      {"never used counts as oldest, in order",
       {{{true, false, true}, {1}}, {ALL3, {0}}, {ALL3, {2}}, {ALL3, {1}}}},
      {"a free point wins even when it is the one used last",
       {{{false, true}, {0}}, {{false, true}, {0}}, {{true, true}, {1}}, {{false, true}, {0}}}},
      {"single point, free or not", {{{false}, {0}}, {{true}, {0}}, {{false}, {0}}}},
      {"zero points: no choice, nothing recorded", {{{}, {}}, {{true, true}, {0}}, {{}, {}}, {{true, true}, {1}}}},
      {"points added later are never used", {{{true}, {0}}, {{true, true}, {1}}, {{true, true, true}, {2}},
                                              {{true, true, true}, {0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new chooser and a reseeded generator for each case, so no history of use passes from one
    // row to the next and rows can be added or moved freely.
    SpawnPointChooser chooser;
    td::Random random(7);
    for (size_t step = 0; step < c.draws.size(); ++step) {
      SCOPED_TRACE("draw " + std::to_string(step));
      const Draw& d = c.draws[step];
      std::optional<size_t> got = chooser.Choose(d.occupied, random);
      if (d.allowed.empty()) {
        EXPECT_FALSE(got);
        continue;
      }
      // Fatal, because the next line reads the value.
      ASSERT_TRUE(got);
      EXPECT_NE(std::find(d.allowed.begin(), d.allowed.end(), *got), d.allowed.end()) << "chose " << *got;
    }
  }
}

TEST(SpawnPointChooser, FreePointsAreDrawnUniformly) {
  // Points 0, 2 and 3 free, 1 and 4 occupied; the draws spread evenly over the free ones.
  const std::vector<bool> occupied = {false, true, false, false, true};
  SpawnPointChooser chooser;
  td::Random random(42);
  std::map<size_t, int> count;
  const int DRAWS = 3000;
  for (int i = 0; i < DRAWS; ++i) ++count[*chooser.Choose(occupied, random)];
  // Asked with count() because operator[] would insert the missing key.
  EXPECT_EQ(count.count(1), 0u);
  EXPECT_EQ(count.count(4), 0u);
  for (size_t free : {0u, 2u, 3u}) {
    SCOPED_TRACE(free);
    // 3000 draws over three free points give 1000 each, so 851 to 1149 passes. That is more than
    // five standard deviations either way, while a point left out or preferred falls outside.
    EXPECT_GT(count[free], DRAWS / 3 - 150);
    EXPECT_LT(count[free], DRAWS / 3 + 150);
  }
}

}  // namespace
}  // namespace game::test
