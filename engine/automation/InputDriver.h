#pragma once
// Drives one application's input from outside, frame by frame, the way a player would:
// scenarios, tests and any later replay share it, so a tap means the same frames
// everywhere.
//
// Every operation runs its frames at the driver's fixed unscaled frame time. Once the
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
  // frameSeconds: unscaled seconds of every frame the driver runs (> 0).
  InputDriver(Application& app, double frameSeconds);

  Application& App() const { return app_; }
  double FrameSeconds() const { return frameSeconds_; }
  // Frames that make up `seconds` of time at this frame time, rounded to the nearest.
  int64_t FramesFor(double seconds) const;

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
