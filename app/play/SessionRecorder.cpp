// SPDX-License-Identifier: MIT
#include "app/play/SessionRecorder.h"


#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/DateTime.h"
#include "engine/input/Input.h"
#include "engine/text/Numbers.h"

namespace td::play {

namespace {

// Widening a float to double is exact, so the recorded position is the one the input received.
nlohmann::json Point(Vector2 p) {
  return nlohmann::json::array({static_cast<double>(p.x), static_cast<double>(p.y)});
}

}  // namespace

// The screen size is copied now because ResizeScreen changes the application's own; set the first
// size before constructing the recorder. The clock is set to the same ticks that ScenarioText
// writes as set_clock.
SessionRecorder::SessionRecorder(Application& app, uint64_t seed, double frameSeconds, int64_t startTicks)
    : app_(app),
      seed_(seed),
      frameSeconds_(frameSeconds),
      startTicks_(startTicks),
      startWidth_(app.ScreenWidth()),
      startHeight_(app.ScreenHeight()) {
  app_.GetClock().SetTicks(startTicks_);
}

// Turns the frames counted so far into one step. Three StepFrame calls and then a key press give
// run_frames 3 followed by key_down; with no frames pending nothing is written.
void SessionRecorder::FlushFrames() {
  if (pendingFrames_ == 0) return;
  steps_.push_back({{"run_frames", pendingFrames_}});
  pendingFrames_ = 0;
  lastIsMove_ = false;
}

void SessionRecorder::Add(nlohmann::json step) {
  // Frames already run must be written before the new event, or the replay would deliver the event
  // too early.
  FlushFrames();
  steps_.push_back(std::move(step));
  lastIsMove_ = false;
}

void SessionRecorder::PressKey(KeyCode key) {
  // insert reports false for a key already held, so a repeated press reaches neither the engine
  // nor the recording.
  if (!held_.insert(key).second) return;
  app_.GetInput().PressKey(key);
  Add({{"key_down", std::string(KeyCodeName(key))}});
}

void SessionRecorder::ReleaseKey(KeyCode key) {
  // A release without a recorded press is dropped, which keeps key_down and key_up in pairs.
  if (held_.erase(key) == 0) return;
  app_.GetInput().ReleaseKey(key);
  Add({{"key_up", std::string(KeyCodeName(key))}});
}

void SessionRecorder::MovePointer(Vector2 at) {
  app_.GetInput().SetPointerPosition(at);
  // Between two frames only the last position reaches the game.
  if (lastIsMove_ && pendingFrames_ == 0) {
    // Moves to A and B, one frame, then a move to C are recorded as B, run_frames 1, C. The
    // pendingFrames_ test is needed because StepFrame leaves lastIsMove_ set.
    steps_.back()["pointer"]["at"] = Point(at);
    return;
  }
  Add({{"pointer", {{"at", Point(at)}}}});
  // Set after Add, which clears it.
  lastIsMove_ = true;
}

void SessionRecorder::PressPointer(Vector2 at) {
  if (pointerDown_) return;
  pointerDown_ = true;
  app_.GetInput().SetPointerPosition(at);
  app_.GetInput().PressPointer(0);
  Add({{"pointer", {{"at", Point(at)}, {"down", true}}}});
}

void SessionRecorder::ReleasePointer(Vector2 at) {
  if (!pointerDown_) return;
  pointerDown_ = false;
  app_.GetInput().SetPointerPosition(at);
  app_.GetInput().ReleasePointer(0);
  Add({{"pointer", {{"at", Point(at)}, {"down", false}}}});
}

void SessionRecorder::BeginTouch(int finger, Vector2 at) {
  app_.GetInput().BeginTouch(finger, at);
  Add({{"touch", {{"finger", finger}, {"at", Point(at)}, {"phase", "began"}}}});
}

void SessionRecorder::MoveTouch(int finger, Vector2 at) {
  app_.GetInput().MoveTouch(finger, at);
  Add({{"touch", {{"finger", finger}, {"at", Point(at)}, {"phase", "moved"}}}});
}

void SessionRecorder::EndTouch(int finger, Vector2 at) {
  // The engine's call takes no position; the end point goes only into the recording.
  app_.GetInput().EndTouch(finger);
  Add({{"touch", {{"finger", finger}, {"at", Point(at)}, {"phase", "ended"}}}});
}

void SessionRecorder::ResizeScreen(int width, int height) {
  if (width == app_.ScreenWidth() && height == app_.ScreenHeight()) return;
  app_.SetScreenSize(width, height);
  // Records the size read back from the application, not the arguments.
  Add({{"screen_size", {app_.ScreenWidth(), app_.ScreenHeight()}}});
}

void SessionRecorder::StepFrame() {
  app_.Step(frameSeconds_);
  // pendingFrames_ restarts at each recorded event, while frames_ counts the whole session.
  ++pendingFrames_;
  ++frames_;
}

std::string SessionRecorder::ScenarioText() const {
  // One step a line, so a recording reads (and diffs) as a list of what the player did.
  std::vector<nlohmann::json> steps;
  steps.push_back({{"set_clock", FormatIso8601(startTicks_)}});
  steps.push_back({{"screen_size", {startWidth_, startHeight_}}});  // later changes are steps of their own
  steps.insert(steps.end(), steps_.begin(), steps_.end());
  // The trailing frames go into the local copy, so the text can be taken in mid-session without
  // changing what is recorded later.
  if (pendingFrames_ > 0) steps.push_back({{"run_frames", pendingFrames_}});
  std::string text = "{\n  \"description\": " +
                     nlohmann::json("A session recorded in the window: " + std::to_string(frames_) + " frames of " +
                                    FormatDoubleGeneral(frameSeconds_) + " s")
                         .dump() +
                     ",\n  \"seed\": " + nlohmann::json(seed_).dump() + ",\n  \"frame_seconds\": " +
                     nlohmann::json(frameSeconds_).dump() + ",\n  \"steps\": [\n";
  // JSON allows no comma after the last element.
  for (size_t i = 0; i < steps.size(); ++i) text += "    " + steps[i].dump() + (i + 1 < steps.size() ? ",\n" : "\n");
  return text + "  ]\n}\n";
}

bool SessionRecorder::Save(const std::filesystem::path& file, std::string& error) const {
  if (std::string why = WriteFileAtomically(file, ScenarioText()); !why.empty()) {
    error = file.string() + ": " + why;
    return false;
  }
  return true;
}

}  // namespace td::play
