// SPDX-License-Identifier: MIT
// What the game sees, frame by frame, of each driving operation.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/automation/InputDriver.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"
#include "tests/engine/ui/UiFixture.h"

namespace td::test {
namespace {

using Frames = std::vector<std::string>;

// One line per Update: the W key's and the pointer's state, "-" for nothing.
class InputJournal : public Behaviour {
  TD_TYPE(InputJournal, Behaviour)

 public:
  // Gets one entry per Update, "-" included, so its size can be compared with the application's
  // frame count.
  Frames frames;
  void Update() override {
    const Input& in = GetApplication().GetInput();
    std::string line;
    // GetKey is also true on the frame a key goes down, so the down edge is tested first and
    // "held" is left for the later frames.
    if (in.GetKeyDown(KeyCode::W)) line += "W down ";
    else if (in.GetKey(KeyCode::W)) line += "W held ";
    if (in.GetKeyUp(KeyCode::W)) line += "W up ";
    // Only the whole part of x is written, which is enough to tell where a press landed; y does
    // not appear in the journal.
    if (in.GetMouseButtonDown(0)) line += "press at " + std::to_string(static_cast<int>(in.MousePosition().x)) + " ";
    if (in.GetMouseButtonUp(0)) line += "release ";
    // Each part ends with a space, so the last character is cut: "W down " becomes "W down".
    frames.push_back(line.empty() ? "-" : line.substr(0, line.size() - 1));
  }
};

// Runs each operation on a fresh application and compares the whole journal, so an extra, missing
// or shifted frame fails as surely as wrong input does.
TEST(InputDriver, EachOperationRunsItsFramesWithTheInputOnTheRightOnes) {
  struct Case {
    const char* name;
    std::function<bool(InputDriver&)> drive;
    Frames seen;
  };
  // With frames of 0.01 s, 0.026 s is 2.6 frames and runs 3. A hold of 0.03 s keeps the key down
  // for 3 frames and needs a fourth for the release; one of no time still gets a frame down and a
  // frame up. The rectangle's centre is at x = 100 + 40 / 2 = 120.
  const Case cases[] = {
      {"frames", [](InputDriver& d) { return d.Frames(2); }, {"-", "-"}},
      {"seconds round to the nearest frame", [](InputDriver& d) { return d.Seconds(0.026); }, {"-", "-", "-"}},
      {"key", [](InputDriver& d) { return d.Key(KeyCode::W); }, {"W down", "W up"}},
      {"hold", [](InputDriver& d) { return d.Hold(KeyCode::W, 0.03); }, {"W down", "W held", "W held", "W up"}},
      {"a hold of no time still presses", [](InputDriver& d) { return d.Hold(KeyCode::W, 0); }, {"W down", "W up"}},
      {"tap", [](InputDriver& d) { return d.Tap(Vector2(120, 40)); }, {"press at 120", "release"}},
      {"tap at a rectangle's centre", [](InputDriver& d) { return d.Tap(Rect(100, 0, 40, 20)); },
       {"press at 120", "release"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Application app;
    // The journal must exist before the driver runs its first frame, or the press would go
    // unrecorded.
    auto* journal = app.CreateGameObject("Journal")->AddComponent<InputJournal>();
    InputDriver driver(app, 0.01);
    EXPECT_TRUE(c.drive(driver));
    EXPECT_EQ(journal->frames, c.seen);
    // Ties the journal to the clock: each frame the driver ran gave exactly one Update.
    EXPECT_EQ(app.GetTime().frameCount, c.seen.size());
  }
}

TEST(InputDriver, NoFrameRunsOnceTheGameHasQuit) {
  Application app;
  InputDriver driver(app, 0.01);
  EXPECT_TRUE(driver.Frames(0));
  app.Quit();
  // The operations are wrapped as calls without arguments so that one loop can check that each
  // reports failure.
  for (auto drive : std::vector<std::function<bool()>>{[&] { return driver.Frames(1); },
                                                       [&] { return driver.Key(KeyCode::W); },
                                                       [&] { return driver.Hold(KeyCode::W, 1); },
                                                       [&] { return driver.Tap(Vector2(1, 1)); }})
    EXPECT_FALSE(drive());
  // The refusals must come before any input or time is touched, hence no frame counted and no key
  // down.
  EXPECT_EQ(app.GetTime().frameCount, 0u);
  EXPECT_FALSE(app.GetInput().GetKey(KeyCode::W));  // nothing is left held down
  EXPECT_TRUE(driver.Frames(0));                    // a step of no frames has nothing to miss
}

// FramesFor turns seconds into a bounded frame count. It rounds to the nearest frame, so 0.004 s
// at 0.01 s a frame is 0.4 and gives 0, and negative times give 0 as well.
TEST(InputDriver, FrameCountsFromSecondsAreBoundedAndNeverOverflow) {
  struct Case {
    double seconds, frameSeconds;
    int64_t frames;
  };
  // One more than the limit is the answer for anything too long, so a caller can tell it from a
  // duration that is exactly at the limit.
  constexpr int64_t OVER = InputDriver::MAX_OPERATION_FRAMES + 1;
  // 1e5 s at 0.01 s is exactly the limit and one frame more is over it. The quotient 1e300 /
  // 1e-300 exceeds a double, and infinity and NaN have no frame count, so all three must be caught
  // before conversion to an integer.
  const Case cases[] = {
      {1, 0.01, 100}, {0, 0.01, 0}, {-5, 0.01, 0}, {0.004, 0.01, 0},
      {1e5, 0.01, InputDriver::MAX_OPERATION_FRAMES}, {1e5 + 0.01, 0.01, OVER},
      {86400, 1e-300, OVER}, {1e300, 1e-300, OVER}, {std::numeric_limits<double>::infinity(), 0.01, OVER},
      {std::numeric_limits<double>::quiet_NaN(), 0.01, OVER},
  };
  for (const Case& c : cases) EXPECT_EQ(InputDriver::FramesFor(c.seconds, c.frameSeconds), c.frames) << c.seconds;
  for (double bad : {0.0, 5e-5, 1.5, std::numeric_limits<double>::quiet_NaN()}) EXPECT_FALSE(InputDriver::FrameSecondsAllowed(bad));

  // A driver made with a frame time out of range holds it to the range; an operation over the
  // limit runs no frame and leaves no key or pointer down.
  Application app;
  InputDriver tiny(app, 1e-300);
  EXPECT_EQ(tiny.FrameSeconds(), InputDriver::MIN_FRAME_SECONDS);
  InputDriver driver(app, 0.01);
  // At 0.01 s a frame, 1e6 s would be 100 million frames, ten times the limit.
  for (auto drive : std::vector<std::function<bool()>>{[&] { return driver.Seconds(1e6); },
                                                       [&] { return driver.Hold(KeyCode::W, 1e6); },
                                                       [&] { return driver.Drag(Vector2(1, 1), Vector2(2, 2), 1e6); },
                                                       [&] { return driver.Pinch(Vector2(5, 5), 1, 2, 1e6); }})
    EXPECT_FALSE(drive());
  EXPECT_EQ(app.GetTime().frameCount, 0u);
  EXPECT_FALSE(app.GetInput().GetKey(KeyCode::W));
  EXPECT_FALSE(app.GetInput().GetMouseButton(0));
}

// Press acts on the control directly instead of moving the pointer over frames, which is why the
// click is there while the frame count is still 0.
TEST(InputDriver, PressClicksTheControlAtAPathAtOnce) {
  UiScene ui;
  GameObject* panel = ui.Place("Panel", {0, 0, 400, 400});
  ui.MakeButton("Buy", {10, 10, 50, 20}, panel->transform());
  InputDriver driver(ui.app, 0.01);
  EXPECT_EQ(driver.Press("Canvas/Panel/Buy"), PressResult::PRESSED);
  EXPECT_EQ(ui.TakeClicks(), std::vector<std::string>{"Buy"});
  EXPECT_EQ(ui.app.GetTime().frameCount, 0u);
  // An unknown path gives its own result value, and the log repeats the full path that was asked
  // for.
  EXPECT_EQ(driver.Press("Canvas/Panel/Sell"), PressResult::NOT_FOUND);
  EXPECT_TRUE(ui.app.GetLog().Contains("UiInput.PressControl 'Canvas/Panel/Sell': not found"));
}

}  // namespace
}  // namespace td::test
