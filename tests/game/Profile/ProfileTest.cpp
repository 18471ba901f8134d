// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/prefs/PrefsStore.h"
#include "game/Profile/ExtendedPrefs.h"
#include "game/Profile/HashedKey.h"
#include "game/Profile/PlayerInfo.h"
#include "game/Profile/PlayerPrefs.h"

namespace game {
namespace {

// Checks how profile values are laid out in the preferences, since entries written earlier must
// stay readable. ExtendedPrefs builds 64-bit and bool values out of PlayerPrefs integers,
// HashedKey turns a key text into the decimal form of its hash, and PlayerInfo puts the profile's
// entries under fixed, readable keys. The preference calls are static and work on the store of the
// application object, so a test creates one before it calls them.
TEST(ExtendedPrefs, LongIsStoredAsTwoSignedHalvesAndReadsBack) {
  struct Case {
    int64_t value;
    int32_t low, high;
  };
  // The high half is the value divided by 2^32 and rounded down, the low half the rest read as
  // signed: 638000000000000000 is 148545950 × 2^32 + 2796748800, and 2796748800 - 2^32 =
  // -1498218496. Joining them must widen the low half as unsigned, or 4294967295 would come back
  // as -1.
  const Case cases[] = {
      {0, 0, 0},
      {5, 5, 0},
      {4294967296LL, 0, 1},            // 2^32
      {-1, -1, -1},
      {4294967295LL, -1, 0},           // low half negative when read signed
      {-4294967296LL, 0, -1},
      {638000000000000000LL, -1498218496, 148545950},  // a date in ticks
      {INT64_MAX, -1, INT32_MAX},
      {INT64_MIN, 0, INT32_MIN},
  };
  td::Application app;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ASSERT_TRUE(ExtendedPrefs::SetLong("k", c.value));
    EXPECT_EQ(PlayerPrefs::GetInt("k_lowBits", 12345), c.low);
    EXPECT_EQ(PlayerPrefs::GetInt("k_highBits", 12345), c.high);
    EXPECT_EQ(ExtendedPrefs::GetLong("k"), c.value);
    int32_t low = 7, high = 7;
    ExtendedPrefs::SplitLong(c.value, low, high);
    EXPECT_EQ(low, c.low);
    EXPECT_EQ(high, c.high);
  }
  EXPECT_FALSE(PlayerPrefs::HasKey("k"));  // nothing under the bare key
}

TEST(ExtendedPrefs, AbsentHalvesTakeTheDefaultsHalvesIndependently) {
  td::Application app;
  EXPECT_EQ(ExtendedPrefs::GetLong("none"), 0);
  EXPECT_EQ(ExtendedPrefs::GetLong("none", -7), -7);
  // With the high half alone stored, the low half comes from the default 5; below, a stored low
  // half of -1 counts as 4294967295 and joins the default's high half, 3.
  PlayerPrefs::SetInt("h_highBits", 2);
  EXPECT_EQ(ExtendedPrefs::GetLong("h", 5), 2 * 4294967296LL + 5);
  PlayerPrefs::SetInt("l_lowBits", -1);
  EXPECT_EQ(ExtendedPrefs::GetLong("l", 3 * 4294967296LL), 3 * 4294967296LL + 4294967295LL);
  PlayerPrefs::SetString("s_lowBits", "1");  // another kind reads as absent
  EXPECT_EQ(ExtendedPrefs::GetLong("s", 9), 9);
}

TEST(ExtendedPrefs, BoolIsTrueOnlyForAStoredOne) {
  struct Case {
    const char* note;
    int stored;  // INT_MIN: absent
    bool def;
    bool expected;
  };
  // Each stored value other than 1 is paired with a default of true, so the expected false can
  // come from the stored value alone and not from the default.
  const Case cases[] = {
      {"one", 1, false, true},          {"zero", 0, true, false},
      {"two", 2, true, false},          {"minus one", -1, true, false},
      {"absent, default true", INT_MIN, true, true},
      {"absent, default false", INT_MIN, false, false},
  };
  td::Application app;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // The cases share one application, so the previous value has to go before an absent case.
    PlayerPrefs::DeleteKey("b");
    if (c.stored != INT_MIN) PlayerPrefs::SetInt("b", c.stored);
    EXPECT_EQ(ExtendedPrefs::GetBool("b", c.def), c.expected);
  }
  // Text under the key counts as absent, which is why the two reads below follow their defaults.
  PlayerPrefs::SetString("b", "1");
  EXPECT_TRUE(ExtendedPrefs::GetBool("b", true));
  EXPECT_FALSE(ExtendedPrefs::GetBool("b"));
  ASSERT_TRUE(ExtendedPrefs::SetBool("b", true));
  EXPECT_EQ(PlayerPrefs::GetInt("b"), 1);
  ASSERT_TRUE(ExtendedPrefs::SetBool("b", false));
  EXPECT_EQ(PlayerPrefs::GetInt("b", 9), 0);
}

TEST(ExtendedPrefs, RefusedWritesReportFalseAndKeepTheStoredValue) {
  auto dir = std::filesystem::temp_directory_path() / ("td-profile-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::remove_all(dir);
  {
    td::ApplicationOptions o;
    o.profileDir = dir;
    // The application lives in this inner block so that it is gone before its directory is
    // removed.
    td::Application app(o);
    ASSERT_TRUE(ExtendedPrefs::SetLong("date", 5));
    ASSERT_TRUE(ExtendedPrefs::SetBool("flag", true));
    ASSERT_TRUE(app.GetPrefs().SetReadOnlyForTesting(true));
    EXPECT_FALSE(ExtendedPrefs::SetBool("flag", false));
    EXPECT_FALSE(ExtendedPrefs::SetLong("date", 4294967296LL + 5));  // low half unchanged, high refused
    EXPECT_FALSE(ExtendedPrefs::SetLong("date", 6));
    // A refused write of either half must leave both as they were; a mix of new and old halves
    // would read as a date that was never stored.
    EXPECT_EQ(ExtendedPrefs::GetLong("date"), 5);
    EXPECT_TRUE(ExtendedPrefs::GetBool("flag"));
    app.GetPrefs().SetReadOnlyForTesting(false);
  }
  std::filesystem::remove_all(dir);
}

TEST(HashedKey, MatchesTheStoredKeysOfExistingProfiles) {
  struct Case {
    const char* text;
    int32_t hash;
  };
  // These numbers are fixed by data already stored: a changed hash would leave existing entries
  // out of reach.
  const Case cases[] = {
      {"player_money", 929481820},
      {"car_01_tuningstate", -1246706675},
      {"", 371857150},
      {"a", 372029373},
      {"car_available_\xD0\x96\xD1\x83\xD0\xBA", -508132324},  // Cyrillic id: one unit per letter
      {"car_\xC3\xA9_tuningstate", 1090381273},
      {"brush_\xF0\x9F\x98\x80_1", 1818837130},  // outside the BMP: a surrogate pair, two units
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(KeyTextHash(std::string_view(c.text)), c.hash);
    EXPECT_EQ(HashedKey(c.text), std::to_string(c.hash));
  }
  EXPECT_EQ(HashedKey("car_01_tuningstate"), "-1246706675");
  // Ill-formed UTF-8 hashes as the replacement character would.
  EXPECT_EQ(KeyTextHash(std::string_view("x\xFF")), KeyTextHash(std::u16string_view(u"x\uFFFD")));
}

TEST(PlayerInfo, ProfileEntriesLiveUnderTheirFixedKeys) {
  td::Application app;
  EXPECT_FALSE(PlayerInfo::HasCurrentCar());
  EXPECT_EQ(PlayerInfo::CurrentCar(), "");
  EXPECT_EQ(PlayerInfo::Nickname(), "");
  EXPECT_EQ(PlayerInfo::FirstLaunchDate(), 0);
  EXPECT_FALSE(PlayerInfo::IsRewardRecieved("01", 3));
  EXPECT_EQ(PlayerInfo::GetLastTimedRewardTime("01", 3), 0);

  PlayerInfo::SetCurrentCar("car_02");
  PlayerInfo::SetNickname("Ann");
  PlayerInfo::SetFirstLaunchDate(4294967296LL + 1);
  PlayerInfo::SetRewardRecieved("01", 3, true);
  PlayerInfo::SetLastRewardTime("01", 12, -2);

  EXPECT_TRUE(PlayerInfo::HasCurrentCar());
  EXPECT_EQ(PlayerPrefs::GetString("current_car"), "car_02");
  EXPECT_EQ(PlayerPrefs::GetString("nickname"), "Ann");
  EXPECT_EQ(PlayerPrefs::GetInt("first_launch_lowBits"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("first_launch_highBits"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("reward_recieved_01_3"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("timed_reward_recieved_01_12_lowBits"), -2);
  EXPECT_EQ(PlayerPrefs::GetInt("timed_reward_recieved_01_12_highBits"), -1);
  EXPECT_TRUE(PlayerInfo::IsRewardRecieved("01", 3));
  EXPECT_FALSE(PlayerInfo::IsRewardRecieved("01", 4));
  EXPECT_EQ(PlayerInfo::GetLastTimedRewardTime("01", 12), -2);
  // Ids go into keys unchanged, braces included.
  PlayerInfo::SetRewardRecieved("{1}", 0, true);
  // Filling a template one placeholder after another would replace the id's own {1} by the index
  // and give reward_recieved_0_0.
  EXPECT_EQ(PlayerPrefs::GetInt("reward_recieved_{1}_0"), 1);
}

}  // namespace
}  // namespace game
