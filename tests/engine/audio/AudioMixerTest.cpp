// SPDX-License-Identifier: MIT
// What an output hears: the playing sources mixed frame by frame at the game's pace, with
// their volume, pitch, loop, pauses and one-shots.

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Application.h"

namespace td {
namespace {

constexpr int RATE = 8000;

// A sine of `hz` at full scale.
std::shared_ptr<const AudioClip> Tone(const char* name, float seconds, double hz) {
  return AudioClip::Synthesised(name, seconds, RATE, [hz](int rate, int64_t frames) {
    std::vector<float> s(static_cast<std::size_t>(frames));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / rate));
    return s;
  });
}

double Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += s[i] * s[i];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}

// Upward zero crossings per second of a mono stretch.
double Frequency(const std::vector<float>& s, std::size_t from, std::size_t to) {
  int crossings = 0;
  for (std::size_t i = from + 1; i < to; ++i) crossings += s[i - 1] < 0 && s[i] >= 0;
  return crossings * static_cast<double>(RATE) / static_cast<double>(to - from);
}

struct Listening {
  Application app;
  std::shared_ptr<AudioCapture> out = std::make_shared<AudioCapture>(MixFormat{RATE, 1});
  AudioSource* source = nullptr;

  explicit Listening(std::shared_ptr<const AudioClip> clip) {
    RegisterAudioTypes();
    app.GetService<AudioSystem>().SetOutput(out);
    source = app.CreateGameObject("Car")->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->SetClip(std::move(clip));
  }
  // Frames of 1/60 s; returns the index of the first sample they produced.
  std::size_t Run(double seconds) {
    const std::size_t start = out->Samples().size();
    for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) app.Step(1.0 / 60);
    return start;
  }
  double RmsFrom(std::size_t start) const { return Rms(out->Samples(), start, out->Samples().size()); }
};

TEST(AudioMixing, TheStreamKeepsThePaceOfUnscaledTimeAndFollowsPlayStopAndPause) {
  Listening l(Tone("Horn", 1.0f, 400));
  const std::size_t before = l.Run(0.5);
  EXPECT_LT(l.RmsFrom(before), 1e-6);
  l.source->loop = true;
  l.source->Play();
  l.app.GetTime().timeScale = 1e-9f;  // a slowed game still sounds at its own pace
  const std::size_t playing = l.Run(2.0);
  EXPECT_NEAR(l.RmsFrom(playing), std::sqrt(0.5), 0.02);  // a full-scale sine, looped past its end
  EXPECT_NEAR(Frequency(l.out->Samples(), playing, l.out->Samples().size()), 400, 4);
  // Frames of 1/60 s make whole seconds of samples, the fractions carried over.
  EXPECT_EQ(l.out->Frames(), 5 * RATE / 2);

  l.source->Pause();
  const std::size_t paused = l.Run(0.3);
  EXPECT_LT(l.RmsFrom(paused), 1e-6);
  l.source->UnPause();
  AudioListener::SetPause(true);
  const std::size_t held = l.Run(0.3);
  EXPECT_LT(l.RmsFrom(held), 1e-6);
  AudioListener::SetPause(false);
  EXPECT_GT(l.RmsFrom(l.Run(0.3)), 0.5);
  l.source->Stop();
  EXPECT_LT(l.RmsFrom(l.Run(0.3)), 1e-6);
}

TEST(AudioMixing, VolumePitchAndTheClipsEndShapeTheSound) {
  struct Case {
    const char* what;
    float volume, master, pitch;
    bool mute;
    double rms, hz;
  };
  const Case cases[] = {
      {"as made", 1, 1, 1, false, std::sqrt(0.5), 400},
      {"half volume", 0.5f, 1, 1, false, std::sqrt(0.5) / 2, 400},
      {"half master volume", 1, 0.5f, 1, false, std::sqrt(0.5) / 2, 400},
      {"an octave up", 1, 1, 2, false, std::sqrt(0.5), 800},
      {"an octave down", 1, 1, 0.5f, false, std::sqrt(0.5), 200},
      {"muted", 1, 1, 1, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Listening l(Tone("Horn", 4.0f, 400));
    l.source->SetVolume(c.volume);
    l.source->SetPitch(c.pitch);
    l.source->mute = c.mute;
    AudioListener::SetVolume(c.master);
    l.source->Play();
    const std::size_t start = l.Run(1.0);
    EXPECT_NEAR(l.RmsFrom(start), c.rms, 0.02);
    if (c.hz > 0) {
      EXPECT_NEAR(Frequency(l.out->Samples(), start, l.out->Samples().size()), c.hz, 4);
    }
  }

  // A clip that does not loop ends where it ends. (Started between frames, its first frame's
  // time has gone by unheard when the next frame starts.)
  Listening once(Tone("Beep", 0.25f, 400));
  once.source->Play();
  const std::size_t start = once.Run(1.0);
  const auto& s = once.out->Samples();
  EXPECT_GT(Rms(s, start, start + RATE / 5), 0.6);
  EXPECT_LT(Rms(s, start + RATE / 4, s.size()), 1e-6);
}

TEST(AudioMixing, OneShotsAndDelaysAddToTheClipAndSilentClipsAddNothing) {
  Listening l(AudioClip::Create("Silent", 1.0f));  // no samples: a model-only clip
  l.source->loop = true;
  l.source->Play();
  EXPECT_LT(l.RmsFrom(l.Run(0.5)), 1e-6);

  l.source->PlayOneShot(Tone("Coin", 0.5f, 1000), 0.5f);
  const std::size_t shot = l.Run(1.0);
  const auto& s = l.out->Samples();
  EXPECT_NEAR(Rms(s, shot, shot + RATE * 45 / 100), std::sqrt(0.5) / 2, 0.02);
  EXPECT_LT(Rms(s, shot + RATE / 2, s.size()), 1e-6);

  Listening delayed(Tone("Horn", 2.0f, 400));
  delayed.source->PlayDelayed(0.5f);
  const std::size_t start = delayed.Run(1.0);
  const auto& d = delayed.out->Samples();
  EXPECT_LT(Rms(d, start, start + RATE * 45 / 100), 1e-6);
  EXPECT_GT(Rms(d, start + RATE / 2, d.size()), 0.6);
}

TEST(AudioMixing, TwoChannelOutputCarriesAMonoClipOnBothAndTheSumIsClamped) {
  Application app;
  RegisterAudioTypes();
  auto loud = AudioClip::Synthesised("Loud", 1.0f, RATE, [](int, int64_t frames) {
    return std::vector<float>(static_cast<std::size_t>(frames), 0.8f);
  });
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 2; ++i) {
    auto* s = app.CreateGameObject("Source")->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->SetClip(loud);
    s->Play();
    sources.push_back(s);
  }
  AudioMixer mixer({RATE, 2});
  std::vector<float> out(2 * 100);
  mixer.Render(sources, out.data(), 100);
  for (float v : out) ASSERT_FLOAT_EQ(v, 1.0f);
}

}  // namespace
}  // namespace td
