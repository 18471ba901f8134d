// SPDX-License-Identifier: MIT
// towndrive-play: the game in a window. Boots the game's scene table from build index 0 as
// the headless runner does and runs it in real time, one frame per display refresh at a
// fixed frame time of one refresh, drawn by the software front end. Keys go to the engine's
// keyboard input, the mouse is the pointer, the wheel a two-finger zoom; every input goes
// through the session recorder, which writes the session as a scenario with --record. The
// game's sound goes to the default SDL audio device (SDL_AUDIODRIVER picks the driver).

#include <SDL2/SDL.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <thread>

#include "app/draw/SoftwareFrontEnd.h"
#include "app/play/PlayConfig.h"
#include "app/play/PlayOptions.h"
#include "app/play/SdlAudioOutput.h"
#include "app/play/SdlKeys.h"
#include "app/play/SessionRecorder.h"
#include "app/play/WheelPinch.h"
#include "app/runner/JumpIn.h"
#include "app/runner/Options.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/prefs/PrefsStore.h"
#include "game/Boot/Boot.h"
#include "platform/network/NetworkService.h"

namespace {

using namespace td;

int Fail(const std::string& message) {
  std::fprintf(stderr, "towndrive-play: %s\n", message.c_str());
  return 1;
}

// The wall clock now, to the whole second, so the recording's set_clock step gives it exactly.
int64_t WholeSecondNow() {
  constexpr int64_t TICKS_PER_SECOND = 10'000'000;
  return SystemUtcTicks() / TICKS_PER_SECOND * TICKS_PER_SECOND;
}

// The window's drawable size (pixels; larger than its size on a high-density display).
void DrawableSize(SDL_Renderer* renderer, const play::WindowSize& fallback, int& w, int& h) {
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w < 1 || h < 1) w = fallback.width, h = fallback.height;
}

// SDL falls back to drivers that show nothing; a player without a display would stare at a
// terminal while the game runs unseen. Only a driver asked for by name (a test's) may be one.
bool ShowsNothing(const char* driver) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked && *asked) return false;
  return !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
         std::strcmp(driver, "evdev") == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  std::map<KeyCode, KeyCode> keyBindings;
  auto options = play::ParsePlayOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "towndrive-play: %s\nTry 'towndrive-play --help' for more information.\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(play::PlayUsageText().c_str(), stdout);
    return 0;
  }
  if (options->version) {
    std::puts(("towndrive-play" + runner::VersionText().substr(std::strlen("towndrive"))).c_str());
    return 0;
  }
  {
    const std::filesystem::path configFile = options->configFile.value_or(play::DefaultConfigFile());
    auto config = play::LoadPlayConfig(configFile, options->configFile.has_value(), error);
    if (!config) {
      std::fprintf(stderr, "towndrive-play: %s\n", error.c_str());
      return 2;
    }
    play::ApplyConfig(*config, *options);
    keyBindings = config->keys;
  }
  {
    // The names are checked before a window opens.
    Application questions;
    game::Boot(questions);
    if (std::string fault = runner::CheckJumpIn(questions, options->jumpIn); !fault.empty()) {
      std::fprintf(stderr, "towndrive-play: %s\n", fault.c_str());
      return 2;
    }
  }
  const play::WindowSize size = options->size.value_or(play::WindowSize{});
  std::ofstream logFile;
  if (options->logFile) {
    logFile.open(*options->logFile, std::ios::app);
    if (!logFile) return Fail("cannot write the log file " + options->logFile->string() + ": " + std::strerror(errno));
  }

  if (options->recordFile) {
    // Found out now, not after the session: the recording must be writable.
    std::ofstream probe(*options->recordFile, std::ios::app);
    if (!probe) return Fail("cannot write the recording " + options->recordFile->string() + ": " + std::strerror(errno));
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0)
    return Fail(std::string("no display to open a window on (") + SDL_GetError() + "); the headless runner is towndrive");
  if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
    SDL_Quit();
    return Fail("no display to open a window on (no X11 or Wayland display is set); the headless runner is towndrive");
  }
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                       (options->fullscreen.value_or(false) ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_Window* window = SDL_CreateWindow("towndrive", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                        size.height, flags);
  if (!window) return Fail(std::string("no window can be opened: ") + SDL_GetError());
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return Fail(std::string("the window cannot be drawn into: ") + SDL_GetError());

  // One frame per refresh, each of one refresh's time.
  SDL_DisplayMode mode{};
  int refresh = 60;
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0 && mode.refresh_rate >= 20 &&
      mode.refresh_rate <= 360)
    refresh = mode.refresh_rate;
  const double frameSeconds = 1.0 / refresh;

  ApplicationOptions appOptions;
  appOptions.seed = options->seed;
  if (!options->memoryProfile) appOptions.profileDir = options->profileDir.value_or(runner::DefaultProfileDir());
  appOptions.prepareLog = [&](Log& log) {
    log.SetEcho(stderr, LogLevel::Info);
    if (logFile.is_open())
      log.AddSink([&](LogLevel level, std::string_view message) {
        logFile << '[' << LogLevelName(level) << "] " << message << '\n';
        logFile.flush();
      });
  };
  Application app(appOptions);
  if (!options->memoryProfile && !app.GetPrefs().IsPersistent())
    return Fail("the profile " + appOptions.profileDir.string() +
                " cannot be used; nothing would be kept (--profile memory plays without one)");
  // The game's screen keeps the window's first drawable size; a window resized later shows
  // the same picture scaled (letterboxed), so no layout is cut off. SDL then reports the
  // pointer in the picture's pixels.
  int width, height;
  DrawableSize(renderer, size, width, height);
  app.SetScreenSize(width, height);
  SDL_RenderSetLogicalSize(renderer, width, height);
  auto front = std::make_unique<draw::SoftwareFrontEnd>(app);
  draw::SoftwareFrontEnd& drawing = *front;
  app.SetFrontEnd(std::move(front));
  play::SessionRecorder input(app, options->seed, frameSeconds, WholeSecondNow());
  play::WheelPinch pinch;
  // Input fields read the engine's keys (letters, shift, Backspace, Return), as on a
  // desktop; SDL's own text input would type every letter twice.
  SDL_StopTextInput();

  // Sound when there is a device; without one the window plays on silently.
  std::string noSound;
  if (auto sound = play::SdlAudioOutput::Open(noSound)) {
    app.GetLog().Info("Sound out: " + sound->Describe());
    app.GetService<AudioSystem>().SetOutput(std::move(sound));
  } else {
    app.GetLog().Warning("No sound device (" + noSound + "): playing on without sound");
  }

  if (options->lobby) app.GetService<net::NetworkService>().SetLobbyAddress(*options->lobby);
  if (options->server) app.GetService<net::NetworkService>().SetServerAddress("udp://" + *options->server);
  game::Boot(app);
  if (options->jumpIn.Wanted()) runner::StartJumpIn(app, options->jumpIn);
  else if (!app.SceneTable().empty()) app.LoadSceneNow(app.SceneTable().front().buildIndex);
  app.GetLog().Info("Window open: " + std::to_string(width) + " x " + std::to_string(height) + " at " +
                    std::to_string(refresh) + " frames a second");

  // The picture's pixels (SDL's logical size; origin top-left) to screen pixels (origin
  // bottom-left).
  auto toScreen = [&](int x, int y) {
    return Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(app.ScreenHeight()) - (static_cast<float>(y) + 0.5f));
  };
  // A key the config file binds to another acts as that one.
  auto gameKey = [&](SDL_Keycode sym) -> std::optional<KeyCode> {
    auto key = play::KeyFromSdl(sym);
    if (!key) return std::nullopt;
    auto bound = keyBindings.find(*key);
    return bound == keyBindings.end() ? key : bound->second;
  };
  const std::filesystem::path screenshotDir = app.PersistentDataPath() / "screenshots";
  Vector2 pointer;
  SDL_Texture* texture = nullptr;
  int textureW = 0, textureH = 0;
  auto next = std::chrono::steady_clock::now();
  int shots = 0;

  while (!app.IsQuitRequested()) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          // As the back key in the menu: the game quits.
          app.GetLog().Info("Window closed: quitting");
          app.Quit();
          break;
        case SDL_KEYDOWN:
          if (e.key.repeat) break;
          if (e.key.keysym.sym == SDLK_F12) {
            char stamp[32];
            const std::time_t now = std::time(nullptr);
            std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
            const auto file = screenshotDir / ("screenshot-" + std::string(stamp) + "-" + std::to_string(++shots) + ".png");
            std::string why;
            std::error_code ec;
            std::filesystem::create_directories(screenshotDir, ec);
            if (ec) app.GetLog().Warning("Screenshot not written: cannot make " + screenshotDir.string() + ": " + ec.message());
            else if (drawing.SavePng(file, why)) app.GetLog().Info("Screenshot written: " + file.string());
            else app.GetLog().Warning("Screenshot not written: " + why);
            break;
          }
          if (auto key = gameKey(e.key.keysym.sym)) input.PressKey(*key);
          break;
        case SDL_KEYUP:
          if (auto key = gameKey(e.key.keysym.sym)) input.ReleaseKey(*key);
          break;
        case SDL_MOUSEMOTION:
          pointer = toScreen(e.motion.x, e.motion.y);
          input.MovePointer(pointer);
          break;
        case SDL_MOUSEBUTTONDOWN:
          pointer = toScreen(e.button.x, e.button.y);
          if (e.button.button == SDL_BUTTON_LEFT) input.PressPointer(pointer);
          break;
        case SDL_MOUSEBUTTONUP:
          pointer = toScreen(e.button.x, e.button.y);
          if (e.button.button == SDL_BUTTON_LEFT) input.ReleasePointer(pointer);
          break;
        case SDL_MOUSEWHEEL:
          pinch.OnWheel(pointer, e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y));
          break;
        default:
          break;
      }
    }
    if (app.IsQuitRequested()) break;
    pinch.BeforeFrame(input);
    input.StepFrame();

    const draw::Framebuffer& picture = drawing.Picture();
    if (!texture || textureW != picture.width || textureH != picture.height) {
      if (texture) SDL_DestroyTexture(texture);
      texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, picture.width,
                                  picture.height);
      textureW = picture.width;
      textureH = picture.height;
    }
    if (texture && !picture.color.empty()) {
      SDL_UpdateTexture(texture, nullptr, picture.color.data(), picture.width * 4);
      SDL_RenderClear(renderer);
      // The picture's rows run bottom first.
      SDL_RenderCopyEx(renderer, texture, nullptr, nullptr, 0.0, nullptr, SDL_FLIP_VERTICAL);
    }
    SDL_RenderPresent(renderer);
    // A present that waits for the refresh keeps the pace by itself; one that does not (no
    // vertical sync, an offscreen driver) is held to a frame per frame time here. A loop that
    // fell behind (a slow frame) starts counting again instead of rushing to catch up.
    next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(frameSeconds));
    const auto now = std::chrono::steady_clock::now();
    if (next < now - std::chrono::milliseconds(100)) next = now;
    std::this_thread::sleep_until(next);
  }

  int exitCode = 0;
  if (options->recordFile) {
    std::string why;
    if (input.Save(*options->recordFile, why)) {
      app.GetLog().Info("Session recorded: " + options->recordFile->string() + " (" + std::to_string(input.FramesRun()) +
                        " frames)");
    } else {
      std::fprintf(stderr, "towndrive-play: the session was not recorded: %s\n", why.c_str());
      exitCode = 1;
    }
  }
  app.GetService<AudioSystem>().SetOutput(nullptr);
  if (texture) SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return exitCode;
}
