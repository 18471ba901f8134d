// towndrive: the headless runner. Boots the game's scene table from build index 0 and runs
// it frame by frame, as fast as possible, with a fixed unscaled frame time.

#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/runner/Options.h"
#include "engine/core/Application.h"
#include "game/Boot.h"

int main(int argc, char** argv) {
  using namespace td;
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

  game::Boot(app);
  if (app.SceneTable().empty()) {
    app.GetLog().Info("The scene table is empty: nothing to run");
  } else {
    app.LoadSceneNow(app.SceneTable().front().buildIndex);
  }
  long frames = static_cast<long>(options->seconds / options->frameSeconds + 0.5);
  for (long i = 0; i < frames && !app.IsQuitRequested(); ++i) app.Step(options->frameSeconds);
  app.GetLog().Info("Ran " + std::to_string(app.GetTime().frameCount) + " frames");
  return 0;
}
