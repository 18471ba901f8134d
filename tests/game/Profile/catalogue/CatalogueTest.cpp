// SPDX-License-Identifier: MIT
// The catalogue asset: the shipped one, the loader's rules and its failures, FindCarById.

#include <gtest/gtest.h>

#include <set>

#include "engine/render/Texture2D.h"
#include "game/Profile/CarStateHolder.h"
#include "game/Profile/ContentSettings.h"
#include "CatalogueFixtures.h"

namespace game {
namespace {

using test::MakeCar;
using test::TempContent;

// Exercises the car catalogue through its public entry points and judges it by what comes back and
// what is logged. The loader tests create a td::Application, with TempContent standing in for the
// shipped content folder where a special asset is wanted, and then ask ContentSettings::Instance()
// for the parsed result. Files are written before the application is created over them, and the
// application exists before the catalogue is asked for. The lookup and icon tests skip the asset
// and build their entries by hand with MakeCar.
TEST(ShippedCatalogue, ListsCarsOfEveryLockWithDistinctIdsPowersAndReadableIcons) {
  td::Application app;
  auto catalogue = ContentSettings::Instance();
  ASSERT_NE(catalogue, nullptr) << "content/Content/Content.json must load";
  // Stops the test on a short list, so that cars[0] further down is a valid access.
  ASSERT_GE(catalogue->cars.size(), 4u);
  std::set<LockType> locks;
  std::set<std::string> ids;
  std::set<int32_t> powers, costs;
  int timed = 0;
  for (const auto& car : catalogue->cars) {
    SCOPED_TRACE(car->id);
    locks.insert(car->lockType);
    ids.insert(car->id);
    powers.insert(car->enginePower);
    costs.insert(car->cost);
    // Waiting hours must be positive just for a car that opens by time; other cars may leave them
    // at 0.
    if (car->unlockByTimeIgnoreLockType) {
      ++timed;
      EXPECT_GT(car->unlockHours, 0.0f);
    }
    EXPECT_FALSE(car->name.empty());
    EXPECT_FALSE(car->gameModel.empty());
    EXPECT_FALSE(car->garageModel.empty());
    EXPECT_FALSE(car->prefabName.empty());
    // An ASSERT rather than an EXPECT, because the two lines after it dereference the icon.
    auto icon = car->Icon();
    ASSERT_NE(icon, nullptr);
    EXPECT_GT(icon->Width(), 0);
    EXPECT_GT(icon->Height(), 0);
  }
  // Set equality works in both directions: a lock type that no car uses fails the test, and so
  // does a car whose number is none of these five.
  EXPECT_EQ(locks, (std::set<LockType>{LockType::NONE, LockType::MONEY, LockType::ACHIEVEMENT, LockType::AD,
                                       LockType::AD_MONEY}));
  // A set drops duplicates, so equal sizes mean that no two cars share an id. With five cars and
  // one repeated id the set would hold four.
  EXPECT_EQ(ids.size(), catalogue->cars.size());
  EXPECT_EQ(powers.size(), catalogue->cars.size());
  // Prices may repeat, unlike ids and powers; three different ones are enough.
  EXPECT_GE(costs.size(), 3u);
  EXPECT_EQ(timed, 1);
  EXPECT_EQ(catalogue->cars[0]->lockType, LockType::NONE) << "the fallback car must be drivable";
  EXPECT_EQ(app.GetLog().Count("catalogue"), 0u);
}

// Entry a fills in nearly every field, while b and c give just an id and a numeric lock type, so b
// shows the defaults and c an unlisted number.
TEST(CatalogueLoader, ReadsNamesNumbersDefaultsAndIgnoresUnknownFields) {
  TempContent content("fields");
  // The cost is the largest int32 value, "Expanded" is a field the loader does not know, and the
  // null name must come out as an empty string instead of failing the load.
  content.WriteCatalogue(R"({"type": "ContentSettings", "cars": [
      {"id": "a", "lockType": "AD_MONEY", "cost": 2147483647, "enginePower": -5, "unlockHours": 1.5,
       "unlockByTimeIgnoreLockType": true, "Expanded": true, "name": null, "icon": "Icons/a.png"},
      {"id": "b", "lockType": 6},
      {"id": "c", "lockType": 3}]})");
  td::Application app(content.Options());
  auto catalogue = ContentSettings::Instance();
  ASSERT_NE(catalogue, nullptr);
  ASSERT_EQ(catalogue->cars.size(), 3u);
  const auto& a = *catalogue->cars[0];
  EXPECT_EQ(a.lockType, LockType::AD_MONEY);
  EXPECT_EQ(a.cost, 2147483647);
  EXPECT_EQ(a.enginePower, -5);
  EXPECT_FLOAT_EQ(a.unlockHours, 1.5f);
  EXPECT_TRUE(a.unlockByTimeIgnoreLockType);
  EXPECT_EQ(a.name, "");
  EXPECT_EQ(a.icon, "Icons/a.png");
  // Lock types may be given by number as well as by name: 6 is the same value as "AD_MONEY" in
  // entry a.
  EXPECT_EQ(catalogue->cars[1]->lockType, LockType::AD_MONEY);
  EXPECT_EQ(catalogue->cars[1]->cost, 0);
  EXPECT_FALSE(catalogue->cars[1]->unlockByTimeIgnoreLockType);
  EXPECT_EQ(static_cast<int32_t>(catalogue->cars[2]->lockType), 3);  // kept; reads as NONE
  // Compares pointers, so parsing the file again into equal contents would still fail.
  EXPECT_EQ(ContentSettings::Instance(), catalogue) << "loaded once and kept";
}

// A catalogue that cannot be used: Instance() is null, one Error line names the file and
// where the fault is, and every lookup behaves as "no such car".
TEST(CatalogueLoader, UnusableCatalogueIsLoggedOnceWithFileAndPosition) {
  // One unusable asset. The name also labels the temporary folder and the failure trace; expected
  // is just a fragment of the Error line, so the words around it may change.
  struct Case {
    const char* name;
    const char* text;  // null: no file at all
    const char* expected;
  };
  const Case cases[] = {
      {"missing", nullptr, "is missing"},
      {"malformed", "{\"type\": \"ContentSettings\",\n \"cars\": [ {\"id\": \"a\",, } ]}", "line 2, column"},
      {"wrong_type", R"({"type": "AdsSettingsV2", "cars": []})", "is not a ContentSettings asset"},
      {"no_type", R"({"cars": []})", "is not a ContentSettings asset"},
      {"not_object", R"(["type"])", "is not a ContentSettings asset"},
      {"no_cars", R"({"type": "ContentSettings"})", "cars must be a list"},
      {"entry_not_object", R"({"type": "ContentSettings", "cars": [7]})", "cars[0] must be an object"},
      {"cost_text", R"({"type": "ContentSettings", "cars": [{"id": "a"}, {"id": "b", "cost": "9"}]})",
       "cars[1].cost must be"},
      {"cost_negative", R"({"type": "ContentSettings", "cars": [{"id": "a", "cost": -1}]})", "cars[0].cost must be"},
      {"cost_too_big", R"({"type": "ContentSettings", "cars": [{"id": "a", "cost": 2147483648}]})",
       "cars[0].cost must be"},
      {"lock_name", R"({"type": "ContentSettings", "cars": [{"id": "a", "lockType": "GOLD"}]})",
       "cars[0].lockType must be"},
      {"lock_range", R"({"type": "ContentSettings", "cars": [{"id": "a", "lockType": 4294967296}]})",
       "cars[0].lockType must be"},
      {"hours_negative", R"({"type": "ContentSettings", "cars": [{"id": "a", "unlockHours": -1}]})",
       "cars[0].unlockHours must be"},
      {"hours_huge", R"({"type": "ContentSettings", "cars": [{"id": "a", "unlockHours": 1e300}]})",
       "cars[0].unlockHours must be"},
      {"flag_number", R"({"type": "ContentSettings", "cars": [{"id": "a", "unlockByTimeIgnoreLockType": 1}]})",
       "cars[0].unlockByTimeIgnoreLockType must be"},
      {"icon_escapes", R"({"type": "ContentSettings", "cars": [{"id": "a", "icon": "Icons/../../secret.png"}]})",
       "cars[0].icon must be a relative path"},
      {"icon_absolute", R"({"type": "ContentSettings", "cars": [{"id": "a", "icon": "/etc/passwd"}]})",
       "cars[0].icon must be a relative path"},
      {"no_id", R"({"type": "ContentSettings", "cars": [{"name": "Nameless"}]})", "cars[0].id must be a non-empty"},
      {"id_number", R"({"type": "ContentSettings", "cars": [{"id": 1}]})", "cars[0].id must be a string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempContent content(c.name);
    if (c.text) content.WriteCatalogue(c.text);
    td::Application app(content.Options());
    EXPECT_EQ(ContentSettings::Instance(), nullptr);
    // Asked a second time so that the line count below also proves that a failed load is not
    // reported again.
    EXPECT_EQ(ContentSettings::Instance(), nullptr);
    // Some cases hold a readable entry "a" ahead of the fault, as "cost_text" does. Null here
    // means that one bad entry rejects the whole catalogue, with no partly loaded list left
    // behind.
    EXPECT_EQ(ContentSettings::FindCar("a"), nullptr);
    const std::string file = (content.Dir() / "Content" / "Content.json").string();
    size_t lines = 0;
    for (const td::LogEntry& e : app.GetLog().Entries()) {
      // Lines of other levels are passed over, so the loader may log them without breaking this
      // test.
      if (e.level != td::LogLevel::Error) continue;
      ++lines;
      EXPECT_NE(e.message.find(file), std::string::npos) << e.message;
      EXPECT_NE(e.message.find(c.expected), std::string::npos) << e.message;
    }
    EXPECT_EQ(lines, 1u);
  }
}

// Ids are compared exactly: a change of case, a missing last character or a trailing space is a
// miss.
TEST(FindCarById, EmptyUnknownAndCaseDifferentIdsFindNothingDuplicatesGiveTheEarlier) {
  td::Application app;
  ContentSettings catalogue;
  auto first = MakeCar("car_01", LockType::MONEY);
  auto twin = MakeCar("car_01", LockType::AD);
  // The order matters. "x" comes first so that a match cannot simply be the front element, and
  // first stands ahead of twin so that the earlier duplicate can be told from the later.
  catalogue.cars = {MakeCar("x"), first, twin, MakeCar("")};
  struct Case {
    const char* id;
    const ContentSettings::CarState* expected;
  };
  const Case cases[] = {
      {"", nullptr},  // never matches the entry with an empty id
      {"car_01", first.get()},
      {"CAR_01", nullptr},
      {"car_0", nullptr},
      {"car_01 ", nullptr},
      {"nope", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Compares addresses, because first and twin have the same id and could not be told apart by
    // it.
    EXPECT_EQ(catalogue.FindCarById(c.id).get(), c.expected);
  }
  // Both entries share one stored availability.
  ASSERT_TRUE(twin->SetAvailable(true));
  EXPECT_TRUE(first->Available());
}

// Covers three ways to have no icon: a path with no file, a file that is not an image, and an
// entry whose icon is left unset.
TEST(CarIcon, UnreadableIconIsNullWithOneErrorPerEntry) {
  TempContent content("icons");
  content.Write("Icons/text.png", "not a png");
  td::Application app(content.Options());
  auto missing = MakeCar("m");
  missing->icon = "Icons/none.png";
  auto bogus = MakeCar("b");
  bogus->icon = "Icons/text.png";
  auto none = MakeCar("n");
  // The second pass asks for the same icons again. With the counts of 1 below, it shows that a
  // failure is logged once per entry and not once per call.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(missing->Icon(), nullptr);
    EXPECT_EQ(bogus->Icon(), nullptr);
    EXPECT_EQ(none->Icon(), nullptr);
  }
  EXPECT_EQ(app.GetLog().Count("Car m: icon"), 1u);
  EXPECT_EQ(app.GetLog().Count("Car b: icon"), 1u);
  // An entry without an icon path is a normal case, so it gives null without a log line.
  EXPECT_EQ(app.GetLog().Count("Car n"), 0u);
}

}  // namespace
}  // namespace game
