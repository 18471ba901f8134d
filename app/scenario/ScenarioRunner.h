// SPDX-License-Identifier: MIT
#pragma once
// Runs a parsed scenario against a running application: the steps in order, stopping at
// the first that fails, with a message naming the step, what was expected and what was
// found. Input goes through the engine's input driver, so a tap or a key here takes the
// same frames as in a test.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/scenario/Scenario.h"
#include "app/scenario/ScenarioPeers.h"
#include "engine/automation/InputDriver.h"

namespace td {
class Application;
class Component;
class GameObject;
}  // namespace td

namespace td::scenario {

struct ScenarioResult {
  bool passed = false;
  size_t failedStep = 0;  // index into steps when !passed
  std::string message;    // "steps[4] (expect): expected ..., found ..."
};

class ScenarioRunner {
 public:
  // frameSeconds: the unscaled time of every frame the scenario runs.
  ScenarioRunner(Application& app, double frameSeconds);

  // Called before each step with its index (progress output; not written to the log, so
  // log expectations see only the game's own lines).
  std::function<void(size_t index, const ScenarioStep& step)> onStep;
  // Called after an expectation held, with what it found: "CarController.speed 49.8 ≈ 60
  // ± 45", "pref \"VersionCode\" int 100".
  std::function<void(size_t index, const ScenarioStep& step, const std::string& found)> onHeld;

  // Writes the picture of the last frame drawn as `name` (checked by the parser) into the
  // run's screenshots folder; returns "" or why it could not. Unset: the run draws nothing,
  // and a screenshot step fails saying so.
  std::function<std::string(const std::string& name)> screenshot;

  ScenarioResult Run(const Scenario& scenario);

  // The game's side of the scripted players ("peer" steps, the "opponent" expectation);
  // not owned. Without it those steps fail with the reason.
  void SetPeerGame(PeerGame* game) { peers_.game = game; }

 private:
  struct Failure {
    std::string message;
  };
  std::optional<Failure> Execute(const actions::Action& action);
  std::optional<Failure> CheckMaterial(const actions::ExpectMaterial& e);
  std::optional<Failure> CheckSound(const actions::ExpectSound& e);
  std::optional<Failure> Driven(bool allFramesRan) const;
  // A failure when `seconds` would take more frames than one step may run at this frame time.
  std::optional<Failure> OverFrameLimit(double seconds) const;
  std::optional<Failure> RunAction(const actions::RunSeconds& a);
  std::optional<Failure> RunAction(const actions::RunFrames& a);
  std::optional<Failure> RunAction(const actions::UntilScene& a);
  std::optional<Failure> RunAction(const actions::UntilLog& a);
  std::optional<Failure> RunAction(const actions::Call& a);
  std::optional<Failure> RunAction(const actions::Send& a);
  std::optional<Failure> RunAction(const actions::Key& a);
  std::optional<Failure> RunAction(const actions::HoldKey& a);
  std::optional<Failure> RunAction(const actions::Tap& a);
  std::optional<Failure> RunAction(const actions::Press& a);
  std::optional<Failure> RunAction(const actions::Drag& a);
  std::optional<Failure> RunAction(const actions::Pinch& a);
  std::optional<Failure> RunAction(const actions::PlaceObject& a);
  std::optional<Failure> RunAction(const actions::SetClock& a);
  std::optional<Failure> RunAction(const actions::AdvanceClock& a);
  std::optional<Failure> RunAction(const actions::SetPref& a);
  std::optional<Failure> RunAction(const actions::AdNetwork& a);
  std::optional<Failure> RunAction(const actions::Peer& a);
  std::optional<Failure> RunAction(const actions::KeyDown& a);
  std::optional<Failure> RunAction(const actions::KeyUp& a);
  std::optional<Failure> RunAction(const actions::Pointer& a);
  std::optional<Failure> RunAction(const actions::TouchAt& a);
  std::optional<Failure> RunAction(const actions::ScreenSize& a);
  std::optional<Failure> RunAction(const actions::Screenshot& a);
  std::optional<Failure> RunAction(const actions::Expect& a);
  Component* FindComponent(const std::string& type, const std::string& object, std::string& why) const;

  Application& app_;
  InputDriver driver_;
  bool quitBeforeStep_ = false;
  std::string found_;  // what the step's expectation found, when it held
  ScenarioPeers peers_;
};

// The object at "Root/Child/Leaf" (inactive objects included), or null.
GameObject* FindObjectByPath(const Application& app, std::string_view path);

}  // namespace td::scenario
