// SPDX-License-Identifier: MIT
// Scale tweens over game time: their course, their loops, pause and play per target.

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "platform/tween/Tweens.h"

namespace td::tween {
namespace {

// Runs scale tweens in steps of 0.05 s and reads the target's scale to see where each tween
// stands. ScaleBy starts a tween and returns its id; SetLoops, addressed by that id, changes how
// it repeats, while Pause and Play are addressed by target. Targets start at scale 1 and the
// tweens add 1 over one second, so the scale reads directly as 1 plus progress.
constexpr double FRAME = 0.05;

class TweensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.MakeCurrent();
    target = app.CreateGameObject("Bar");
    target->transform()->SetLocalScale(Vector3(1, 1, 1));
  }
  float ScaleY() const { return target->transform()->GetLocalScale().y; }

  Application app;
  GameObject* target = nullptr;
  // Initialized from app, so it has to stay declared after it.
  Tweens& tweens = Tweens::Of(app);
};

TEST_F(TweensTest, RelativeScaleRunsOnceThenIsDropped) {
  TweenId id = tweens.ScaleBy(*target, Vector3(0, 1, 0), 1);
  app.RunFor(0.5, FRAME);
  EXPECT_NEAR(ScaleY(), 1.5f, 1e-3);
  EXPECT_FLOAT_EQ(target->transform()->GetLocalScale().x, 1) << "only the given components move";
  // Goes past the end, to 1.1 s: the scale stops at exactly the full change instead of
  // overshooting to 2.1.
  app.RunFor(0.6, FRAME);
  EXPECT_NEAR(ScaleY(), 2, 1e-4);
  EXPECT_FALSE(tweens.Exists(id));
  app.RunFor(1, FRAME);
  EXPECT_NEAR(ScaleY(), 2, 1e-4);
}

TEST_F(TweensTest, LoopsRestartOrGoBackAndForth) {
  struct Case {
    LoopType type;
    int loops;
    double at;
    float scale;
    bool alive;
  };
  // A YOYO period is 2 s, out and back: 7.75 s is 1.75 s into the fourth period, so 0.25 of the
  // way back remains and the scale is 1.25. A finite YOYO of two loops ends where it began, a
  // finite RESTART at the full change.
  const Case cases[] = {
      {LoopType::YOYO, Tweens::LOOP_FOREVER, 1.5, 1.5f, true},   // on the way back
      {LoopType::YOYO, Tweens::LOOP_FOREVER, 2.25, 1.25f, true},  // out again
      {LoopType::YOYO, Tweens::LOOP_FOREVER, 7.75, 1.25f, true},  // many periods later, in phase
      {LoopType::RESTART, Tweens::LOOP_FOREVER, 1.25, 1.25f, true},
      {LoopType::YOYO, 2, 2.5, 1, false},                          // two loops: out and back, done
      {LoopType::RESTART, 3, 3.5, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    target->transform()->SetLocalScale(Vector3(1, 1, 1));
    TweenId id = tweens.ScaleBy(*target, Vector3(0, 1, 0), 1);
    tweens.SetLoops(id, c.loops, c.type);
    app.RunFor(c.at, FRAME);
    EXPECT_NEAR(ScaleY(), c.scale, 1e-3);
    EXPECT_EQ(tweens.Exists(id), c.alive);
    // Only the endless tweens are still alive here, so they are the ones that show the removal.
    td::Destroy(target);
    app.Step(FRAME);
    EXPECT_FALSE(tweens.Exists(id)) << "a tween goes with its target";
    target = app.CreateGameObject("Bar");
  }
}

TEST_F(TweensTest, PauseAndPlayActOnEveryTweenOfOneTargetAndGameTimeOnly) {
  GameObject* other = app.CreateGameObject("Other");
  TweenId a = tweens.ScaleBy(*target, Vector3(0, 1, 0), 1);
  tweens.ScaleBy(*target, Vector3(1, 0, 0), 1);
  tweens.ScaleBy(*other, Vector3(0, 1, 0), 1);
  tweens.SetLoops(a, Tweens::LOOP_FOREVER, LoopType::YOYO);
  app.RunFor(0.5, FRAME);
  tweens.Pause(*target);
  // Paused tweens still count as existing; only IsPlaying and PlayingCountOf tell them apart.
  EXPECT_EQ(tweens.CountOf(*target), 2);
  EXPECT_FALSE(tweens.IsPlaying(*target));
  EXPECT_TRUE(tweens.IsPlaying(*other));
  const float held = ScaleY();
  app.RunFor(0.25, FRAME);
  EXPECT_FLOAT_EQ(ScaleY(), held);
  EXPECT_NEAR(other->transform()->GetLocalScale().y, 1.75f, 1e-3);
  tweens.Play(*target);
  EXPECT_EQ(tweens.PlayingCountOf(*target), 2);
  // A paused game holds them too.
  Time::SetTimeScale(1e-9f);
  // Five seconds at this scale are 5e-9 s of game time, too little to show in a float near 1.5.
  app.RunFor(5, FRAME);
  EXPECT_FLOAT_EQ(ScaleY(), held);
  Time::SetTimeScale(1);
  app.RunFor(0.25, FRAME);
  EXPECT_NEAR(ScaleY(), held + 0.25f, 1e-3);
}

}  // namespace
}  // namespace td::tween
