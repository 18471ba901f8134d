// SPDX-License-Identifier: MIT
#pragma once
// Scenarios: JSON scripts that drive a running game frame by frame and check what it did.
// QA and players' bug reports use them; README "Scenarios" documents the language.
//
// A scenario is a list of steps, either the whole file or its "steps" field (beside an
// optional "description"). Each step is an object with one step key and an optional
// "comment". The parser (ScenarioParser.h) checks the whole script before anything runs;
// the runner (ScenarioRunner.h) runs the steps in order and stops at the first that fails.
// This header is the parsed form both share.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Value.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector3.h"
#include "engine/prefs/PrefsStore.h"
#include "platform/ads/AdNetworkTypes.h"

namespace td::scenario {

// A scene by name or by build index.
struct SceneRef {
  std::optional<std::string> name;
  int buildIndex = -1;
};

// What each step does, one type per step key.
namespace actions {

struct RunSeconds { double seconds; };
struct RunFrames { int64_t frames; };
struct UntilScene { SceneRef scene; double timeoutSeconds; };
// Frames at the pace of the wall clock until a log line contains the text (another process
// is being waited for: a room server, a second player).
struct UntilLog { std::string text; double timeoutRealSeconds; };
struct Call { std::string component, method, object; std::optional<Value> arg; };
struct Send { std::string object, message; std::optional<Value> arg; };
struct Key { KeyCode key; };
struct HoldKey { KeyCode key; double seconds; };
struct Tap { float x, y; };
struct Press { std::string path; };
struct Drag { float fromX, fromY, toX, toY; double seconds; };
struct Pinch { float centerX, centerY, fromDistance, toDistance; double seconds; };
struct PlaceObject { std::string object; Vector3 position; float yaw; };
struct SetClock { int64_t ticks; std::string text; };
struct AdvanceClock { double seconds; };
struct SetPref { std::string key; PrefValue value; };
// A scripted player in the room service the game plays against, by its scenario name.
struct PeerJoin { std::string car, nickname, tuningState; };
// A straight drive of the peer's car to `to`, or by `by` from where it stands.
struct PeerDrive { Vector3 target; bool relative; double seconds; };
struct PeerLeave {};
struct Peer { std::string name; std::variant<PeerJoin, PeerDrive, PeerLeave> what; };
// What one ad network will do: "UnityAds", "AdColony" or "Chartboost".
struct AdNetwork { std::string name; std::optional<bool> ready; std::optional<ads::ShowResult> nextResult; };
// Input reported between frames, as a window reports it (a recorded session is made of
// these); none runs a frame, the next frame sees them.
struct KeyDown { KeyCode key; };
struct KeyUp { KeyCode key; };
struct Pointer { float x, y; std::optional<bool> down; };
enum class TouchEdge { BEGAN, MOVED, ENDED };
struct TouchAt { int finger; float x, y; TouchEdge phase; };
struct ScreenSize { int width, height; };
// The picture drawn by the last frame, written as NAME (a file name, no folders) into the
// run's screenshots folder.
struct Screenshot { std::string name; };

struct ExpectScene { SceneRef scene; };
struct ExpectPref { std::string key; std::optional<PrefValue> value; bool absent = false; double tolerance; };
struct ExpectLog { std::string text; bool contains; };
struct ExpectProperty { std::string component, property, object; Value equals; double tolerance; };
struct ExpectActive { std::string path; bool active; };
struct ExpectShared { std::string textContains; };
// A property of the material a renderer draws at a slot: a colour (4 numbers), a texture's
// size (2 numbers) or a float (1 number).
struct ExpectMaterial { std::string path; int slot; std::string property; std::vector<double> equals; double tolerance; };
// A property of the first such component on the networked car of the player with that
// nickname, or (exists set) whether that player still has a car in the room.
struct ExpectOpponent {
  std::string nickname, component, property;
  Value equals;
  double tolerance;
  std::optional<bool> exists;
};
// What the player hears: whether a clip of that name sounds now (a source plays it, as its
// clip or a one-shot, at a volume above 0, not held by the listener pause), or how many
// times it was started in this run.
struct ExpectSound {
  std::string clip;
  std::optional<bool> audible;
  std::optional<int> started;
};
using Expectation = std::variant<ExpectScene, ExpectPref, ExpectLog, ExpectProperty, ExpectActive, ExpectShared,
                                 ExpectMaterial, ExpectOpponent, ExpectSound>;
struct Expect { Expectation what; };

using Action = std::variant<RunSeconds, RunFrames, UntilScene, UntilLog, Call, Send, Key, HoldKey, Tap, Press, Drag,
                            Pinch, PlaceObject, SetClock, AdvanceClock, SetPref, AdNetwork, Peer, KeyDown, KeyUp,
                            Pointer, TouchAt, ScreenSize, Screenshot, Expect>;

}  // namespace actions

struct ScenarioStep {
  std::string kind;     // the step key: "run_seconds", "call", ...
  std::string summary;  // one line for progress output: "call MainMenuController.OnBtnPlay"
  std::string comment;  // the step's "comment", if any
  actions::Action action;
};

struct Scenario {
  std::string description;
  // The run the script was made for (a recorded session gives both); a command line that
  // names its own wins.
  std::optional<uint64_t> seed;
  std::optional<double> frameSeconds;
  std::vector<ScenarioStep> steps;
};

}  // namespace td::scenario
