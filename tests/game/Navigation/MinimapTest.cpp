// SPDX-License-Identifier: MIT
// The corner minimap, its route trace and the world arrow.

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Navigation/MinimapController.h"
#include "game/Navigation/MinimapPathGraphic.h"
#include "game/Navigation/NavigationRegistration.h"
#include "game/Navigation/Navigator.h"
#include "tests/support/MathMatchers.h"

namespace game {
namespace {

using td::Vector3;
using td::test::Near;

// Places a car in the world, steps the application and checks where the minimap draws it.
// MinimapController scales the car's position by 0.261, lays x and z onto the picture and writes
// the result to the marker or, for DYNAMIC_MAP, to the picture. With drawPath set it also hands
// the point to MinimapPathGraphic, which adds it to the next mesh it builds. The WorldArrow
// fixture covers Navigator, which works from a position it copied when the target was set.
class Minimap : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterNavigation(app);
    app.MakeCurrent();
    td::GameObject* hud = td::CreateUiObject(app, "Minimap");
    picture = td::CreateUiObject(app, "Picture", hud->transform())->GetComponent<td::RectTransform>();
    picture->gameObject()->AddComponent<td::Image>();
    marker = td::CreateUiObject(app, "Marker", hud->transform())->GetComponent<td::RectTransform>();
    trace = td::CreateUiObject(app, "Trace", hud->transform())->AddComponent<MinimapPathGraphic>();
    minimap = hud->AddComponent<MinimapController>();
    minimap->minimapRect = picture;
    minimap->positionRect = marker;
    minimap->pathGraphic = trace;
    car = app.CreateGameObject("Car")->transform();
    car->SetPosition(Vector3(1000, 5, -2000));
    minimap->target = car;
  }

  td::Application app;
  td::RectTransform* picture = nullptr;
  td::RectTransform* marker = nullptr;
  MinimapPathGraphic* trace = nullptr;
  MinimapController* minimap = nullptr;
  td::Transform* car = nullptr;
};

TEST_F(Minimap, ScalesTheWorldOntoThePictureInBothMapTypes) {
  minimap->positionOffset = Vector3(10, 0, 20);
  app.Step(0.02);
  EXPECT_TRUE(picture->gameObject()->GetComponent<td::Image>()->preserveAspect);
  // (1000, 5, -2000) × 0.261 + (10, 0, 20), x and z onto the picture, the height to depth.
  EXPECT_TRUE(Near(marker->transform()->GetLocalPosition(), Vector3(271, -502, 1.305f), 1e-3f));
  EXPECT_TRUE(Near(picture->transform()->GetLocalPosition(), Vector3(0, 0, 0), 1e-3f));

  minimap->mapType = MinimapController::MapType::DYNAMIC_MAP;
  // Cleared by hand, so that a zero after the step shows the position went to the picture and not
  // to the marker as well.
  marker->transform()->SetLocalPosition(Vector3::Zero());
  app.Step(0.02);
  EXPECT_TRUE(Near(picture->transform()->GetLocalPosition(), Vector3(271, -502, 1.305f), 1e-3f));
  EXPECT_TRUE(Near(marker->transform()->GetLocalPosition(), Vector3(0, 0, 0), 1e-3f));
}

TEST_F(Minimap, MarkerTurnsWithTheHeadingAndTheTraceTakesThePoint) {
  car->SetEulerAngles(Vector3(0, 40, 0));
  minimap->rotationOffset = Vector3(0, 5, 0);
  app.Step(0.02);
  EXPECT_LT(td::Quaternion::Angle(marker->transform()->GetLocalRotation(), td::Quaternion::Euler(0, 0, -45)), 0.01f);
  EXPECT_EQ(trace->PathPoint(), Vector3::Zero()) << "no trace without drawPath";

  minimap->drawPath = true;
  // Green 0.5 ends up as a byte: 0.5 × 255 = 127.5, rounded up to 128.
  trace->pathColor = td::Color(1, 0.5f, 0, 1);
  app.Step(0.02);
  EXPECT_TRUE(Near(trace->PathPoint(), Vector3(261, -522, 1.305f), 1e-3f));
  td::UiMesh mesh;
  trace->BuildMesh(mesh);
  ASSERT_EQ(mesh.vertices.size(), 5u) << "the rectangle's four, then the point";
  EXPECT_TRUE(Near(mesh.vertices.back().position, Vector3(261, -522, 1.305f), 1e-3f));
  EXPECT_FLOAT_EQ(mesh.vertices.back().color.g, 128.0f / 255);
  EXPECT_EQ(mesh.indices.size(), 6u) << "no triangle for the point";
  // The same mesh goes in again: a count of 4 rather than 9 shows that BuildMesh replaces what the
  // mesh held before.
  trace->BuildMesh(mesh);
  EXPECT_EQ(mesh.vertices.size(), 4u) << "the point is used up";
}

TEST_F(Minimap, WithoutTargetOrPictureNothingMoves) {
  for (bool dropTarget : {true, false}) {
    SCOPED_TRACE(dropTarget ? "no target" : "no picture");
    marker->transform()->SetLocalPosition(Vector3(1, 1, 0));
    if (dropTarget) minimap->target = nullptr;
    else {
      // The target comes back, so that the second pass lacks the picture alone.
      minimap->target = car;
      minimap->minimapRect = nullptr;
    }
    app.Step(0.02);
    EXPECT_EQ(marker->transform()->GetLocalPosition(), Vector3(1, 1, 0));
  }
}

class WorldArrow : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterNavigation(app);
    app.MakeCurrent();
    arrow = app.CreateGameObject("Arrow")->AddComponent<Navigator>();
    goal = app.CreateGameObject("Goal");
    app.Step(0.02);  // the arrow takes its transform when it starts
  }

  td::Application app;
  Navigator* arrow = nullptr;
  td::GameObject* goal = nullptr;
};

TEST_F(WorldArrow, RemembersWhereTheTargetWasAndTurnsAboutItsZAxisOnly) {
  goal->transform()->SetPosition(Vector3(3, 4, 10));
  arrow->SetTarget(goal);
  // Moved after SetTarget, so targetCalc shows a copied position and not a live one; a caller has
  // to set the target again to follow a moving object.
  goal->transform()->SetPosition(Vector3(-50, 0, 0));
  EXPECT_EQ(arrow->targetCalc, Vector3(3, 4, 10));
  for (int i = 0; i < 20; ++i) app.Step(0.02);
  td::Quaternion q = arrow->transform()->GetRotation();
  // With x and y of the quaternion at zero, what remains is a turn about z.
  EXPECT_FLOAT_EQ(q.x, 0);
  EXPECT_FLOAT_EQ(q.y, 0);
}

TEST_F(WorldArrow, NoDirectionOrAStraightBehindKeepTheRotation) {
  // A half turn about y cannot result from a turn about z, so a kept rotation can be told from a
  // freshly computed one.
  const td::Quaternion turned = td::Quaternion::Euler(0, 180, 0);
  struct Case {
    const char* what;
    Vector3 goal;
  };
  // The first goal gives a direction of zero length and the second is exactly opposite to world
  // forward, where no single turning axis exists; neither may produce a new rotation.
  for (Case c : {Case{"at the arrow", Vector3(0, 0, 0)}, Case{"straight behind in the world", Vector3(0, 0, -10)}}) {
    SCOPED_TRACE(c.what);
    arrow->transform()->SetRotation(turned);
    goal->transform()->SetPosition(c.goal);
    arrow->SetTarget(goal);
    app.Step(0.02);
    EXPECT_LT(td::Quaternion::Angle(arrow->transform()->GetRotation(), turned), 0.01f);
  }
}

}  // namespace
}  // namespace game
