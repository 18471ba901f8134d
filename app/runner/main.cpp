// SPDX-License-Identifier: MIT
// towndrive: the headless runner. Boots the game's scene table from build index 0 and runs
// it frame by frame, as fast as possible, with a fixed unscaled frame time: the built-in
// tour, a scenario file, or plain frames for a number of seconds. `towndrive prefs`
// prints a profile without running the game; --list-scenes and --describe-scene show
// what a scenario can reach.
//
// The log goes to stderr; stdout carries only what a command prints (JSON, listings,
// help, version), so it can be piped.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

#include "app/runner/GamePeers.h"
#include "app/draw/SoftwareFrontEnd.h"
#include "app/runner/JumpIn.h"
#include "app/runner/Options.h"
#include "app/runner/SceneDescription.h"
#include "app/runner/TraceRecorder.h"
#include "app/scenario/ScenarioParser.h"
#include "app/scenario/ScenarioRunner.h"
#include "engine/automation/InputDriver.h"
#include "engine/core/Application.h"
#include "engine/prefs/PrefsProfile.h"
#include "engine/prefs/PrefsStore.h"
#include "game/Boot/Boot.h"
#include "game/Garage/PaintSettings.h"
#include "game/Profile/ContentSettings.h"
#include "game/Profile/ProfileDump.h"
#include "platform/network/NetworkService.h"
#include "platform/share/Browser.h"

namespace {

using namespace td;

void EchoToStderr(Log& log, LogLevel minimum) { log.SetEcho(stderr, minimum); }

// The brush records are hashed too; the brush catalogue names them.
std::vector<std::string> BrushKeyTexts() {
  auto paint = game::PaintSettings::Instance();
  return paint ? paint->BrushKeyTexts() : std::vector<std::string>();
}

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
  std::puts(game::ProfileToJson(*store, catalogue.get(), BrushKeyTexts()).c_str());
  return failed ? 1 : 0;
}

// A booted application on no profile, for questions about the game itself (its scenes,
// its types) asked before the real run touches anything.
std::unique_ptr<Application> BootForQuestions() {
  ApplicationOptions options;
  options.prepareLog = [](Log& log) { EchoToStderr(log, LogLevel::Error); };
  auto app = std::make_unique<Application>(options);
  game::Boot(*app);
  return app;
}

int Refuse(const std::string& message) {
  std::fprintf(stderr, "towndrive: %s\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = runner::ParseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "towndrive: %s\nTry 'towndrive --help' for more information.\n", error.c_str());
    return 2;
  }
  if (options->command == "help") {
    std::fputs(runner::UsageText().c_str(), stdout);
    return 0;
  }
  if (options->command == "version") {
    std::puts(runner::VersionText().c_str());
    return 0;
  }
  if (options->command == "prefs") return PrintProfile(options->profileDir.value_or(runner::DefaultProfileDir()));
  if (options->command == "list-scenes") {
    auto app = BootForQuestions();
    std::fputs(runner::ListScenes(*app).c_str(), stdout);
    return 0;
  }
  if (options->command == "describe-scene" || options->command == "describe-prefab") {
    auto app = BootForQuestions();
    std::string text = options->command == "describe-scene"
                           ? runner::DescribeScene(*app, options->describeScene, error)
                           : runner::DescribePrefab(*app, options->describePrefab, error);
    if (text.empty()) return Refuse(error);
    std::fputs(text.c_str(), stdout);
    return 0;
  }

  // The script is checked whole, scene names and traced properties included, before the
  // game (and its profile) is touched.
  std::optional<scenario::Scenario> script;
  std::string scenarioName;
  const bool tour = options->command == "demo";
  if (options->command == "scenario") {
    scenarioName = options->scenarioFile->string();
    auto parsed = scenario::LoadScenarioFile(*options->scenarioFile);
    if (!parsed.scenario) return Refuse("scenario " + parsed.error);
    script = std::move(parsed.scenario);
  } else if (tour) {
    // The tour is content: <content>/Scenarios/Tour.json, the folder the game reads.
    std::filesystem::path file = Application::DefaultContentDir() / runner::TOUR_SCENARIO;
    scenarioName = file.string();
    auto parsed = scenario::LoadScenarioFile(file);
    if (!parsed.scenario) return Refuse("the tour cannot be played: " + parsed.error);
    script = std::move(parsed.scenario);
  }
  {
    auto questions = BootForQuestions();
    if (script) {
      std::string fault = scenario::CheckSceneNames(*script, runner::SceneNames(*questions));
      if (!fault.empty()) return Refuse("scenario " + scenarioName + ": " + fault);
    }
    std::string fault = runner::TraceRecorder::Check(options->trace);
    if (!fault.empty()) return Refuse(fault);
    fault = runner::CheckJumpIn(*questions, options->jumpIn);
    if (!fault.empty()) return Refuse(fault);
  }

  // A script made for a seed and frame time (a recorded session) runs with them unless the
  // command line names its own.
  if (script && script->seed && !options->seedGiven) options->seed = *script->seed;
  if (script && script->frameSeconds && !options->frameSecondsGiven) options->frameSeconds = *script->frameSeconds;
  const bool takesScreenshots =
      script && std::any_of(script->steps.begin(), script->steps.end(),
                            [](const scenario::ScenarioStep& s) { return s.kind == "screenshot"; });

  ApplicationOptions appOptions;
  appOptions.seed = options->seed;
  if (!options->memoryProfile) appOptions.profileDir = options->profileDir.value_or(runner::DefaultProfileDir());

  std::ofstream logFile;
  if (options->logFile) {
    logFile.open(*options->logFile, std::ios::app);
    if (!logFile)
      return Refuse("cannot write the log file " + options->logFile->string() + ": " + std::strerror(errno));
  }
  std::ofstream traceFile;
  if (options->traceFile) {
    traceFile.open(*options->traceFile, std::ios::trunc);
    if (!traceFile)
      return Refuse("cannot write the trace file " + options->traceFile->string() + ": " + std::strerror(errno));
  }

  // The echo and the log file listen before the profile opens, so a profile that cannot
  // be used is reported where the user looks.
  appOptions.prepareLog = [&](Log& log) {
    EchoToStderr(log, LogLevel::Info);
    if (logFile.is_open())
      log.AddSink([&](LogLevel level, std::string_view message) {
        logFile << '[' << LogLevelName(level) << "] " << message << '\n';
        logFile.flush();
      });
  };
  Application app(appOptions);
  if (!options->memoryProfile && !app.GetPrefs().IsPersistent()) {
    std::fprintf(stderr,
                 "towndrive: the profile %s cannot be used; nothing would be kept (--profile memory plays "
                 "without one)\n",
                 appOptions.profileDir.c_str());
    return 1;
  }
  std::unique_ptr<FrontEnd> trace;
  runner::TraceRecorder* traceSteps = nullptr;  // owned by the front-end chain
  if (traceFile.is_open()) {
    auto recorder = std::make_unique<runner::TraceRecorder>(std::move(traceFile), options->trace, script.has_value());
    traceSteps = recorder.get();
    trace = std::move(recorder);
  }
  draw::SoftwareFrontEnd* drawing = nullptr;
  if (options->render || takesScreenshots) {
    auto front = std::make_unique<draw::SoftwareFrontEnd>(app);
    drawing = front.get();
    if (trace) front->SetNext(std::move(trace));
    app.SetFrontEnd(std::move(front));
  } else if (trace) {
    app.SetFrontEnd(std::move(trace));
  }
  const std::filesystem::path screenshotDir = options->screenshotDir.value_or(app.PersistentDataPath());
  // Reproducible runs: the wall clock starts now and then follows the frames.
  app.GetClock().StartFrameClockAtRealTime();
  // Headless: web addresses are logged, not opened.
  app.GetService<share::Browser>().SetOpener(std::make_unique<share::LogUrlOpener>(app.GetLog()));
  app.sceneLoaded.AddListener([&app](const ActiveScene& s) {
    app.GetLog().Info("Scene loaded: " + s.name + " (" + std::to_string(s.buildIndex) + ")");
  });

  if (options->server) app.GetService<net::NetworkService>().SetServerAddress("udp://" + *options->server);
  if (options->lobby) app.GetService<net::NetworkService>().SetLobbyAddress(*options->lobby);
  game::Boot(app);
  if (app.SceneTable().empty()) {
    app.GetLog().Info("The scene table is empty: nothing to run");
  } else if (options->jumpIn.Wanted()) {
    runner::StartJumpIn(app, options->jumpIn);
  } else {
    app.LoadSceneNow(app.SceneTable().front().buildIndex);
  }

  int exitCode = 0;
  if (script) {
    scenario::ScenarioRunner runner(app, options->frameSeconds);
    game::GamePeers peers(app);
    runner.SetPeerGame(&peers);
    if (drawing)
      runner.screenshot = [&](const std::string& name) {
        std::string why;
        const std::filesystem::path file = screenshotDir / name;
        if (!drawing->SavePng(file, why)) return why;
        app.GetLog().Info("Screenshot written: " + file.string());
        return std::string();
      };
    runner.onStep = [traceSteps](size_t index, const scenario::ScenarioStep& step) {
      if (traceSteps) traceSteps->SetStep(index);
      if (step.comment.empty()) std::fprintf(stderr, "[Scenario] steps[%zu] %s\n", index, step.summary.c_str());
      else std::fprintf(stderr, "[Scenario] steps[%zu] %s (%s)\n", index, step.summary.c_str(), step.comment.c_str());
    };
    runner.onHeld = [](size_t index, const scenario::ScenarioStep&, const std::string& found) {
      std::fprintf(stderr, "[Scenario] steps[%zu] held: %s\n", index, found.c_str());
    };
    scenario::ScenarioResult result = runner.Run(*script);
    const std::string what = tour ? std::string("tour") : "scenario " + scenarioName;
    if (result.passed) {
      std::fprintf(stderr, "%s: %zu steps held\n", what.c_str(), script->steps.size());
    } else {
      std::fprintf(stderr, "towndrive: %s failed at %s\n", what.c_str(), result.message.c_str());
      exitCode = 1;
    }
  } else {
    td::InputDriver(app, options->frameSeconds).Seconds(options->seconds);
  }
  app.GetLog().Info("Ran " + std::to_string(app.GetTime().frameCount) + " frames");
  if (options->dumpPrefs)
    std::puts(game::ProfileToJson(app.GetPrefs(), game::ContentSettings::Instance().get(), BrushKeyTexts()).c_str());
  return exitCode;
}
