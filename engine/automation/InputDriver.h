// SPDX-License-Identifier: MIT
#pragma once
// Drives one application's input from outside, frame by frame, the way a player would:
// scenarios, tests and any later replay share it, so a tap means the same frames
// everywhere.
//
// Every operation runs its frames at the driver's fixed unscaled frame time, at most
// MAX_OPERATION_FRAMES of them (a longer one runs none and returns false). Once the
// game has asked to quit no further frame runs: an operation returns false when it
// stopped short for that reason (true when all its frames ran, or it needed none).
//
//   Frames(n)        n frames
//   Seconds(s)       s / frame time frames, rounded to the nearest
//   Key(k)           k down in one frame, up in the next (two frames)
//   Hold(k, s)       k held for Seconds(s) frames (at least one), released, one more frame
//   Tap(p)           pointer press at screen point p in one frame, release in the next
//   Press(path)      the control at an object path pressed at once, as a tap on it would
//                    (click handlers run before it returns); runs no frame
//   Drag(a, b, s)    pointer pressed at a in one frame, moved in a straight line to reach b
//                    after Seconds(s) further frames (at least one), released there in one
//                    more frame
//   Pinch(c, d1, d2, s)  two touches side by side about c, d1 pixels apart, moving apart
//                    (or together) to d2 over Seconds(s) further frames (at least one),
//                    lifted in one more frame; the pointer goes with the first touch, as a
//                    touch screen reports it

#include <cstdint>
#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UiInput.h"

namespace td {

class Application;

class InputDriver {
 public:
  // The frame times a driver accepts, and the most frames one operation may run: a frame
  // time from outside (a command line) is checked against these before a driver is made.
  static constexpr double MIN_FRAME_SECONDS = 1e-4;
  static constexpr double MAX_FRAME_SECONDS = 1.0;
  static constexpr int64_t MAX_OPERATION_FRAMES = 10'000'000;

  static bool FrameSecondsAllowed(double frameSeconds) {
    return frameSeconds >= MIN_FRAME_SECONDS && frameSeconds <= MAX_FRAME_SECONDS;
  }
  // Frames that make up `seconds` at frameSeconds a frame, rounded to the nearest; a count
  // over MAX_OPERATION_FRAMES (or a time that is not a number) reads as MAX_OPERATION_FRAMES + 1.
  static int64_t FramesFor(double seconds, double frameSeconds);

  // frameSeconds: unscaled seconds of every frame the driver runs; a time outside
  // [MIN_FRAME_SECONDS, MAX_FRAME_SECONDS] is held to that range.
  InputDriver(Application& app, double frameSeconds);

  Application& App() const { return app_; }
  double FrameSeconds() const { return frameSeconds_; }
  int64_t FramesFor(double seconds) const { return FramesFor(seconds, frameSeconds_); }
  // False when `seconds` at this frame time would run more than MAX_OPERATION_FRAMES frames;
  // the operations then run none of them.
  bool WithinFrameLimit(double seconds) const { return FramesFor(seconds) <= MAX_OPERATION_FRAMES; }

  bool Frames(int64_t count);
  bool Seconds(double seconds) { return Frames(FramesFor(seconds)); }

  bool Key(KeyCode key);
  bool Hold(KeyCode key, double seconds) { return HoldFrames(key, FramesFor(seconds)); }
  bool HoldFrames(KeyCode key, int64_t frames);

  // Screen pixels, origin bottom-left.
  bool Tap(Vector2 screenPoint);
  bool Tap(const Rect& screenRect) { return Tap(screenRect.Center()); }

  bool Drag(Vector2 from, Vector2 to, double seconds);
  bool Pinch(Vector2 center, float fromDistance, float toDistance, double seconds);

  // A root object's name, then child names ("Canvas/Panel/Button"); see
  // UiInput::PressControl for the checks. Anything but PRESSED is logged as a Warning.
  PressResult Press(std::string_view path);

 private:
  Application& app_;
  double frameSeconds_;
};

}  // namespace td
