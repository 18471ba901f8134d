// SPDX-License-Identifier: MIT
// The path mover: speed along the path, its loop types, pause and the two hooks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "platform/spline/SplineMove.h"

namespace td::spline {
namespace {

// Drives a walker along a three-point path in fixed frames of 0.02 s and compares its position
// with distance = speed x time. Mover builds the walker, the Application steps it, and
// CountingMove counts how often the start and the building of a movement pass through the virtual
// hooks. At the usual speed of 5 a frame covers 0.1, which the position tolerances have to allow
// for.
constexpr double FRAME = 1.0 / 50.0;

// Counts the hooks a subclass sees.
class CountingMove : public SplineMove {
  TD_TYPE(CountingMove, SplineMove)

 public:
  static void Register(TypeBuilder<CountingMove>&) {}
  // Counts, then forwards to the base; without the forwarding the walker would not move.
  void StartMove() override {
    ++starts;
    SplineMove::StartMove();
  }
  int starts = 0;
  int movements = 0;

 protected:
  void CreateMovement() override {
    ++movements;
    SplineMove::CreateMovement();
  }
};

class Spline : public ::testing::Test {
 protected:
  void SetUp() override { app.MakeCurrent(); }
  // The object is inactive while the component is added and filled in, so the path, speed, loop
  // type and start point are set before the mover can start.
  CountingMove* Mover(LoopType loop, int start = 0) {
    GameObject* go = app.CreateGameObject("Walker");
    go->SetActive(false);
    auto* m = go->AddComponent<CountingMove>();
    m->points = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
    m->speed = 5;
    m->loopType = loop;
    m->startPoint = start;
    go->SetActive(true);
    return m;
  }
  Vector3 At(SplineMove* m) { return m->transform()->GetPosition(); }
  Application app;
};

TEST_F(Spline, MovesAtItsSpeedAndEndsAsItsLoopTypeSays) {
  // Example: LOOP for 5 s covers 25, which is 5 into the closing leg, so x and z are both 10 - 5 x
  // 0.7071 = 6.46. PING_PONG covers the same 25 but turns at the end, so z is 10 - 5 = 5.
  const struct {
    LoopType loop;
    double seconds;
    Vector3 at;
    bool moving;
  } table[] = {
      // The path is 20 long, the closing leg of a loop 14.14; 5 a second.
      {LoopType::NONE, 3, {10, 0, 5}, true},
      {LoopType::NONE, 6, {10, 0, 10}, false},
      {LoopType::LOOP, 5, {10 - 5 * 0.7071f, 0, 10 - 5 * 0.7071f}, true},
      {LoopType::LOOP, 7, {35 - 20 - 14.142f, 0, 0}, true},
      {LoopType::PING_PONG, 5, {10, 0, 5}, true},
      {LoopType::PING_PONG, 6, {10, 0, 0}, true},
  };
  for (const auto& row : table) {
    CountingMove* m = Mover(row.loop);
    app.Step(FRAME);  // starts, and moves one frame
    app.RunFor(row.seconds - FRAME, FRAME);
    Vector3 at = At(m);
    EXPECT_NEAR(at.x, row.at.x, 0.15) << int(row.loop) << " after " << row.seconds;
    EXPECT_NEAR(at.z, row.at.z, 0.15) << int(row.loop) << " after " << row.seconds;
    EXPECT_EQ(m->IsMoving(), row.moving) << int(row.loop);
    EXPECT_EQ(m->starts, 1);
    Destroy(m->gameObject());
    app.Step(FRAME);
  }
}

TEST_F(Spline, PauseHoldsAndHooksRebuildTheMovement) {
  CountingMove* m = Mover(LoopType::NONE, 1);
  app.Step(FRAME);
  EXPECT_NEAR(At(m).x, 10, 1e-4) << "starts at startPoint";
  EXPECT_EQ(m->CurrentPoint(), 2);
  int built = m->movements;
  m->Pause();
  app.RunFor(1, FRAME);
  // Only the single frame before Pause counts: 5 x 0.02 = 0.1.
  EXPECT_NEAR(At(m).z, 5 * FRAME, 1e-3);
  m->Resume();
  m->ChangeSpeed(10);
  m->ChangeSpeed(-1);
  // The negative speed is not taken over; the 10 stays.
  EXPECT_EQ(m->speed, 10);
  EXPECT_EQ(m->movements, built + 2);
  // Half a second at 10 adds 5, so z ends near 5.1, still short of the leg's end at 10.
  app.RunFor(0.5, FRAME);
  EXPECT_NEAR(At(m).z, 5 * FRAME + 5, 0.25);

  GameObject* go = app.CreateGameObject("Lonely");
  auto* lone = go->AddComponent<SplineMove>();
  lone->points = {{1, 2, 3}};
  app.RunFor(0.5, FRAME);
  EXPECT_FALSE(lone->IsMoving()) << "one point is no path";
}

}  // namespace
}  // namespace td::spline
