// SPDX-License-Identifier: MIT
// The on-foot kit: the controller walks along its heading, stops at walls, jumps and lands,
// and the input controller hands it the pad, the keys and the look drag.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/PointerEvents.h"
#include "game/Driving/DrivingRegistration.h"
#include "game/Driving/FirstPersonKit.h"

namespace game {
namespace {

// Drives the walker through keys and drag events and reads back its position, heading and pitch.
// The input controller turns these into orders for the motor, which moves the object as the
// application steps; a drag acts at once, without a step.
constexpr double FRAME = 1.0 / 60.0;

class FirstPerson : public ::testing::Test {
 protected:
  FirstPerson() {
    RegisterDriving(app);
    player = app.CreateGameObject("Walker");
    // Progress then shows in x alone, and a z other than 0 means that the heading was ignored.
    player->transform()->SetEulerAngles(td::Vector3(0, 90, 0));  // facing +x
    app.CreateGameObject("Eyes", player->transform())->transform()->SetLocalPosition(td::Vector3(0, 1.7f, 0));
    motor = player->AddComponent<FirstPersonController>();
    input = player->AddComponent<FPSInputController>();
  }
  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(std::lround(s / FRAME)); ++i) app.Step(FRAME);
  }

  td::Application app;
  td::Application::Scope scope{app};
  td::GameObject* player = nullptr;
  FirstPersonController* motor = nullptr;
  FPSInputController* input = nullptr;
};

TEST_F(FirstPerson, TheKeysWalkAlongTheHeadingUntilAWall) {
  app.GetInput().PressKey(td::KeyCode::W);
  Seconds(1);
  EXPECT_NEAR(player->transform()->GetPosition().x, motor->speed, 0.1f);
  EXPECT_NEAR(player->transform()->GetPosition().z, 0, 1e-3f);

  td::GameObject* wall = app.CreateGameObject("Wall");
  wall->transform()->SetPosition(td::Vector3(8, 1, 0));
  // Its near face is at x 7.5. The walker's position has to stay short of that, and the check at
  // 6.5 leaves it up to one unit for its own width.
  wall->AddComponent<td::BoxCollider>()->SetSize(td::Vector3(1, 4, 10));
  Seconds(3);
  EXPECT_LT(player->transform()->GetPosition().x, 7.5f) << "stopped before the wall";
  EXPECT_GT(player->transform()->GetPosition().x, 6.5f);
  app.GetInput().ReleaseKey(td::KeyCode::W);
}

TEST_F(FirstPerson, AJumpRisesAndLandsWhereItStarted) {
  app.GetInput().PressKey(td::KeyCode::Space);
  Seconds(0.2);
  // Released in the air, so that landing does not start another jump.
  app.GetInput().ReleaseKey(td::KeyCode::Space);
  EXPECT_FALSE(motor->IsGrounded());
  EXPECT_GT(player->transform()->GetPosition().y, 0.5f);
  Seconds(1.5);
  EXPECT_TRUE(motor->IsGrounded());
  // No floor is built, so the walker has to come down to exactly the height it left.
  EXPECT_FLOAT_EQ(player->transform()->GetPosition().y, 0);
}

TEST_F(FirstPerson, TheLookDragTurnsTheHeadingAndHoldsThePitch) {
  td::PointerEventData drag;
  drag.delta = td::Vector2(200, 0);  // x 0.05: 10 degrees
  input->OnDrag(drag);
  // 200 px times 0.05 is 10 degrees, added to the starting heading of 90.
  EXPECT_NEAR(player->transform()->GetEulerAngles().y, 100, 1e-3f);
  // Far more than the pitch range, so the result must be the limit itself.
  drag.delta = td::Vector2(0, -4000);
  input->OnDrag(drag);
  EXPECT_FLOAT_EQ(motor->Pitch(), motor->maxPitch);
  input->zoomFactorSensMult = 0;  // a broken zoom factor turns nothing
  drag.delta = td::Vector2(200, 0);
  input->OnDrag(drag);
  // Still 100: the drag was ignored and the heading is a usable number.
  EXPECT_NEAR(player->transform()->GetEulerAngles().y, 100, 1e-3f);
}

}  // namespace
}  // namespace game
