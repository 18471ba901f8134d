// SPDX-License-Identifier: MIT
// The drowning sequence: grey picture and time to a stop while the car stays in the water,
// everything back when it leaves before that.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ColorCorrection.h"
#include "game/Driving/DrivingRegistration.h"
#include "game/Driving/DrownController.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarController.h"

namespace game {
namespace {

// Moves a car in and out of a water trigger and lets the physics steps report it, so the whole
// path from contact to picture, sound and panels is exercised. While the car stays in, the
// controller eases saturation, time scale and volume down together, until it stops the game and
// swaps the wasted panel for the restart one. Leaving earlier puts back the values from before the
// fall. Steps are counted in real frames, so they go on at the same pace while game time slows.
constexpr double FRAME = 1.0 / 60.0;

class Drowning : public ::testing::Test {
 protected:
  Drowning() {
    RegisterDriving(app);
    td::GameObject* eye = app.CreateGameObject("Camera");
    effect = eye->AddComponent<td::ColorCorrectionEffect>();
    effect->saturation = 0.8f;  // the town's own grading
    camera = eye->AddComponent<td::vehicle::CarCamera>();
    // Switched off so that the camera does not act on the scene; the tests only read its mode.
    camera->SetEnabled(false);
    // Starts in a mode other than the one used for the fall, so that both the change and the way
    // back can be seen.
    camera->cameraMode = td::vehicle::CameraMode::FPS;
    td::GameObject* pool = app.CreateGameObject("Water");
    // Asleep until every reference below is assigned, so that the controller wakes with all of
    // them in place.
    pool->SetActive(false);
    auto* box = pool->AddComponent<td::BoxCollider>();
    box->SetSize(td::Vector3(10, 2, 10));
    box->SetIsTrigger(true);
    drown = pool->AddComponent<DrownController>();
    drown->colorCorrection = effect;
    drown->cameraController = camera;
    wasted = app.CreateGameObject("Wasted");
    restart = app.CreateGameObject("Restart");
    drown->wastedGUI = wasted;
    drown->restartGui = restart;
    pool->SetActive(true);
    car = app.CreateGameObject("Car");
    // Far outside the water, which reaches 5 units from the origin along x and z.
    car->transform()->SetPosition(td::Vector3(50, 0, 0));
    car->AddComponent<td::BoxCollider>();
    auto* body = car->AddComponent<td::Rigidbody>();
    // A trigger needs a rigidbody on one side to report contacts. A kinematic one stays where the
    // test puts it.
    body->SetIsKinematic(true);
  }
  void Seconds(double s) {
    // Rounded, since 0.1 s divided by the frame may come out just below 6 and a plain cast would
    // lose a frame.
    for (int i = 0; i < static_cast<int>(std::lround(s / FRAME)); ++i) app.Step(FRAME);
  }
  void In() {
    car->transform()->SetPosition(td::Vector3::Zero());
    // Six frames, so that a physics step can see the new position and report the contact.
    Seconds(0.1);
  }
  void Out() {
    car->transform()->SetPosition(td::Vector3(50, 0, 0));
    Seconds(0.1);
  }

  td::Application app;
  td::Application::Scope scope{app};
  td::ColorCorrectionEffect* effect = nullptr;
  td::vehicle::CarCamera* camera = nullptr;
  DrownController* drown = nullptr;
  td::GameObject* wasted = nullptr;
  td::GameObject* restart = nullptr;
  td::GameObject* car = nullptr;
};

TEST_F(Drowning, StayingInTheWaterGreysThePictureAndStopsTheGameWithTheRestartPanel) {
  // The panel was created active, so the controller has hidden it on waking.
  EXPECT_FALSE(wasted->IsActiveSelf());
  In();
  EXPECT_TRUE(drown->IsSinking());
  EXPECT_TRUE(wasted->IsActiveSelf());
  EXPECT_EQ(camera->cameraMode, td::vehicle::CameraMode::TPS) << "the fall is seen from behind";
  Seconds(3);
  EXPECT_LT(effect->saturation, 0.8f);
  EXPECT_LT(td::Time::GetTimeScale(), 1.0f);
  // Below the threshold the controller stops time altogether, so this shows the fall is still
  // under way after 3 s.
  EXPECT_GT(td::Time::GetTimeScale(), drown->timeTreshold);
  EXPECT_NEAR(td::AudioListener::GetVolume(), td::Time::GetTimeScale(), 0.02f);
  Seconds(12);  // a critically damped fall of 5 s passes 0.05 after about 12 s
  EXPECT_TRUE(drown->IsStopped());
  // Exactly zero, although easing alone would only come close: the stop sets the final values.
  EXPECT_FLOAT_EQ(td::Time::GetTimeScale(), 0);
  EXPECT_FLOAT_EQ(effect->saturation, 0);
  EXPECT_FALSE(wasted->IsActiveSelf());
  EXPECT_TRUE(restart->IsActiveSelf());
  EXPECT_TRUE(td::AudioListener::IsPaused());

  drown->OnBtnRestart();  // the game runs again for the restart
  EXPECT_FLOAT_EQ(td::Time::GetTimeScale(), 1);
  EXPECT_FALSE(td::AudioListener::IsPaused());
}

// Mend: leaving the water used to restore the eased saturation, so the picture stayed grey;
// a second fall also started with the first one's smoothing speed.
TEST_F(Drowning, LeavingBeforeTheStopBringsEverythingBackAndEachFallStartsAfresh) {
  In();
  Seconds(4);
  const float firstFallSaturation = effect->saturation;
  // Makes sure that the fall went far enough for the comparisons below to mean something.
  ASSERT_LT(firstFallSaturation, 0.5f);
  Out();
  EXPECT_FALSE(drown->IsSinking());
  EXPECT_FLOAT_EQ(effect->saturation, 0.8f) << "the picture's own colours, not the eased grey";
  EXPECT_FLOAT_EQ(td::Time::GetTimeScale(), 1);
  EXPECT_FLOAT_EQ(td::AudioListener::GetVolume(), 1);
  EXPECT_EQ(camera->cameraMode, td::vehicle::CameraMode::FPS);
  EXPECT_FALSE(wasted->IsActiveSelf());

  In();
  Seconds(4);
  // Both readings are taken after the same number of frames. Smoothing speed left over from the
  // first fall would make this one greyer.
  EXPECT_NEAR(effect->saturation, firstFallSaturation, 0.02f) << "the same fall as the first";
}

}  // namespace
}  // namespace game
