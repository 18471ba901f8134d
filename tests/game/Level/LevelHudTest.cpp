// SPDX-License-Identifier: MIT
// The driving HUD and the level controller's buttons in a single-player level.

#include "engine/audio/AudioListener.h"
#include "engine/core/TimeScaleRequests.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Car/Gasoline.h"
#include "game/Car/Horn.h"
#include "game/Flow/SceneLoader.h"
#include "game/Flow/Tutorial.h"
#include "game/Profile/ContentSettings.h"
#include "game/Profile/PlayerPrefs.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/VehicleSettings.h"
#include "tests/game/Level/LevelFixture.h"

namespace game::test {
namespace {

using td::vehicle::IndicatorsOn;

// Operates the HUD and the level controller in a running free-ride level and checks the car, the
// time scale, the sound pause, the driving settings and the GUI objects. Input arrives in three
// ways: taps on HUD rectangles, direct method calls, and calls by name as a scene would make them.
// The fixture lets a few frames pass and insists on a car before a test begins. Button colours and
// sprites follow the car's state as frames run, so tests step the game before reading them.
class LevelHud : public ::testing::Test {
 protected:
  void SetUp() override {
    g.OpenLevel(TarnScene::LEVEL_1, GameType::FREE_RIDE, 0);
    g.Frames(3);
    ASSERT_NE(g.Car(), nullptr);
  }
  bool Active(const char* name) {
    // An object that is not found counts as inactive. The names checked for false are therefore
    // also checked for true within the same test, which shows that they exist.
    td::GameObject* go = g.Find(name);
    return go && go->IsActiveInHierarchy();
  }
  td::Color ColorOf(const td::Ref<td::Image>& image) { return image->color; }

  Game g;
};

TEST_F(LevelHud, PauseFreezesTimeAndSoundAndTheBackKeyToggles) {
  EXPECT_TRUE(Active("BtnPause"));
  g.Key(td::KeyCode::Escape);
  EXPECT_TRUE(g.Controller().isPause);
  // A pause sets the scale to 1e-9 rather than zero, so 30 s of pause add only 3e-8 s of game
  // time.
  EXPECT_FLOAT_EQ(td::Time::GetTimeScale(), 1e-9f);
  EXPECT_TRUE(td::AudioListener::IsPaused());
  EXPECT_TRUE(Active("PausePanel"));
  EXPECT_FALSE(Active("BtnPause"));
  g.Key(td::KeyCode::Escape);
  EXPECT_FALSE(g.Controller().isPause);
  EXPECT_FLOAT_EQ(td::Time::GetTimeScale(), 1.0f);
  EXPECT_FALSE(td::AudioListener::IsPaused());
  g.Seconds(0.3);  // the panel fades out (at 60 frames a second, in 14 frames)
  EXPECT_FALSE(Active("PausePanel"));
  // The pause and continue buttons go the same way.
  g.Tap(game::LevelHud::PAUSE);
  EXPECT_TRUE(g.Controller().isPause);
  // The full name game::LevelHud means the HUD's rectangles; a plain LevelHud would be this
  // fixture.
  g.Tap(game::LevelHud::CONTINUE);
  EXPECT_FALSE(g.Controller().isPause);
}

TEST_F(LevelHud, ThePauseIsOneTimeScaleRequestAmongOthers) {
  auto& requests = g.app.GetService<td::TimeScaleRequests>();
  // With 0.25 and the pause's 1e-9 both requested, the pause's value applies. Continuing must
  // bring back 0.25 and not 1; normal speed returns only when the last request is released.
  requests.Request("drown", 0.25f);
  g.Controller().SetPause();
  EXPECT_FLOAT_EQ(td::Time::GetTimeScale(), 1e-9f);
  g.Controller().SetPause();
  EXPECT_FLOAT_EQ(td::Time::GetTimeScale(), 0.25f) << "continuing withdraws only the pause";
  EXPECT_FALSE(td::AudioListener::IsPaused());
  requests.Release("drown");
  EXPECT_FLOAT_EQ(td::Time::GetTimeScale(), 1.0f);

  // The level controller going away while it pauses takes its pause along.
  g.Controller().SetPause();
  g.OpenLevel(TarnScene::LEVEL_2, GameType::FREE_RIDE, 0);
  EXPECT_FLOAT_EQ(td::Time::GetTimeScale(), 1.0f);
  EXPECT_FALSE(td::AudioListener::IsPaused());
  // The count is checked besides the scale, because a request left behind would belong to a
  // controller that no longer exists to withdraw it.
  EXPECT_EQ(requests.Count(), 0u);
}

TEST_F(LevelHud, IndicatorButtonsToggleTheirModeAndTheHudColoursFollow) {
  struct Step {
    const char* button;
    IndicatorsOn after;
  };
  // Each press sets its mode unless the car already shows it, which switches off.
  const Step steps[] = {{"OnBtnLeftLight", IndicatorsOn::LEFT},  {"OnBtnEmergency", IndicatorsOn::ALL},
                        {"OnBtnEmergency", IndicatorsOn::OFF},   {"OnBtnEmergency", IndicatorsOn::ALL},
                        {"OnBtnRightLight", IndicatorsOn::RIGHT}, {"OnBtnRightLight", IndicatorsOn::OFF},
                        {"OnBtnLeftLight", IndicatorsOn::LEFT},  {"OnBtnLeftLight", IndicatorsOn::OFF}};
  GuiController3& gui = g.Gui();
  // The rows build on each other because the car keeps its mode between them. Emergency after LEFT
  // gives ALL at once, and only the second press switches off, so reordering the rows changes the
  // expected modes.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.button);
    td::CallByName(&g.Controller(), s.button, td::Value());
    g.Frames(1);
    EXPECT_EQ(g.Car()->indicatorsOn, s.after);
    // In mode ALL only the emergency button is coloured; the left and right buttons stay at the
    // inactive colour.
    EXPECT_EQ(ColorOf(gui.leftLightBtn), s.after == IndicatorsOn::LEFT ? gui.turnLightBtnColor : gui.inactiveBtnColor);
    EXPECT_EQ(ColorOf(gui.rightLightBtn), s.after == IndicatorsOn::RIGHT ? gui.turnLightBtnColor : gui.inactiveBtnColor);
    EXPECT_EQ(ColorOf(gui.emergencyBtn), s.after == IndicatorsOn::ALL ? gui.emergencyBtnColor : gui.inactiveBtnColor);
  }
  g.Tap(game::LevelHud::FRONT_LIGHT);
  EXPECT_TRUE(g.Car()->highBeamHeadLightsOn);
  EXPECT_EQ(ColorOf(gui.frontLightBtn), gui.frontLightBtnColor);
  g.Tap(game::LevelHud::FRONT_LIGHT);
  EXPECT_FALSE(g.Car()->highBeamHeadLightsOn);
  EXPECT_EQ(ColorOf(gui.frontLightBtn), gui.inactiveBtnColor);
}

TEST_F(LevelHud, GearButtonActsOnlyFromFirstGear) {
  struct Case {
    int gearBefore;
    int button;
    int gearAfter;
  };
  // Gear 0 is first gear and -1 is reverse. Only the first row changes anything: -1 pressed in
  // first gear engages reverse. From gear 2 neither direction acts, +1 does not lead out of
  // reverse, and the button values 5 and 0 are ignored.
  const Case cases[] = {{0, -1, -1}, {0, 1, 0}, {2, 1, 2}, {2, -1, 2}, {-1, 1, -1}, {0, 5, 0}, {0, 0, 0}};
  auto* car = g.Car();
  car->automaticGear = false;  // nothing may shift behind the test's back
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.gearBefore) + " + " + std::to_string(c.button));
    // The gear is set anew for each row, so the rows do not depend on each other.
    car->currentGear = c.gearBefore;
    g.Controller().OnBtnChangeGear(c.button);
    EXPECT_EQ(car->currentGear, c.gearAfter);
  }
}

TEST_F(LevelHud, ManualGearboxShowsTheGearButtonWithTheDrivingDirection) {
  GuiController3& gui = g.Gui();
  g.Controller().SetManualTransmission(true);
  // Manual transmission and automaticReverse are opposites: switching one on switches the other
  // off, and the gear button is visible only in manual mode.
  EXPECT_FALSE(td::vehicle::VehicleSettings::Instance().automaticReverse);
  EXPECT_TRUE(Active("BtnGears"));
  auto* car = g.Car();
  // Keeps the car from shifting by itself between the tap and the checks on the reverse gear.
  car->automaticGear = false;
  g.Tap(game::LevelHud::GEAR_REVERSE);
  EXPECT_EQ(car->currentGear, -1);
  g.Frames(1);
  EXPECT_EQ(gui.btnGears->sprite, gui.reverseGearSprite);
  g.Controller().SetManualTransmission(false);
  EXPECT_TRUE(td::vehicle::VehicleSettings::Instance().automaticReverse);
  EXPECT_FALSE(Active("BtnGears"));
}

TEST_F(LevelHud, ResetIsThrottledOnRealTimeAndItsButtonShowsOnlyAtRest) {
  GameController3& gc = g.Controller();
  g.Seconds(2.5);  // past the delay after the application started
  ASSERT_TRUE(gc.OnBtnResetCar());
  float accepted = gc.lastResetTime;
  EXPECT_NEAR(accepted, td::Time::RealtimeSinceStartup(), 1e-4);
  // Paused game time does not slow the throttle: it counts real seconds.
  gc.SetPause();
  // 1.5 s after the accepted reset a new one is refused, and at 1.5 + 0.6 = 2.1 s it is accepted,
  // so the limit lies between the two.
  g.Seconds(1.5);
  EXPECT_FALSE(gc.OnBtnResetCar());
  // A refused press must leave the time alone. If it counted, the wait would start over and the
  // press 0.6 s later would be refused too.
  EXPECT_EQ(gc.lastResetTime, accepted);
  g.Seconds(0.6);
  EXPECT_TRUE(gc.OnBtnResetCar());
  EXPECT_GT(gc.lastResetTime, accepted);
  gc.SetPause();

  struct Case {
    float speed;
    bool shown;
  };
  // The limit is a speed below 1, hence the pair 0.99 and 1.0. The sign is not removed, so -12 is
  // below it as well.
  for (Case c : {Case{0.0f, true}, Case{0.99f, true}, Case{1.0f, false}, Case{30.0f, false},
                 Case{-12.0f, true} /* reversing: the speed as the package reports it, signed */}) {
    SCOPED_TRACE(c.speed);
    g.Car()->speed = c.speed;
    // Update is called directly because a whole frame would let the car work out its own speed
    // again and replace the value just set.
    gc.Update();
    EXPECT_EQ(gc.guiCtrl->resetBtn->IsActiveSelf(), c.shown);
  }
}

TEST_F(LevelHud, DrivingOptionsChangeOnlyWhatTheyName) {
  GameController3& gc = g.Controller();
  gc.SetCarDamage(false);
  EXPECT_FALSE(g.Car()->useDamage);
  gc.SetCarDamage(true);
  EXPECT_FALSE(g.Car()->useDamage) << "true changes nothing on the running car";

  auto& s = td::vehicle::VehicleSettings::Instance();
  struct Case {
    int type;
    bool tilt, wheel;
  };
  // Starts with tilt off and wheel on, so that the unknown types 5 and -1 can be seen to leave
  // both alone. Type 0 selects tilt, 2 the wheel and 1 neither; 7 is unknown too and keeps what 0
  // has set.
  s.accelerometerSteering = false;
  s.steeringWheelSteering = true;
  for (Case c : {Case{5, false, true}, Case{-1, false, true}, Case{0, true, false}, Case{7, true, false},
                 Case{2, false, true}, Case{1, false, false}}) {
    SCOPED_TRACE(c.type);
    gc.SetControlType(c.type);
    EXPECT_EQ(s.accelerometerSteering, c.tilt);
    EXPECT_EQ(s.steeringWheelSteering, c.wheel);
  }
  // The control panel asked for at the start closes when a choice is made.
  EXPECT_TRUE(Active("SelectControlPanel"));
  // The last row left both flags off, so the wheel setting below can only come from this tap.
  g.Tap(game::LevelHud::CONTROL_WHEEL);
  EXPECT_TRUE(s.steeringWheelSteering);
  EXPECT_FALSE(Active("SelectControlPanel"));
}

TEST_F(LevelHud, LightButtonsFollowTheCarTheHudIsBoundToAndNoneWithoutOne) {
  GuiController3& gui = g.Gui();
  td::Application::Scope scope(g.app);
  // No car: the buttons keep their colours whatever the level's car shows.
  gui.BindCar(nullptr);
  g.Car()->SetIndicators(IndicatorsOn::LEFT);
  g.Frames(1);
  EXPECT_EQ(ColorOf(gui.leftLightBtn), gui.inactiveBtnColor);
  EXPECT_FALSE(td::Alive(gui.carController));

  // A car bound later replaces it, by the registered operation as a scene would call it.
  auto entry = ContentSettings::Instance()->cars.back();
  td::GameObject* other = entry->InstantiateGameModel(td::Vector3(20, 0, 20), td::Quaternion::Identity());
  auto* otherCar = other->GetComponentInChildren<td::vehicle::CarController>(true);
  // The car travels as a plain td::Object pointer, and the call has to turn it back into the car
  // controller that BindCar takes.
  ASSERT_TRUE(td::CallByName(&gui, "BindCar", td::Value(static_cast<td::Object*>(otherCar))));
  otherCar->SetIndicators(IndicatorsOn::RIGHT);
  g.Frames(1);
  EXPECT_EQ(ColorOf(gui.rightLightBtn), gui.turnLightBtnColor);
  // The level's own car still has LEFT set from above, so a HUD that kept reading it would colour
  // this button.
  EXPECT_EQ(ColorOf(gui.leftLightBtn), gui.inactiveBtnColor) << "the level's own car is not followed any more";

  // The bound car destroyed: no car again.
  td::Destroy(other);
  g.Frames(2);
  EXPECT_FALSE(td::Alive(gui.carController));
}

TEST_F(LevelHud, PlayersTextIsEmptyOutsideARoom) {
  EXPECT_EQ(g.Gui().playersCountText->text, "");
  // The argument counts the player too, so the text shows one fewer: 1 gives 0 and 4 gives 3.
  EXPECT_EQ(g.Gui().PlayersText(1), "players around : 0");
  EXPECT_EQ(g.Gui().PlayersText(4), "players around : 3");
  EXPECT_EQ(g.app.FindService<td::net::NetworkService>()->HasClient(), false)
      << "a single-player HUD must not start the networking client";
}

TEST_F(LevelHud, HornButtonsPlayAndStopTheCarsHorn) {
  Horn* horn = g.Controller().GetPlayerCar()->gameObject()->GetComponent<Horn>();
  g.Controller().OnBtnHorn();
  EXPECT_TRUE(horn->IsPlaying());
  g.Controller().OnBtnHornUp();
  EXPECT_FALSE(horn->IsPlaying());
  g.Controller().OnBtnHornSingle();
  g.Frames(2);
  EXPECT_TRUE(horn->IsPlaying());
  // Nothing releases the horn here: a single honk has to end by itself within about 1.1 s, unlike
  // OnBtnHorn, which the test ends with OnBtnHornUp.
  g.Seconds(1.1);
  EXPECT_FALSE(horn->IsPlaying());
}

TEST_F(LevelHud, CameraButtonCyclesViewsAndTheHandsFollowTheCockpitView) {
  td::GameObject* hands = g.Controller().GetPlayerCar()->Find("Hands")->gameObject();
  auto* camera = g.Controller().cameraController.Get();
  EXPECT_EQ(camera->cameraMode, td::vehicle::CameraMode::TPS);
  EXPECT_FALSE(hands->IsActiveSelf());
  // Taps lead from TPS to FPS to TOP, and the hands are active only in FPS, so both the switching
  // on and the switching off are covered.
  g.Tap(game::LevelHud::CAMERA);
  EXPECT_EQ(camera->cameraMode, td::vehicle::CameraMode::FPS);
  EXPECT_TRUE(hands->IsActiveSelf());
  g.Tap(game::LevelHud::CAMERA);
  EXPECT_EQ(camera->cameraMode, td::vehicle::CameraMode::TOP);
  EXPECT_FALSE(hands->IsActiveSelf());
}

TEST_F(LevelHud, LeavingResumesTimeMarksTheHintsAndGoesThroughThePreloader) {
  struct Case {
    const char* button;
    const char* scene;
    bool firstRun;
  };
  // Leaving for the menu or the garage sets FirstRun to 1, a restart does not. The restart row
  // comes last, so it also needs the value set by the earlier rows not to carry over into a newly
  // booted game.
  const Case cases[] = {{"OnBtnMenu", "Menu", true}, {"OnBtnGarage", "Garage", true}, {"OnBtnRestart", "Level1", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Game other;
    other.OpenLevel(TarnScene::LEVEL_1, GameType::FREE_RIDE, 0);
    other.Frames(2);
    // The fixture's own game exists alongside this one, so the scope directs the static calls
    // below, such as those on Time and PlayerPrefs, to the game under test.
    td::Application::Scope scope(other.app);
    // Pausing first gives the leaving button something to undo; otherwise the scale would be 1
    // from the start.
    other.Controller().SetPause();
    td::CallByName(&other.Controller(), c.button, td::Value());
    EXPECT_FLOAT_EQ(td::Time::GetTimeScale(), 1.0f);
    EXPECT_FALSE(td::AudioListener::IsPaused());
    EXPECT_EQ(PlayerPrefs::GetInt("FirstRun", -1) == 1, c.firstRun);
    // Two frames after the press the Preview scene is active, and five more bring up the target,
    // so the change does not happen in one step.
    other.Frames(2);
    EXPECT_EQ(other.app.GetActiveScene().name, "Preview");
    other.Frames(5);
    EXPECT_EQ(other.app.GetActiveScene().name, c.scene);
  }
}

TEST_F(LevelHud, HandleHintsShowForFiveSecondsWhenTheCarHasThem) {
  g.Controller().OnBtnShowHandles();  // no highlight controller on this car: nothing
  EXPECT_FALSE(HighlightHandleController::IsShown());
  auto* handles = g.Controller().GetPlayerCar()->gameObject()->AddComponent<HighlightHandleController>();
  // Gives the newly added component a frame to get going before the button is pressed.
  g.Frames(1);
  g.Controller().OnBtnShowHandles();
  EXPECT_TRUE(HighlightHandleController::IsShown());
  EXPECT_GT(handles->RunningRoutineCount(), 0u);
}

TEST_F(LevelHud, NicknameEntryIsIgnoredInSinglePlayer) {
  g.Controller().OnNicknameEntered();
  // A join started by mistake would get two frames to show up in the log.
  g.Frames(2);
  EXPECT_FALSE(g.app.GetLog().Contains("Joining race"));
  EXPECT_FALSE(g.app.FindService<td::net::NetworkService>()->HasClient());
}

TEST_F(LevelHud, FreightRewardFillsTheTank) {
  auto* gasoline = g.Controller().GetPlayerCar()->gameObject()->GetComponent<Gasoline>();
  gasoline->gasoline = 12;
  // Fills the tank to 100 whatever was left in it, and stores the value under "gasoline" before
  // any further frame runs. The default of -1 in the check would reveal a missing entry.
  g.Controller().OnFreightMissionComplete();
  EXPECT_FLOAT_EQ(gasoline->gasoline, 100);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("gasoline", -1), 100);
}

TEST_F(LevelHud, PopupsShowTheirMessageOrPicture) {
  GuiController3& gui = g.Gui();
  // The argument's type picks the panel: a string opens popup with its text, a sprite opens
  // popupObject with its picture.
  gui.ShowPopup(std::string("Open the trunk"));
  EXPECT_TRUE(gui.popup->IsActiveSelf());
  EXPECT_EQ(gui.popup->GetComponentInChildren<td::Text>(true)->text, "Open the trunk");
  auto sprite = td::Sprite::FromTexture(std::make_shared<td::Texture2D>(4, 4));
  gui.ShowPopup(sprite);
  EXPECT_TRUE(gui.popupObject->IsActiveSelf());
  EXPECT_EQ(gui.popupImage->sprite, sprite);
}

}  // namespace
}  // namespace game::test
