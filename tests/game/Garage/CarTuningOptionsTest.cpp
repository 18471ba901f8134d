// SPDX-License-Identifier: MIT
// The car tuning options asset: how its levels lay over each other, the position named for
// each kind of fault, and the plain look that serves when the file cannot be used.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Application.h"
#include "game/Garage/CarTuningOptions.h"

namespace game {
namespace {

using Lock = CarTuningController::LockType;

// Loads a text that is expected to be good. The expectation does not stop the test, so on a
// refusal the caller still gets `out` and goes on, with the error text printed beside the failure.
// nlohmann's parse throws on malformed JSON, so the text must at least be well formed.
CarTuningSettings Read(const char* text) {
  CarTuningSettings out;
  std::string error;
  EXPECT_TRUE(CarTuningSettings::FromJson(nlohmann::json::parse(text), out, error)) << error;
  return out;
}

// Three layers are checked: the plain look at the bottom, "default" over it, and a car's entry on
// top. A list that is given replaces the whole list below it and is not merged entry by entry:
// "default" has three body colours, car_04 gives one, and car_04 ends up with one.
TEST(CarTuningSettings, ACarsEntryReplacesOnlyTheFieldsItGivesOverTheDefaultsOverThePlainLook) {
  const CarTuningSettings s = Read(R"({"type": "CarTuningSettings",
      "default": {"bodyColors": [{"color": [1, 0, 0]},
                                 {"color": [0, 0, 1, 0.5], "lock": "Money", "price": 70, "lockHours": 2.5},
                                 {"color": [0, 1, 0], "lock": "Timed", "unlockedMinutes": 3}]},
      "cars": {"car_03": {"glassColor": [0, 0, 0, 0.25], "spoilers": [{"price": 300}, {}]},
               "car_04": {"bodyColors": [{"color": [0.5, 0.5, 0.5], "lock": "ByAd"}]}}})");
  const CarTuningOptions plain = CarTuningOptions::PlainLook();

  const CarTuningOptions& defaults = s.defaults;
  ASSERT_EQ(defaults.bodyColors.size(), 3u);
  // Three channels are enough: alpha then reads 1. The fields left out read as no lock, price 0, 0
  // lock hours and 1 unlocked minute.
  EXPECT_EQ(defaults.bodyColors[0], (ColorOption{td::Color(1, 0, 0, 1), Lock::None, 0, 0, 1}));
  EXPECT_EQ(defaults.bodyColors[1], (ColorOption{td::Color(0, 0, 1, 0.5f), Lock::Money, 70, 2.5f, 1}));
  EXPECT_EQ(defaults.bodyColors[2], (ColorOption{td::Color(0, 1, 0, 1), Lock::Timed, 0, 0, 3}));
  // "default" gives neither wheel colours nor glass, so both show through from the plain look,
  // while the part lists stay empty.
  EXPECT_EQ(defaults.wheelColors, plain.wheelColors);
  EXPECT_EQ(defaults.glassColor, plain.glassColor);
  EXPECT_TRUE(defaults.spoilers.empty() && defaults.hoods.empty() && defaults.wheelSets.empty());

  const CarTuningOptions& coupe = s.For("car_03");
  // car_03 names only glass and spoilers, so its body colours come from the layer just below, not
  // from the plain look.
  EXPECT_EQ(coupe.bodyColors, defaults.bodyColors);
  EXPECT_EQ(coupe.glassColor, td::Color(0, 0, 0, 0.25f));
  // The empty object still counts as a spoiler, with price 0. Dropping it would shift the index of
  // any part behind it.
  EXPECT_EQ(coupe.spoilers, (std::vector<PartOption>{{300}, {0}}));
  EXPECT_TRUE(coupe.hoods.empty());

  ASSERT_EQ(s.For("car_04").bodyColors.size(), 1u);
  EXPECT_EQ(s.For("car_04").bodyColors[0].lock, Lock::ByAd);
  // Neither car_04 nor "default" gives wheel colours, so this value falls through two layers.
  EXPECT_EQ(s.For("car_04").wheelColors, plain.wheelColors);

  // A car without an entry, and no car at all, get the defaults.
  EXPECT_EQ(&s.For("car_01"), &s.defaults);
  // Comparing addresses shows that For hands out a reference to the stored defaults, not a copy.
  // Such a reference is good only as long as the settings object lives.
  EXPECT_EQ(&s.For(""), &s.defaults);
  // The temporary settings live until the comparison is done, so the reference from For may be
  // used within this one statement but not kept.
  EXPECT_EQ(Read(R"({"type": "CarTuningSettings"})").For("car_03"), plain);
}

// A position is written as the path to the value, with indices from 0: a bad price in the second
// spoiler of car_03 is cars["car_03"].spoilers[1].price. The cases give no "type" field, and the
// fault reported is still the one meant, so FromJson does not refuse a text for lacking it.
TEST(CarTuningSettings, AFaultyAssetIsRefusedWithThePositionOfTheFault) {
  // `error` is a fragment that the message must contain, so a case can leave out the start or the
  // end of the full text.
  const struct {
    const char* name;
    const char* json;
    const char* error;
  } cases[] = {
      {"not an object", R"([1])", "not a JSON object"},
      {"unknown top field", R"({"defaults": {}})", "unknown field \"defaults\""},
      {"default not an object", R"({"default": 3})", "default must be an object"},
      {"unknown option", R"({"default": {"spoiler": []}})", "unknown field \"spoiler\" in default"},
      {"no body colour", R"({"default": {"bodyColors": []}})", "default.bodyColors must be a list of at least one"},
      {"colours not a list", R"({"default": {"wheelColors": {}}})", "default.wheelColors must be a list"},
      {"colour not an object", R"({"default": {"wheelColors": [1]}})", "default.wheelColors[0] must be an object"},
      {"no colour", R"({"default": {"bodyColors": [{"lock": "None"}]}})", "default.bodyColors[0].color must be given"},
      {"two channels", R"({"default": {"bodyColors": [{"color": [1, 1]}]}})",
       "default.bodyColors[0].color must be a list of 3 or 4 numbers from 0 to 1"},
      {"five channels", R"({"default": {"bodyColors": [{"color": [1, 1, 1, 1, 1]}]}})", "bodyColors[0].color must be"},
      {"channel above 1", R"({"default": {"bodyColors": [{"color": [1, 1.5, 1]}]}})", "bodyColors[0].color must be"},
      {"channel text", R"({"default": {"bodyColors": [{"color": [1, "1", 1]}]}})", "bodyColors[0].color must be"},
      {"unknown lock", R"({"default": {"bodyColors": [{"color": [1, 1, 1]}, {"color": [1, 1, 1], "lock": "Gold"}]}})",
       "default.bodyColors[1].lock must be one of \"None\""},
      {"lock as number", R"({"default": {"bodyColors": [{"color": [1, 1, 1], "lock": 1}]}})",
       "bodyColors[0].lock must be one of"},
      {"money without price", R"({"default": {"bodyColors": [{"color": [1, 1, 1], "lock": "Money"}]}})",
       "default.bodyColors[0].price must be given for a Money lock"},
      {"price without money", R"({"default": {"wheelColors": [{"color": [1, 1, 1], "lock": "ByAd", "price": 5}]}})",
       "default.wheelColors[0].price must be left out unless the lock is \"Money\""},
      {"negative price", R"({"default": {"bodyColors": [{"color": [1, 1, 1], "lock": "Money", "price": -1}]}})",
       "bodyColors[0].price must be a whole number from 0 to 2147483647"},
      {"fractional price", R"({"default": {"bodyColors": [{"color": [1, 1, 1], "lock": "Money", "price": 1.5}]}})",
       "bodyColors[0].price must be a whole number"},
      {"negative hours", R"({"default": {"bodyColors": [{"color": [1, 1, 1], "lockHours": -1}]}})",
       "bodyColors[0].lockHours must be a number, 0 or more"},
      {"minutes as text", R"({"default": {"bodyColors": [{"color": [1, 1, 1], "unlockedMinutes": "10"}]}})",
       "bodyColors[0].unlockedMinutes must be a number"},
      {"unknown colour field", R"({"default": {"bodyColors": [{"color": [1, 1, 1], "colour": [1, 1, 1]}]}})",
       "unknown field \"colour\" in default.bodyColors[0]"},
      {"bad glass", R"({"default": {"glassColor": [0.1, 0.1]}})", "default.glassColor must be a list of 3 or 4"},
      {"cars not an object", R"({"cars": []})", "\"cars\" must be an object of option sets by car id"},
      {"empty car id", R"({"cars": {"": {}}})", "cars[\"\"] must be named by a car id"},
      {"car not an object", R"({"cars": {"car_03": []}})", "cars[\"car_03\"] must be an object"},
      {"part price", R"({"cars": {"car_03": {"spoilers": [{"price": 300}, {"price": -1}]}}})",
       "cars[\"car_03\"].spoilers[1].price must be a whole number from 0"},
      {"unknown part field", R"({"cars": {"car_03": {"hoods": [{"cost": 1}]}}})",
       "unknown field \"cost\" in cars[\"car_03\"].hoods[0]"},
      {"parts not a list", R"({"cars": {"car_03": {"wheelSets": {}}}})", "cars[\"car_03\"].wheelSets must be a list"},
      {"part not an object", R"({"cars": {"car_03": {"wheelSets": [0]}}})", "cars[\"car_03\"].wheelSets[0] must be an object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CarTuningSettings out;
    // An empty body colour list is itself refused in a file, as the "no body colour" case shows,
    // so no accepted text could leave this value here. Finding the list still empty after the call
    // means that it was not written to.
    out.defaults.bodyColors.clear();  // a refusal leaves the target as it was
    std::string error;
    EXPECT_FALSE(CarTuningSettings::FromJson(nlohmann::json::parse(c.json), out, error));
    // find returns npos when the fragment does not occur, so "not npos" means that it is contained
    // somewhere in the message.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_TRUE(out.defaults.bodyColors.empty());
  }
}

// Through the loader: whatever is wrong with the file, every car gets the plain look, with
// one Warning and, for a file that is there but refused, one Error naming it and the fault.
TEST(CarTuningSettings, AnUnusableFileGivesThePlainLookWithOneWarningAndTheErrorNamingTheFile) {
  const struct {
    const char* name;
    const char* text;   // null: no file
    const char* error;  // null: no Error line
  } cases[] = {
      {"missing", nullptr, nullptr},
      {"wrong type", R"({"type": "ContentSettings", "cars": []})", nullptr},
      {"malformed", "{\"type\": \"CarTuningSettings\",\n \"default\": {,}}", "line 2, column"},
      {"invalid", R"({"type": "CarTuningSettings", "cars": {"car_03": {"hoods": [{"price": "400"}]}}})",
       "cars[\"car_03\"].hoods[0].price must be"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The address of the case is part of the name, so the four cases use four different folders
    // within one run.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("td_car_tuning_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
         std::to_string(reinterpret_cast<uintptr_t>(&c)));
    // A failed ASSERT below leaves the test before its own clean-up. If the same name comes up
    // again, an old CarTuning.json would turn the "missing" case into one with a file.
    std::filesystem::remove_all(dir);
    // The Content folder is made for the "missing" case too, so that the file is the one thing
    // absent there.
    std::filesystem::create_directories(dir / "Content");
    const std::filesystem::path file = dir / "Content" / "CarTuning.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the application can read the file.
    if (c.text) std::ofstream(file) << c.text;
    td::ApplicationOptions options;
    options.contentDir = dir;
    {
      // The inner block ends the application before its content folder is removed.
      td::Application app(options);
      auto settings = CarTuningSettings::Instance();
      ASSERT_NE(settings, nullptr);
      EXPECT_EQ(settings->For("car_03"), CarTuningOptions::PlainLook());
      // This second call has to come before the log is counted: if it loaded the file again, the
      // warnings would number two and the check below would fail.
      EXPECT_EQ(CarTuningSettings::Instance(), settings) << "kept, and logged once";
      size_t errors = 0, warnings = 0;
      for (const td::LogEntry& e : app.GetLog().Entries()) {
        // Every Warning in the log is counted, whatever its source, so an unrelated one would fail
        // the test as well.
        if (e.level == td::LogLevel::Warning) {
          ++warnings;
          EXPECT_NE(e.message.find("car tuning options"), std::string::npos) << e.message;
        }
        if (e.level != td::LogLevel::Error) continue;
        ++errors;
        // This has to be an ASSERT, because c.error is passed to find below and a null pointer
        // there is undefined behaviour.
        ASSERT_NE(c.error, nullptr) << e.message;
        // The path and the fault are looked for in the same entry, so one Error line has to carry
        // both.
        EXPECT_NE(e.message.find(file.string()), std::string::npos) << e.message;
        EXPECT_NE(e.message.find(c.error), std::string::npos) << e.message;
      }
      EXPECT_EQ(warnings, 1u);
      EXPECT_EQ(errors, c.error ? 1u : 0u);
    }
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace game
