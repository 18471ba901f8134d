// towndrive: the headless runner. Boots the game's scene table from build index 0 and runs
// it frame by frame, as fast as possible, with a fixed unscaled frame time: the built-in
// tour, a scenario file, or plain frames for a number of seconds. `towndrive prefs`
// prints a profile without running the game.

#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/runner/Options.h"
#include "app/scenario/ScenarioParser.h"
#include "app/scenario/ScenarioRunner.h"
#include "engine/core/Application.h"
#include "engine/prefs/PrefsProfile.h"
#include "engine/prefs/PrefsStore.h"
#include "game/Boot/Boot.h"
#include "game/Profile/ContentSettings.h"
#include "game/Profile/ProfileDump.h"
#include "platform/share/Browser.h"

namespace {

using namespace td;

// Prints a profile folder's store. A folder without a database prints {} and creates
// nothing; an unreadable database is moved aside by the store (its Error lines go to
// stderr) and the exit code is 1.
int PrintProfile(const std::filesystem::path& dir) {
  if (!AnyProfileFileExists(dir / PREFS_DATABASE_FILE)) {
    std::puts("{}");
    return 0;
  }
  Log log;
  bool failed = false;
  log.AddSink(
      [&](LogLevel level, std::string_view message) {
        if (level >= LogLevel::Error) failed = true;
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
      },
      LogLevel::Warning);
  PrefsProfileOptions storeOptions;
  storeOptions.backgroundCheckpoints = false;
  auto store = PrefsStore::OpenProfile(dir, log, storeOptions);
  // The catalogue names the hashed keys; it is read through an application of its own.
  Application catalogueReader;
  auto catalogue = game::ContentSettings::Instance();
  std::puts(game::ProfileToJson(*store, catalogue.get()).c_str());
  return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = runner::ParseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "towndrive: %s\n%s", error.c_str(), runner::UsageText().c_str());
    return 2;
  }
  if (options->command == "help") {
    std::fputs(runner::UsageText().c_str(), stdout);
    return 0;
  }
  if (options->command == "prefs") return PrintProfile(options->profileDir.value_or(runner::DefaultProfileDir()));

  // The script is checked whole before the game (and its profile) is touched.
  std::optional<scenario::Scenario> script;
  std::string scenarioName;
  if (options->command == "scenario") {
    scenarioName = options->scenarioFile->string();
    auto parsed = scenario::LoadScenarioFile(*options->scenarioFile);
    if (!parsed.scenario) {
      std::fprintf(stderr, "towndrive: scenario %s\n", parsed.error.c_str());
      return 2;
    }
    script = std::move(parsed.scenario);
  } else if (options->command == "demo") {
    // The tour is content: <content>/Scenarios/Tour.json, the folder the game reads.
    std::filesystem::path tour = Application::DefaultContentDir() / runner::TOUR_SCENARIO;
    scenarioName = tour.string();
    auto parsed = scenario::LoadScenarioFile(tour);
    if (!parsed.scenario) {
      std::fprintf(stderr, "towndrive: the tour cannot be played: %s\n", parsed.error.c_str());
      return 2;
    }
    script = std::move(parsed.scenario);
  }

  ApplicationOptions appOptions;
  appOptions.seed = options->seed;
  if (!options->memoryProfile) appOptions.profileDir = options->profileDir.value_or(runner::DefaultProfileDir());

  std::ofstream logFile;
  if (options->logFile) {
    logFile.open(*options->logFile, std::ios::app);
    if (!logFile) {
      std::fprintf(stderr, "towndrive: cannot write the log file %s\n", options->logFile->c_str());
      return 2;
    }
  }

  Application app(appOptions);
  app.GetLog().SetEcho(stdout, LogLevel::Info);
  if (logFile.is_open())
    app.GetLog().AddSink([&](LogLevel level, std::string_view message) {
      logFile << '[' << LogLevelName(level) << "] " << message << '\n';
      logFile.flush();
    });
  // Reproducible runs: the wall clock starts now and then follows the frames.
  app.GetClock().StartFrameClockAtRealTime();
  // Headless: web addresses are logged, not opened.
  app.GetService<share::Browser>().SetOpener(std::make_unique<share::LogUrlOpener>(app.GetLog()));
  app.sceneLoaded.AddListener([&app](const ActiveScene& s) {
    app.GetLog().Info("Scene loaded: " + s.name + " (" + std::to_string(s.buildIndex) + ")");
  });

  game::Boot(app);
  if (app.SceneTable().empty()) {
    app.GetLog().Info("The scene table is empty: nothing to run");
  } else {
    app.LoadSceneNow(app.SceneTable().front().buildIndex);
  }

  int exitCode = 0;
  if (script) {
    scenario::ScenarioRunner runner(app, options->frameSeconds);
    runner.onStep = [](size_t index, const scenario::ScenarioStep& step) {
      if (step.comment.empty()) std::printf("[Scenario] steps[%zu] %s\n", index, step.summary.c_str());
      else std::printf("[Scenario] steps[%zu] %s (%s)\n", index, step.summary.c_str(), step.comment.c_str());
      std::fflush(stdout);
    };
    scenario::ScenarioResult result = runner.Run(*script);
    if (!result.passed) {
      std::fflush(stdout);
      std::fprintf(stderr, "towndrive: scenario %s failed at %s\n", scenarioName.c_str(), result.message.c_str());
      exitCode = 1;
    }
  } else {
    long frames = static_cast<long>(options->seconds / options->frameSeconds + 0.5);
    for (long i = 0; i < frames && !app.IsQuitRequested(); ++i) app.Step(options->frameSeconds);
  }
  app.GetLog().Info("Ran " + std::to_string(app.GetTime().frameCount) + " frames");
  if (options->dumpPrefs) {
    std::fflush(stdout);
    std::puts(game::ProfileToJson(app.GetPrefs(), game::ContentSettings::Instance().get()).c_str());
  }
  return exitCode;
}
