#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/runner/Options.h"

namespace td::runner {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- command line

TEST(RunnerOptions, CommandsAndTheirOptions) {
  struct Case {
    std::vector<std::string> args;
    const char* command;  // null: refused
    const char* error;
  };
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
      {{"--frame-seconds", "0"}, nullptr, "--frame-seconds needs a number in (0, 1]"},
      {{"--seconds", "nan"}, nullptr, "--seconds needs a number of seconds"},
      {{"--seed", "x"}, nullptr, "--seed needs an integer"},
      {{"--profile", ""}, nullptr, "--profile needs a folder"},
      {{"play"}, nullptr, "unknown option 'play'"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto o = ParseOptions(c.args, error);
    std::string shown;
    for (auto& a : c.args) shown += a + " ";
    if (c.command) {
      ASSERT_TRUE(o) << shown << error;
      EXPECT_EQ(o->command, c.command) << shown;
    } else {
      EXPECT_FALSE(o) << shown;
      EXPECT_NE(error.find(c.error), std::string::npos) << shown << ": " << error;
    }
  }
  std::string error;
  auto o = ParseOptions({"--scenario", "s.json", "--profile", "/tmp/x", "--seed", "7", "--frame-seconds", "0.05"}, error);
  ASSERT_TRUE(o);
  EXPECT_EQ(*o->scenarioFile, "s.json");
  EXPECT_EQ(*o->profileDir, "/tmp/x");
  EXPECT_EQ(o->seed, 7u);
  EXPECT_DOUBLE_EQ(o->frameSeconds, 0.05);
}

// ---------------------------------------------------------------- the executable

struct Outcome {
  int exit = -1;
  std::string out, err;
};

class Runner : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("td-runner-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  Outcome Run(const std::string& args, const std::string& environment = "") {
    std::string cmd = environment + "'" + TOWNDRIVE_RUNNER + "' " + args + " >'" + (dir / "out").string() + "' 2>'" +
                      (dir / "err").string() + "' </dev/null";
    int status = std::system(cmd.c_str());
    Outcome o;
    o.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = Read(dir / "out");
    o.err = Read(dir / "err");
    return o;
  }
  static std::string Data(const char* name) { return std::string("'") + TOWNDRIVE_TEST_DATA + "/" + name + "'"; }
  std::string Profile() const { return "'" + (dir / "profile").string() + "'"; }
  fs::path dir;
};

TEST_F(Runner, ScenarioThatHoldsExitsZeroAndDumpsTheProfile) {
  Outcome o = Run("--scenario " + Data("menu.json") + " --profile " + Profile() + " --dump-prefs");
  EXPECT_EQ(o.exit, 0) << o.err;
  EXPECT_NE(o.out.find("[Info] Scene loaded: Garage (2)"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("\"VersionCode\": {\n    \"kind\": \"int\",\n    \"value\": 100\n  }"), std::string::npos) << o.out;

  // The same profile, read without running the game.
  Outcome p = Run("prefs --profile " + Profile());
  EXPECT_EQ(p.exit, 0) << p.err;
  EXPECT_EQ(p.out.rfind("{\n  \"VersionCode\"", 0), 0u) << p.out;
  EXPECT_NE(p.out.find("\"first_launch_lowBits\""), std::string::npos);
}

TEST_F(Runner, FailingStepExitsOneNamingTheStep) {
  Outcome o = Run("--scenario " + Data("failing.json") + " --profile memory");
  EXPECT_EQ(o.exit, 1);
  EXPECT_NE(o.err.find("failed at steps[1] (expect): expected pref \"VersionCode\" int 99, found int 100"), std::string::npos)
      << o.err;
}

TEST_F(Runner, MalformedOrMissingScenariosExitTwoWithThePosition) {
  struct Case {
    const char* file;
    const char* message;
  };
  const Case cases[] = {
      {"unknown-step.json", "unknown-step.json: steps[1]: unknown step \"teleport\""},
      {"wrong-type.json", "wrong-type.json: steps[0].call.method: expected a string, found a number"},
      {"not-json.json", "not-json.json: not valid JSON at line 2, column 21"},
      {"missing.json", "missing.json: cannot read the scenario file"},
  };
  for (const Case& c : cases) {
    Outcome o = Run("--scenario " + Data(c.file) + " --profile " + Profile());
    EXPECT_EQ(o.exit, 2) << c.file;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  }
  EXPECT_FALSE(fs::exists(dir / "profile"));  // refused before the game touched the profile
}

TEST_F(Runner, PrefsOfAnEmptyOrUnreadableProfile) {
  Outcome o = Run("prefs --profile " + Profile());
  EXPECT_EQ(o.exit, 0);
  EXPECT_EQ(o.out, "{}\n");
  EXPECT_FALSE(fs::exists(dir / "profile"));  // reading creates nothing

  fs::create_directories(dir / "profile");
  std::ofstream(dir / "profile" / "prefs.sqlite3") << "this is not a database, but it is the player's";
  o = Run("prefs --profile " + Profile());
  EXPECT_EQ(o.exit, 1);
  EXPECT_EQ(o.out, "{}\n");
  EXPECT_NE(o.err.find("[Error]"), std::string::npos) << o.err;
  bool movedAside = false;
  for (auto& e : fs::directory_iterator(dir / "profile"))
    if (e.path().filename().string().rfind("prefs.sqlite3.corrupt-", 0) == 0)
      movedAside = Read(e.path()) == "this is not a database, but it is the player's";
  EXPECT_TRUE(movedAside);

  // The game itself carries on with a fresh profile.
  std::ofstream(dir / "profile" / "prefs.sqlite3", std::ios::trunc) << "garbage again";
  o = Run("--scenario " + Data("menu.json") + " --profile " + Profile());
  EXPECT_EQ(o.exit, 0) << o.err << o.out;
}

TEST_F(Runner, PlainRunAndTheBuiltInTour) {
  Outcome o = Run("--seconds 1 --profile memory");
  EXPECT_EQ(o.exit, 0);
  EXPECT_NE(o.out.find("[Info] Ran 60 frames"), std::string::npos) << o.out;
  o = Run("--profile memory --log '" + (dir / "log.txt").string() + "'");
  EXPECT_EQ(o.exit, 0) << o.err;
  EXPECT_NE(o.out.find("[Info] Scene loaded: Level1 (3)"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("[Info] Room joined"), std::string::npos);  // the tour ends in a free ride
  EXPECT_NE(Read(dir / "log.txt").find("[Info] Scene loaded: SelectLevel (4)"), std::string::npos);
  // The tour is a file of the content folder: a folder without it is a clear refusal.
  o = Run("--profile memory", "TOWNDRIVE_CONTENT='" + dir.string() + "' ");
  EXPECT_EQ(o.exit, 2);
  EXPECT_NE(o.err.find("the tour cannot be played: " + (dir / "Scenarios" / "Tour.json").string() +
                       ": cannot read the scenario file"),
            std::string::npos)
      << o.err;
  // The main job runs again and again on the user's one profile.
  for (int run = 0; run < 2; ++run) {
    o = Run("--profile " + Profile());
    EXPECT_EQ(o.exit, 0) << "run " << run << ": " << o.err;
  }
}

}  // namespace
}  // namespace td::runner
