// SPDX-License-Identifier: MIT
// CarUnlockTrigger: when its unlock point shows, and what MakeCarAvailable stores.

#include <gtest/gtest.h>

#include "CatalogueFixtures.h"
#include "engine/core/Event.h"
#include "engine/prefs/PrefsStore.h"
#include "game/Profile/CarUnlockTrigger.h"
#include "game/Profile/PlayerPrefs.h"
#include "game/Profile/ProfileRegistration.h"

namespace game {
namespace {

// Builds a small catalogue, places a CarUnlockTrigger per case and checks whether its object stays
// active, then checks what a successful and a refused MakeCarAvailable leave in the prefs. The
// catalogue has to be written before the Application is built from the content options, and a
// car's stored state has to be set before the trigger is activated. No frame is stepped in these
// tests, so what they check must have happened by the time the activation or the call returns.
constexpr const char* CATALOGUE = R"({"type": "ContentSettings", "cars": [
    {"id": "free", "lockType": "NONE"},
    {"id": "achieved", "lockType": "ACHIEVEMENT"}]})";

// The trigger on an object that was inactive while its fields were set, as a scene does.
CarUnlockTrigger* PlaceTrigger(td::Application& app, const std::string& carId, bool showAnyway) {
  td::GameObject* go = app.CreateGameObject("UnlockPoint");
  go->SetActive(false);
  auto* trigger = go->AddComponent<CarUnlockTrigger>();
  trigger->carId = carId;
  trigger->showAnyway = showAnyway;
  go->SetActive(true);
  return trigger;
}

TEST(CarUnlockTrigger, VisibilityFollowsTheCarsLockAndShowAnyway) {
  struct Case {
    const char* carId;
    bool unlocked;  // store the car as available first
    bool showAnyway;
    bool catalogue;
    bool visible;
  };
  const Case cases[] = {
      {"achieved", false, false, true, true},   {"achieved", false, true, true, true},
      {"achieved", true, false, true, false},   {"achieved", true, true, true, true},
      {"free", false, false, true, false},      {"free", false, true, true, true},
      {"unknown", false, false, true, false},   {"unknown", false, true, true, true},
      {"", false, false, true, false},          {"", false, true, true, true},
      {"achieved", false, false, false, false}, {"achieved", false, true, false, true},
  };
  // Each case gets its own content and Application, so a car stored as available in one case can't
  // hide the trigger in the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.carId) + (c.unlocked ? " unlocked" : "") + (c.showAnyway ? " showAnyway" : "") +
                 (c.catalogue ? "" : " no catalogue"));
    test::TempContent content("trigger");
    if (c.catalogue) content.WriteCatalogue(CATALOGUE);
    td::Application app(content.Options());
    // The result of FindCar is used unchecked, so a case with unlocked set must also have the
    // catalogue and name a car in it.
    if (c.unlocked) ContentSettings::FindCar(c.carId)->SetAvailable(true);
    CarUnlockTrigger* trigger = PlaceTrigger(app, c.carId, c.showAnyway);
    EXPECT_EQ(trigger->gameObject()->IsActiveSelf(), c.visible);
  }
}

TEST(CarUnlockTrigger, MakeCarAvailableStoresOneForACatalogueCarOnly) {
  test::TempContent content("make");
  content.WriteCatalogue(CATALOGUE);
  td::Application app(content.Options());
  RegisterProfile(app);
  auto car = ContentSettings::FindCar("achieved");
  ASSERT_NE(car, nullptr);
  ASSERT_FALSE(car->Available());

  // showAnyway keeps this object active although its car isn't in the catalogue, so the refusal
  // comes from the call and not from a hidden trigger.
  CarUnlockTrigger* unknown = PlaceTrigger(app, "unknown", true);
  // Counted after the trigger is placed, so that only entries added by the call itself could
  // change the number.
  const size_t before = app.GetPrefs().Entries().size();
  EXPECT_FALSE(unknown->MakeCarAvailable());
  EXPECT_EQ(app.GetPrefs().Entries().size(), before);

  CarUnlockTrigger* trigger = PlaceTrigger(app, "achieved", false);
  ASSERT_TRUE(td::CallByName(trigger, "MakeCarAvailable", td::Value()));  // as the scene wiring calls it
  EXPECT_EQ(PlayerPrefs::GetInt(car->UniquePrefsTag(), 0), 1);
  EXPECT_TRUE(car->Available());
}

}  // namespace
}  // namespace game
