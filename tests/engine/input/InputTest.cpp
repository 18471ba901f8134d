// SPDX-License-Identifier: MIT
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace td {
namespace {

// One key's state after a frame: held 'H', down 'D', up 'U', '.' for each that is false.
std::string KeyFrame(const Input& input, KeyCode key) {
  // Each flag has a fixed slot, so a key that is held and went down in the same frame reads "HD."
  // and the strings compare position by position.
  std::string s = "...";
  if (input.GetKey(key)) s[0] = 'H';
  if (input.GetKeyDown(key)) s[1] = 'D';
  if (input.GetKeyUp(key)) s[2] = 'U';
  return s;
}

// Each case feeds the reports for one key to an Input, one string per frame, and compares what
// KeyFrame saw. The rule under test is that a press and a release never share a frame: a change
// that would hide an earlier one waits for the next BeginFrame.
TEST(InputKeysTest, EdgesOverFrames) {
  struct Case {
    const char* name;
    // Per frame, what the driver reports before BeginFrame: 'P' press, 'R' release.
    std::vector<std::string> reports;
    // One entry per report. An empty report is a frame in which the driver says nothing, which is
    // where waiting changes come out.
    std::vector<std::string> expected;
  };
  // In "taps keep arriving", frame 1 shows the press and keeps its release back; frame 2 shows
  // that release while the new press waits; frame 3 shows the press while its release waits; frame
  // 4 shows the last release.
  const Case cases[] = {
      {"press, hold, release", {"P", "", "R", ""}, {"HD.", "H..", "..U", "..."}},
      {"tap within one frame", {"PR", "", ""}, {"HD.", "..U", "..."}},
      {"two taps within one frame", {"PRPR", "", "", "", ""}, {"HD.", "..U", "HD.", "..U", "..."}},
      {"repeats are ignored", {"PPP", "P", "R", "RR"}, {"HD.", "H..", "..U", "..."}},
      {"release and press again while held", {"P", "RP", "", ""}, {"HD.", "..U", "HD.", "H.."}},
      {"release of a key never pressed", {"R", ""}, {"...", "..."}},
      {"taps keep arriving while earlier ones wait", {"PR", "P", "R", ""}, {"HD.", "..U", "HD.", "..U"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new Input per case, so changes still waiting at the end of one case cannot show up in the
    // next.
    Input input;
    std::vector<std::string> seen;
    for (const std::string& frame : c.reports) {
      // The conditional is used only for its calls. Reports go in by their order in the string,
      // which is what tells "RP" from "PR".
      for (char r : frame) r == 'P' ? input.PressKey(KeyCode::Space) : input.ReleaseKey(KeyCode::Space);
      input.BeginFrame();
      seen.push_back(KeyFrame(input, KeyCode::Space));
      EXPECT_FALSE(input.GetKey(KeyCode::Return));  // other keys untouched
    }
    EXPECT_EQ(seen, c.expected);
  }
}

// Queries describe the frame opened by the last BeginFrame. Reports that arrive in between are
// kept back, so two reads within one frame agree.
TEST(InputKeysTest, ChangesWaitForTheNextFrame) {
  Input input;
  input.PressKey(KeyCode::W);
  EXPECT_FALSE(input.GetKey(KeyCode::W));
  EXPECT_FALSE(input.AnyKey());
  input.BeginFrame();
  EXPECT_TRUE(input.AnyKey());
  EXPECT_TRUE(input.AnyKeyDown());
  input.ReleaseKey(KeyCode::W);
  EXPECT_TRUE(input.GetKey(KeyCode::W));  // still this frame's state
  input.BeginFrame();
  // AnyKey follows held keys only, so it is already false in the frame where GetKeyUp is true.
  EXPECT_FALSE(input.AnyKey());
  EXPECT_FALSE(input.AnyKeyDown());
  EXPECT_TRUE(input.GetKeyUp(KeyCode::W));
}

// Queues 1000 taps before the first frame, then counts how many of them come out. A tap takes two
// frames, one down and one up, so draining takes about twice as many frames as there are presses
// kept.
TEST(InputKeysTest, AFloodOfTapsIsBoundedAndNeverLeavesAKeyStuck) {
  Input input;
  for (int i = 0; i < 1000; ++i) {
    input.PressKey(KeyCode::A);
    input.ReleaseKey(KeyCode::A);
  }
  int downs = 0;
  int frames = 0;
  for (; frames < 500; ++frames) {
    input.BeginFrame();
    downs += input.GetKeyDown(KeyCode::A);
    // A key neither held nor just released means the queue is empty. Waiting taps alternate "HD."
    // and "..U", so no such frame falls between two of them.
    if (!input.GetKey(KeyCode::A) && !input.GetKeyUp(KeyCode::A)) break;
  }
  // Presses beyond the limit are dropped, and the ones that were kept are each seen as a separate
  // down edge.
  EXPECT_EQ(downs, Input::MAX_PENDING_PRESSES_PER_KEY);
  // The last press kept must have kept its release too; otherwise the key would read as held from
  // then on.
  EXPECT_FALSE(input.GetKey(KeyCode::A));
  // Once drained, taps are taken again.
  input.PressKey(KeyCode::A);
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyDown(KeyCode::A));
}

TEST(InputKeysTest, OutOfRangeKeysAndButtonsAreIgnored) {
  Input input;
  // KEY_CODE_COUNT is one past the last valid code, the first value that must be refused.
  const auto bad = static_cast<KeyCode>(KEY_CODE_COUNT);
  input.PressKey(bad);
  input.PressPointer(3);
  input.PressPointer(-1);
  input.BeginFrame();
  // AnyKey also shows that the bad reports were not recorded under some other key.
  EXPECT_FALSE(input.AnyKey());
  EXPECT_FALSE(input.GetKey(bad));
  EXPECT_FALSE(input.GetKeyDown(bad));
  EXPECT_FALSE(input.GetMouseButton(3));
  EXPECT_FALSE(input.GetMouseButtonDown(-1));
}

TEST(InputPointerTest, ButtonsEdgesAndPosition) {
  Input input;
  input.SetPointerPosition({10, 20});
  // Positions are not queued like presses: the last one before the frame wins, and (10, 20) is
  // never seen.
  input.SetPointerPosition({30, 40});
  input.PressPointer(1);
  input.ReleasePointer(1);  // a click within one frame
  EXPECT_EQ(input.MousePosition(), Vector2());
  input.BeginFrame();
  EXPECT_EQ(input.MousePosition(), Vector2(30, 40));
  // The release came before the frame began, yet the click still reads as held for one full frame.
  EXPECT_TRUE(input.GetMouseButton(1));
  EXPECT_TRUE(input.GetMouseButtonDown(1));
  // Pointer buttons can also be read as key codes; button 1 is Mouse1.
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Mouse1));
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_TRUE(input.AnyKeyDown());  // buttons count as keys

  // A position with one coordinate that is not finite is refused whole, so the valid y of 5 is not
  // taken either.
  input.SetPointerPosition({NAN, 5});
  input.SetPointerPosition({INFINITY, 5});
  input.BeginFrame();
  EXPECT_EQ(input.MousePosition(), Vector2(30, 40));
  EXPECT_FALSE(input.GetMouseButton(1));
  // The release that waited behind the press comes out in this second frame and is gone in the
  // third.
  EXPECT_TRUE(input.GetMouseButtonUp(1));
  input.BeginFrame();
  EXPECT_FALSE(input.GetMouseButtonUp(1));
}

// Letters and arrows feed the same two axes. Opposite keys cancel to 0, even when one is a letter
// and the other an arrow, and two keys for the same direction still give 1, not 2.
TEST(InputAxisTest, ArrowsAndLetters) {
  struct Case {
    std::vector<KeyCode> held;
    float horizontal;
    float vertical;
  };
  const Case cases[] = {
      {{}, 0, 0},
      {{KeyCode::D}, 1, 0},
      {{KeyCode::RightArrow}, 1, 0},
      {{KeyCode::A}, -1, 0},
      {{KeyCode::A, KeyCode::D}, 0, 0},
      {{KeyCode::LeftArrow, KeyCode::A}, -1, 0},
      {{KeyCode::W}, 0, 1},
      {{KeyCode::DownArrow, KeyCode::S}, 0, -1},
      {{KeyCode::UpArrow, KeyCode::S}, 0, 0},
      {{KeyCode::RightArrow, KeyCode::UpArrow}, 1, 1},
  };
  for (const Case& c : cases) {
    Input input;
    std::string trace;
    for (KeyCode key : c.held) {
      input.PressKey(key);
      trace += std::string(KeyCodeName(key)) + " ";
    }
    SCOPED_TRACE(trace);
    input.BeginFrame();
    // Compared exactly after a single frame: the axis goes straight to -1, 0 or 1 without easing
    // in.
    EXPECT_EQ(input.GetAxis("Horizontal"), c.horizontal);
    EXPECT_EQ(input.GetAxis("Vertical"), c.vertical);
    // Reads 0 even while D is held, so axis names are matched with their case.
    EXPECT_EQ(input.GetAxis("horizontal"), 0);
    EXPECT_EQ(input.GetAxis("Mouse X"), 0);
  }
}

// "<finger>:<phase letter>" for every touch of the frame, e.g. "0:B 1:M".
std::string Phases(const Input& input) {
  // Indexed by the numeric value of TouchPhase, so the letters must stay in the order of the enum:
  // began, moved, stationary, ended, cancelled.
  static const char LETTERS[] = {'B', 'M', 'S', 'E', 'C'};
  std::string s;
  for (int i = 0; i < input.TouchCount(); ++i) {
    const Touch t = input.GetTouch(i);
    // The space goes before every entry but the first, so a frame without touches gives an empty
    // string.
    if (!s.empty()) s += ' ';
    s += std::to_string(t.fingerId) + ':' + LETTERS[static_cast<int>(t.phase)];
  }
  return s;
}

// Follows one finger from begin to end. BeginFrame takes the time in seconds, and deltaTime counts
// from the touch's last change, not from the previous frame.
TEST(InputTouchTest, LifecycleWithDeltas) {
  Input input;
  input.BeginTouch(0, {10, 10});
  input.BeginFrame(1.0);
  ASSERT_EQ(input.TouchCount(), 1);
  Touch t = input.GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_EQ(t.position, Vector2(10, 10));
  EXPECT_EQ(t.deltaPosition, Vector2());
  EXPECT_EQ(t.deltaTime, 0);
  EXPECT_EQ(t.tapCount, 1);

  // A finger with no report stays listed as Stationary.
  input.BeginFrame(1.1);
  t = input.GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Stationary);
  EXPECT_EQ(t.deltaPosition, Vector2());
  EXPECT_NEAR(t.deltaTime, 0.1, 1e-6);

  // Moves within one frame merge into the last one. The delta is taken from the position shown
  // before: (20, 12) - (10, 10) = (10, 2).
  input.MoveTouch(0, {15, 10});
  input.MoveTouch(0, {20, 12});
  input.BeginFrame(1.2);
  t = input.GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_EQ(t.position, Vector2(20, 12));
  EXPECT_EQ(t.deltaPosition, Vector2(10, 2));
  EXPECT_NEAR(t.deltaTime, 0.2, 1e-6);  // since it began: the stationary frame was no change

  // An end carries no position, so the touch ends where it last was, with no delta. Its deltaTime
  // is 1.25 - 1.2 = 0.05.
  input.EndTouch(0);
  input.BeginFrame(1.25);
  ASSERT_EQ(input.TouchCount(), 1);
  t = input.GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Ended);
  EXPECT_EQ(t.position, Vector2(20, 12));
  EXPECT_EQ(t.deltaPosition, Vector2());
  EXPECT_NEAR(t.deltaTime, 0.05, 1e-6);

  // An ended touch is listed for one frame only. After that, index 0 is out of range and gives a
  // touch with finger id -1.
  input.BeginFrame(1.3);
  EXPECT_EQ(input.TouchCount(), 0);
  EXPECT_EQ(input.GetTouch(0).fingerId, -1);
}

// Begin and end, or begin and cancel, each get a frame of their own, while moves merge into the
// frame they fall in.
TEST(InputTouchTest, StepsWithinOneFrameAreShownOneFrameEach) {
  struct Case {
    const char* name;
    // Per frame, for finger 0: 'b' begin at the origin, 'm' move 5 px right, 'o' move back
    // to the origin, 'e' end, 'c' cancel.
    std::vector<std::string> reports;
    std::vector<std::string> expected;
  };
  // With "eb" in the second frame, the end is shown at once and the new begin waits for the third.
  // With "mo" the finger goes to 5 and back to 0; only the net move counts, so it reads
  // Stationary.
  const Case cases[] = {
      {"tap", {"be", "", ""}, {"0:B", "0:E", ""}},
      {"tap with a slide", {"bme", "", ""}, {"0:B", "0:E", ""}},
      {"begin and cancel", {"bc", "", ""}, {"0:B", "0:C", ""}},
      {"finger lifted and put down again", {"b", "eb", "", ""}, {"0:B", "0:E", "0:B", "0:S"}},
      {"two taps", {"bebe", "", "", "", ""}, {"0:B", "0:E", "0:B", "0:E", ""}},
      {"moving back to the start is no move", {"b", "mo", ""}, {"0:B", "0:S", "0:S"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input input;
    std::vector<std::string> seen;
    for (const std::string& frame : c.reports) {
      float x = 0;
      for (char r : frame) {
        if (r == 'b') input.BeginTouch(0, {0, 0});
        // The assignment in the argument both moves x and passes its new value, so a second 'm' in
        // the same string would report 10.
        if (r == 'm') input.MoveTouch(0, {x += 5, 0});
        if (r == 'e') input.EndTouch(0);
        if (r == 'c') input.CancelTouch(0);
        if (r == 'o') input.MoveTouch(0, {x = 0, 0});
      }
      input.BeginFrame();
      seen.push_back(Phases(input));
    }
    EXPECT_EQ(seen, c.expected);
  }
}

// The begin frame shows where the finger landed. The slide is not lost but comes with the end, as
// its position and delta, without a Moved frame in between.
TEST(InputTouchTest, SlideWithinATapEndsWhereTheFingerLeft) {
  Input input;
  input.BeginTouch(3, {0, 0});
  input.MoveTouch(3, {4, 8});
  input.EndTouch(3);
  input.BeginFrame(0.0);
  EXPECT_EQ(input.GetTouch(0).position, Vector2(0, 0));
  input.BeginFrame(0.02);
  const Touch t = input.GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Ended);
  EXPECT_EQ(t.position, Vector2(4, 8));
  EXPECT_EQ(t.deltaPosition, Vector2(4, 8));
}

TEST(InputTouchTest, SeveralFingers) {
  Input input;
  input.BeginTouch(7, {100, 100});
  input.BeginTouch(2, {200, 200});
  input.BeginFrame();
  // Touches are listed in the order they began, not by finger id.
  EXPECT_EQ(Phases(input), "7:B 2:B");

  input.MoveTouch(2, {210, 200});
  input.EndTouch(7);
  input.BeginTouch(5, {300, 300});
  input.BeginFrame();
  EXPECT_EQ(Phases(input), "7:E 2:M 5:B");
  EXPECT_EQ(input.GetTouch(1).deltaPosition, Vector2(10, 0));

  // Finger 7 is gone, so the others move down one index. Only fingerId identifies a touch across
  // frames.
  input.BeginFrame();
  EXPECT_EQ(Phases(input), "2:S 5:S");

  // Every finger still down gets its own cancelled frame before it leaves the list.
  input.CancelAllTouches();
  input.BeginFrame();
  EXPECT_EQ(Phases(input), "2:C 5:C");
  input.BeginFrame();
  EXPECT_EQ(Phases(input), "");
}

// Each bad report is dropped alone, and finger 0 keeps its first position through all of them.
TEST(InputTouchTest, ReportsThatDoNotFitAreIgnored) {
  Input input;
  input.BeginTouch(0, {1, 1});
  input.BeginTouch(0, {2, 2});      // finger already down
  input.BeginTouch(-1, {3, 3});     // negative finger id
  input.BeginTouch(1, {NAN, 3});    // not a position
  input.MoveTouch(9, {4, 4});       // finger not down
  input.EndTouch(9);
  input.CancelTouch(9);
  input.MoveTouch(0, {INFINITY, 0});
  input.BeginFrame();
  EXPECT_EQ(Phases(input), "0:B");
  EXPECT_EQ(input.GetTouch(0).position, Vector2(1, 1));

  // With finger 0 still down this offers 20 fingers, and the count stops at MAX_TOUCHES. Both
  // indices just outside the list then give finger id -1.
  for (int finger = 1; finger < 20; ++finger) input.BeginTouch(finger, {0, 0});
  input.BeginFrame();
  EXPECT_EQ(input.TouchCount(), static_cast<int>(Input::MAX_TOUCHES));
  EXPECT_EQ(input.GetTouch(-1).fingerId, -1);
  EXPECT_EQ(input.GetTouch(input.TouchCount()).fingerId, -1);
}

TEST(InputTouchTest, AFloodOfTapsIsBoundedAndEndsEveryTouch) {
  Input input;
  for (int i = 0; i < 5000; ++i) {
    input.BeginTouch(0, {0, 0});
    input.MoveTouch(0, {1, 1});
    input.EndTouch(0);
  }
  int began = 0;
  for (int frame = 0; frame < 2000; ++frame) {
    input.BeginFrame();
    // The count is tested first, so GetTouch(0) refers to a real touch.
    if (input.TouchCount() > 0 && input.GetTouch(0).phase == TouchPhase::Began) ++began;
    if (input.TouchCount() == 0) break;
  }
  // Had the flood dropped the end of a touch it kept, that finger would stay down and the loop
  // would run out with a count of 1.
  EXPECT_EQ(input.TouchCount(), 0);
  EXPECT_GT(began, 1);
  EXPECT_LE(static_cast<std::size_t>(began), Input::MAX_PENDING_TOUCH_EVENTS);
}

// A tap continues the sequence when it begins soon after the last one and near it. The second is
// about 11 units away and counts 2; the fourth is 200 away and the fifth begins 0.6 s after the
// fourth, so both start again at 1.
TEST(InputTouchTest, TapCount) {
  struct Tap {
    double begin;
    Vector2 position;
    int expectedCount;
  };
  // Each tap lasts one frame of 0.05 s.
  const Tap taps[] = {
      {0.0, {100, 100}, 1},
      {0.2, {110, 95}, 2},    // quick and close
      {0.4, {100, 100}, 3},
      {0.6, {300, 100}, 1},   // too far
      {1.2, {300, 100}, 1},   // too late
  };
  // Shared by all taps, since each count depends on the taps before it.
  Input input;
  for (const Tap& tap : taps) {
    SCOPED_TRACE(tap.begin);
    input.BeginTouch(0, tap.position);
    input.BeginFrame(tap.begin);
    EXPECT_EQ(input.GetTouch(0).tapCount, tap.expectedCount);
    input.EndTouch(0);
    input.BeginFrame(tap.begin + 0.05);
    EXPECT_EQ(input.GetTouch(0).tapCount, tap.expectedCount);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  }
  // A cancelled touch breaks the sequence.
  input.BeginFrame(1.3);
  input.BeginTouch(0, {300, 100});
  input.CancelTouch(0);
  // The begin and the cancel need one frame each. The next touch is quick and close enough to
  // continue the sequence, so its count of 1 comes from the cancel.
  input.BeginFrame(1.31);
  input.BeginFrame(1.32);
  input.BeginTouch(0, {300, 100});
  input.BeginFrame(1.33);
  EXPECT_EQ(input.GetTouch(0).tapCount, 1);
}

// A time that goes back or is NaN gives a deltaTime of 0 and does not become the new reference.
// The last step therefore measures 5.5 - 5.0 = 0.5; had 4.0 been taken, it would be 1.5.
TEST(InputTouchTest, TimeGoingBackReadsAsNoTime) {
  Input input;
  input.BeginTouch(0, {0, 0});
  input.BeginFrame(5.0);
  input.MoveTouch(0, {1, 0});
  input.BeginFrame(4.0);
  EXPECT_EQ(input.GetTouch(0).deltaTime, 0);
  input.MoveTouch(0, {2, 0});
  input.BeginFrame(NAN);
  EXPECT_EQ(input.GetTouch(0).deltaTime, 0);
  input.MoveTouch(0, {3, 0});
  input.BeginFrame(5.5);
  EXPECT_NEAR(input.GetTouch(0).deltaTime, 0.5, 1e-6);
}

}  // namespace
}  // namespace td
