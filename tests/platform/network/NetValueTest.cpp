// SPDX-License-Identifier: MIT
#include "platform/network/NetValue.h"

#include <gtest/gtest.h>

namespace td::net {
namespace {

TEST(NetValue, EqualityIsTypeStrict) {
  // These pairs hold numbers that C++ itself would compare as equal; here the stored type counts
  // as well.
  EXPECT_NE(NetValue(int32_t{1}), NetValue(int64_t{1}));
  EXPECT_NE(NetValue(int32_t{1}), NetValue(1.0f));
  EXPECT_NE(NetValue(1.0f), NetValue(1.0));
  EXPECT_NE(NetValue(true), NetValue(int32_t{1}));
  EXPECT_NE(NetValue("1"), NetValue(int32_t{1}));
  EXPECT_NE(NetValue(), NetValue(false));
  EXPECT_EQ(NetValue("map"), NetValue(std::string("map")));
  EXPECT_EQ(NetValue(Vector3(1, 2, 3)), NetValue(Vector3(1, 2, 3)));
  // The engine's quaternion equality is approximate; property equality is exact.
  EXPECT_NE(NetValue(Quaternion(0, 0, 0, 1)), NetValue(Quaternion(0, 0, 1e-5f, 1)));
  EXPECT_TRUE(NetValue("x").Is<std::string>());  // a literal is a string, not a bool
  EXPECT_EQ(NetValue(uint8_t{5}).Type(), ValueType::INT32);
  // Get hands out a pointer and answers null for another type; it does not convert 1.5 to 1.
  EXPECT_EQ(NetValue(1.5f).Get<int32_t>(), nullptr);
}

TEST(NetValue, MergeOverwritesAddsAndDeletesOnNull) {
  PropertyTable table{{"nickname", NetValue("Ann")}, {"player_car", NetValue("van")}};
  // One case per key: player_car is deleted by null, level is added, nickname is overwritten, and
  // null for the absent key changes nothing.
  MergeProperties(table, {{"player_car", NetValue()}, {"level", NetValue(int32_t{3})},
                          {"nickname", NetValue("Bo")}, {"absent", NetValue()}});
  // Compares the whole table, so a null left behind as a stored entry would fail.
  EXPECT_EQ(table, (PropertyTable{{"nickname", NetValue("Bo")}, {"level", NetValue(int32_t{3})}}));
}

TEST(NetValue, ExpectedPropertiesMatchTypeStrictly) {
  PropertyTable room{{"room_type", NetValue(int32_t{1})}, {"room_map", NetValue("Town")}};
  EXPECT_TRUE(MatchesExpected(room, {}));
  EXPECT_TRUE(MatchesExpected(room, {{"room_type", NetValue(int32_t{1})}}));
  EXPECT_FALSE(MatchesExpected(room, {{"room_type", NetValue(1.0f)}}));
  // Every expected pair has to match: room_type does, but the missing key alone is enough to
  // refuse.
  EXPECT_FALSE(MatchesExpected(room, {{"room_type", NetValue(int32_t{1})}, {"other", NetValue(true)}}));
}

}  // namespace
}  // namespace td::net
