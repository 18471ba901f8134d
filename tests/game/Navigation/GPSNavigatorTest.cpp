// SPDX-License-Identifier: MIT
// The full-screen map: calibration and projection, the marker, drag, zoom and icons.

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Navigation/GPSNavigator.h"
#include "game/Navigation/MapProjectable.h"
#include "game/Navigation/NavigationRegistration.h"
#include "game/UI/GestureDetector.h"
#include "tests/support/MathMatchers.h"

namespace game {
namespace {

using td::Vector2;
using td::Vector3;
using td::test::Near;

// Drives the full-screen map through a small UI tree and a car object, then compares positions,
// scales and texts with values worked out by hand. The fixture pairs three world points with three
// picture points, so one world unit is half a picture unit, and the expected coordinates rest on
// that ratio. Open activates the panel, and Frames steps the application so that the map can
// centre, place its marker and advance a zoom. Drags and pinches are made by calling the
// detector's onMove and onZoom directly.
constexpr double FRAME = 1.0 / 60;

class Map : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterNavigation(app);
    app.MakeCurrent();
    td::GameObject* canvas = td::CreateUiObject(app, "Canvas");
    canvas->AddComponent<td::Canvas>();
    detector = canvas->AddComponent<Tarn::GestureDetector>();
    panel = td::CreateUiObject(app, "GPSMap", canvas->transform());
    picture = td::CreateUiObject(app, "Picture", panel->transform())->GetComponent<td::RectTransform>();
    marker = td::CreateUiObject(app, "Position", panel->transform())->GetComponent<td::RectTransform>();
    icons = td::CreateUiObject(app, "Icons", picture->transform())->GetComponent<td::RectTransform>();
    zoomText = td::CreateUiObject(app, "Zoom", panel->transform())->AddComponent<td::Text>();
    car = app.CreateGameObject("Car")->transform();

    // The panel is switched off before the component is added, so the map does not open while its
    // references are still null, and a test can change fields until it calls Open.
    panel->SetActive(false);
    map = panel->AddComponent<GPSNavigator>();
    map->bottomLeft = Point("BL", Vector3(-500, 0, -500), Vector2(-250, -250));
    map->bottomRight = Point("BR", Vector3(500, 0, -500), Vector2(250, -250));
    map->topRight = Point("TR", Vector3(500, 0, 500), Vector2(250, 250));
    map->minimapRect = picture;
    map->positionRect = marker;
    map->container = icons;
    map->zoomFactorText = zoomText;
    map->gesture = detector;
    map->target = car;
  }

  GPSNavigator::GPSPoint Point(const char* name, Vector3 world, Vector2 local) {
    td::Transform* w = app.CreateGameObject(name)->transform();
    w->SetPosition(world);
    td::GameObject* p = td::CreateUiObject(app, name, picture->transform());
    p->transform()->SetLocalPosition(Vector3(local.x, local.y, 0));
    return {w, p->GetComponent<td::RectTransform>()};
  }

  void Open() { panel->SetActive(true); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app.Step(FRAME);
  }

  td::Application app;
  Tarn::GestureDetector* detector = nullptr;
  td::GameObject* panel = nullptr;
  td::RectTransform* picture = nullptr;
  td::RectTransform* marker = nullptr;
  td::RectTransform* icons = nullptr;
  td::Text* zoomText = nullptr;
  td::Transform* car = nullptr;
  GPSNavigator* map = nullptr;
};

TEST_F(Map, ProjectsTheGroundPlaneThroughTheCalibrationPoints) {
  Open();
  EXPECT_FLOAT_EQ(map->xDistance3d, 1000);
  EXPECT_FLOAT_EQ(map->yDistance2d, 500);
  struct Case {
    Vector3 world;
    Vector3 picture;
  };
  // Each axis runs from the bottom-left point by its own scale and the height is dropped: (250, 3,
  // -250) gives x = -250 + 750 × 0.5 = 125 and y = -250 + 250 × 0.5 = -125.
  for (Case c : {Case{{-500, 0, -500}, {-250, -250, 0}}, Case{{500, 0, -500}, {250, -250, 0}},
                 Case{{500, 0, 500}, {250, 250, 0}}, Case{{0, 10, 0}, {0, 0, 0}}, Case{{-500, 0, 500}, {-250, 250, 0}},
                 Case{{250, 3, -250}, {125, -125, 0}},
                 // East of the bottom-right point: further east on the picture, not mirrored back.
                 Case{{700, 0, -500}, {350, -250, 0}}, Case{{900, 0, 100}, {450, 50, 0}}}) {
    SCOPED_TRACE(testing::Message() << c.world.x << ", " << c.world.z);
    EXPECT_TRUE(Near(map->CalculateScreenPosition(c.world), c.picture, 1e-3f));
  }
}

TEST_F(Map, ZeroCalibrationSpanCollapsesTheAxisInsteadOfDividingByZero) {
  // Top-right now has the same z as the other two points, so the vertical world span is 0. z = 300
  // then lands on the bottom edge, -250, while x still projects normally.
  map->topRight.pos3dTransform->SetPosition(Vector3(500, 0, -500));
  Open();
  Vector3 p = map->CalculateScreenPosition(Vector3(0, 0, 300));
  EXPECT_FLOAT_EQ(p.x, 0);
  EXPECT_FLOAT_EQ(p.y, -250);
}

TEST_F(Map, OpensCentredOnTheTargetWithTheMarkerTurnedByItsHeading) {
  // (100, 200) projects to (50, 100). The offset is its negative, (-50, -100), and the picture
  // moves by the offset times the zoom of 5, to (-250, -500).
  car->SetPosition(Vector3(100, 0, 200));
  car->SetEulerAngles(Vector3(0, 30, 0));
  map->rotationOffset = Vector3(0, 15, 0);
  Open();
  Frames(1);
  EXPECT_EQ(zoomText->text, "5.0x");
  EXPECT_TRUE(Near(marker->transform()->GetLocalPosition(), Vector3(50, 100, 0), 1e-3f));
  EXPECT_EQ(map->offset, Vector2(-50, -100));
  EXPECT_TRUE(Near(picture->transform()->GetLocalPosition(), Vector3(-250, -500, 0), 1e-3f));
  EXPECT_TRUE(Near(picture->transform()->GetLocalScale(), Vector3(5, 5, 5), 1e-3f));
  // Heading 30 plus offset 15 is 45, negated because a positive turn about z runs
  // counter-clockwise on the screen while a heading grows clockwise.
  EXPECT_LT(td::Quaternion::Angle(marker->transform()->GetLocalRotation(), td::Quaternion::Euler(0, 0, -45)), 0.01f);

  map->type = GPSNavigator::MapType::DYNAMIC;
  Frames(1);
  EXPECT_TRUE(Near(picture->transform()->GetLocalPosition(), Vector3(-250, -500, 0), 1e-3f));
  EXPECT_TRUE(Near(marker->transform()->GetLocalPosition(), Vector3(0, 0, 0), 1e-3f));

  // Closing and opening again centres anew at the default zoom.
  map->SetZoomFactor(8);
  map->offset = Vector2(7, 7);
  panel->SetActive(false);
  Open();
  EXPECT_FLOAT_EQ(map->ZoomFactor(), 5);
  EXPECT_TRUE(map->moveToPlayerPosition);
}

TEST_F(Map, DragMovesThePictureByTheDragWhateverTheZoomUpToMaxOffset) {
  Open();
  // The first frame centres on the car, which stands at the world origin and so gives a zero
  // offset; without it the centring would still be due and could overwrite the drag.
  Frames(1);
  ASSERT_EQ(map->offset, Vector2(0, 0));
  detector->onMove(Vector2(100, 0));
  EXPECT_FLOAT_EQ(map->offset.x, 20) << "100 pixels at zoom 5";
  // The offset is kept in unzoomed picture units, so 20 × 5 moves the picture by the 100 pixels
  // dragged.
  Frames(1);
  EXPECT_FLOAT_EQ(picture->transform()->GetLocalPosition().x, 100);

  // 5000 / 5 would add 1000 to the offset; the limit holds the length of the whole vector at 200,
  // not each axis.
  detector->onMove(Vector2(0, 5000));
  EXPECT_NEAR(map->offset.Magnitude(), 200, 1e-3f);

  // Closed, the map takes no drags.
  panel->SetActive(false);
  const Vector2 kept = map->offset;
  detector->onMove(Vector2(100, 0));
  EXPECT_EQ(map->offset, kept);
}

TEST_F(Map, ZoomButtonsAnimateToTheGoalWithinTheLimits) {
  Open();
  map->ZoomIn();
  EXPECT_FLOAT_EQ(map->targetZoom, 6);
  Frames(30);
  EXPECT_EQ(map->ZoomFactor(), 6.0f) << "a zoom ends exactly on its goal";
  EXPECT_EQ(map->RunningRoutineCount(), 0u);

  // The goal moves at once with each press and is held in range: 6 + 8 stops at 10, then 10 - 12
  // stops at 1.
  for (int i = 0; i < 8; ++i) map->ZoomIn();
  EXPECT_FLOAT_EQ(map->targetZoom, 10);
  for (int i = 0; i < 12; ++i) map->ZoomOut();
  EXPECT_FLOAT_EQ(map->targetZoom, 1);
  Frames(30);
  EXPECT_EQ(map->ZoomFactor(), 1.0f);
  EXPECT_EQ(map->RunningRoutineCount(), 0u) << "a new zoom stops the previous one";

  struct Case {
    float set, read;
  };
  // legendScale is the inverse of the limited zoom, not of the requested one: 20 is cut to 10 and
  // gives 0.1.
  for (Case c : {Case{0.5f, 1}, Case{3, 3}, Case{20, 10}}) {
    map->SetZoomFactor(c.set);
    EXPECT_FLOAT_EQ(map->ZoomFactor(), c.read);
    EXPECT_FLOAT_EQ(map->legendScale.x, 1 / c.read);
  }
}

TEST_F(Map, SpreadingFingersZoomsInWithinTheLimits) {
  map->zoomSpeed = 0.05f;
  Open();
  // A negative value zooms in: 5 + 20 × 0.05 = 6. The larger pinches would reach 56 and -40 and
  // are cut to 10 and 1.
  detector->onZoom(-20);  // fingers 20 pixels further apart
  EXPECT_FLOAT_EQ(map->ZoomFactor(), 6);
  EXPECT_FLOAT_EQ(map->targetZoom, 6) << "the buttons go on from the pinched zoom";
  detector->onZoom(-1000);
  EXPECT_FLOAT_EQ(map->ZoomFactor(), 10);
  detector->onZoom(1000);
  EXPECT_FLOAT_EQ(map->ZoomFactor(), 1);
}

TEST_F(Map, IconsComeAndGoWithTheirObjects) {
  td::GameObject* station = app.CreateGameObject("Station");
  station->transform()->SetPosition(Vector3(-500, 0, 500));
  station->SetActive(false);
  auto* plain = station->AddComponent<MapProjectable>();
  plain->scale = 2;
  td::GameObject* sign = app.CreateGameObject("Sign");
  sign->SetActive(false);
  auto* legend = sign->AddComponent<LegendMapProjectable>();

  station->SetActive(true);  // the map is closed: no icon yet
  EXPECT_TRUE(map->mapObjects.empty());
  Open();  // opening picks it up
  ASSERT_NE(map->IconOf(station->transform()), nullptr);
  sign->SetActive(true);
  ASSERT_NE(map->IconOf(sign->transform()), nullptr);
  ASSERT_EQ(map->legendIcons.size(), 1u);
  Frames(1);

  td::RectTransform* stationIcon = map->IconOf(station->transform());
  EXPECT_TRUE(Near(stationIcon->transform()->GetLocalPosition(), Vector3(-250, 250, 0), 1e-3f));
  EXPECT_TRUE(Near(stationIcon->transform()->GetLocalScale(), Vector3(2, 2, 2), 1e-3f));
  ASSERT_NE(plain->image.Get(), nullptr);
  // The icons hang under the picture, which is scaled by 5; 1 / 5 keeps a legend icon at a
  // constant size on the screen, whereas the plain icon of scale 2 grows with the zoom.
  EXPECT_TRUE(Near(map->IconOf(sign->transform())->transform()->GetLocalScale(), Vector3(0.2f, 0.2f, 0.2f), 1e-3f));

  station->SetActive(false);
  EXPECT_EQ(map->IconOf(station->transform()), nullptr);
  EXPECT_EQ(plain->image.Get(), nullptr);
  app.Destroy(sign);
  Frames(1);
  EXPECT_TRUE(map->mapObjects.empty());
  EXPECT_TRUE(map->legendIcons.empty());
  EXPECT_EQ(icons->transform()->GetChildCount(), 0u) << "icon objects are destroyed";
  (void)legend;
}

TEST_F(Map, TargetMarkerShowsTheProjectedNavigationTarget) {
  // goal is the sign drawn on the picture. SetTarget takes the place to show, which is separate
  // from map->target, the object the map centres on.
  td::RectTransform* goal = td::CreateUiObject(app, "Goal", picture->transform())->GetComponent<td::RectTransform>();
  map->targetTransform = goal;
  Open();
  EXPECT_FALSE(goal->gameObject()->IsActiveSelf());
  td::Transform* where = app.CreateGameObject("Where")->transform();
  where->SetPosition(Vector3(0, 0, 500));
  map->SetTarget(where);
  EXPECT_TRUE(goal->gameObject()->IsActiveSelf());
  // Placed by SetTarget itself, with no frame in between: y = -250 + 1000 × 0.5 = 250.
  EXPECT_TRUE(Near(goal->transform()->GetLocalPosition(), Vector3(0, 250, 0), 1e-3f));
  map->SetTarget(nullptr);
  EXPECT_FALSE(goal->gameObject()->IsActiveSelf());
}

TEST_F(Map, WithoutATargetNothingMovesButTheZoomTextIsWritten) {
  map->target = nullptr;
  Open();
  // Moved off the origin after opening, so that a frame that still wrote the position would be
  // noticed.
  picture->transform()->SetLocalPosition(Vector3(1, 2, 0));
  Frames(1);
  EXPECT_EQ(picture->transform()->GetLocalPosition(), Vector3(1, 2, 0));
  EXPECT_EQ(zoomText->text, "5.0x");
}

}  // namespace
}  // namespace game
