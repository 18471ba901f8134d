#pragma once
// Scenarios: JSON scripts that drive a running game frame by frame and check what it did.
// QA and players' bug reports use them; README "Scenarios" documents the language.
//
// A scenario is a list of steps, either the whole file or its "steps" field (beside an
// optional "description"). Each step is an object with one step key and an optional
// "comment". ParseScenario checks the whole script before anything runs: a malformed
// one is refused with the position of the fault ("steps[3].call.method: ...").
// ScenarioRunner then runs the steps in order and stops at the first that fails, with a
// message naming the step, what was expected and what was found.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Value.h"
#include "engine/input/KeyCode.h"
#include "engine/prefs/PrefsStore.h"

namespace td {
class Application;
class GameObject;
class Component;
}  // namespace td

namespace game {

namespace scenario {

// A scene by name or by build index.
struct SceneRef {
  std::optional<std::string> name;
  int buildIndex = -1;
};

struct RunSeconds { double seconds; };
struct RunFrames { int64_t frames; };
struct UntilScene { SceneRef scene; double timeoutSeconds; };
struct Call { std::string component, method, object; std::optional<td::Value> arg; };
struct Send { std::string object, message; std::optional<td::Value> arg; };
struct Key { td::KeyCode key; };
struct HoldKey { td::KeyCode key; double seconds; };
struct Tap { float x, y; };
struct SetClock { int64_t ticks; std::string text; };
struct AdvanceClock { double seconds; };
struct SetPref { std::string key; td::PrefValue value; };

struct ExpectScene { SceneRef scene; };
struct ExpectPref { std::string key; std::optional<td::PrefValue> value; bool absent = false; double tolerance; };
struct ExpectLog { std::string text; bool contains; };
struct ExpectProperty { std::string component, property, object; td::Value equals; double tolerance; };
struct ExpectActive { std::string path; bool active; };
using Expectation = std::variant<ExpectScene, ExpectPref, ExpectLog, ExpectProperty, ExpectActive>;
struct Expect { Expectation what; };

using Action = std::variant<RunSeconds, RunFrames, UntilScene, Call, Send, Key, HoldKey, Tap, SetClock,
                            AdvanceClock, SetPref, Expect>;

}  // namespace scenario

struct ScenarioStep {
  std::string kind;     // the step key: "run_seconds", "call", ...
  std::string summary;  // one line for progress output: "call MainMenuController.OnBtnPlay"
  std::string comment;  // the step's "comment", if any
  scenario::Action action;
};

struct Scenario {
  std::string description;
  std::vector<ScenarioStep> steps;
};

struct ScenarioParse {
  std::optional<Scenario> scenario;
  std::string error;  // with the position of the fault
};

inline constexpr double DEFAULT_UNTIL_TIMEOUT_SECONDS = 60.0;
inline constexpr double DEFAULT_TOLERANCE = 1e-4;
// Upper bound of every duration in a scenario (seconds of frames), so a typo cannot run
// the game for years.
inline constexpr double MAX_SCENARIO_SECONDS = 86400.0;
inline constexpr int64_t MAX_SCENARIO_FRAMES = 10'000'000;

ScenarioParse ParseScenario(std::string_view json);
// Reads and parses a file; errors begin with the file name.
ScenarioParse LoadScenarioFile(const std::filesystem::path& file);

struct ScenarioResult {
  bool passed = false;
  size_t failedStep = 0;  // index into steps when !passed
  std::string message;    // "steps[4] (expect): expected ..., found ..."
};

class ScenarioRunner {
 public:
  // frameSeconds: the unscaled time of every frame the scenario runs.
  ScenarioRunner(td::Application& app, double frameSeconds);

  // Called before each step with its index (progress output; not written to the log, so
  // log expectations see only the game's own lines).
  std::function<void(size_t index, const ScenarioStep& step)> onStep;

  ScenarioResult Run(const Scenario& scenario);

 private:
  struct Failure {
    std::string message;
  };
  std::optional<Failure> Execute(const scenario::Action& action);
  std::optional<Failure> Frames(int64_t count);
  std::optional<Failure> RunAction(const scenario::RunSeconds& a);
  std::optional<Failure> RunAction(const scenario::RunFrames& a);
  std::optional<Failure> RunAction(const scenario::UntilScene& a);
  std::optional<Failure> RunAction(const scenario::Call& a);
  std::optional<Failure> RunAction(const scenario::Send& a);
  std::optional<Failure> RunAction(const scenario::Key& a);
  std::optional<Failure> RunAction(const scenario::HoldKey& a);
  std::optional<Failure> RunAction(const scenario::Tap& a);
  std::optional<Failure> RunAction(const scenario::SetClock& a);
  std::optional<Failure> RunAction(const scenario::AdvanceClock& a);
  std::optional<Failure> RunAction(const scenario::SetPref& a);
  std::optional<Failure> RunAction(const scenario::Expect& a);
  td::Component* FindComponent(const std::string& type, const std::string& object, std::string& why) const;
  int64_t FramesFor(double seconds) const;

  td::Application& app_;
  double frameSeconds_;
  bool quitBeforeStep_ = false;
};

// Text of a scene for messages: "\"Menu\" (build index 1)".
std::string DescribeActiveScene(const td::Application& app);
// The object at "Root/Child/Leaf" (inactive objects included), or null.
td::GameObject* FindObjectByPath(const td::Application& app, std::string_view path);

}  // namespace game
