// SPDX-License-Identifier: MIT
// The level's driving options: each one set in the options panel is stored and applied to
// the car, and the control-type choice of the first start.

#include "engine/render/Lighting.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/Toggle.h"
#include "game/Car/CarChildren.h"
#include "game/Driving/DrivingOptions.h"
#include "game/Profile/Constants.h"
#include "game/Profile/ExtendedPrefs.h"
#include "game/Profile/PlayerPrefs.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/VehicleSettings.h"
#include "tests/game/Level/LevelFixture.h"

namespace game::test {
namespace {

// Drives the options through the real panel and reads the outcome from the stored prefs, the
// vehicle settings, the car and the HUD objects on show. Tests go through Open, OpenOptions, Press
// and, where needed, Confirm, in that order. Gears and damage are stored only on confirm, hands
// and shadows already on the press. Calling Open again within a test starts the next level in the
// same game, so the prefs carry over while the level is new.
constexpr const char* PANEL = "CommonCanvas/OptionsPanel";

class LevelOptions : public ::testing::Test {
 protected:
  void Open() {
    g.OpenLevel(TarnScene::LEVEL_1, GameType::FREE_RIDE, 0);
    g.Frames(3);
    ASSERT_NE(g.Car(), nullptr);
  }
  // Only the last part of the path is used for the lookup: "CommonCanvas/CarUI/BtnGears" finds
  // "BtnGears", and a name without a slash is used whole, since npos + 1 is 0. The parents are
  // therefore not checked, and an object that isn't found counts as inactive.
  bool Active(const std::string& path) {
    td::Application::Scope scope(g.app);
    td::GameObject* go = g.Find(path.substr(path.rfind('/') + 1));
    return go && go->IsActiveInHierarchy();
  }
  // Opens the options from the pause panel.
  void OpenOptions() {
    g.Tap(game::LevelHud::PAUSE);
    g.Tap(game::LevelHud::OPTIONS);
    g.Seconds(0.3);
    ASSERT_TRUE(Active(PANEL));
  }
  // Takes a path below the options panel, such as "ControlChoices/ToggleArrows", so the panel must
  // be open. A failed press is reported but does not stop the test.
  void Press(const std::string& control) {
    EXPECT_EQ(g.driver.Press(std::string(PANEL) + "/" + control), td::PressResult::PRESSED) << control;
    g.Frames(1);
  }
  // Closes both the options and the pause panel, so that OpenOptions can start again from the
  // running level.
  void Confirm() {
    g.Tap(game::LevelHud::OPTIONS_OK);
    g.Key(td::KeyCode::Escape);  // back from the pause
    g.Seconds(0.3);              // both panels fade out
  }
  td::vehicle::VehicleSettings& Settings() { return td::vehicle::VehicleSettings::Instance(); }

  Game g;
  // Declared after the game so that it is built after the game's app and destroyed before it. It
  // keeps the app current for the static prefs and settings calls in the test bodies.
  td::Application::Scope scope{g.app};
};

TEST_F(LevelOptions, GearsAndDamageAreStoredOnConfirmAndApplied) {
  Open();
  EXPECT_FALSE(g.Car()->useDamage) << "damage is off until the player turns it on";
  EXPECT_TRUE(Settings().automaticReverse);
  EXPECT_FALSE(Active("CommonCanvas/CarUI/BtnGears"));

  OpenOptions();
  Press("ToggleManual");
  Press("ToggleDamage");
  EXPECT_FALSE(PlayerPrefs::HasKey(Constants::TRANSMISSION_PREF)) << "nothing is stored before the confirm";
  EXPECT_TRUE(Settings().automaticReverse);
  Confirm();
  EXPECT_EQ(PlayerPrefs::GetInt(Constants::TRANSMISSION_PREF), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(Constants::CAR_DAMAGE_PREF), 1);
  // The setting is the inverse of the pref: a stored 1 means manual gears, so automatic reverse is
  // off.
  EXPECT_FALSE(Settings().automaticReverse);
  EXPECT_TRUE(Active("CommonCanvas/CarUI/BtnGears")) << "manual gears show the gear button";
  EXPECT_FALSE(g.Car()->useDamage) << "turning damage on does not restore it in the same level";

  // The next level starts with them, and the panel shows them.
  Open();
  EXPECT_TRUE(g.Car()->useDamage);
  EXPECT_FALSE(Settings().automaticReverse);
  OpenOptions();
  // A press flips the toggle, so this ends at off only if the panel loaded the stored 1 first.
  Press("ToggleDamage");
  Confirm();
  EXPECT_FALSE(g.Car()->useDamage) << "damage off applies at once";
  EXPECT_EQ(PlayerPrefs::GetInt(Constants::CAR_DAMAGE_PREF), 0);
}

TEST_F(LevelOptions, ControlTypesSwitchTheOnScreenSteeringAndAStoredOutlierIsClamped) {
  // Valid choices run from 0 to 2 (tilt, arrows, wheel), so 7 is clamped to 2.
  PlayerPrefs::SetInt(Constants::CONTROL_TYPE_PREF, 7);
  Open();
  EXPECT_FALSE(Active("CommonCanvas/SelectControlPanel")) << "a stored choice is not asked again";
  EXPECT_TRUE(Settings().steeringWheelSteering);
  EXPECT_TRUE(Active("SteeringWheel"));
  EXPECT_FALSE(Active("Arrows"));
  OpenOptions();
  auto* wheelToggle = g.Find("ToggleWheel")->GetComponent<td::Toggle>();
  EXPECT_TRUE(wheelToggle->IsOn()) << "7 reads as the steering wheel";
  // Nothing was pressed; the confirm alone replaces the stored 7 with the clamped value.
  Confirm();
  EXPECT_EQ(PlayerPrefs::GetInt(Constants::CONTROL_TYPE_PREF), 2) << "and is stored back as 2";

  // The order makes each press a real change: from the wheel (2) to arrows (1), then tilt (0),
  // then back to the wheel. Arrows has no flag of its own; both steering flags are off for it.
  const struct {
    const char* toggle;
    int stored;
    bool tilt, wheel, wheelShown, arrowsShown;
  } cases[] = {{"ToggleArrows", 1, false, false, false, true},
               {"ToggleTilt", 0, true, false, false, false},
               {"ToggleWheel", 2, false, true, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.toggle);
    OpenOptions();
    Press(std::string("ControlChoices/") + c.toggle);
    Confirm();
    g.Frames(1);
    EXPECT_EQ(PlayerPrefs::GetInt(Constants::CONTROL_TYPE_PREF), c.stored);
    EXPECT_EQ(Settings().accelerometerSteering, c.tilt);
    EXPECT_EQ(Settings().steeringWheelSteering, c.wheel);
    EXPECT_EQ(Active("SteeringWheel"), c.wheelShown);
    EXPECT_EQ(Active("Arrows"), c.arrowsShown);
  }
}

TEST_F(LevelOptions, TheFirstStartChoiceIsStoredAndNotAskedAgain) {
  Open();
  EXPECT_TRUE(Active("CommonCanvas/SelectControlPanel"));
  g.Tap(game::LevelHud::CONTROL_ARROWS);
  EXPECT_FALSE(Active("CommonCanvas/SelectControlPanel"));
  // The default of -1 tells a missing pref from 0, which is a valid choice (tilt).
  EXPECT_EQ(PlayerPrefs::GetInt(Constants::CONTROL_TYPE_PREF, -1), 1);
  g.Frames(1);
  EXPECT_TRUE(Active("Arrows"));
  Open();
  EXPECT_FALSE(Active("CommonCanvas/SelectControlPanel"));
  EXPECT_FALSE(Settings().accelerometerSteering);
  EXPECT_FALSE(Settings().steeringWheelSteering);
}

TEST_F(LevelOptions, HandsAndShadowsAreStoredAtOnce) {
  Open();
  auto* camera = td::Alive(g.Controller().cameraController);
  ASSERT_NE(camera, nullptr);
  // The hands are brought into view first, so that the press below has something to hide.
  camera->ChangeCamera(td::vehicle::CameraMode::FPS);
  g.Controller().UpdateHands();
  td::Transform* hands = g.Controller().GetPlayerCar()->FindDeep(CarChildren::HANDS);
  ASSERT_NE(hands, nullptr);
  EXPECT_TRUE(hands->gameObject()->IsActiveSelf());
  for (td::Light* light : g.app.FindObjectsOfType<td::Light>()) EXPECT_EQ(light->shadows, td::LightShadows::SOFT);

  OpenOptions();
  Press("ToggleHands");
  Press("ToggleShadows");
  // The default passed is true, so false can only come from a stored value. Confirm has not been
  // called.
  EXPECT_FALSE(ExtendedPrefs::GetBool(Constants::HANDS_PREF, true));
  EXPECT_FALSE(ExtendedPrefs::GetBool(Constants::SHADOWS_PREF, true));
  EXPECT_FALSE(hands->gameObject()->IsActiveSelf()) << "the cockpit view hides the hands at once";
  for (td::Light* light : g.app.FindObjectsOfType<td::Light>()) EXPECT_EQ(light->shadows, td::LightShadows::NONE);
  EXPECT_EQ(g.Find("Quality")->GetComponent<td::Text>()->text, "Quality level : 0");
}

}  // namespace
}  // namespace game::test
