// SPDX-License-Identifier: MIT
// Camera-facing objects: the facing rule, the custom pivot, no target and no direction.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/Environment/Billboards.h"
#include "game/Environment/EnvironmentRegistration.h"
#include "tests/support/MathMatchers.h"

namespace game {
namespace {

// The object's forward direction after turning, compared with the expected one.
void ExpectFacing(const td::Transform& t, td::Vector3 direction) {
  EXPECT_TRUE(td::test::Near(t.GetForward(), direction.Normalized()));
}

class Billboards : public ::testing::Test {
 protected:
  Billboards() { RegisterEnvironment(app); }
  td::Application app;
  td::Application::Scope scope{app};
};

TEST_F(Billboards, BothFormsFaceTheTargetFromTheirMainTransform) {
  td::GameObject* camera = app.CreateGameObject("Camera");
  camera->transform()->SetPosition(td::Vector3(10, 5, 0));
  for (bool canvas : {false, true}) {
    SCOPED_TRACE(canvas ? "canvas" : "object");
    td::GameObject* go = canvas ? td::CreateUiObject(app, "Card") : app.CreateGameObject("Sign");
    BillboardObject* b = canvas ? go->AddComponent<CanvasBillboard>() : go->AddComponent<BillboardObject>();
    b->lookTransform = camera->transform();
    app.Step(0.05);
    ExpectFacing(*go->transform(), td::Vector3(10, 5, 0));
    EXPECT_NEAR(go->transform()->GetUp().y, std::sqrt(100.0f) / std::sqrt(125.0f), 1e-4f);  // world up kept up

    // A card offset from its pivot faces the camera from the pivot's point of view.
    td::GameObject* pivot = app.CreateGameObject("Pivot");
    pivot->transform()->SetPosition(td::Vector3(0, 0, 5));
    td::GameObject* offset = canvas ? td::CreateUiObject(app, "Card2") : app.CreateGameObject("Sign2");
    offset->SetActive(false);  // set up before it wakes
    BillboardObject* o = canvas ? offset->AddComponent<CanvasBillboard>() : offset->AddComponent<BillboardObject>();
    o->useCustomTransform = true;
    o->customTransform = pivot->transform();
    o->lookTransform = camera->transform();
    offset->SetActive(true);
    app.Step(0.05);
    ExpectFacing(*offset->transform(), td::Vector3(10, 5, -5));
    if (canvas) {
      EXPECT_NE(static_cast<CanvasBillboard*>(b)->selfRect.Get(), nullptr);
    }
  }
}

TEST_F(Billboards, KeepsItsRotationWithoutTargetOrDirection) {
  const td::Quaternion placed = td::Quaternion::Euler(td::Vector3(0, 30, 0));
  td::GameObject* go = app.CreateGameObject("Sign");
  go->transform()->SetRotation(placed);
  auto* b = go->AddComponent<BillboardObject>();
  app.Step(0.05);  // no target
  EXPECT_LT(td::Quaternion::Angle(go->transform()->GetRotation(), placed), 1e-3f);

  b->lookTransform = go->transform();  // the target at the origin point: no direction
  app.Step(0.05);
  const td::Quaternion q = go->transform()->GetRotation();
  EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
  EXPECT_LT(td::Quaternion::Angle(q, placed), 1e-3f);
  EXPECT_LT(td::Quaternion::Angle(BillboardObject::FacingRotation(placed, {}, td::Vector3(NAN, 0, 0)), placed), 1e-3f);
}

}  // namespace
}  // namespace game
