// SPDX-License-Identifier: MIT
#include "engine/automation/InputDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/input/Input.h"

namespace td {

// Turns gestures into changes of the application's Input with whole frames run between them. A
// gesture presses, runs a frame so the game sees the press, then releases and runs one more. The
// frames go through Frames, which checks the limit and the quit request. Releases are made even
// when a run stopped short, so nothing stays held down.
InputDriver::InputDriver(Application& app, double frameSeconds)
    : app_(app),
      frameSeconds_(std::isnan(frameSeconds) ? 1.0 / 60.0 : std::clamp(frameSeconds, MIN_FRAME_SECONDS, MAX_FRAME_SECONDS)) {}

int64_t InputDriver::FramesFor(double seconds, double frameSeconds) {
  const double frames = seconds / frameSeconds;
  // Checked as a double first: converting a count beyond the integer's range is undefined.
  if (!(frames < static_cast<double>(MAX_OPERATION_FRAMES) + 0.5)) return MAX_OPERATION_FRAMES + 1;
  // A negative time needs no frames; 0.05 s at 1/60 s a frame gives 3.
  return frames <= 0 ? 0 : static_cast<int64_t>(std::llround(frames));
}

bool InputDriver::Frames(int64_t count) {
  if (count > MAX_OPERATION_FRAMES) return false;
  for (int64_t i = 0; i < count; ++i) {
    // Asked before each frame, so a quit during one frame stops the next.
    if (app_.IsQuitRequested()) return false;
    app_.Step(frameSeconds_);
  }
  return true;
}

bool InputDriver::Key(KeyCode key) {
  app_.GetInput().PressKey(key);
  bool ran = Frames(1);
  app_.GetInput().ReleaseKey(key);
  // Frames(1) stands first so that it is called even when `ran` is false.
  return Frames(1) && ran;
}

bool InputDriver::HoldFrames(KeyCode key, int64_t frames) {
  // Checked before the press: otherwise an overlong hold would press and release with no frame
  // between.
  if (frames > MAX_OPERATION_FRAMES) return false;
  app_.GetInput().PressKey(key);
  bool ran = Frames(std::max<int64_t>(1, frames));
  app_.GetInput().ReleaseKey(key);
  return Frames(1) && ran;
}

bool InputDriver::Tap(Vector2 screenPoint) {
  Input& input = app_.GetInput();
  input.SetPointerPosition(screenPoint);
  input.PressPointer(0);
  bool ran = Frames(1);
  input.ReleasePointer(0);
  return Frames(1) && ran;
}

bool InputDriver::Drag(Vector2 from, Vector2 to, double seconds) {
  if (!WithinFrameLimit(seconds)) return false;
  Input& input = app_.GetInput();
  input.SetPointerPosition(from);
  input.PressPointer(0);
  bool ran = Frames(1);
  const int64_t steps = std::max<int64_t>(1, FramesFor(seconds));
  for (int64_t i = 1; i <= steps && ran; ++i) {
    input.SetPointerPosition(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    ran = Frames(1);
  }
  // If a quit cut the loop short, the pointer still has to be at the end point for the release.
  input.SetPointerPosition(to);
  input.ReleasePointer(0);
  return Frames(1) && ran;
}

bool InputDriver::Pinch(Vector2 center, float fromDistance, float toDistance, double seconds) {
  if (!WithinFrameLimit(seconds)) return false;
  Input& input = app_.GetInput();
  auto place = [&](float distance, bool begin) {
    // A centre at x = 100 and a distance of 40 put the touches at x = 80 and 120.
    const Vector2 first = center - Vector2(distance / 2, 0), second = center + Vector2(distance / 2, 0);
    if (begin) {
      input.BeginTouch(0, first);
      input.BeginTouch(1, second);
    } else {
      input.MoveTouch(0, first);
      input.MoveTouch(1, second);
    }
    input.SetPointerPosition(first);
  };
  place(fromDistance, true);
  input.PressPointer(0);
  bool ran = Frames(1);
  const int64_t steps = std::max<int64_t>(1, FramesFor(seconds));
  for (int64_t i = 1; i <= steps && ran; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    place(fromDistance + (toDistance - fromDistance) * t, false);
    ran = Frames(1);
  }
  input.EndTouch(0);
  input.EndTouch(1);
  input.ReleasePointer(0);
  return Frames(1) && ran;
}

PressResult InputDriver::Press(std::string_view path) { return app_.GetService<UiInput>().PressControl(path); }

}  // namespace td
