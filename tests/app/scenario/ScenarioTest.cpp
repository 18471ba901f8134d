// SPDX-License-Identifier: MIT
// The scenario language: what the parser accepts and refuses, and what each step does to a
// running game.

#include "app/scenario/ScenarioParser.h"
#include "app/scenario/ScenarioRunner.h"
#include "engine/core/DateTime.h"
#include "engine/input/Input.h"
#include "game/Flow/Build.h"
#include "game/Flow/SceneTransaction.h"
#include "game/Flow/SelectLevelController.h"
#include "game/Profile/PlayerPrefs.h"
#include "tests/game/Flow/FlowFixture.h"

namespace game::test {
namespace {

using namespace td::scenario;

// ---------------------------------------------------------------- the language

TEST(ScenarioParse, MalformedScenariosNameThePositionOfTheFault) {
  // One row of the table. Rows stay independent because a scenario is refused with a single error
  // text, so a row holds one faulty scenario and a piece of the error it must give.
  struct Case {
    const char* text;
    // A piece of the expected error, not the whole: it may stop where the rest adds nothing.
    // "steps[0].place.yaw:" pins only the position of the fault, and the "run_frame" row ends at
    // "(known steps: " because the first row already spells out that list.
    const char* error;
  };
  // The first row quotes the complete list of step names in the parser's order, so a new step kind
  // has to be added there too. Lines and columns of JSON faults count from 1. In the third line of
  // the row with a missing value, two spaces, the brace, the quoted key, the colon and a space
  // fill columns 1 to 17, so the stray closing brace is at 18. For 1e400 the column is that of the
  // number's last digit, 23, and for a repeated key that of its second opening quote.
  const Case cases[] = {
      {R"([{"jump": 1}])",
       R"(steps[0]: unknown step "jump" (known steps: run_seconds, run_frames, until_scene, until_log, call, send, key, hold_key, tap, drag, pinch, set_clock, advance_clock_seconds, set_pref, expect, press, place, ad_network, peer, key_down, key_up, pointer, touch, screen_size, screenshot))"},
      {R"([{"run_frame": 1}])", R"(steps[0]: unknown step "run_frame" (did you mean "run_frames"?) (known steps: )"},
      {R"([{"run_frames": 1, "comment": 2}])", "steps[0].comment: expected a string, found a number"},
      {R"([{"run_seconds": 1e9}])", "steps[0].run_seconds: expected a number from 0 to 86400, found 1000000000"},
      {R"([{"call": "X.Y"}])", "steps[0].call: expected an object, found a string"},
      {R"([{"tap": [1, "2"]}])", "steps[0].tap[1]: expected a number, found a string"},
      {R"([{"press": ""}])", "steps[0].press: expected a non-empty string"},
      {R"([{"press": ["Canvas", "Play"]}])", "steps[0].press: expected a string, found a list"},
      {R"([{"run_frames": 1}, {"run_seconds": "1"}])", "steps[1].run_seconds: expected a number, found a string"},
      {R"({"steps": [{"call": {"component": "X"}}]})", R"(steps[0].call: missing field "method")"},
      {R"([{"call": {"component": "X", "method": "Y", "arg": [1]}}])",
       "steps[0].call.arg: expected a number, a string or a boolean, found a list"},
      {R"([{"call": {"component": "X", "methd": "Y"}}])", R"(steps[0].call: unknown field "methd")"},
      {R"([{"run_frames": 1, "key": "A"}])", R"(steps[0]: a step has one step key; found both "run_frames" and "key")"},
      {R"([{"run_frames": -1}])", "steps[0].run_frames: expected a whole number from 0 to 10000000, found -1"},
      {R"([{"run_frames": 1.5}])", "steps[0].run_frames: expected a whole number, found a number"},
      {R"([{"key": "Esc"}])", R"(steps[0].key: unknown key "Esc")"},
      {R"([{"hold_key": "W"}])", R"(steps[0]: missing field "seconds")"},
      {R"([{"until_scene": "Menu", "timeout": 3}])", R"(steps[0]: unknown field "timeout")"},
      {R"([{"until_scene": true}])", "steps[0].until_scene: expected a scene name or build index, found a boolean"},
      {R"([{"run_frames": 1}, {"until_log": ""}])", "steps[1].until_log: expected a non-empty string"},
      {R"([{"until_log": "Room joined", "timeout_real_seconds": -1}])", "steps[0].timeout_real_seconds: expected a number from 0 to 3600, found -1"},
      {R"([{"until_log": "Room joined", "timeout_seconds": 5}])", R"(steps[0]: unknown field "timeout_seconds")"},
      {R"([{"tap": [1]}])", "steps[0].tap: expected [x, y] in screen pixels"},
      {R"([{"set_clock": "yesterday"}])", "steps[0].set_clock: expected a UTC time like"},
      {R"([{"set_pref": {"key": "k", "int": 1.5}}])", "steps[0].set_pref.int: expected a whole number, found a number"},
      {R"([{"set_pref": {"key": "k", "int": 4294967296}}])", "steps[0].set_pref.int: expected a whole number from -2147483648"},
      {R"([{"set_pref": {"key": "k", "int": 1, "string": "x"}}])", "steps[0].set_pref: expected exactly one of"},
      {R"([{"set_pref": {"key": "k", "absent": true}}])", "steps[0].set_pref: unknown field \"absent\""},
      {R"([{"expect": {"pref": "k"}}])", R"(steps[0].expect: expected exactly one of "int", "float", "string" or "absent")"},
      {R"([{"expect": {"scene": "Menu", "pref": "k"}}])", R"(steps[0].expect: expected exactly one of "scene")"},
      {R"([{"expect": {"active": "A"}}])", R"(steps[0].expect: missing field "equals")"},
      {R"([{"expect": {"component": "A", "property": "p", "equals": null}}])",
       "steps[0].expect.equals: expected a number, a string or a boolean, found null"},
      {R"([{"expect": {"material": "Car/Body", "property": "_Color", "equals": [1, 0, 0]}}])",
       "steps[0].expect.equals: expected a number (a float), [w, h] (a texture's size) or [r, g, b, a] (a colour), found a list"},
      {R"([{"expect": {"material": "Car/Body", "property": "_Color", "equals": [1, "red"]}}])",
       "steps[0].expect.equals: expected a number (a float)"},
      {R"([{"expect": {"material": "Car/Body", "slot": -1, "property": "_Color", "equals": 1}}])",
       "steps[0].expect.slot: expected a whole number from 0"},
      {R"([{"expect": {"material": "Car/Body", "equals": 1}}])", R"(steps[0].expect: missing field "property")"},
      {R"([{"expect": {"sound": "Horn"}}])", R"(steps[0].expect: give exactly one of "audible" (true or false) or "started" (a count))"},
      {R"([{"expect": {"sound": "Horn", "audible": true, "started": 1}}])", R"(steps[0].expect: give exactly one of "audible")"},
      {R"([{"expect": {"sound": "Horn", "audible": 1}}])", "steps[0].expect.audible: expected true or false, found a number"},
      {R"([{"expect": {"sound": "Horn", "started": -1}}])", "steps[0].expect.started: expected a whole number from 0"},
      {R"([{"expect": {"sound": "", "audible": true}}])", "steps[0].expect.sound: expected a non-empty string"},
      {R"([{"place": {"object": "Car", "position": [1, 2]}}])", "steps[0].place.position: expected [x, y, z] in metres"},
      {R"([{"place": {"object": "Car", "position": [1, "up", 3]}}])",
       "steps[0].place.position[1]: expected a number, found a string"},
      {R"([{"place": {"position": [1, 2, 3]}}])", R"(steps[0].place: missing field "object")"},
      {R"([{"place": {"object": "Car", "position": [1, 2, 3], "yaw": 720}}])", "steps[0].place.yaw:"},
      {R"([{"place": {"object": "Car", "position": [0, 0, 0], "roll": 1}}])", R"(steps[0].place: unknown field "roll")"},
      {R"([{"comment": "only a comment"}])", "steps[0]: empty step"},
      {R"([7])", "steps[0]: expected a step object, found a number"},
      {R"({"step": []})", R"(scenario: unknown field "step")"},
      {R"({"description": "x"})", R"(scenario: missing field "steps")"},
      {"42", "steps: expected a list of steps, found a number"},
      {R"([{"key_down": "Shift"}])", R"(steps[0].key_down: unknown key "Shift")"},
      {R"([{"pointer": {"at": [1, 2], "down": 1}}])", "steps[0].pointer.down: expected true or false, found a number"},
      {R"([{"touch": {"finger": 10, "at": [1, 2], "phase": "began"}}])", "steps[0].touch.finger: expected a whole number from 0 to 9"},
      {R"([{"touch": {"finger": 0, "at": [1, 2], "phase": "lifted"}}])",
       R"(steps[0].touch.phase: expected "began", "moved" or "ended", found "lifted")"},
      {R"([{"screen_size": [1280, 0]}])", "steps[0].screen_size[1]: expected a whole number from 1 to 16384, found 0"},
      {R"([{"screen_size": 1280}])", "steps[0].screen_size: expected [width, height] in pixels"},
      // Screenshot names stay inside the screenshots folder.
      {R"([{"screenshot": "/tmp/x.png"}])", R"(steps[0].screenshot: a screenshot name is a file name inside the screenshots folder, without folders, found "/tmp/x.png")"},
      {R"([{"screenshot": "../x.png"}])", "steps[0].screenshot: a screenshot name is a file name inside the screenshots folder, without folders"},
      {R"([{"screenshot": "shots\\x.png"}])", "steps[0].screenshot: a screenshot name is a file name inside the screenshots folder, without folders"},
      {R"([{"screenshot": "..png"}])", R"(steps[0].screenshot: a screenshot name stays inside the screenshots folder (no ".."))"},
      {R"([{"screenshot": "C:x.png"}])", "steps[0].screenshot: a screenshot name is a file name inside the screenshots folder"},
      {R"([{"screenshot": "town.jpg"}])", R"(steps[0].screenshot: a screenshot name ends in ".png", found "town.jpg")"},
      {R"([{"screenshot": ""}])", "steps[0].screenshot: expected a non-empty string"},
      {R"({"seed": -1, "steps": []})", "seed: expected a whole number from 0"},
      {R"({"frame_seconds": 2, "steps": []})", "frame_seconds: expected a number from 0.0001 to 1, found 2"},
      {"[\n  {\"run_frames\": 1},\n  {\"run_frames\": }\n]", "not valid JSON at line 3, column 18"},
      {"", "not valid JSON at line 1, column 1"},
      {"[\n  {\"run_seconds\": 1e400}\n]", "not valid JSON at line 2, column 23: a number too large to hold"},
      // A key said twice would otherwise lose the first value without a word.
      {"{\"steps\": [{\"run_frames\": 1}],\n \"steps\": []}",
       "not valid JSON at line 2, column 2: the key \"steps\" appears twice in one object"},
      {R"([{"run_frames": 1, "run_frames": 2}])", "not valid JSON at line 1, column 20: the key \"run_frames\""},
  };
  for (const Case& c : cases) {
    // All rows share the checks below, so without this trace a failure would not tell which
    // scenario it came from.
    SCOPED_TRACE(c.text);
    ScenarioParse p = ParseScenario(c.text);
    // EXPECT rather than ASSERT, so that one bad row does not hide the results of the rows after
    // it.
    EXPECT_FALSE(p.scenario);
    // A substring search, which is what lets a row give only part of the message. The full text is
    // printed on failure so that the row can be corrected from it.
    EXPECT_NE(p.error.find(c.error), std::string::npos) << p.error;
  }
}

TEST(ScenarioParse, EveryStepKindReads) {
  // Reads a scenario in its object form, with the optional fields after the steps, to show that
  // the order of the top-level fields does not matter.
  ScenarioParse p = ParseScenario(R"({
    "description": "all of it",
    "steps": [
      {"run_seconds": 0.5, "comment": "settle"},
      {"run_frames": 3},
      {"until_scene": 1, "timeout_seconds": 2},
      {"call": {"component": "C", "method": "M", "arg": 2, "object": "O"}},
      {"send": {"object": "MAIN", "message": "Go", "arg": "x"}},
      {"key": "escape"},
      {"hold_key": "W", "seconds": 0.25},
      {"tap": [10, 20.5]},
      {"press": "Canvas/Play"},
      {"set_clock": "2026-01-01T00:00:00Z"},
      {"advance_clock_seconds": 3600},
      {"set_pref": {"key": "k", "float": 1.5}},
      {"expect": {"pref": "k", "float": 1.5, "tolerance": 0.1}},
      {"expect": {"component": "C", "property": "p", "equals": true}},
      {"expect": {"active": "A/B", "equals": false}},
      {"drag": {"from": [10, 20], "to": [110, 20], "seconds": 0.5}},
      {"pinch": {"center": [640, 360], "from_distance": 100, "to_distance": 300, "seconds": 0.5}},
      {"key_down": "W"}, {"key_up": "W"},
      {"pointer": {"at": [5, 6], "down": true}},
      {"touch": {"finger": 1, "at": [7, 8], "phase": "moved"}},
      {"screen_size": [800, 600]},
      {"screenshot": "first-town.png"}
    ],
    "seed": 7, "frame_seconds": 0.02})");
  // Must be an ASSERT: the lines below dereference the scenario, which is empty when parsing
  // fails.
  ASSERT_TRUE(p.scenario) << p.error;
  EXPECT_EQ(p.scenario->description, "all of it");
  // The checks below pick steps by index, so a step inserted in the middle shifts them. Count
  // steps and not lines: key_down and key_up share a line but are 17 and 18, which puts pointer at
  // 19.
  ASSERT_EQ(p.scenario->steps.size(), 23u);
  EXPECT_EQ(p.scenario->seed, 7u);
  // Exact comparison works here because the text 0.02 in the JSON and the literal in this line
  // convert to the same double.
  EXPECT_EQ(p.scenario->frameSeconds, 0.02);
  // The summary is built from the parsed step: component, method and argument. The "object" that
  // the step also gives does not show in it.
  EXPECT_EQ(p.scenario->steps[3].summary, "call C.M(2)");
  // The scenario says "escape" and the summary says "Escape": key names are matched without regard
  // to case and reported in their own spelling. "Esc" is still refused, as the table of faults
  // shows.
  EXPECT_EQ(p.scenario->steps[5].summary, "key Escape");
  EXPECT_EQ(p.scenario->steps[8].summary, R"(press "Canvas/Play")");
  // get_if gives null when the variant holds another kind of step, so the pointer is asserted
  // before it is read.
  auto* clock = std::get_if<actions::SetClock>(&p.scenario->steps[9].action);
  ASSERT_NE(clock, nullptr);
  // The expected ticks come from the engine's own date parser, so this line checks that the text
  // reached it unchanged without fixing what a tick is.
  EXPECT_EQ(clock->ticks, *td::ParseIso8601("2026-01-01T00:00:00Z"));
  EXPECT_EQ(p.scenario->steps[15].summary, "drag 10, 20 to 110, 20");
  auto* pinch = std::get_if<actions::Pinch>(&p.scenario->steps[16].action);
  ASSERT_NE(pinch, nullptr);
  // The step's from_distance is 100 and its to_distance 300, so a mix-up of the two fields would
  // show here.
  EXPECT_EQ(pinch->toDistance, 300);
  EXPECT_EQ(pinch->seconds, 0.5);
  EXPECT_EQ(p.scenario->steps[19].summary, "pointer at 5, 6 down");
  EXPECT_EQ(p.scenario->steps[20].summary, "touch 1 moved at 7, 8");
  EXPECT_EQ(p.scenario->steps[22].summary, "screenshot first-town.png");
  // A bare list is accepted in place of the object form, and it may be empty. An object without
  // "steps" is refused, so leaving the steps out is not the same as giving none.
  EXPECT_TRUE(ParseScenario("[]").scenario);
}

TEST(ScenarioParse, MissingOrUnreadableFiles) {
  // The name must not exist in the test data folder. The error is compared in full below, path
  // included.
  std::string missing = std::string(TOWNDRIVE_TEST_DATA) + "/no-such-scenario.json";
  ScenarioParse p = LoadScenarioFile(missing);
  EXPECT_FALSE(p.scenario);
  EXPECT_EQ(p.error, missing + ": cannot read the scenario file (No such file or directory)");  // the system's reason
  // A folder is a path that exists but cannot be read as a scenario, so it has a message of its
  // own instead of the system's reason.
  p = LoadScenarioFile(TOWNDRIVE_CONTENT_DIR);
  EXPECT_NE(p.error.find("is a folder"), std::string::npos);
}

// ---------------------------------------------------------------- running

// Counts what the game sees of the input.
class InputProbe : public td::Behaviour {
  TD_TYPE(InputProbe, td::Behaviour)

 public:
  // The strings are the names that scenarios use to reach this type. The tests also quote them in
  // full in the "it has:" lists, own names first in alphabetical order and inherited ones after,
  // so adding or renaming a field or method here changes those expected messages.
  static void Register(td::TypeBuilder<InputProbe>& t) {
    t.Field("heldFrames", &InputProbe::heldFrames);
    t.Field("clicks", &InputProbe::clicks);
    t.Field("clickX", &InputProbe::clickX);
    t.Field("ratio", &InputProbe::ratio);
    t.Field("name", &InputProbe::name);
    t.Method("SetRatio", &InputProbe::SetRatio);
  }
  int heldFrames = 0, clicks = 0;
  // The starting ratio of 0.5 is part of the expectations: one test compares it with 0.50001 and
  // quotes "found 0.5" without ever setting it.
  float clickX = 0, ratio = 0.5f;
  std::string name = "probe";
  void SetRatio(float r) { ratio = r; }
  void Update() override {
    td::Input& in = GetApplication().GetInput();
    // GetKey is true in each frame the key is down, so this counts frames and not key presses: W
    // held for 30 frames adds 30.
    if (in.GetKey(td::KeyCode::W)) ++heldFrames;
    // True only in the frame in which the button goes down, so a button held for three frames
    // still counts as one click.
    if (in.GetMouseButtonDown(0)) {
      ++clicks;
      // Read only in the frame of the press, so a later movement of the pointer does not change
      // it.
      clickX = in.MousePosition().x;
    }
  }
};

// Writes a log line in its fifth frame, as a message from another player would.
class LogsOnFifthFrame : public td::Behaviour {
  TD_TYPE(LogsOnFifthFrame, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<LogsOnFifthFrame>&) {}
  int frames = 0;
  void Update() override {
    // The increment comes first and the test is for equality, so the line is written once, in the
    // fifth frame, and not again in the frames after it.
    if (++frames == 5) GetApplication().GetLog().Info("Player connected Bob");
  }
};

// Runs scenario texts against the fixture's application. Several runs within one test share that
// application, so scene, log, preferences, created objects and even a quit game carry over from
// one run to the next. Step numbers start again at 0 with each run.
class ScenarioRun : public FlowTest {
 protected:
  void SetUp() override {
    // Set before the base set-up runs, because a value assigned afterwards would come too late for
    // anything that FlowTest::SetUp() does with it.
    contentDir = TOWNDRIVE_CONTENT_DIR;
    FlowTest::SetUp();
    // The probes exist only in this file, so they are registered here, before a test adds them to
    // an object. SetUp runs once for each test, so within one process the same types are
    // registered repeatedly.
    td::RegisterType<InputProbe>();
    td::RegisterType<LogsOnFifthFrame>();
  }
  ScenarioResult Run(const char* text) {
    ScenarioParse p = ParseScenario(text);
    // EXPECT and an early return, because GoogleTest's ASSERT macros cannot be used in a function
    // that returns a value. The return keeps the empty scenario from being dereferenced below.
    EXPECT_TRUE(p.scenario) << p.error;
    if (!p.scenario) return {};
    // A new runner for each text, at the fixture's frame time. The tests below rely on its length:
    // half a second is 30 frames.
    ScenarioRunner runner(*app, FRAME);
    return runner.Run(*p.scenario);
  }
  // Expects the scenario to fail at exactly this step with exactly this message, so the steps
  // before it must pass. Unlike the parser's table, the text is compared whole, and a change of
  // wording in the runner must be repeated in the tests.
  void ExpectFailure(const char* text, size_t step, const std::string& message) {
    ScenarioResult r = Run(text);
    EXPECT_FALSE(r.passed);
    EXPECT_EQ(r.failedStep, step);
    EXPECT_EQ(r.message, message);
  }
};

TEST_F(ScenarioRun, FramesTimeAndClock) {
  ScenarioResult r = Run(R"([
    {"run_frames": 3}, {"run_seconds": 0.5},
    {"set_clock": "2026-01-01T00:00:00Z"}, {"advance_clock_seconds": 3600}])");
  ASSERT_TRUE(r.passed) << r.message;
  // 3 frames from run_frames and 30 from half a second make 33, so the two clock steps ran no
  // frame.
  EXPECT_EQ(app->GetTime().frameCount, 33u);
  // The clock is set to midnight and moved on by 3600 seconds. No frame runs after that, so the
  // match with 01:00 can be exact.
  EXPECT_EQ(app->GetClock().UtcNowTicks(), *td::ParseIso8601("2026-01-01T01:00:00Z"));
}

TEST_F(ScenarioRun, StepsOverTheFrameLimitFailBeforeRunningAFrame) {
  // At the smallest frame time a day of scenario time is more frames than a step may run.
  ScenarioParse p = ParseScenario(R"([{"run_frames": 2}, {"run_seconds": 86400}])");
  ASSERT_TRUE(p.scenario) << p.error;
  // Builds the runner itself because Run() always uses FRAME. At 60 frames a second a day is
  // 5,184,000 frames, below the limit of 10,000,000; at 0.0001 s a frame it is 864,000,000, far
  // above it.
  ScenarioResult r = ScenarioRunner(*app, td::InputDriver::MIN_FRAME_SECONDS).Run(*p.scenario);
  EXPECT_FALSE(r.passed);
  EXPECT_EQ(r.failedStep, 1u);
  EXPECT_EQ(r.message, "steps[1] (run_seconds): 86400 s at 0.0001 s a frame is more than the 10000000 frames one step may run; no frame ran");
  // Only the two frames of the first step were counted: the limit is checked before the long step
  // starts, not when the count reaches it.
  EXPECT_EQ(app->GetTime().frameCount, 2u);
}

TEST_F(ScenarioRun, UntilSceneWaitsAndTimesOut) {
  Tarn::SceneLoader::LoadScene(TarnScene::MENU, true, true);
  // The first step waits by scene name, the second asks for the same scene by build index. Its
  // time-out of 0 still passes, because a scene that is already there needs no waiting.
  ScenarioResult r = Run(R"([{"until_scene": "Menu"}, {"until_scene": 1, "timeout_seconds": 0}])");
  ASSERT_TRUE(r.passed) << r.message;
  ExpectFailure(R"([{"until_scene": "Garage", "timeout_seconds": 0.5}])", 0,
                R"(steps[0] (until_scene): expected scene "Garage" within 0.5 s, found scene "Menu" (build index 1))");
}

TEST_F(ScenarioRun, UntilLogRunsFramesUntilTheLineAppearsOrTheRealTimeIsUp) {
  app->CreateGameObject("Logger")->AddComponent<LogsOnFifthFrame>();
  // The count is taken as a difference, so frames run before this point do not matter.
  const uint64_t before = app->GetTime().frameCount;
  // The 60 seconds are an upper bound and not a wait: the step ends as soon as the line is in the
  // log.
  ScenarioResult r = Run(R"([{"until_log": "Player connected", "timeout_real_seconds": 60}])");
  ASSERT_TRUE(r.passed) << r.message;
  // The line is written in the fifth frame and the step stops right after that frame. Any other
  // count would mean that it looked too late or at the wrong frame.
  EXPECT_EQ(app->GetTime().frameCount - before, 5u);
  // This limit is in real time, so it is kept short: the test really spends it. The earlier
  // "Player connected Bob" is still in the log but does not contain the text asked for.
  ExpectFailure(R"([{"until_log": "Room joined", "timeout_real_seconds": 0.05}])", 0,
                R"(steps[0] (until_log): expected a log line containing "Room joined" within 0.05 real seconds, not found)");
}

TEST_F(ScenarioRun, CallsReachRegisteredOperations) {
  // The failure messages below quote this scene as "SelectLevel" (build index 4), so another scene
  // here would change them all.
  app->LoadSceneNow(4);
  td::GameObject* main = app->CreateGameObject("Main");
  // The name "Main" and the tag "MAIN" differ in case on purpose of the lookup: steps below
  // address the object by either one.
  main->SetTag("MAIN");
  main->AddComponent<SelectLevelController>();
  app->CreateGameObject("Probe")->AddComponent<InputProbe>();
  // The arguments cover a whole number, a string and a fraction, each converted to what the method
  // takes. The two expect steps then read the results back through registered properties.
  ScenarioResult r = Run(R"([
    {"call": {"component": "SelectLevelController", "method": "SetStartPoint", "arg": 2}},
    {"call": {"component": "SelectLevelController", "object": "MAIN", "method": "SetGameType", "arg": "RACE"}},
    {"call": {"component": "InputProbe", "method": "SetRatio", "arg": 0.25}},
    {"send": {"object": "MAIN", "message": "SetStartPoint", "arg": 3}},
    {"expect": {"component": "InputProbe", "property": "ratio", "equals": 0.25}},
    {"expect": {"component": "SelectLevelController", "property": "CurrentGameType", "equals": "RACE"}}])");
  ASSERT_TRUE(r.passed) << r.message;
  // The call step gave 2 and the later send step 3, so 3 shows that the send arrived too. The
  // default of 0 would show that neither did.
  EXPECT_EQ(SceneTransaction::Instance().GetInt("spawn_pos", 0), 3);

  // A known type without an active instance in the scene. It gets a different message from a type
  // name that is not registered at all, such as "InputProbee" below.
  ExpectFailure(R"([{"call": {"component": "MainMenuController", "method": "OnBtnPlay"}}])", 0,
                R"(steps[0] (call): no active MainMenuController in scene "SelectLevel" (build index 4))");
  ExpectFailure(R"([{"call": {"component": "InputProbe", "object": "Elsewhere", "method": "SetRatio"}}])", 0,
                R"(steps[0] (call): no active InputProbe on an object named or tagged "Elsewhere" in scene "SelectLevel" (build index 4))");
  ExpectFailure(R"([{"call": {"component": "InputProbe", "method": "Jump"}}])", 0,
                R"(steps[0] (call): InputProbe has no operation "Jump" (it has: SetRatio, CancelInvoke, SetEnabled, StopAllRoutines))");
  // A near miss like "SetRatoi" earns a suggestion ahead of the list, while "Jump" above is too
  // far from any name and gets the list alone.
  ExpectFailure(R"([{"call": {"component": "InputProbe", "method": "SetRatoi"}}])", 0,
                R"(steps[0] (call): InputProbe has no operation "SetRatoi" (did you mean "SetRatio"?) (it has: SetRatio, CancelInvoke, SetEnabled, StopAllRoutines))");
  ExpectFailure(R"([{"call": {"component": "InputProbee", "method": "SetRatio"}}])", 0,
                R"(steps[0] (call): no component type "InputProbee" is registered (did you mean "InputProbe"?))");
  // A surplus argument is an error and is not silently dropped.
  ExpectFailure(R"([{"call": {"component": "InputProbe", "method": "StopAllRoutines", "arg": 1}}])", 0,
                "steps[0] (call): InputProbe.StopAllRoutines takes no argument, but the step gives 1");
  ExpectFailure(R"([{"call": {"component": "InputProbe", "method": "SetRatio", "arg": "fast"}}])", 0,
                R"(steps[0] (call): SetRatio takes float, got string "fast")");
  // Finding the object is not enough: a send that no component handles fails the step, so a
  // misspelt message cannot pass unnoticed.
  ExpectFailure(R"([{"send": {"object": "Main", "message": "NoSuchHandler"}}])", 0,
                R"(steps[0] (send): no component of "Main" took the message "NoSuchHandler")");
  ExpectFailure(R"([{"send": {"object": "Nobody", "message": "X"}}])", 0,
                R"(steps[0] (send): no active object named or tagged "Nobody" in scene "SelectLevel" (build index 4))");
}

TEST_F(ScenarioRun, KeysAndTapsReachTheGame) {
  auto* probe = app->CreateGameObject("Probe")->AddComponent<InputProbe>();
  ScenarioResult r = Run(R"([
    {"run_frames": 1}, {"hold_key": "W", "seconds": 0.5}, {"key": "w"}, {"tap": [120, 40]}, {"run_frames": 2}])");
  ASSERT_TRUE(r.passed) << r.message;
  // The count also shows that both keys were let go: the tap and the two frames after it add
  // nothing to the 31.
  EXPECT_EQ(probe->heldFrames, 31);  // 30 frames held, then one frame of the single key
  EXPECT_EQ(probe->clicks, 1);
  EXPECT_FLOAT_EQ(probe->clickX, 120);
}

TEST_F(ScenarioRun, ReportedInputRunsNoFrameAndTheNextFrameSeesIt) {
  auto* probe = app->CreateGameObject("Probe")->AddComponent<InputProbe>();
  // The press and the release are separate steps here, with three frames between them, where "tap"
  // and "hold_key" do both by themselves.
  ScenarioResult r = Run(R"([
    {"key_down": "W"}, {"pointer": {"at": [300, 40], "down": true}}, {"screen_size": [800, 600]},
    {"run_frames": 3}, {"key_up": "W"}, {"pointer": {"at": [300, 40], "down": false}}, {"run_frames": 2}])");
  ASSERT_TRUE(r.passed) << r.message;
  // Only the run_frames steps count, 3 and 2. The input and screen size steps report their change
  // and leave it for the next frame.
  EXPECT_EQ(app->GetTime().frameCount, 5u);
  // W goes down before the first three frames and up before the last two, so exactly three frames
  // see it held.
  EXPECT_EQ(probe->heldFrames, 3);
  EXPECT_EQ(probe->clicks, 1);
  EXPECT_FLOAT_EQ(probe->clickX, 300);
  EXPECT_EQ(app->ScreenWidth(), 800);
  EXPECT_EQ(app->ScreenHeight(), 600);
  // Nothing draws in this run.
  ExpectFailure(R"([{"screenshot": "x.png"}])", 0,
                "steps[0] (screenshot): this run draws nothing to take a screenshot of (the runner draws with --render)");
}

TEST_F(ScenarioRun, AfterTheGameQuitsOnlyStepsWithoutFramesRun) {
  app->CreateGameObject("Quit")->AddComponent<QuitOnEscapeOrBack>();
  // The key step makes the component quit the game. The expect step after it still passes because
  // reading the log needs no frame.
  ScenarioResult r = Run(R"([{"key": "Escape"}, {"expect": {"log_contains": "Back key: quitting"}}])");
  ASSERT_TRUE(r.passed) << r.message;
  // The application is still the one that quit in the run above. set_pref needs no frame and
  // passes, so the failure is at step 1.
  ExpectFailure(R"([{"set_pref": {"key": "k", "int": 1}}, {"run_seconds": 1}])", 1,
                "steps[1] (run_seconds): the game has quit; no more frames run");
  ExpectFailure(R"([{"until_scene": "Menu"}])", 0,
                R"(steps[0] (until_scene): expected scene "Menu", but the game quit in scene "Init" (build index 0))");
}

TEST_F(ScenarioRun, PreferenceExpectationsCompareKindAndValue) {
  // The default tolerance accepts 0.10004 for a stored 0.1, a difference of 0.00004, but not the
  // 0.1002 further down, a difference of 0.0002. With a tolerance of 0.15, 0.2 passes. "absent":
  // false asks only that the key exists, whatever its kind.
  ScenarioResult r = Run(R"([
    {"set_pref": {"key": "i", "int": -3}},
    {"set_pref": {"key": "f", "float": 0.1}},
    {"set_pref": {"key": "s", "string": "3"}},
    {"expect": {"pref": "i", "int": -3}},
    {"expect": {"pref": "f", "float": 0.10004}},
    {"expect": {"pref": "f", "float": 0.2, "tolerance": 0.15}},
    {"expect": {"pref": "s", "string": "3"}},
    {"expect": {"pref": "none", "absent": true}},
    {"expect": {"pref": "i", "absent": false}}])");
  ASSERT_TRUE(r.passed) << r.message;
  // The kind must match as well as the value: a stored string "3" does not pass for the number 3.
  ExpectFailure(R"([{"expect": {"pref": "s", "int": 3}}])", 0, R"(steps[0] (expect): expected pref "s" int 3, found string "3")");
  ExpectFailure(R"([{"expect": {"pref": "f", "float": 0.1002}}])", 0,
                R"(steps[0] (expect): expected pref "f" float 0.1002, found float 0.1)");
  ExpectFailure(R"([{"expect": {"pref": "i", "absent": true}}])", 0,
                R"(steps[0] (expect): expected pref "i" to be absent, found int -3)");
  ExpectFailure(R"([{"expect": {"pref": "none", "string": ""}}])", 0,
                R"(steps[0] (expect): expected pref "none" string "", found no such key)");
}

TEST_F(ScenarioRun, SceneLogPropertyAndActiveExpectations) {
  td::GameObject* a = app->CreateGameObject("A");
  td::GameObject* b = app->CreateGameObject("B", a->transform());
  // Only B is switched off. C below it stays switched on itself, yet the scenario expects it to be
  // inactive, because "active" takes the parents into account.
  b->SetActive(false);
  app->CreateGameObject("C", b->transform());
  app->CreateGameObject("Probe")->AddComponent<InputProbe>();
  app->GetLog().Info("hello there");
  // C is looked up both by its full path and by its bare name, with the same answer. Inactive
  // objects can be found here, whereas a call step looks for active ones only.
  ScenarioResult r = Run(R"([
    {"expect": {"scene": "Init"}}, {"expect": {"scene": 0}},
    {"expect": {"log_contains": "hello"}}, {"expect": {"log_lacks": "goodbye"}},
    {"expect": {"active": "A", "equals": true}}, {"expect": {"active": "A/B", "equals": false}},
    {"expect": {"active": "A/B/C", "equals": false}}, {"expect": {"active": "C", "equals": false}},
    {"expect": {"component": "InputProbe", "property": "ratio", "equals": 0.50001}},
    {"expect": {"component": "InputProbe", "property": "clicks", "equals": 0}},
    {"expect": {"component": "InputProbe", "property": "enabled", "equals": true}},
    {"expect": {"component": "InputProbe", "property": "name", "equals": "probe"}}])");
  ASSERT_TRUE(r.passed) << r.message;
  ExpectFailure(R"([{"expect": {"scene": "Menu"}}])", 0,
                R"(steps[0] (expect): expected scene "Menu", found scene "Init" (build index 0))");
  ExpectFailure(R"([{"expect": {"log_contains": "goodbye"}}])", 0,
                R"(steps[0] (expect): expected the log to contain "goodbye", not found)");
  ExpectFailure(R"([{"expect": {"log_lacks": "hello"}}])", 0, R"(steps[0] (expect): expected the log to lack "hello", found it)");
  ExpectFailure(R"([{"expect": {"active": "A/B", "equals": true}}])", 0,
                R"(steps[0] (expect): expected "A/B" active, found it inactive)");
  // A path that leads nowhere is an error of its own and does not count as inactive, so a misspelt
  // path cannot satisfy "equals": false.
  ExpectFailure(R"([{"expect": {"active": "A/X", "equals": true}}])", 0,
                R"(steps[0] (expect): no object at "A/X" in scene "Init" (build index 0))");
  // The difference between 0.6 and 0.5 is 0.1, twice the tolerance the step allows.
  ExpectFailure(R"([{"expect": {"component": "InputProbe", "property": "ratio", "equals": 0.6, "tolerance": 0.05}}])", 0,
                "steps[0] (expect): expected InputProbe.ratio == 0.6, found 0.5");
  // No conversion between text and numbers: "0" in quotes does not equal the count 0, and the
  // message keeps the quotes to show why.
  ExpectFailure(R"([{"expect": {"component": "InputProbe", "property": "clicks", "equals": "0"}}])", 0,
                R"(steps[0] (expect): expected InputProbe.clicks == "0", found 0)");
  ExpectFailure(R"([{"expect": {"component": "InputProbe", "property": "speed", "equals": 1}}])", 0,
                R"(steps[0] (expect): InputProbe has no property "speed" (it has: clickX, clicks, heldFrames, name, ratio, enabled, isActiveAndEnabled, tag))");
  // Property names are case-sensitive, unlike key names, but a difference in case is close enough
  // for a suggestion.
  ExpectFailure(R"([{"expect": {"component": "InputProbe", "property": "Ratio", "equals": 1}}])", 0,
                R"(steps[0] (expect): InputProbe has no property "Ratio" (did you mean "ratio"?) (it has: clickX, clicks, heldFrames, name, ratio, enabled, isActiveAndEnabled, tag))");
}

}  // namespace
}  // namespace game::test
