// SPDX-License-Identifier: MIT
// The part tuning on a hand-built car: categories, unlocks and the stored texts.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "game/Garage/CarPartCategory.h"
#include "game/Garage/ColorSetting.h"
#include "game/Garage/GarageRegistration.h"
#include "game/Garage/PartBehaviours.h"
#include "game/Garage/TuningController.h"
#include "game/Profile/CarLocked.h"
#include "game/Profile/PlayerPrefs.h"

namespace game {
namespace {

// Builds cars in code and keeps, for each part, the object that shows whether the part is worn.
// The application is declared before the scope opened on it, so the scope closes first.
class PartTuning : public ::testing::Test {
 protected:
  void SetUp() override { RegisterGarage(app); }

  // A car of index `index` with the given categories (number, part count); every part
  // shows its selection through an OriginalPart stock object of its own.
  td::GameObject* Car(int index, std::vector<std::pair<CarPartCategories, int>> categories, int colours = 0) {
    td::GameObject* car = app.CreateGameObject("Car");
    // The car stays inactive until its parts have their numbers, prices and looks, so nothing
    // wakes up half filled in.
    car->SetActive(false);
    auto* locked = car->AddComponent<CarLocked>();
    locked->carIndex = index;
    td::GameObject* tuning = app.CreateGameObject("Tuning", car->transform());
    tuning->SetTag(TuningController::TUNING_TAG);
    for (auto [number, count] : categories) {
      td::GameObject* category = app.CreateGameObject("Category", tuning->transform());
      category->AddComponent<CarPartCategory>()->carPartCategoryName = number;
      for (int i = 0; i < count; ++i) {
        td::GameObject* part = app.CreateGameObject("Part" + std::to_string(i), category->transform());
        auto* common = part->AddComponent<CommonPart>();
        common->carPartCategoryName = number;
        common->carPartIndex = i;
        // Prices differ within a category, so a price also tells which part is selected: part 4
        // costs 100 * 5 = 500.
        common->price = 100 * (i + 1);
        td::GameObject* look = app.CreateGameObject("Look", car->transform());
        part->AddComponent<OriginalPart>()->originalPart = {look->transform()};
        // A second car with the same category and part numbers overwrites these entries, so a test
        // that builds another car clears the map first and then sees just the new one.
        looks[{static_cast<int>(number), i}] = look;
      }
    }
    // With 0 colours the car gets no ColorSetting at all, which is a different case from one with
    // an empty list.
    if (colours) {
      auto* setting = tuning->AddComponent<ColorSetting>();
      setting->carNum = index;
      setting->carColorEntity.resize(colours);
    }
    car->SetActive(true);
    return car;
  }

  // isGarage is set while the object is inactive, so the controller already knows its mode when it
  // wakes.
  TuningController& Controller(bool garage = true) {
    td::GameObject* go = app.CreateGameObject("TuningController");
    go->SetActive(false);
    auto* c = go->AddComponent<TuningController>();
    c->isGarage = garage;
    go->SetActive(true);
    return *c;
  }

  // at() throws for a part that was not built, where operator[] would add a null pointer and then
  // dereference it.
  bool Worn(int category, int part) { return looks.at({category, part})->IsActiveSelf(); }

  td::Application app;
  td::Application::Scope scope{app};
  std::map<std::pair<int, int>, td::GameObject*> looks;
};

// The tests also use plain category numbers: 0 is the front bumper, 3 the spoiler and 8 the
// wheels. The same numbers are the positions in the installed text.
constexpr auto WHEELS = CarPartCategories::Wheels;
constexpr auto SPOILER = CarPartCategories::Spoyler;

TEST_F(PartTuning, AFreshCarHasTheStockPartsAndOnlyPartZeroUnlocked) {
  td::GameObject* car = Car(3, {{CarPartCategories::BumperFront, 3}, {SPOILER, 2}});
  TuningController& t = Controller();
  t.SetCurrentCarGarage(car);
  // The text has nine digits, one per category, and the digit is the number of the installed part.
  // Categories this car does not have still hold their place with a 0.
  EXPECT_EQ(t.InstalledParts(), "000000000");
  EXPECT_TRUE(Worn(0, 0));
  EXPECT_FALSE(Worn(0, 1));
  CarPartCategory* bumper = t.FindCategoryByIndex(0);
  EXPECT_TRUE(bumper->Part(0)->unlocked);
  EXPECT_FALSE(bumper->Part(1)->unlocked);
  t.SaveConfigByExit();
  EXPECT_EQ(PlayerPrefs::GetString("InstalledParts3"), "000000000");
  // The default of -1 tells a stored 0 from no record. This car has no colour setting, and saving
  // still writes colour 0.
  EXPECT_EQ(PlayerPrefs::GetInt("CarColor3", -1), 0);
}

TEST_F(PartTuning, BuyingAPartStoresItsUnlockAndInstallsIt) {
  td::GameObject* car = Car(2, {{WHEELS, 6}});
  TuningController& t = Controller();
  t.SetCurrentCarGarage(car);
  t.OnBtnCategory(8);
  t.OnBtnPart(4);
  EXPECT_EQ(t.GetCurrentPartPrice(), 500);
  ASSERT_TRUE(t.PlayerBuyPart());
  // The key joins car 2 and category 8. Despite its name, a 1 in the text means unlocked: here
  // part 0, open from the start, and part 4, just bought. Without an earlier record the text is
  // nine digits long, although the category has six parts.
  EXPECT_EQ(PlayerPrefs::GetString("LockedParts28"), "100010000");
  t.SaveConfigByExit();
  // Wheels are category 8, so the 4 stands in the last of the nine places.
  EXPECT_EQ(PlayerPrefs::GetString("InstalledParts2"), "000000004");
  // The next visit, in a level, wears it.
  looks.clear();
  td::GameObject* again = Car(2, {{WHEELS, 6}});
  // SetCurrentCarGame takes no car, so the tag has to be set before it is called. The first car is
  // still there, untagged.
  again->SetTag("Player");
  TuningController& level = Controller(false);
  level.SetCurrentCarGame();
  EXPECT_TRUE(Worn(8, 4));
  EXPECT_FALSE(Worn(8, 0));
}

TEST_F(PartTuning, APreviewedLockedPartComesOffWhenTheCategoryIsLeft) {
  td::GameObject* car = Car(1, {{CarPartCategories::BumperFront, 3}, {SPOILER, 3}});
  TuningController& t = Controller();
  t.SetCurrentCarGarage(car);
  t.OnBtnCategory(0);
  t.OnBtnPart(2);  // locked: previewed only
  EXPECT_TRUE(Worn(0, 2));
  // Choosing another category is what takes the preview off; the part worn before it comes back,
  // and the save that follows stores that one.
  t.OnBtnCategory(3);
  EXPECT_FALSE(Worn(0, 2));
  EXPECT_TRUE(Worn(0, 0));
  t.SaveConfigByExit();
  EXPECT_EQ(PlayerPrefs::GetString("InstalledParts1"), "000000000");
}

// Stored texts are outside input: short, long or wrong ones never crash and never shift
// the categories.
TEST_F(PartTuning, StoredTextsOfTheWrongShapeReadSafely) {
  // In the first case the installed digit for category 3 is 2, but part 2 is locked, so part 0 is
  // worn instead. In the third case the digit is 3 and part 3 is unlocked, so it stays, and part 0
  // remains locked because its stored digit is 0.
  struct Case {
    const char* lockedParts;  // for a spoiler category of four parts
    const char* installed;
    std::vector<bool> unlocked;
    int installedSpoiler;
    // Buying part 3 with "10" stored first pads the text with a locked 0 for part 2 and then sets
    // the fourth digit, giving "1001". In the other two cases that digit is already 1, so the text
    // does not change.
    const char* lockedAfterBuyingPart3;
  };
  const Case cases[] = {
      {"10", "000200000", {true, false, false, false}, 0, "1001"},    // short: the rest locked, padded
      {"1111", "000x00000", {true, true, true, true}, 0, "1111"},     // not a digit: part 0
      {"0101", "0003", {false, true, false, true}, 3, "0101"},        // short installed text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lockedParts);
    // The records are written before the car is handed over, since that is when they are read.
    // Both keys start with car 5, and the first adds category 3.
    PlayerPrefs::SetString("LockedParts53", c.lockedParts);
    PlayerPrefs::SetString("InstalledParts5", c.installed);
    looks.clear();
    td::GameObject* car = Car(5, {{SPOILER, 4}});
    TuningController& t = Controller();
    t.SetCurrentCarGarage(car);
    CarPartCategory* spoiler = t.FindCategoryByIndex(3);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(spoiler->Part(i)->unlocked, c.unlocked[i]) << i;
    EXPECT_EQ(spoiler->installedPartIndex, c.installedSpoiler);
    // No category is chosen first: the car's only category, the spoiler, is already the current
    // one.
    t.OnBtnPart(3);
    t.PlayerBuyPart();
    EXPECT_EQ(PlayerPrefs::GetString("LockedParts53"), c.lockedAfterBuyingPart3);
    // Passing null lets go of the car before the next round builds a new one with the same index.
    t.SetCurrentCarGarage(nullptr);
  }
}

TEST_F(PartTuning, ACategoryTheCarLacksIsIgnored) {
  td::GameObject* car = Car(0, {{CarPartCategories::BumperFront, 2}});
  TuningController& t = Controller();
  t.SetCurrentCarGarage(car);
  // The car has no category 6, so the current one stays 0 and the next part number still refers to
  // the bumper.
  t.OnBtnCategory(6);
  EXPECT_EQ(t.curCategoryIndex, 0);
  t.OnBtnPart(1);  // still the bumper's
  EXPECT_TRUE(Worn(0, 1));
}

TEST_F(PartTuning, APartNumberOfTwoDigitsIsRefusedAndTheStoredFormKeepsOneDigitACategory) {
  // Twelve parts give numbers from 0 to 11, so the category has two that do not fit into one
  // digit.
  td::GameObject* car = Car(4, {{CarPartCategories::BumperFront, 12}, {SPOILER, 2}});
  TuningController& t = Controller();
  t.SetCurrentCarGarage(car);
  t.OnBtnCategory(0);
  // Written as two digits, 11 would push each later category one place along. The part is refused
  // at selection, so it is not even previewed.
  t.OnBtnPart(11);
  EXPECT_TRUE(app.GetLog().Contains("Part 11 refused"));
  EXPECT_FALSE(Worn(0, 11));
  // 9 is the highest number that fits. Bought here together with spoiler part 1, it gives a 9 in
  // place 0 and a 1 in place 3.
  t.OnBtnPart(9);
  t.PlayerBuyPart();
  t.OnBtnCategory(3);
  t.OnBtnPart(1);
  t.PlayerBuyPart();
  t.SaveConfigByExit();
  EXPECT_EQ(PlayerPrefs::GetString("InstalledParts4"), "900100000");
}

TEST_F(PartTuning, SavingStoresTheColourTheCarShows) {
  // The stored colour differs from 0, so a save that fell back to the first colour would show up
  // in the check after the visit without a choice.
  PlayerPrefs::SetInt("CarColor7", 2);
  td::GameObject* car = Car(7, {{SPOILER, 2}}, 4);
  TuningController& t = Controller();
  t.SetCurrentCarGarage(car);
  t.SaveConfigByExit();  // a visit without a colour choice
  EXPECT_EQ(PlayerPrefs::GetInt("CarColor7", -1), 2);
  t.OnBtnColor(3);
  t.SaveConfigByExit();
  EXPECT_EQ(PlayerPrefs::GetInt("CarColor7", -1), 3);
}

TEST_F(PartTuning, ColourLocksFollowTheirStateRecords) {
  td::GameObject* holder = app.CreateGameObject("Colours");
  // The states, lock icons and stored record are put in place while the holder is inactive,
  // because the locks are shown or hidden when it wakes.
  holder->SetActive(false);
  auto* colours = holder->AddComponent<ColorSetting>();
  colours->carNum = 6;
  colours->carColorEntity.resize(3);
  std::vector<td::GameObject*> lockIcons;
  for (auto& entry : colours->carColorEntity) {
    lockIcons.push_back(app.CreateGameObject("Lock"));
    entry.color_lock = lockIcons.back();
    entry.carColors = td::Color(0.5f, 0.2f, 0.1f, 1);
  }
  // Colour 0 keeps its default state, so the three entries cover an open colour, one closed by
  // money and one closed by ads.
  colours->carColorEntity[1].colorState = ColorState::ClosedByMoney;
  colours->carColorEntity[2].colorState = ColorState::ClosedByAds;
  PlayerPrefs::SetInt("ColorState_6_0", 0);
  holder->SetActive(true);
  // An absent record shows the lock even on an open colour; a stored 0 hides it.
  EXPECT_FALSE(lockIcons[0]->IsActiveSelf());
  EXPECT_TRUE(lockIcons[1]->IsActiveSelf());
  // A money colour paints and is stored like an open one; one closed by a video is not.
  colours->SetColor(1);
  EXPECT_EQ(PlayerPrefs::GetInt("CarColor6", -1), 1);
  // The refused choice changes neither the stored number nor the shown one, so both stay at 1.
  colours->SetColor(2);
  EXPECT_EQ(PlayerPrefs::GetInt("CarColor6", -1), 1);
  EXPECT_EQ(colours->shownColorNum, 1);
  // The call takes no number: it opens colour 2, the one just asked for and refused, so it depends
  // on the SetColor call before it. The new record is 0, the value that hides a lock.
  colours->OpenedRewardColor();
  EXPECT_EQ(PlayerPrefs::GetInt("ColorState_6_2", -1), 0);
  EXPECT_FALSE(lockIcons[2]->IsActiveSelf());
}

// The behaviours on a part object, each sent "OnBtnPart" as the controller sends it.
TEST_F(PartTuning, PartBehavioursBuildShowAndMoveWhatTheyChange) {
  // The prefab gives its root one child, "Strut". The wing and the wheels are both built from it,
  // so one registration serves both behaviours.
  app.GetPrefabs().Register("Wing", [](td::GameObject& root) { root.GetApplication().CreateGameObject("Strut", root.transform()); });
  td::GameObject* car = app.CreateGameObject("Car");
  car->transform()->SetPosition({0, 0.5f, 0});
  td::GameObject* mount = app.CreateGameObject("Mount", car->transform());
  // The mount is a child of the car, so it moves with the car when the ride height changes.
  mount->transform()->SetPosition({0, 1.5f, -2});
  td::GameObject* category = app.CreateGameObject("Spoiler", app.CreateGameObject("Tuning", car->transform())->transform());
  td::GameObject* part = app.CreateGameObject("Part", category->transform());
  part->SetActive(false);
  auto* wing = part->AddComponent<ReplaceablePart>();
  wing->tuningPart = "Wing";
  wing->mountPoint = mount->transform();
  wing->chassis = car->transform();
  auto* wheels = part->AddComponent<WheelPart>();
  wheels->wheelPart = "Wing";
  // One wheel is built per mount point, so two entries must lead to two installed parts.
  wheels->mountPoints = {mount->transform(), car->transform()};
  wheels->scale = 2;
  // Names the child that the prefab creates, so there is really something to take out of the wheel
  // copy.
  wheels->brakeDisc = "Strut";
  td::GameObject* wheel = app.CreateGameObject("Wheel", car->transform());
  wheel->transform()->SetLocalPosition({1, 0.3f, 1});
  auto* height = part->AddComponent<LengthSetting>();
  height->wheels = {wheel->transform()};
  height->wheelDeltaPosY = 0.1f;
  height->isGarage = true;
  part->SetActive(true);
  // The test does not set this field: the behaviour has found the car by the time it is active,
  // from a part that sits below a category and the tuning object.
  EXPECT_EQ(wing->car.Get(), car->transform());

  // One message reaches all three behaviours on the part, so the wing, the wheels and the ride
  // height change together.
  part->SendMessage("OnBtnPart", td::Value(true));
  td::Transform* copy = td::Alive(wing->installedPart);
  ASSERT_NE(copy, nullptr);
  // The copy hangs on the chassis, not on the mount point, so its place has to be compared with
  // the mount separately.
  EXPECT_EQ(copy->GetParent(), car->transform());
  // At the mount point, which went down with the car when the ride height changed.
  EXPECT_NEAR(copy->GetPosition().y, mount->transform()->GetPosition().y, 1e-5);
  EXPECT_NEAR(copy->GetPosition().z, -2, 1e-5);
  EXPECT_EQ(copy->gameObject()->GetLayer(), PART_LAYER);
  ASSERT_EQ(wheels->installedParts.size(), 2u);
  td::Transform* firstWheel = td::Alive(wheels->installedParts[0]);
  EXPECT_EQ(firstWheel->GetLocalScale(), td::Vector3(2, 2, 2));
  EXPECT_EQ(firstWheel->Find("Strut"), nullptr);  // the brake disc stays with the hub
  // The wheel goes up by the delta, 0.3 + 0.1 = 0.4, while the car body goes down.
  EXPECT_FLOAT_EQ(wheel->transform()->GetLocalPosition().y, 0.4f);
  // The car is lowered by the delta and half of it again.
  EXPECT_FLOAT_EQ(car->transform()->GetLocalPosition().y, 0.5f - 0.1f - 0.05f);

  // False hides the built parts and does not destroy them, which is why the pointers taken above
  // can still be used.
  part->SendMessage("OnBtnPart", td::Value(false));
  EXPECT_FALSE(copy->gameObject()->IsActiveSelf());
  EXPECT_FALSE(firstWheel->gameObject()->IsActiveSelf());
  part->SendMessage("OnBtnPart", td::Value(true));
  EXPECT_EQ(td::Alive(wing->installedPart), copy);  // shown again, not built again
  EXPECT_TRUE(copy->gameObject()->IsActiveSelf());
  // A second list of wheels would make this 4, so a count of 2 shows that the hidden ones were
  // used again.
  EXPECT_EQ(wheels->installedParts.size(), 2u);
}

}  // namespace
}  // namespace game
