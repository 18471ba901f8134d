// SPDX-License-Identifier: MIT
// Fuel, horn and siren on a bare car object: what the level relies on them to do.

#include <gtest/gtest.h>

#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Lighting.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Car/CarRegistration.h"
#include "game/Car/Gasoline.h"
#include "game/Car/Horn.h"
#include "game/Car/InteractiveCarObject.h"
#include "game/Car/Siren.h"
#include "game/Level/PlayerBehaviour.h"
#include "game/Profile/PlayerPrefs.h"
#include "platform/tween/Tweens.h"
#include "platform/vehicle/CarController.h"

namespace game {
namespace {

constexpr double FRAME = 1.0 / 60.0;

// Base of the fixtures in this file: an application with the car components registered and one
// empty car. A test or a derived fixture adds just the components it is about, so nothing else
// acts on them.
class CarSystems : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCar(app);
    app.MakeCurrent();
    car = app.CreateGameObject("Car");
  }
  void Seconds(double s) { app.RunFor(s, FRAME); }

  td::Application app;
  // Belongs to the application, so the fixture does not release it.
  td::GameObject* car = nullptr;
};

// ---------------------------------------------------------------- horn

TEST_F(CarSystems, HornHoldsSingleHonksAndSwapsItsSound) {
  auto* horn = car->AddComponent<Horn>();
  horn->defaultHorn = td::AudioClip::Create("Horn", 1);
  // Adding the component enabled it before it had a clip. Switching it off and on runs the
  // enabling again, now with defaultHorn set.
  horn->SetEnabled(false);
  horn->SetEnabled(true);  // takes the clip when enabled
  ASSERT_TRUE(horn->source);
  EXPECT_EQ(horn->source->GetClip()->name, "Horn");
  EXPECT_FALSE(horn->IsPlaying());

  horn->PlayHorn();
  // Three times the length of the clip, so a sound that did not loop would have ended by now.
  Seconds(3);
  EXPECT_TRUE(horn->IsPlaying()) << "held: loops past the clip's end";
  horn->StopHorn();
  EXPECT_FALSE(horn->IsPlaying());

  // The honk is a routine that waits a frame and then sounds for half a second. Counted from the
  // start of the sound, it still plays at 0.45 s and has ended at 0.55 s.
  horn->PlaySingleHorn(0.5f);
  EXPECT_FALSE(horn->IsPlaying()) << "the honk starts after a frame";
  app.Step(FRAME);
  EXPECT_TRUE(horn->IsPlaying());
  Seconds(0.45);
  EXPECT_TRUE(horn->IsPlaying());
  Seconds(0.1);
  EXPECT_FALSE(horn->IsPlaying());

  horn->SetCustomHorn(td::AudioClip::Create("Siren", 2));
  EXPECT_EQ(horn->source->GetClip()->name, "Siren");
  // A null clip is ignored and the custom horn stays. Reset is what brings the default back.
  horn->SetCustomHorn(nullptr);
  EXPECT_EQ(horn->source->GetClip()->name, "Siren");
  horn->Reset();
  EXPECT_EQ(horn->source->GetClip()->name, "Horn");
}

// The clip lasts 5 s and the honk 1 s, so silence after half a second comes from the disabling.
// The horn goes off before the first frame, when the routine is still waiting to start the sound;
// a count of zero shows that the routine was ended and will not sound later.
TEST_F(CarSystems, HornDisabledMidHonkStopsItsRoutine) {
  auto* horn = car->AddComponent<Horn>();
  horn->defaultHorn = td::AudioClip::Create("Horn", 5);
  horn->PlaySingleHorn(1);
  horn->SetEnabled(false);
  Seconds(0.5);
  EXPECT_EQ(horn->RunningRoutineCount(), 0u);
  EXPECT_FALSE(horn->IsPlaying());
}

// ---------------------------------------------------------------- siren

class SirenTest : public CarSystems {
 protected:
  // Builds what a siren needs: a bar under the car with light, blinker and renderer, and two
  // mounts at x = -1 and x = 1. The Siren component on the car switches the bar and moves it to a
  // mount, and the blinker on the bar does the flashing and the sound.
  void SetUp() override {
    // Has to come first, since it registers the components and makes the car that the bar and the
    // mounts hang under.
    CarSystems::SetUp();
    bar = app.CreateGameObject("Bar", car->transform());
    light = bar->AddComponent<td::Light>();
    blinker = bar->AddComponent<Blinker>();
    blinker->light = light;
    blinker->sirenClip = td::AudioClip::Create("SirenLoop", 1);
    blinker->interval = 0.25f;
    blinker->time = 0.25f;  // woke with the default interval when added
    blinker->lightIntensity = 3;
    // Two separate materials, so that a test can tell by the pointer which half of the blink is
    // showing.
    on = std::make_shared<td::Material>();
    off = std::make_shared<td::Material>();
    blinker->blinkOn = on;
    blinker->blinkOff = off;
    renderer = bar->AddComponent<td::MeshRenderer>();
    blinker->rend = renderer;
    siren = car->AddComponent<Siren>();
    siren->siren = blinker;
    for (float x : {-1.0f, 1.0f}) {
      td::GameObject* mount = app.CreateGameObject("Mount", car->transform());
      mount->transform()->SetLocalPosition(td::Vector3(x, 2, 0));
      siren->spawnPositons.push_back(mount->transform());
    }
    // The siren was enabled when added, before it had a blinker or mounts. Enabling it again with
    // both in place switches the bar off.
    siren->SetEnabled(false);
    siren->SetEnabled(true);  // a car starts without a siren
  }
  bool Sounding() {
    // The fixture adds no AudioSource to the bar, so there may be none yet. That counts as
    // silence.
    auto* s = bar->GetComponent<td::AudioSource>();
    return s && s->IsPlaying();
  }

  td::GameObject* bar = nullptr;
  td::Light* light = nullptr;
  Blinker* blinker = nullptr;
  Siren* siren = nullptr;
  td::MeshRenderer* renderer = nullptr;
  std::shared_ptr<td::Material> on, off;
};

TEST_F(SirenTest, NewCarHasNoSirenAndSpawnMountsItDarkAtACandidate) {
  EXPECT_FALSE(bar->IsActiveSelf());
  EXPECT_FALSE(siren->Active());
  siren->Spawn();
  // A visible bar and a running siren are two separate states: Spawn brings the first,
  // SetSirenActive the second.
  EXPECT_TRUE(bar->IsActiveSelf());
  EXPECT_FALSE(siren->Active());
  EXPECT_FALSE(Sounding());
  // The test does not rely on which mount was picked. The two differ in the sign of x, so the
  // absolute value fits both.
  EXPECT_NEAR(std::abs(bar->transform()->GetPosition().x), 1.0f, 1e-4f);
  EXPECT_NEAR(bar->transform()->GetPosition().y, 2.0f, 1e-4f);

  siren->SetSirenActive(true);
  EXPECT_TRUE(siren->Active());
  EXPECT_TRUE(Sounding());
  EXPECT_TRUE(light->IsEnabled());
  // Flashing: material and light switch every interval.
  Seconds(0.3);
  EXPECT_EQ(renderer->GetSharedMaterial(), on);
  EXPECT_FLOAT_EQ(light->intensity, 3);
  // The material switches at 0.25 s and again at 0.5 s. The check at 0.3 s falls in the lit half,
  // and this one at 0.55 s in the dark half that follows.
  Seconds(0.25);
  EXPECT_EQ(renderer->GetSharedMaterial(), off);
  EXPECT_FLOAT_EQ(light->intensity, 0);

  siren->SetSirenActive(false);
  EXPECT_FALSE(Sounding());
  EXPECT_FALSE(light->IsEnabled());
  siren->Detach();
  // The bar is off at once, without a frame in between.
  EXPECT_FALSE(bar->IsActiveSelf());
}

TEST_F(SirenTest, SpawnWithoutCandidatesLeavesTheBarAway) {
  siren->spawnPositons.clear();
  siren->Spawn();
  EXPECT_FALSE(bar->IsActiveSelf());
  // Destroyed candidates do not count either.
  td::GameObject* mount = app.CreateGameObject("Gone");
  siren->spawnPositons.push_back(mount->transform());
  td::Destroy(mount);
  // The step lets the destruction take effect. The list still has one entry then, but it points to
  // no living mount, so testing for an empty list would not be enough in Spawn.
  app.Step(FRAME);
  siren->Spawn();
  EXPECT_FALSE(bar->IsActiveSelf());
}

TEST_F(SirenTest, BlinkerOnOffTogglesItsSound) {
  siren->Spawn();
  siren->SetSirenActive(true);
  // Sets the flag alone while the siren sounds, so the first OnOff flips it to on and the second
  // to off.
  blinker->enable = false;
  blinker->OnOff();
  EXPECT_TRUE(blinker->enable);
  EXPECT_TRUE(Sounding());
  blinker->OnOff();
  EXPECT_FALSE(blinker->enable);
  EXPECT_FALSE(Sounding());
  // Switching off also leaves the dark material on the bar.
  EXPECT_EQ(renderer->GetSharedMaterial(), off);
  blinker->SetActive(false);
  EXPECT_FALSE(blinker->IsEnabled());
}

// ---------------------------------------------------------------- fuel

class FuelTest : public CarSystems {
 protected:
  // The controller is on the car before the fuel component, which starts and stops its engine.
  void SetUp() override {
    CarSystems::SetUp();
    controller = car->AddComponent<td::vehicle::CarController>();
  }
  // The stored level has to be written before the component is added, because it is read on
  // enabling. Without a stored level the tank starts at 100.
  Gasoline* Add(std::optional<float> stored) {
    if (stored) PlayerPrefs::SetFloat(Gasoline::GASOLINE_PREF, *stored);
    return car->AddComponent<Gasoline>();
  }
  td::vehicle::CarController* controller = nullptr;
};

TEST_F(FuelTest, FullTankLastsTwoThousandSecondsOfGameTime) {
  Gasoline* g = Add(std::nullopt);
  EXPECT_FLOAT_EQ(g->gasoline, 100);
  // The steps below are half a second long. The raised limit keeps the clock from cutting them
  // short, which would make the tank last longer than the test counts.
  app.GetTime().maximumDeltaTime = 1;
  // 100 units in 2000 s is 0.05 a second. After 1999 s about 0.05 units are left; the next 2 s
  // would use 0.1, so the level has to stop at zero and not run below it.
  app.RunFor(1999, 0.5);
  EXPECT_GT(g->gasoline, 0);
  EXPECT_TRUE(controller->engineRunning);
  app.RunFor(2, 0.5);
  EXPECT_FLOAT_EQ(g->gasoline, 0);
  EXPECT_FALSE(g->spend);
  EXPECT_FALSE(controller->engineRunning);
  // The default of -1 tells a stored zero from a level that was not stored.
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(Gasoline::GASOLINE_PREF, -1), 0);
  // A pause holds consumption.
  g->FuelReward();
  // At this scale 100 s become 0.0000001 s of game time, far too little to show in the 20 units of
  // the reward.
  td::Time::SetTimeScale(1e-9f);
  app.RunFor(100, 0.5);
  EXPECT_NEAR(g->gasoline, 20, 1e-3);
}

// A reward adds 20 units to whatever is there, even a negative level, and the sum is held at 100:
// -5 gives 15, 90 gives 100 and 130 comes down to 100. A purchase fills the tank, so 3 gives 100.
TEST_F(FuelTest, RewardsAndPurchasesRefuelAndRestartTheEngine) {
  struct Case {
    float before;
    bool buy;
    float after;
  };
  for (Case c : {Case{90, false, 100}, Case{0, false, 20}, Case{-5, false, 15}, Case{130, false, 100},
                 Case{3, true, 100}}) {
    SCOPED_TRACE(c.before);
    Gasoline* g = Add(c.before);
    // Engine and consumption are switched off by hand although some cases have fuel, so it must be
    // the refuelling that turns both on again.
    controller->KillEngine();
    g->spend = false;
    if (c.buy) g->BuyGasoline();
    else g->FuelReward();
    EXPECT_FLOAT_EQ(g->gasoline, c.after);
    EXPECT_TRUE(g->spend);
    EXPECT_TRUE(controller->engineRunning);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(Gasoline::GASOLINE_PREF, -1), c.after);
    // The old component has to be gone before the next case stores its level and adds a new one,
    // or two tanks would act on one car.
    td::Destroy(g);
    app.Step(FRAME);
  }
}

// The HUD side the fuel component takes over.
class Hud : public td::Behaviour, public FuelHud {
  TD_TYPE(Hud, td::Behaviour)
 public:
  static void Register(td::TypeBuilder<Hud>&) {}
  td::Transform* FuelIndicator() const override { return bar.Get(); }
  td::Image* FuelLevelImage() const override { return image.Get(); }
  td::GameObject* FuelEndedHelp() const override { return help.Get(); }
  // These are references and not plain pointers: once the object is destroyed, the getters above
  // return null.
  td::Ref<td::Transform> bar;
  td::Ref<td::Image> image;
  td::Ref<td::GameObject> help;
};

TEST_F(FuelTest, DrivesTheHudBarAndWarnsOnlyForALowTankAtStart) {
  td::GameObject* hudObject = app.CreateGameObject("Hud");
  auto* hud = hudObject->AddComponent<Hud>();
  td::GameObject* bar = td::CreateUiObject(app, "Bar");
  hud->bar = bar->transform();
  hud->image = bar->AddComponent<td::Image>();
  hud->help = app.CreateGameObject("Help");
  hud->help->SetActive(false);
  // The scene's warning on the bar image: a pulse, paused until a start check plays it.
  auto& tweens = td::tween::Tweens::Of(app);
  td::tween::TweenId pulse = tweens.ScaleBy(*bar, td::Vector3(0, 0.2f, 0), 0.5f);
  // An endless pulse cannot run out by itself, so IsPlaying tells whether the warning was started
  // or paused.
  tweens.SetLoops(pulse, td::tween::Tweens::LOOP_FOREVER, td::tween::LoopType::YOYO);
  tweens.Pause(*bar);
  // And its beeps.
  auto* beep = bar->AddComponent<td::AudioSource>();
  // Keeps the source silent until something plays it, so a beep heard later comes from the
  // warning.
  beep->playOnAwake = false;
  beep->SetClip(td::AudioClip::Create("FuelWarning", 0.6f));

  Gasoline* low = Add(10);
  // Set before the first frame, because the start check of the following steps compares the level
  // with it: 10 is below 20, so the warning runs.
  low->threshold = 20;
  app.Step(FRAME);
  app.Step(FRAME);
  EXPECT_TRUE(low->IsWarningPlaying());
  EXPECT_TRUE(tweens.IsPlaying(*bar));
  EXPECT_TRUE(beep->IsPlaying());
  EXPECT_TRUE(low->lowerThanThreshold);
  EXPECT_EQ(hud->image->color, low->lowLevelColor);
  // The width of the bar is the share of a full tank: 10 of 100 units scale it to 0.1.
  EXPECT_NEAR(bar->transform()->GetLocalScale().x, 0.1f, 1e-3);
  td::Destroy(low);
  app.Step(FRAME);

  // Starts just above the threshold of 20 and, with the speed of use set to 1, falls below it
  // during the second that runs further down. The start check has passed by then.
  Gasoline* fine = Add(20.5f);
  fine->threshold = 20;
  fine->speedOfUse = 1;
  app.Step(FRAME);
  app.Step(FRAME);
  EXPECT_FALSE(fine->IsWarningPlaying());
  EXPECT_EQ(hud->image->color, fine->normalLevelColor);
  Seconds(1);
  EXPECT_TRUE(fine->lowerThanThreshold);
  EXPECT_EQ(hud->image->color, fine->lowLevelColor) << "crossing the threshold changes the colour";
  EXPECT_FALSE(fine->IsWarningPlaying()) << "but does not start the warning";
  EXPECT_FALSE(beep->IsPlaying());

  Gasoline* empty = fine;
  empty->gasoline = 0.001f;
  // The warning is not running for this tank, so pulse and beep are started by hand. Otherwise the
  // checks that they stop would pass without the tank doing anything.
  tweens.Play(*bar);
  beep->loop = true;
  beep->Play();
  Seconds(0.1);
  EXPECT_TRUE(hud->help->IsActiveSelf());
  EXPECT_FALSE(tweens.IsPlaying(*bar)) << "an empty tank pauses the warning";
  EXPECT_FALSE(beep->IsPlaying()) << "and stops its sound";
  empty->FuelReward();
  // The reward hides the help itself, without waiting for a frame.
  EXPECT_FALSE(hud->help->IsActiveSelf());
}

// This tank does not run dry during the test but is empty from the beginning. The start check
// therefore has to stop consumption and engine, with no fall to zero to react to.
TEST_F(FuelTest, EmptyTankAtStartRunsTheFuelEndedStep) {
  Gasoline* g = Add(0);
  g->threshold = 20;
  app.Step(FRAME);
  app.Step(FRAME);
  EXPECT_FALSE(g->spend);
  EXPECT_FALSE(controller->engineRunning);
}

TEST_F(FuelTest, LevelIsStoredWhenDisabledAndReadWhenEnabled) {
  Gasoline* g = Add(55);
  EXPECT_FLOAT_EQ(g->gasoline, 55);
  g->gasoline = 44;
  g->SetEnabled(false);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(Gasoline::GASOLINE_PREF, -1), 44);
  // Written while the component is off. The field still holds 44, so a level of 33 afterwards
  // shows that enabling reads the stored value again.
  PlayerPrefs::SetFloat(Gasoline::GASOLINE_PREF, 33);
  g->SetEnabled(true);
  EXPECT_FLOAT_EQ(g->gasoline, 33);
}

// Starting from 90, five units a second give 95 after 1 s and 100 after 2 s. The remaining 0.2 s
// of the run use about 0.01 units again, which the tolerance of 0.02 allows for.
TEST_F(FuelTest, StationRefillFillsAtFivePerSecondWithTheEngineRestartingWhenFull) {
  Gasoline* g = Add(90);
  g->SetRefueling(true);
  Seconds(1);
  EXPECT_NEAR(g->gasoline, 95, 0.2);
  Seconds(1.2);
  // Full at about 2 s; consumption goes on from there.
  EXPECT_NEAR(g->gasoline, 100, 0.02);
  // Filling ends by itself when the tank is full; nobody calls SetRefueling(false).
  EXPECT_FALSE(g->refueling);
  EXPECT_TRUE(controller->engineRunning);
  // The spot's hide timer runs (there is no spot in this scene to hide).
  EXPECT_GT(g->timeToEnableGasStationPlace, Gasoline::PLACE_HIDDEN_SECONDS - 0.5f);
  // The timer counts down from PLACE_HIDDEN_SECONDS since the tank became full, about 0.2 s ago,
  // hence the half second of margin.
  EXPECT_LE(g->timeToEnableGasStationPlace, Gasoline::PLACE_HIDDEN_SECONDS);
}

// ---------------------------------------------------------------- interactive parts

class Door : public InteractiveCarObject {
  TD_TYPE(Door, InteractiveCarObject)
 public:
  static void Register(td::TypeBuilder<Door>&) {}
  void Show() override { ++shown; }
  void Hide() override { ++hidden; }
  void OnAdded(td::GameObject*) override {}
  void OnDestroyed() override {}
  void SetIsOnInteraction(bool) override {}
  // Counters instead of a visible effect, so the test can tell one call from two or none.
  int shown = 0, hidden = 0;
};

TEST_F(CarSystems, WalkingPlayerShowsAndHidesPartsOnItsLayers) {
  td::GameObject* player = app.CreateGameObject("Player");
  auto* reach = player->AddComponent<PlayerBehaviour>();
  // The mask has one bit per layer: 1 << 8 takes in layer 8 and nothing else.
  reach->interactiveLayer = 1 << 8;
  td::GameObject* doorObject = app.CreateGameObject("Door");
  auto* door = doorObject->AddComponent<Door>();
  auto* collider = doorObject->AddComponent<td::BoxCollider>();
  doorObject->SetLayer(0);
  reach->OnTriggerEnter(collider);
  EXPECT_EQ(door->shown, 0) << "layer 0 is not in the mask";
  doorObject->SetLayer(8);
  reach->OnTriggerEnter(collider);
  reach->OnTriggerExit(collider);
  EXPECT_EQ(door->shown, 1);
  EXPECT_EQ(door->hidden, 1);
  // A null collider has to be passed over; the check is that the call returns.
  reach->OnTriggerEnter(nullptr);
}

}  // namespace
}  // namespace game
