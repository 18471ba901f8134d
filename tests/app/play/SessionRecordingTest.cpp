// SPDX-License-Identifier: MIT
// A session played through the recorder replays, as the scenario it wrote, to the same state.
#include <gtest/gtest.h>

#include "app/play/SessionRecorder.h"
#include "app/play/WheelPinch.h"
#include "app/scenario/ScenarioParser.h"
#include "app/scenario/ScenarioRunner.h"
#include "engine/core/DateTime.h"
#include "tests/game/Level/LevelFixture.h"

namespace game::test {
namespace {

using td::KeyCode;
using td::Vector2;

// The session: the level settles, then the player drives, steers, zooms with the wheel, taps
// and brakes. `startedAt` is where the car stood before the throttle.
void Drive(Game& g, td::play::SessionRecorder& rec, td::play::WheelPinch& pinch, td::Vector3& startedAt) {
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      pinch.BeforeFrame(rec);
      rec.StepFrame();
    }
  };
  frames(20);
  startedAt = g.Car()->transform()->GetPosition();
  rec.PressKey(KeyCode::W);
  rec.PressKey(KeyCode::W);  // a key repeat reaches nothing
  frames(50);
  rec.PressKey(KeyCode::A);  // steering while still on the throttle
  frames(25);
  rec.ReleaseKey(KeyCode::A);
  rec.MovePointer({100, 100});
  rec.MovePointer({640, 360});  // only the last move before a frame counts
  pinch.OnWheel({640, 360}, 2);
  frames(12);
  rec.PressPointer({900, 300});
  frames(3);
  rec.ReleasePointer({900, 300});
  rec.PressKey(KeyCode::Space);
  frames(10);
  rec.ReleaseKey(KeyCode::W);
  rec.ReleaseKey(KeyCode::Space);
  frames(15);
}

TEST(SessionRecording, ADrivenSessionReplaysToTheSameCarPosition) {
  std::string recorded;
  td::Vector3 drivenTo, startedAt;
  td::Quaternion facing;
  uint64_t frames = 0;
  int64_t clock = 0;
  {
    Game g;
    g.OpenLevel(TarnScene::LEVEL_1, GameType::FREE_RIDE);
    td::play::SessionRecorder rec(g.app, 12345, FRAME, *td::ParseIso8601("2026-03-01T08:30:00Z"));
    td::play::WheelPinch pinch;
    Drive(g, rec, pinch, startedAt);
    EXPECT_FALSE(pinch.Active());
    recorded = rec.ScenarioText();
    drivenTo = g.Car()->transform()->GetPosition();
    facing = g.Car()->transform()->GetRotation();
    frames = g.app.GetTime().frameCount;
    clock = g.app.GetClock().UtcNowTicks();
  }
  ASSERT_GT(td::Vector3::Distance(startedAt, drivenTo), 3.0f) << "the session must have driven the car";
  for (const char* step : {"\"key_down\"", "\"key_up\"", "\"touch\"", "\"pointer\"", "\"set_clock\"", "\"screen_size\""})
    EXPECT_NE(recorded.find(step), std::string::npos) << step << " in\n" << recorded;

  td::scenario::ScenarioParse parsed = td::scenario::ParseScenario(recorded);
  ASSERT_TRUE(parsed.scenario) << parsed.error << "\n" << recorded;
  EXPECT_EQ(parsed.scenario->seed, 12345u);
  ASSERT_EQ(parsed.scenario->frameSeconds, FRAME);
  Game replay;
  replay.OpenLevel(TarnScene::LEVEL_1, GameType::FREE_RIDE);
  td::scenario::ScenarioResult r = td::scenario::ScenarioRunner(replay.app, *parsed.scenario->frameSeconds).Run(*parsed.scenario);
  ASSERT_TRUE(r.passed) << r.message;
  EXPECT_EQ(replay.app.GetTime().frameCount, frames);
  const td::Vector3 at = replay.Car()->transform()->GetPosition();
  EXPECT_NEAR(td::Vector3::Distance(at, drivenTo), 0.0f, 1e-4f);
  EXPECT_LT(td::Quaternion::Angle(replay.Car()->transform()->GetRotation(), facing), 0.01f);
  EXPECT_EQ(replay.app.GetClock().UtcNowTicks(), clock);
}

}  // namespace
}  // namespace game::test
