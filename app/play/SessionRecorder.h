// SPDX-License-Identifier: MIT
#pragma once
// What a player does in a window, passed on to the application's input and written down
// as a scenario the headless runner replays frame for frame: the seed, the frame time, the
// wall-clock start (a set_clock step), then key_down / key_up, pointer, touch and
// screen_size steps between run_frames steps. Every frame of the session is stepped here
// (StepFrame), so the recording knows which frame saw each event.
//
// Only what reaches the engine's input is recorded; repeated presses of a held key and
// pointer moves between two frames (only the last one counts) are folded away.

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace td {
class Application;
}

namespace td::play {

class SessionRecorder {
 public:
  // startTicks: the wall clock at the first frame (the application's clock is set to it).
  // The screen's size at construction is the session's first.
  SessionRecorder(Application& app, uint64_t seed, double frameSeconds, int64_t startTicks);

  void PressKey(KeyCode key);
  void ReleaseKey(KeyCode key);
  void MovePointer(Vector2 at);
  void PressPointer(Vector2 at);
  void ReleasePointer(Vector2 at);
  void BeginTouch(int finger, Vector2 at);
  void MoveTouch(int finger, Vector2 at);
  void EndTouch(int finger, Vector2 at);
  void ResizeScreen(int width, int height);

  // One frame of the application at the session's frame time.
  void StepFrame();

  int64_t FramesRun() const { return frames_; }
  double FrameSeconds() const { return frameSeconds_; }
  bool PointerDown() const { return pointerDown_; }
  // The session so far as a scenario (JSON text).
  std::string ScenarioText() const;
  // Writes ScenarioText() to `file` (a side file renamed into place); false with the reason.
  bool Save(const std::filesystem::path& file, std::string& error) const;

 private:
  void Add(nlohmann::json step);
  void FlushFrames();

  Application& app_;
  uint64_t seed_;
  double frameSeconds_;
  int64_t startTicks_;
  int startWidth_, startHeight_;
  std::vector<nlohmann::json> steps_;
  int64_t pendingFrames_ = 0;  // frames run since the last recorded event
  int64_t frames_ = 0;
  bool lastIsMove_ = false;    // the last step is a pointer move with no frame after it
  std::set<KeyCode> held_;
  bool pointerDown_ = false;
};

}  // namespace td::play
