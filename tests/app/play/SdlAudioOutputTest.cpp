// SPDX-License-Identifier: MIT
// The window's sound as the device gets it: SDL's disk driver writes what it plays to a
// file, in which the horn sounds while its button is held and not after.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/play/SdlAudioOutput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "game/Car/CarRegistration.h"
#include "game/Car/Horn.h"
#include "game/scenes/SoundRecipes.h"

namespace td::play {
namespace {

constexpr double FRAME = 1.0 / 60.0;

// Power of `hz` in a mono stretch (Goertzel), per sample.
double PowerAt(const std::vector<float>& s, std::size_t from, std::size_t to, double hz, int rate) {
  const double k = 2 * std::cos(2 * std::numbers::pi * hz / rate);
  double a = 0, b = 0;
  for (std::size_t i = from; i < to; ++i) {
    const double c = s[i] + k * a - b;
    b = a;
    a = c;
  }
  const double n = static_cast<double>(to - from);
  return (a * a + b * b - k * a * b) / (n * n);
}

class DiskAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    file = std::filesystem::temp_directory_path() / ("towndrive-disk-audio-" + std::to_string(::getpid()) + ".raw");
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
  }
  // The left channel of what the device played.
  std::vector<float> Played() const {
    std::ifstream in(file, std::ios::binary);
    std::vector<float> stereo;
    float frame[2];
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) stereo.push_back(frame[0]);
    return stereo;
  }
  std::filesystem::path file;
};

TEST_F(DiskAudio, TheHornSoundsWhileHeldAndIsSilentAfter) {
  std::string why;
  auto output = SdlAudioOutput::Open(why);
  ASSERT_TRUE(output) << why;
  const int rate = output->Format().frequency;
  EXPECT_EQ(output->Describe().rfind("disk", 0), 0u) << output->Describe();
  {
    Application app;
    game::RegisterCar(app);
    app.MakeCurrent();
    app.GetService<AudioSystem>().SetOutput(output);
    auto* horn = app.CreateGameObject("Car")->AddComponent<game::Horn>();
    horn->defaultHorn = game::SoundRecipes::Horn();
    horn->SetEnabled(false);
    horn->SetEnabled(true);  // takes the clip when enabled
    // In real time, as the window runs: 0.3 s quiet, 0.6 s held, 0.8 s released.
    auto next = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 102; ++frame) {
      if (frame == 18) horn->PlayHorn();
      if (frame == 54) horn->StopHorn();
      app.Step(FRAME);
      next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(FRAME));
      std::this_thread::sleep_until(next);
    }
    output->Drain(2.0);
    app.GetService<AudioSystem>().SetOutput(nullptr);
  }
  output.reset();  // closes the device: the file is complete

  const std::vector<float> played = Played();
  ASSERT_GT(played.size(), static_cast<std::size_t>(rate)) << "the device played less than a second";
  // 10 ms windows: where the sound is.
  const std::size_t window = static_cast<std::size_t>(rate / 100);
  std::vector<bool> loud;
  for (std::size_t at = 0; at + window <= played.size(); at += window) {
    double sum = 0;
    for (std::size_t i = at; i < at + window; ++i) sum += played[i] * played[i];
    loud.push_back(std::sqrt(sum / static_cast<double>(window)) > 0.05);
  }
  const auto first = std::find(loud.begin(), loud.end(), true);
  ASSERT_NE(first, loud.end()) << "no sound reached the device";
  const auto last = std::find(loud.rbegin(), loud.rend(), true).base();
  const double heldSeconds = static_cast<double>(last - first) / 100;
  EXPECT_NEAR(heldSeconds, 0.6, 0.1);
  EXPECT_GT(std::count(first, last, true), (last - first) * 9 / 10) << "the held horn had gaps";
  // Silence after the release, to the end of what was played.
  EXPECT_GE(static_cast<double>(loud.end() - last) / 100, 0.5);
  // It is the horn: its two tones, not some other noise.
  const std::size_t from = static_cast<std::size_t>(first - loud.begin()) * window;
  const std::size_t to = static_cast<std::size_t>(last - loud.begin()) * window;
  const double tones = PowerAt(played, from, to, 400, rate) + PowerAt(played, from, to, 500, rate);
  EXPECT_GT(tones, 20 * PowerAt(played, from, to, 700, rate));
  EXPECT_GT(tones, 0.01);
}

TEST_F(DiskAudio, NoDeviceIsAReasonNotACrash) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::string why;
  EXPECT_FALSE(SdlAudioOutput::Open(why));
  EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace td::play
