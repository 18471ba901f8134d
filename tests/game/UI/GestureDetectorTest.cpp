// SPDX-License-Identifier: MIT
// Gestures from the pointer and two-finger touches, limited to the overlay's area.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/UI/GestureDetector.h"
#include "game/UI/ScreenKit.h"

namespace game {
namespace {

using Tarn::GestureDetector;
using td::Vector2;

// Feeds pointer and touch input to a GestureDetector and records the moves, swipes and zooms it
// reports. Input calls only set state, and the detector reacts when the next frame is stepped, so
// the helpers pair each change with one frame. Deltas are measured from the position recorded in
// the frame before, which makes the order and number of frames part of every expected value. The
// tests at the end work without the fixture, on the overlay without a canvas and on the shared
// instance.
constexpr double FRAME = 1.0 / 60;

// Sets up a scaled canvas with an overlay and a detector, and collects what the detector reports.
// The detector is added while the canvas is inactive, so that touchOverlay and the scale are in
// place when it is enabled. The listeners capture the fixture and write to its vectors.
class Gestures : public ::testing::Test {
 protected:
  void SetUp() override {
    app.MakeCurrent();
    ScreenKit ui(app);
    canvasObject = ui.Canvas("Canvas");
    canvasObject->GetComponent<td::Canvas>()->SetScaleFactor(2);
    // On screen, at scale 2: x 200..600, y 200..400.
    overlay = ui.Place(canvasObject, "Overlay", {100, 100, 200, 100})->GetComponent<td::RectTransform>();
    canvasObject->SetActive(false);
    detector = canvasObject->AddComponent<GestureDetector>();
    detector->touchOverlay = overlay;
    canvasObject->SetActive(true);
    detector->onMove.AddListener([this](Vector2 d) { moves.push_back(d); });
    detector->onSwipe.AddListener([this](Vector2 d) { swipes.push_back(d); });
  }

  td::Input& In() { return app.GetInput(); }
  void Frame() { app.Step(FRAME); }
  // Position and button are set before the one frame, so the detector sees the press already at p
  // and the first movement is zero.
  void PressAt(Vector2 p) {
    In().SetPointerPosition(p);
    In().PressPointer(0);
    Frame();
  }
  void MoveTo(Vector2 p) {
    In().SetPointerPosition(p);
    Frame();
  }
  // The jump to p and the release fall in the same frame, so that frame's movement becomes the
  // swipe and not another move.
  void ReleaseAt(Vector2 p) {
    In().SetPointerPosition(p);
    In().ReleasePointer(0);
    Frame();
  }

  td::Application app;
  td::GameObject* canvasObject = nullptr;
  td::RectTransform* overlay = nullptr;
  GestureDetector* detector = nullptr;
  std::vector<Vector2> moves;
  std::vector<Vector2> swipes;
};

TEST_F(Gestures, AreaFollowsTheOverlayAtTheCanvasScale) {
  struct Case {
    Vector2 point;
    bool inside;
  };
  // Points on the edge count as inside and one pixel beyond doesn't. The point 150, 150 would be
  // inside if the overlay's units were taken without the scale of 2.
  for (Case c : {Case{{200, 200}, true}, Case{{600, 400}, true}, Case{{400, 300}, true}, Case{{199, 300}, false},
                 Case{{601, 300}, false}, Case{{400, 199}, false}, Case{{400, 401}, false},
                 Case{{150, 150}, false}}) {
    SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
    EXPECT_EQ(detector->InArea(c.point), c.inside);
  }
}

TEST_F(Gestures, MovesWhileHeldAndSwipesTheLastFrameOnRelease) {
  PressAt({300, 300});
  EXPECT_TRUE(detector->isPressed);
  MoveTo({310, 305});
  MoveTo({330, 300});
  ReleaseAt({335, 310});
  // The press frame moves by nothing; then each frame's movement.
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_EQ(moves[0], Vector2(0, 0));
  EXPECT_EQ(moves[1], Vector2(10, 5));
  EXPECT_EQ(moves[2], Vector2(20, -5));
  ASSERT_EQ(swipes.size(), 1u);
  EXPECT_EQ(swipes[0], Vector2(5, 10)) << "the release frame's movement, not the press's";
  EXPECT_FALSE(detector->isPressed);
}

TEST_F(Gestures, LeavingTheAreaEndsThePressWithoutASwipe) {
  PressAt({300, 300});
  // x = 700 is past the right edge at 600. The frame that leaves reports no move, so the one move
  // counted below is the zero move of the press.
  MoveTo({700, 300});
  EXPECT_FALSE(detector->isPressed);
  ReleaseAt({700, 300});
  EXPECT_TRUE(swipes.empty());
  EXPECT_EQ(moves.size(), 1u);

  // A press outside never starts one.
  PressAt({100, 100});
  // The button is still held as the pointer comes inside, so entering the area during a drag must
  // not count as a press.
  MoveTo({300, 300});
  EXPECT_FALSE(detector->isPressed);
}

TEST_F(Gestures, ReleaseWithoutAPressStillSwipesFromTheLastRecordedPosition) {
  PressAt({300, 300});
  ReleaseAt({300, 300});
  // Drops the zero swipe of the first release, so the count below covers only the second one.
  swipes.clear();
  // The press goes down while the detector is off, so none is in progress at the release.
  detector->SetEnabled(false);
  PressAt({310, 300});
  detector->SetEnabled(true);
  ReleaseAt({330, 300});
  ASSERT_EQ(swipes.size(), 1u);
  // 330 - 300 = 30: the detector was off for the press at 310 and still holds 300 from the earlier
  // release. Measured from 310 it would be 20.
  EXPECT_EQ(swipes[0], Vector2(30, 0));
}

TEST_F(Gestures, TwoTouchesZoomOnlyWhenSomeoneListens) {
  PressAt({300, 300});
  In().BeginTouch(0, {300, 300});
  In().BeginTouch(1, {400, 300});
  Frame();
  moves.clear();
  In().MoveTouch(0, {290, 300});
  In().MoveTouch(1, {410, 300});
  // The pointer is moved along with touch 0, since it is the pointer's position that gives the
  // move of -10 when the pinch isn't used.
  In().SetPointerPosition({290, 300});
  Frame();
  // Nobody listens to zoom: the pointer's movement is a move.
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0], Vector2(-10, 0));

  std::vector<float> zooms;
  detector->onZoom.AddListener([&](float d) { zooms.push_back(d); });
  moves.clear();
  In().MoveTouch(0, {280, 300});
  In().MoveTouch(1, {420, 300});
  In().SetPointerPosition({280, 300});
  Frame();
  ASSERT_EQ(zooms.size(), 1u);
  // The delta is the old finger distance minus the new one: 410 - 290 = 120 before, 420 - 280 =
  // 140 now, so -20.
  EXPECT_FLOAT_EQ(zooms[0], 120 - 140) << "spreading fingers zoom by a negative delta";
  EXPECT_TRUE(moves.empty()) << "no move in a zoom frame";

  // Three touches are no zoom.
  In().BeginTouch(2, {350, 350});
  Frame();
  // Clears whatever the frame that added the third touch may have reported, so only the movement
  // after it is judged.
  zooms.clear();
  In().MoveTouch(0, {270, 300});
  Frame();
  EXPECT_TRUE(zooms.empty());
}

TEST(GestureDetectorAlone, OverlayWithoutCanvasWarnsOnceAndCountsEverywhere) {
  td::Application app;
  app.MakeCurrent();
  td::GameObject* go = td::CreateUiObject(app, "Detector");
  td::GameObject* overlay = td::CreateUiObject(app, "Overlay");
  go->SetActive(false);
  auto* detector = go->AddComponent<GestureDetector>();
  detector->touchOverlay = overlay->GetComponent<td::RectTransform>();
  go->SetActive(true);
  go->SetActive(false);
  // The second enabling meets the same overlay without a canvas, and the count must still be 1.
  go->SetActive(true);
  EXPECT_EQ(app.GetLog().Count(GestureDetector::NO_CANVAS_WARNING), 1u);
  EXPECT_TRUE(detector->InArea({5000, -5000}));
}

TEST(GestureDetectorAlone, InstanceIsTheEnabledDetectorAndAnyDisableClearsIt) {
  td::Application app;
  app.MakeCurrent();
  auto* a = app.CreateGameObject("A")->AddComponent<GestureDetector>();
  EXPECT_EQ(GestureDetector::Instance(), a);
  auto* b = app.CreateGameObject("B")->AddComponent<GestureDetector>();
  EXPECT_EQ(GestureDetector::Instance(), b);
  a->SetEnabled(false);
  // b is still enabled here. Disabling a clears the instance although a was no longer the one
  // held, so callers must expect null even while a detector is running.
  EXPECT_EQ(GestureDetector::Instance(), nullptr);

  td::Application other;
  other.MakeCurrent();
  EXPECT_EQ(GestureDetector::Instance(), nullptr) << "each application has its own";
}

}  // namespace
}  // namespace game
