// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/runner/Options.h"
#include "engine/render/PngCodec.h"

namespace td::runner {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- command line

TEST(RunnerOptions, CommandsAndTheirOptions) {
  struct Case {
    std::vector<std::string> args;
    const char* command;  // null: refused
    // Looked for anywhere in the message, so an entry can hold just the part that tells one
    // refusal from another. It is not read for accepted cases.
    const char* error;
  };
  // The command follows from the options: none at all, or --lobby alone, gives demo, --seconds or
  // --start-scene gives run, and --scenario gives scenario even beside --start-scene. The frame
  // limit is tested on both sides: 1000 seconds at 0.0001 is exactly 10000000 frames and passes,
  // while 1001 seconds makes 10010000 and is refused.
  const Case cases[] = {
      {{}, "demo", ""},
      {{"--seconds", "2"}, "run", ""},
      {{"--scenario", "a.json", "--dump-prefs", "--profile", "memory"}, "scenario", ""},
      {{"prefs"}, "prefs", ""},
      {{"prefs", "--profile", "/tmp/p"}, "prefs", ""},
      {{"--help"}, "help", ""},
      {{"prefs", "--help"}, "help", ""},
      {{"--scenario", "a.json", "--seconds", "1"}, nullptr, "--scenario and --seconds do not go together"},
      {{"prefs", "--seed", "1"}, nullptr, "the prefs command takes only --profile DIR"},
      {{"prefs", "--profile", "memory"}, nullptr, "'memory' has nothing to print"},
      {{"--scenario"}, nullptr, "--scenario needs a value"},
      {{"--frame-seconds", "0"}, nullptr, "--frame-seconds needs a number from 0.0001 to 1, not '0'"},
      {{"--frame-seconds", "1e-300"}, nullptr, "--frame-seconds needs a number from 0.0001 to 1"},
      {{"--frame-seconds", "0.0001", "--seconds", "1001"}, nullptr,
       "--seconds 1001 at --frame-seconds 0.0001 would run more than 10000000 frames"},
      {{"--frame-seconds", "0.0001", "--seconds", "1000"}, "run", ""},
      {{"--seconds", "nan"}, nullptr, "--seconds needs a number of seconds"},
      {{"--seed", "x"}, nullptr, "--seed needs an integer"},
      {{"--profile", ""}, nullptr, "--profile needs a folder"},
      {{"play"}, nullptr, "unexpected argument 'play'"},
      {{"--seed=7", "--profile=memory", "--seconds=2"}, "run", ""},
      {{"--seconds", "1", "--", "--help"}, nullptr, "unexpected argument '--help'"},  // "--" ends the options
      {{"--seconds", "1", "--"}, "run", ""},
      {{"-h"}, "help", ""},
      {{"--version"}, "version", ""},
      {{"--list-scenes"}, "list-scenes", ""},
      {{"--describe-scene=Menu"}, "describe-scene", ""},
      {{"--dump-prefs=yes"}, nullptr, "--dump-prefs takes no value"},
      {{"--seed="}, nullptr, "--seed needs an integer, not ''"},
      {{"--bogus"}, nullptr, "unknown option '--bogus'"},
      {{"-x"}, nullptr, "unknown option '-x'"},
      {{"--trace", "CarController.speed"}, nullptr, "--trace and --trace-file go together"},
      {{"--trace", "speed", "--trace-file", "t.csv"}, nullptr, "--trace needs TYPE.PROPERTY"},
      {{"prefs", "--list-scenes"}, nullptr, "the prefs command takes only --profile DIR"},
      {{"--render", "--seconds", "1"}, "run", ""},
      {{"--screenshots"}, nullptr, "--screenshots needs a value"},
      {{"--screenshots="}, nullptr, "--screenshots needs a folder"},
      {{"prefs", "--render"}, nullptr, "the prefs command takes only --profile DIR"},
      {{"--lobby", "redis://127.0.0.1:6379/1"}, "demo", ""},
      {{"--lobby", "127.0.0.1:6379"}, nullptr, "--lobby: the lobby address \"127.0.0.1:6379\" is not redis://"},
      {{"--start-scene", "Level1", "--car=car_02", "--start-point", "3", "--game-type", "RACE"}, "run", ""},
      {{"--start-scene", "Level1", "--scenario", "a.json"}, "scenario", ""},
      {{"--car", "car_02"}, nullptr, "--car needs --start-scene"},
      {{"--start-point", "1"}, nullptr, "--start-point needs --start-scene"},
      {{"--start-scene", "Level1", "--start-point", "-1"}, nullptr, "--start-point needs a number from 0, not '-1'"},
      {{"--start-scene="}, nullptr, "--start-scene needs a scene name"},
      {{"prefs", "--start-scene", "Level1"}, nullptr, "the prefs command takes only --profile DIR"},
      {{"--describe-prefab", "Car01"}, "describe-prefab", ""},
      {{"--describe-prefab", "Car01", "--list-scenes"}, nullptr, "do not go together"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto o = ParseOptions(c.args, error);
    // The arguments joined with blanks, so that a failure names its case. The case without
    // arguments shows as nothing.
    std::string shown;
    for (auto& a : c.args) shown += a + " ";
    if (c.command) {
      // This has to be an ASSERT, because the next line reads through the optional. A wrongly
      // refused case therefore ends the test and the cases after it do not run.
      ASSERT_TRUE(o) << shown << error;
      EXPECT_EQ(o->command, c.command) << shown;
    } else {
      EXPECT_FALSE(o) << shown;
      EXPECT_NE(error.find(c.error), std::string::npos) << shown << ": " << error;
    }
  }
  // The table checks which command is chosen; from here on the parsed values are checked, in both
  // the separate and the equals-sign form.
  std::string error;
  auto o = ParseOptions({"--scenario", "s.json", "--profile", "/tmp/x", "--seed", "7", "--frame-seconds", "0.05"}, error);
  ASSERT_TRUE(o);
  EXPECT_EQ(*o->scenarioFile, "s.json");
  EXPECT_EQ(*o->profileDir, "/tmp/x");
  EXPECT_EQ(o->seed, 7u);
  EXPECT_DOUBLE_EQ(o->frameSeconds, 0.05);
  // The two flags tell a value the user gave from a default, which the numbers alone could not.
  EXPECT_TRUE(o->seedGiven && o->frameSecondsGiven);
  EXPECT_FALSE(o->render);
  o = ParseOptions({"--scenario", "s.json", "--render", "--screenshots", "shots"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->render);
  EXPECT_EQ(*o->screenshotDir, "shots");
  // False only if both flags are false, so this covers the seed and the frame length in one check.
  EXPECT_FALSE(o->seedGiven || o->frameSecondsGiven);

  o = ParseOptions({"--seed=7", "--trace=CarController.speed,Fuel.fuel", "--trace-file=t.csv"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->seed, 7u);
  // An ASSERT because the lines below index the second entry. The list is split at the comma and
  // each entry at its dot: Fuel.fuel becomes component Fuel and property fuel.
  ASSERT_EQ(o->trace.size(), 2u);
  EXPECT_EQ(o->trace[1].component, "Fuel");
  EXPECT_EQ(o->trace[1].property, "fuel");
}

// ---------------------------------------------------------------- the executable

struct Outcome {
  // Stays -1 unless the command ended by exiting, so it never equals an expected exit code.
  int exit = -1;
  std::string out, err;
};

// Runs the real executable through the shell and keeps everything a test touches in one folder of
// its own: the captured output, the scripts it writes and the profile. The tests rely on three
// exit codes: 0 for success, 1 for a failed step or an unusable profile, and 2 for input refused
// up front.
class Runner : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock's tick count gives each test a new folder name, so a test starts without a profile
    // or output from the one before.
    dir = fs::temp_directory_path() /
          ("td-runner-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    // With an error code remove_all does not throw, so a failed cleanup cannot turn a passed test
    // into a failed one.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Gives an empty string when the file cannot be opened, so a missing file shows up as a failed
  // comparison in the test.
  static std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The arguments go into the shell line as they are, which lets one string carry several, but a
  // path must come with its own single quotes. The environment text stands in front of the
  // program, so it must end in a blank, as in NAME='value' . Input comes from /dev/null, so the
  // program cannot wait for a keyboard. Each call overwrites the two output files, so a result has
  // to be kept in its Outcome.
  Outcome Run(const std::string& args, const std::string& environment = "") {
    std::string cmd = environment + "'" + TOWNDRIVE_RUNNER + "' " + args + " >'" + (dir / "out").string() + "' 2>'" +
                      (dir / "err").string() + "' </dev/null";
    int status = std::system(cmd.c_str());
    Outcome o;
    // system() returns a wait status, not the exit code, which must be taken out of it with these
    // macros.
    o.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = Read(dir / "out");
    o.err = Read(dir / "err");
    return o;
  }
  // Already in single quotes, ready to be joined into the arguments of Run; it is not a path to
  // open directly.
  static std::string Data(const char* name) { return std::string("'") + TOWNDRIVE_TEST_DATA + "/" + name + "'"; }
  // Quoted like Data. It names the folder without creating it, and some tests depend on its not
  // being there yet.
  std::string Profile() const { return "'" + (dir / "profile").string() + "'"; }
  fs::path dir;
};

TEST_F(Runner, ScenarioThatHoldsExitsZeroAndDumpsTheProfile) {
  Outcome o = Run("--scenario " + Data("menu.json") + " --profile " + Profile() + " --dump-prefs");
  EXPECT_EQ(o.exit, 0) << o.err;
  EXPECT_NE(o.err.find("[Info] Scene loaded: Garage (2)"), std::string::npos) << o.err;
  // The match includes the line breaks and indentation, so a change in the layout of the dump
  // fails here too.
  EXPECT_NE(o.out.find("\"VersionCode\": {\n    \"kind\": \"int\",\n    \"value\": 100\n  }"), std::string::npos) << o.out;

  // The same profile, read without running the game.
  Outcome p = Run("prefs --profile " + Profile());
  // The first run has ended by now, so the value must come from what it left on disk.
  EXPECT_EQ(p.exit, 0) << p.err;
  EXPECT_EQ(p.out.rfind("{\n  \"VersionCode\"", 0), 0u) << p.out;
  EXPECT_NE(p.out.find("\"first_launch_lowBits\""), std::string::npos);
  // The date stored as ticks, also as ISO 8601 beside the raw halves.
  auto dump = nlohmann::json::parse(p.out);
  // Both halves must carry the date, since get throws if either has no string there. The year
  // should begin with 20; the rest depends on the day of the run.
  for (const char* half : {"first_launch_lowBits", "first_launch_highBits"})
    EXPECT_EQ(dump[half]["date"].get<std::string>().substr(0, 2), "20") << p.out;
}

TEST_F(Runner, ScreenshotStepsWriteTheDrawnFrameIntoTheirFolder) {
  // An ASSERT in here leaves only the lambda, and the test goes on after the call.
  auto expectPicture = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as the declaration
    // of a function.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PngDecodeResult png = DecodePng(bytes, 4096, 4096);
    ASSERT_TRUE(png.ok) << file << ": " << png.error;
    EXPECT_EQ(png.image.width, 1280);
    EXPECT_EQ(png.image.height, 720);
    // Drawn, not blank: the menu's buttons stand out from the background.
    const auto distinct = std::count_if(png.image.pixels.begin(), png.image.pixels.end(),
                                        [&](const Color32& p) { return !(p == png.image.pixels.front()); });
    // The first pixel stands for the background. One twentieth of 1280 x 720 is 46080, so more
    // than that many pixels must differ from it.
    EXPECT_GT(distinct, 1280 * 720 / 20);
  };
  Outcome o = Run("--scenario " + Data("screenshot.json") + " --profile memory --screenshots '" + (dir / "shots").string() + "'");
  ASSERT_EQ(o.exit, 0) << o.err;
  EXPECT_NE(o.err.find("Screenshot written: " + (dir / "shots" / "menu.png").string()), std::string::npos) << o.err;
  expectPicture(dir / "shots" / "menu.png");
  // The name with .part must not remain beside the finished picture.
  EXPECT_FALSE(fs::exists(dir / "shots" / "menu.png.part"));
  // Without --screenshots: the profile's data folder.
  o = Run("--scenario " + Data("screenshot.json") + " --profile " + Profile());
  ASSERT_EQ(o.exit, 0) << o.err;
  // This run had a profile on disk, so the picture is expected beside its data. The run before
  // used the memory profile and needed a folder named for it.
  expectPicture(dir / "profile" / "menu.png");
}

TEST_F(Runner, FailingStepExitsOneNamingTheStep) {
  Outcome o = Run("--scenario " + Data("failing.json") + " --profile memory");
  // A scenario that was read and run but did not hold gives 1, unlike the malformed ones in the
  // next test, which give 2.
  EXPECT_EQ(o.exit, 1);
  // Steps are counted from 0, so steps[1] is the second one.
  EXPECT_NE(o.err.find("failed at steps[1] (expect): expected pref \"VersionCode\" int 99, found int 100"), std::string::npos)
      << o.err;
}

TEST_F(Runner, MalformedOrMissingScenariosExitTwoWithThePosition) {
  struct Case {
    const char* file;
    const char* message;
  };
  // The place is given as a path into the JSON where the file parses, and as line and column where
  // it does not. A name close to a known one also brings a suggestion.
  const Case cases[] = {
      {"unknown-step.json", "unknown-step.json: steps[1]: unknown step \"teleport\""},
      {"wrong-type.json", "wrong-type.json: steps[0].call.method: expected a string, found a number"},
      {"not-json.json", "not-json.json: not valid JSON at line 2, column 21"},
      {"missing.json", "missing.json: cannot read the scenario file (No such file or directory)"},
      {"misspelt-step.json", R"(misspelt-step.json: steps[1]: unknown step "run_second" (did you mean "run_seconds"?))"},
      {"unknown-scene.json",
       R"(unknown-scene.json: steps[1].until_scene: no scene "Garrage" in the scene table (did you mean "Garage"?))"},
  };
  for (const Case& c : cases) {
    Outcome o = Run("--scenario " + Data(c.file) + " --profile " + Profile());
    EXPECT_EQ(o.exit, 2) << c.file;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  }
  // All the cases above share this one profile path, so a single check after the loop covers them
  // together.
  EXPECT_FALSE(fs::exists(dir / "profile"));  // refused before the game touched the profile
}

TEST_F(Runner, PrefsOfAnEmptyOrUnreadableProfile) {
  Outcome o = Run("prefs --profile " + Profile());
  EXPECT_EQ(o.exit, 0);
  // A profile that does not exist counts as empty and not as an error, and the output is still a
  // complete JSON object.
  EXPECT_EQ(o.out, "{}\n");
  EXPECT_FALSE(fs::exists(dir / "profile"));  // reading creates nothing

  fs::create_directories(dir / "profile");
  std::ofstream(dir / "profile" / "prefs.sqlite3") << "this is not a database, but it is the player's";
  o = Run("prefs --profile " + Profile());
  // The exit code reports the damage, while stdout still holds an empty object that a reader can
  // parse.
  EXPECT_EQ(o.exit, 1);
  EXPECT_EQ(o.out, "{}\n");
  EXPECT_NE(o.err.find("[Error]"), std::string::npos) << o.err;
  // The new name has an ending that is not known here, so the folder is searched for the fixed
  // beginning. The content must match as well: the damaged file has to be kept whole, not replaced
  // by an empty one.
  bool movedAside = false;
  for (auto& e : fs::directory_iterator(dir / "profile"))
    if (e.path().filename().string().rfind("prefs.sqlite3.corrupt-", 0) == 0)
      movedAside = Read(e.path()) == "this is not a database, but it is the player's";
  EXPECT_TRUE(movedAside);

  // The game itself carries on with a fresh profile.
  std::ofstream(dir / "profile" / "prefs.sqlite3", std::ios::trunc) << "garbage again";
  o = Run("--scenario " + Data("menu.json") + " --profile " + Profile());
  // The same kind of damage makes the prefs command exit with 1, but a game run still succeeds and
  // reports it on stderr.
  EXPECT_EQ(o.exit, 0) << o.err << o.out;
  EXPECT_NE(o.err.find("is unusable"), std::string::npos) << o.err;  // said before the run goes on
}

TEST_F(Runner, ProfileThatCannotBeOpenedIsAnErrorNotAnInMemoryRun) {
  std::ofstream(dir / "a-file") << "not a folder";
  // Two ways in which the folder cannot be created: /proc takes no new folders, even from root,
  // and the other path is already a plain file.
  for (const std::string& folder : {std::string("/proc/nope"), (dir / "a-file").string()}) {
    Outcome o = Run("--seconds 0.1 --profile '" + folder + "'");
    // Exit code 1 shows that the run did not fall back to a profile in memory, which would have
    // ended with 0.
    EXPECT_EQ(o.exit, 1) << folder;
    EXPECT_NE(o.err.find("towndrive: the profile " + folder + " cannot be used"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("[Error] PrefsStore: cannot create the profile folder"), std::string::npos) << o.err;
  }
}

TEST_F(Runner, DumpedProfileIsTheWholeOfStdout) {
  Outcome o = Run("--scenario " + Data("menu.json") + " --profile memory --dump-prefs");
  ASSERT_EQ(o.exit, 0) << o.err;
  // With false as the third argument parse does not throw but returns a discarded value. A single
  // log line on stdout would be enough to cause that, so this checks the whole stream and not just
  // a part of it.
  auto parsed = nlohmann::json::parse(o.out, nullptr, false);
  ASSERT_FALSE(parsed.is_discarded()) << o.out;
  EXPECT_EQ(parsed["VersionCode"]["value"], 100);
}

TEST_F(Runner, PlainRunAndTheBuiltInTour) {
  Outcome o = Run("--seconds 1 --profile memory");
  EXPECT_EQ(o.exit, 0);
  // One second at the default frame length of 1/60 s makes 60 frames.
  EXPECT_NE(o.err.find("[Info] Ran 60 frames"), std::string::npos) << o.err;
  EXPECT_EQ(o.out, "");  // the log is on stderr
  o = Run("--profile memory --log '" + (dir / "log.txt").string() + "'");
  EXPECT_EQ(o.exit, 0) << o.err;
  EXPECT_NE(o.err.find("[Info] Scene loaded: Level1 (3)"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("[Info] Room joined"), std::string::npos);  // the tour ends in a free ride
  // The verdict, and what each expectation found beside what it allowed.
  const size_t steps = nlohmann::json::parse(Read(fs::path(TOWNDRIVE_CONTENT_DIR) / TOUR_SCENARIO))["steps"].size();
  // The number of steps is read from the tour file itself, so steps can be added to the tour
  // without changing this test.
  EXPECT_NE(o.err.find("\ntour: " + std::to_string(steps) + " steps held\n"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find(" held: CarController.speed "), std::string::npos);
  // The line gives the target and the tolerance, here anything from 15 to 105.
  EXPECT_NE(o.err.find(" ≈ 60 ± 45\n"), std::string::npos);
  EXPECT_NE(Read(dir / "log.txt").find("[Info] Scene loaded: SelectLevel (4)"), std::string::npos);
  // The tour is a file of the content folder: a folder without it is a clear refusal.
  o = Run("--profile memory", "TOWNDRIVE_CONTENT='" + dir.string() + "' ");
  // The content folder was pointed at the test's own folder, which has no Scenarios folder in it.
  // The refusal has to name the full path that was tried.
  EXPECT_EQ(o.exit, 2);
  EXPECT_NE(o.err.find("the tour cannot be played: " + (dir / "Scenarios" / "Tour.json").string() +
                       ": cannot read the scenario file (No such file or directory)"),
            std::string::npos)
      << o.err;
  // The main job runs again and again on the user's one profile.
  for (int run = 0; run < 2; ++run) {
    o = Run("--profile " + Profile());
    // The second round starts from the profile the first one left behind, so the tour must also
    // hold on stored progress.
    EXPECT_EQ(o.exit, 0) << "run " << run << ": " << o.err;
  }
}

TEST_F(Runner, VersionHelpAndMistakes) {
  Outcome o = Run("--version");
  EXPECT_EQ(o.exit, 0);
  // Compared up to the comma after the build number; what follows is left open.
  EXPECT_EQ(o.out.rfind("towndrive 1.0.0 (build 100, ", 0), 0u) << o.out;
  o = Run("-h");
  EXPECT_EQ(o.exit, 0);
  EXPECT_EQ(o.out.rfind("Usage: towndrive", 0), 0u) << o.out;
  // A mistake is one line and a pointer to --help, not the whole usage.
  o = Run("--seconds=1 --bogus");
  EXPECT_EQ(o.exit, 2);
  EXPECT_EQ(o.out, "");
  // Compared as a whole, so any further line on stderr, such as a log line from a run that had
  // started, would fail the test.
  EXPECT_EQ(o.err, "towndrive: unknown option '--bogus'\nTry 'towndrive --help' for more information.\n");
  o = Run("--seconds=0.5 --profile=memory --");
  EXPECT_EQ(o.exit, 0) << o.err;
  // Half a second at 1/60 s per frame makes 30 frames. The closing -- ends the options and adds no
  // argument.
  EXPECT_NE(o.err.find("[Info] Ran 30 frames"), std::string::npos) << o.err;
}

TEST_F(Runner, ScenesAndWhatAScenarioCanReachInThem) {
  Outcome o = Run("--list-scenes");
  EXPECT_EQ(o.exit, 0) << o.err;
  // The number in front is the build index, the same one the log shows in brackets after a loaded
  // scene, as in Garage (2).
  EXPECT_EQ(o.out, "0 Init\n1 Menu\n2 Garage\n3 Level1\n4 SelectLevel\n5 Preview\n6 Level2\n");
  o = Run("--describe-scene Menu");
  EXPECT_EQ(o.exit, 0) << o.err;
  // Each entry is a separate search, so their order in the output is not checked. Together they
  // cover an object's components, the rectangle of a button, the mark on an inactive object and
  // the properties a scenario can reach.
  for (const char* line : {"scene Menu (build index 1)\n", "  Canvas/MenuPanel/BtnPlay: Button, Image, RectTransform, Transform\n",
                           "  Canvas/MenuPanel/BtnPlay [x 540, y 500, w 200, h 60]\n",
                           "  Canvas/ExitPanel/BtnExitOk [x 380, y 200, w 240, h 60] (inactive)\n",
                           "  MainMenuController\n    properties: enabled, fbLink, freeRideLevel, garageLevel,"})
    EXPECT_NE(o.out.find(line), std::string::npos) << line << "\n" << o.out;
  EXPECT_NE(o.out.find("OnBtnPlay"), std::string::npos);
  o = Run("--describe-scene Manu");
  EXPECT_EQ(o.exit, 2);
  EXPECT_NE(o.err.find(R"(no scene "Manu" in the scene table (did you mean "Menu"?))"), std::string::npos) << o.err;
  // A level's car exists only once the level has started: the description runs its first
  // frames and lists what they created, components and all.
  o = Run("--describe-scene Level1");
  EXPECT_EQ(o.exit, 0) << o.err;
  // The position is kept so that the next search can start from this heading.
  const size_t created = o.out.find("created when it starts (first 3 frames):\n  Car01: ");
  EXPECT_NE(created, std::string::npos) << o.out;
  // Searching from the heading on proves that the controller is listed among what the start
  // created. If the heading is missing, the position is npos and this search fails as well.
  EXPECT_NE(o.out.find("\n  CarController\n    properties: ", created), std::string::npos) << o.out;
  o = Run("--describe-prefab Car02_Network");
  EXPECT_EQ(o.exit, 0) << o.err;
  EXPECT_EQ(o.out.rfind("prefab Car02_Network\nobjects:\n  Car02_Network: ", 0), 0u) << o.out;
  EXPECT_NE(o.out.find("\n  CarController\n    properties: "), std::string::npos) << o.out;
  o = Run("--describe-prefab Bus");
  EXPECT_EQ(o.exit, 2);
  // The closing bracket before the last quote ends the raw string and is not part of the text. The
  // match therefore stops after a comma and pins just the beginning of the list, so prefabs can be
  // added behind it. The lists of scenes, cars and game types are matched in the same way.
  EXPECT_NE(o.err.find(R"(no prefab "Bus" is registered (the prefabs: BullBar, Car01, Car01_Convoy, Car01_Garage, )"),
            std::string::npos)
      << o.err;
  // Nothing close: the whole table, so the writer need not look it up.
  o = Run("--describe-scene LevelSelect");
  EXPECT_EQ(o.exit, 2);
  EXPECT_NE(o.err.find(R"(no scene "LevelSelect" in the scene table (the scene table: Init, Menu, Garage, Level1, )"),
            std::string::npos)
      << o.err;
}

// --start-scene and its level options put the run straight into the town, in the named car
// at the named start point (Level1's third single-player start is at x 40, z -2.5).
TEST_F(Runner, JumpInLandsInTheSceneWithTheCarAtTheStartPoint) {
  const fs::path script = dir / "jump-in.json";
  // The first step runs three frames, which gives the level time to create the car before the
  // expectations look for it. The tolerance of 0.5 leaves room for the car to move a little in
  // those frames.
  std::ofstream(script) << R"([
    {"run_frames": 3},
    {"expect": {"scene": "Level1"}},
    {"expect": {"component": "CarStateHolder", "property": "carId", "equals": "car_03"}},
    {"expect": {"component": "Transform", "object": "Car03", "property": "position.x", "equals": 40, "tolerance": 0.5}},
    {"expect": {"component": "Transform", "object": "Car03", "property": "position.z", "equals": -2.5, "tolerance": 0.5}},
    {"expect": {"component": "GameController3", "property": "IsMultiplayer", "equals": false}}
  ])";
  // Start points count from 0, so 2 is the third one. The id car_03 puts an object named Car03
  // into the scene, which is the name the script looks for.
  Outcome o = Run("--start-scene Level1 --car car_03 --start-point 2 --profile memory --scenario '" + script.string() + "'");
  EXPECT_EQ(o.exit, 0) << o.err;
  EXPECT_NE(o.err.find("[Info] Scene loaded: Level1 (3)"), std::string::npos) << o.err;
  EXPECT_EQ(o.err.find("Scene loaded: Menu"), std::string::npos) << "the menu is skipped\n" << o.err;
  // Replaces the script under the same path; the stream closes with the statement, so the next run
  // reads the new text.
  std::ofstream(script) << R"([{"run_frames": 3},
    {"expect": {"component": "GameController3", "property": "IsMultiplayer", "equals": true}}])";
  // No car or start point is given here, so the game type has to work without them.
  o = Run("--start-scene Level2 --game-type MULTIPLAYER_FREE_RIDE --profile memory --scenario '" + script.string() + "'");
  EXPECT_EQ(o.exit, 0) << o.err;

  // Names are checked before anything runs.
  const struct {
    // Pasted into the command line unquoted, so one string holds several options. A near miss such
    // as Levl1 gets one suggestion, while bus is close to no car and gets the list.
    const char* args;
    const char* error;
  } refused[] = {
      {"--start-scene Levl1", R"(--start-scene: no scene "Levl1" in the scene table (did you mean "Level1"?))"},
      {"--start-scene Level1 --car car_99", R"(--car: no car "car_99" in the catalogue (did you mean "car_01"?))"},
      {"--start-scene Level1 --car bus", R"(--car: no car "bus" in the catalogue (the cars: car_01, car_02, )"},
      {"--start-scene Level1 --game-type SOLO", R"(--game-type: no game type "SOLO" (the game types: FREE_RIDE, RACE, )"},
  };
  for (const auto& c : refused) {
    o = Run(std::string(c.args) + " --seconds 1 --profile memory");
    EXPECT_EQ(o.exit, 2) << c.args;
    EXPECT_NE(o.err.find(c.error), std::string::npos) << c.args << ": " << o.err;
  }
}

TEST_F(Runner, TraceWritesARowPerFrame) {
  const std::string csv = (dir / "trace.csv").string();
  Outcome o = Run("--seconds 0.5 --profile memory --trace Time.frameCount --trace-file '" + csv + "'");
  // The component type is checked against the known ones, so a wrong name is refused instead of
  // giving a file with an empty column.
  EXPECT_EQ(o.exit, 2);
  EXPECT_NE(o.err.find("--trace: no component type \"Time\""), std::string::npos) << o.err;
  o = Run("--scenario " + Data("menu.json") + " --profile memory --trace MainMenuController.playLevel,Canvas.enabled "
          "--trace-file '" + csv + "'");
  ASSERT_EQ(o.exit, 0) << o.err;
  std::istringstream rows(Read(csv));
  std::string header, row, last;
  std::getline(rows, header);
  // Three fixed columns come first, then one for each traced property in the order given.
  EXPECT_EQ(header, "frame,time,step,MainMenuController.playLevel,Canvas.enabled");
  size_t count = 0, withMenu = 0, lastStep = 0;
  while (std::getline(rows, row)) {
    ++count;
    // Five columns make four commas, so this counts complete rows in which a traced value was
    // true.
    if (row.find(",true") != std::string::npos && std::count(row.begin(), row.end(), ',') == 4) ++withMenu;
    // Takes the third field: the inner find gives the first comma, the outer one the second, and
    // the number starts one place further. In 12,0.2,3,x,true the commas are at 2 and 6, so
    // reading starts at 7 and stoul stops at the next comma with 3.
    const size_t step = std::stoul(row.substr(row.find(',', row.find(',') + 1) + 1));
    EXPECT_GE(step, lastStep) << "steps run in order: " << row;
    lastStep = step;
    last = row;
  }
  EXPECT_GT(count, 60u);
  EXPECT_GT(withMenu, 0u);  // the menu's values while it was the scene
  EXPECT_GT(lastStep, 0u) << "the rows name the step that ran them";
  // The last row must carry the number of rows as its frame. With 90 rows it has to begin with 90,
  // which fails if a frame was left out or written twice, or if counting did not start at 1.
  EXPECT_EQ(last.rfind(std::to_string(count) + ",", 0), 0u) << last;
}

}  // namespace
}  // namespace td::runner
