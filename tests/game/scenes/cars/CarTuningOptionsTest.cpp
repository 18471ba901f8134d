// SPDX-License-Identifier: MIT
// What the car recipes make of the tuning options: the shipped asset gives every model
// exactly its colours, locks, prices and parts, and a car built on an unusable asset gets
// the plain look and still takes a stored state.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "game/Car/CarChildren.h"
#include "game/Garage/CarTuningController.h"
#include "game/Garage/CarTuningOptions.h"
#include "game/scenes/CarPrefabs.h"
#include "platform/network/LocalRoomServer.h"
#include "platform/network/NetworkService.h"

namespace game {
namespace {

using Lock = CarTuningController::LockType;
using Tuning = CarTuningController;

// The options belong to the model, not to the kind, so all three prefabs of a model are held to
// the same expectations.
constexpr CarModelKind KINDS[] = {CarModelKind::GAME, CarModelKind::GARAGE, CarModelKind::NETWORK};

// One expected row. The place in the list matters, since rows are compared with the car's colours
// by index.
struct Colour {
  td::Color color;
  Lock lock;
};

// Every model's colours; each opens 24 hours after the first launch (ByTime) or stays open
// 10 minutes after a video (Timed), and the Money one costs 500.
const std::vector<Colour> BODY_COLOURS = {{{1, 1, 1, 1}, Lock::None},
                                          {{0.8f, 0.1f, 0.1f, 1}, Lock::Money},
                                          {{0.1f, 0.3f, 0.9f, 1}, Lock::ByAd},
                                          {{0.1f, 0.7f, 0.2f, 1}, Lock::ByTime},
                                          {{0.95f, 0.8f, 0.1f, 1}, Lock::Timed}};
// These go through the same helper as the body colours, so their 24 hours and 10 minutes are
// checked too, although neither lock here uses them.
const std::vector<Colour> WHEEL_COLOURS = {{{0.2f, 0.2f, 0.2f, 1}, Lock::None}, {{0.75f, 0.75f, 0.8f, 1}, Lock::ByAd}};
constexpr td::Color GLASS(0.1f, 0.12f, 0.15f, 0.5f);

// Prices in the order the parts are offered. An empty list means the model does not offer that
// sort of part.
struct Parts {
  std::vector<int> spoilers, hoods, wheelSets;  // prices
};

// Reducing the parts to price lists lets one vector comparison check their number, order and cost:
// {300, 600} differs from {600, 300} and from {300}.
Parts PartsOf(const Tuning& t) {
  Parts p;
  for (const auto& s : t.customSpoilers) p.spoilers.push_back(s.cost);
  for (const auto& h : t.customHoods) p.hoods.push_back(h.cost);
  for (const auto& w : t.customWheels) p.wheelSets.push_back(w.cost);
  return p;
}

// `paint`: the name of the material the colours are laid on (the body's or the wheels').
void ExpectColours(const std::vector<Tuning::ColorState>& actual, const std::vector<Colour>& expected,
                   const std::string& paint) {
  // Guards the indexing below. A fatal failure leaves only this helper; the calling test goes on
  // with its next check.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(actual[i].color, expected[i].color);
    EXPECT_EQ(actual[i].spriteColor, expected[i].color);
    EXPECT_EQ(actual[i].lockType, expected[i].lock);
    // The price is compared for the Money lock alone; for the other locks it may hold anything.
    if (expected[i].lock == Lock::Money) {
      EXPECT_EQ(actual[i].cost, 500);
    }
    // Both times are expected on every colour, whatever its lock.
    EXPECT_EQ(actual[i].lockHours, 24);
    EXPECT_EQ(actual[i].unlockedMinutes, 10);
    ASSERT_NE(actual[i].material, nullptr);
    EXPECT_EQ(actual[i].material->name, paint);
  }
}

// The first part of a list is shown, the others wait hidden.
void ExpectOnlyFirstShown(const std::vector<td::GameObject*>& parts) {
  // For two parts the expected states are true, then false. An empty list passes, which suits the
  // models without parts.
  for (size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(parts[i]->IsActiveSelf(), i == 0) << parts[i]->GetName();
}

struct CarsApp {
  // The options are passed through so that a test can point the application at a content directory
  // of its own. The server is replaced before Register, which registers the networked templates.
  explicit CarsApp(td::ApplicationOptions options = {}) : app(options) {
    app.GetService<td::net::NetworkService>().UseServer(std::make_shared<td::net::LocalRoomServer>());
    CarPrefabs::Register(app);
  }
  td::Application app;
};

TEST(CarTuningOptions, EveryModelOffersTheShippedColoursLocksPricesAndParts) {
  const struct {
    const char* carId;
    Parts parts;
  } cases[] = {
      {"car_01", {}},
      {"car_02", {}},
      {"car_03", {{300, 600}, {400, 800}, {0, 250}}},
      {"car_04", {}},
      {"car_05", {}},
      {"car_06", {}},
  };
  CarsApp cars;
  // A model added to the catalogue of prefabs fails here until it gets a row above. Being fatal,
  // this also keeps the index into Models() within range.
  ASSERT_EQ(CarPrefabs::Models().size(), std::size(cases));
  for (size_t m = 0; m < std::size(cases); ++m) {
    const CarModelSpec& model = CarPrefabs::Models()[m];
    // The rows rely on the order of Models(); a reordering stops the test here instead of
    // comparing one car with another's parts.
    ASSERT_EQ(model.carId, cases[m].carId);
    // Only car_03 has parts. Its first wheel set costs 0, so the rims shown from the start are
    // free and the second set costs 250.
    const Parts& parts = cases[m].parts;
    for (CarModelKind kind : KINDS) {
      SCOPED_TRACE(model.PrefabName(kind));
      td::GameObject* car = cars.app.Instantiate(model.PrefabName(kind));
      const auto* t = car->GetComponent<Tuning>();
      ASSERT_NE(t, nullptr);
      ExpectColours(t->colors, BODY_COLOURS, model.modelPrefix + "_Paint");
      ExpectColours(t->wheelColors, WHEEL_COLOURS, model.modelPrefix + "_WheelPaint");
      EXPECT_EQ(t->toner.material->GetMainColor(), GLASS);

      const Parts built = PartsOf(*t);
      EXPECT_EQ(built.spoilers, parts.spoilers);
      EXPECT_EQ(built.hoods, parts.hoods);
      EXPECT_EQ(built.wheelSets, parts.wheelSets);
      // Each flag must agree with its list: set when there is at least one part, clear when there
      // is none.
      EXPECT_EQ(t->customizeSpoiler, !parts.spoilers.empty());
      EXPECT_EQ(t->customizeHood, !parts.hoods.empty());
      EXPECT_EQ(t->customizeWheels, !parts.wheelSets.empty());
      std::vector<td::GameObject*> spoilers, hoods;
      // The index in the name is the index in the list, so two spoilers end in 0 and 1. The hoods
      // follow the same rule.
      for (size_t i = 0; i < t->customSpoilers.size(); ++i) {
        spoilers.push_back(t->customSpoilers[i].spoiler->gameObject());
        EXPECT_EQ(spoilers.back()->GetName(), CarChildren::SPOILER_PREFIX + std::to_string(i));
      }
      for (size_t i = 0; i < t->customHoods.size(); ++i) {
        hoods.push_back(t->customHoods[i].hood->gameObject());
        EXPECT_EQ(hoods.back()->GetName(), CarChildren::HOOD_PREFIX + std::to_string(i));
      }
      ExpectOnlyFirstShown(spoilers);
      ExpectOnlyFirstShown(hoods);
      for (size_t i = 0; i < t->customWheels.size(); ++i) {
        // A set needs one rim for every wheel, or switching sets would leave a wheel with the
        // wrong rim.
        ASSERT_EQ(t->customWheels[i].wheels.size(), CarChildren::WHEELS.size());
        for (const auto& rim : t->customWheels[i].wheels) {
          // The number is that of the set, not of the wheel: all rims of the second set are called
          // "Rim1", and they stay hidden while those of the first are shown.
          EXPECT_EQ(rim->gameObject()->GetName(), "Rim" + std::to_string(i));
          EXPECT_EQ(rim->gameObject()->IsActiveSelf(), i == 0);
        }
      }
    }
  }
}

TEST(CarTuningOptions, ACarBuiltOnAnUnusableAssetHasThePlainLookAndStillTakesAState) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("td_car_tuning_cars_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // Clears what a run that stopped before its own clean-up may have left under the same name.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "Content");
  // The JSON is well formed, but bodyColors is a number where a list is needed. The temporary
  // stream closes at the end of this statement, so the file is complete before the application
  // starts.
  std::ofstream(dir / "Content" / "CarTuning.json") << R"({"type": "CarTuningSettings", "default": {"bodyColors": 5}})";
  td::ApplicationOptions options;
  options.contentDir = dir;
  {
    // The inner block destroys the application before its content directory is deleted below.
    CarsApp cars(options);
    td::Application::Scope scope(cars.app);
    const CarTuningOptions plain = CarTuningOptions::PlainLook();
    // One prefab of each kind. Car03 is the model with parts in the shipped asset, so its empty
    // lists show that none of them are built into the recipe.
    for (const char* prefab : {"Car03", "Car03_Garage", "Car01_Network"}) {
      SCOPED_TRACE(prefab);
      td::GameObject* car = cars.app.Instantiate(prefab);
      ASSERT_NE(car, nullptr);
      auto* t = car->GetComponent<Tuning>();
      // The shipped asset gives five body colours and two wheel colours; the plain look has one of
      // each.
      ASSERT_EQ(t->colors.size(), 1u);
      EXPECT_EQ(t->colors[0].color, plain.bodyColors[0].color);
      EXPECT_EQ(t->colors[0].lockType, Lock::None);
      ASSERT_EQ(t->wheelColors.size(), 1u);
      EXPECT_EQ(t->wheelColors[0].color, plain.wheelColors[0].color);
      EXPECT_TRUE(t->customSpoilers.empty() && t->customHoods.empty() && t->customWheels.empty());
      // The hierarchy is searched as well as the list, so a spoiler built but not listed would be
      // found.
      EXPECT_EQ(car->transform()->Find(CarChildren::SPOILER_PREFIX + std::string("0")), nullptr);
      // The first field is the colour index and the second the plate. Index 0 is the only one that
      // a single colour allows.
      EXPECT_TRUE(t->ApplyTuningState("0|TD 42|0|0.25|[False-]"));
      EXPECT_EQ(t->Number(), "TD 42");
    }
    // The fault is told once, however many cars are built.
    EXPECT_EQ(cars.app.GetLog().Count("default.bodyColors must be a list"), 1u);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game
