// ProfileAnnotations: the hashed keys of a profile named, with decoded values.

#include <gtest/gtest.h>

#include "CatalogueFixtures.h"
#include "engine/prefs/PrefsStore.h"
#include "game/Profile/PlayerMoney.h"
#include "game/Profile/PlayerPrefs.h"
#include "game/Profile/ProfileAnnotations.h"

namespace game {
namespace {

using Notes = std::vector<std::pair<std::string, std::string>>;

Notes Annotate(td::Application& app, const ContentSettings* catalogue) {
  Notes out;
  for (auto& a : ProfileAnnotations(app.GetPrefs().Entries(), catalogue)) out.emplace_back(a.key, a.note);
  return out;
}

TEST(ProfileAnnotations, NamesTheBalanceAndEachCarsAvailabilityAndTuningKeys) {
  td::Application app;
  ContentSettings catalogue;
  auto hatch = test::MakeCar("car_01", LockType::MONEY);
  hatch->name = "Town Hatch";
  auto van = test::MakeCar("car_02", LockType::AD);
  catalogue.cars = {hatch, van, test::MakeCar("car_03")};
  PlayerPrefs::SetString(PlayerMoney::PREFS_TAG(), PlayerMoney::EncodeBalance(1500));
  hatch->SetAvailable(true);
  van->SetAvailable(false);
  PlayerPrefs::SetString("-1246706675", "tuning text");  // hash of "car_01_tuningstate"
  PlayerPrefs::SetString("nickname", "Ann");
  PlayerPrefs::SetInt("12345", 1);  // a hash nobody explains

  const Notes notes = Annotate(app, &catalogue);
  const Notes expected = {
      // In the entries' (key byte) order.
      {"-1246706675", "car_01_tuningstate"},
      {"-1855615136", "car_available_car_02 = locked"},
      {"873268219", "car_available_car_01 (Town Hatch) = available"},
      {"929481820", "player_money = 1500"},
  };
  EXPECT_EQ(notes, expected);
}

TEST(ProfileAnnotations, OddValuesAreExplainedAndNoCatalogueStillNamesTheBalance) {
  td::Application app;
  ContentSettings catalogue;
  catalogue.cars = {test::MakeCar("car_01"), test::MakeCar("car_02")};
  PlayerPrefs::SetString(PlayerMoney::PREFS_TAG(), "%%%");
  PlayerPrefs::SetInt("873268219", 7);
  PlayerPrefs::SetString("-1855615136", "1");

  EXPECT_EQ(Annotate(app, &catalogue), (Notes{
                                           {"-1855615136", "car_available_car_02 = not an integer (reads as locked)"},
                                           {"873268219", "car_available_car_01 = 7 (reads as locked)"},
                                           {"929481820", "player_money = unreadable (counts as 0)"},
                                       }));
  EXPECT_EQ(Annotate(app, nullptr), (Notes{{"929481820", "player_money = unreadable (counts as 0)"}}));
}

}  // namespace
}  // namespace game

#include "game/Profile/ProfileDump.h"

namespace game {
namespace {

TEST(ProfileDump, CarriesTheNotesBesideTheStoredValues) {
  td::Application app;
  ContentSettings catalogue;
  catalogue.cars = {test::MakeCar("car_01", LockType::MONEY)};
  PlayerPrefs::SetString(PlayerMoney::PREFS_TAG(), PlayerMoney::EncodeBalance(1500));
  PlayerPrefs::SetInt("VersionCode", 100);
  auto doc = nlohmann::json::parse(ProfileToJson(app.GetPrefs(), &catalogue));
  EXPECT_EQ(doc["929481820"]["value"], "3AUAAA==");
  EXPECT_EQ(doc["929481820"]["note"], "player_money = 1500");
  EXPECT_FALSE(doc["VersionCode"].contains("note"));
  EXPECT_FALSE(nlohmann::json::parse(ProfileToJson(app.GetPrefs()))["929481820"].contains("note"));
}

}  // namespace
}  // namespace game
