// SPDX-License-Identifier: MIT
#include "game/scenes/SoundRecipes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace game {

namespace {

constexpr double TAU = 2 * std::numbers::pi;
using Samples = std::vector<float>;

// A soft edge at both ends so a one-shot starts and stops without a click.
void FadeEnds(Samples& s, int rate, double seconds = 0.005) {
  const auto n = std::min<std::size_t>(s.size() / 2, static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < n; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(n);
    s[i] *= g;
    s[s.size() - 1 - i] *= g;
  }
}

// A tone whose frequency follows `hz(t)` and whose phase is stretched to end on a whole
// cycle, so the clip loops without a click.
template <class Hz>
Samples Sweep(int rate, int64_t frames, Hz hz, float amplitude) {
  std::vector<double> phase(static_cast<std::size_t>(frames));
  double p = 0;
  for (int64_t i = 0; i < frames; ++i) {
    phase[static_cast<std::size_t>(i)] = p;
    p += hz(static_cast<double>(i) / rate) / rate;
  }
  const double stretch = p > 0 ? std::max(1.0, std::round(p)) / p : 1.0;
  Samples s(static_cast<std::size_t>(frames));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double x = TAU * phase[i] * stretch;
    // A few odd harmonics: brassy rather than a pure whistle.
    s[i] = amplitude * static_cast<float>(std::sin(x) + 0.3 * std::sin(3 * x) + 0.12 * std::sin(5 * x)) / 1.42f;
  }
  return s;
}

double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A plucked note: a sine with its octave, decaying.
void AddPluck(Samples& s, int rate, double start, double length, int midi, float amplitude) {
  const auto first = static_cast<int64_t>(start * rate);
  const auto count = static_cast<int64_t>(length * rate);
  const double hz = NoteHz(midi);
  for (int64_t i = 0; i < count && first + i < static_cast<int64_t>(s.size()); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double env = std::exp(-t * 5.0) * std::min(1.0, t / 0.004);
    s[static_cast<std::size_t>(first + i)] +=
        amplitude * static_cast<float>(env * (std::sin(TAU * hz * t) + 0.25 * std::sin(TAU * 2 * hz * t)));
  }
}

// A held chord of soft triangle-like voices that swells in and out over `length`.
void AddPad(Samples& s, int rate, double start, double length, const std::vector<int>& chord, float amplitude) {
  const auto first = static_cast<int64_t>(start * rate);
  const auto count = static_cast<int64_t>(length * rate);
  for (int64_t i = 0; i < count && first + i < static_cast<int64_t>(s.size()); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double env = std::sin(std::numbers::pi * t / length);
    double v = 0;
    for (int midi : chord) {
      const double x = TAU * NoteHz(midi) * t;
      v += std::sin(x) + std::sin(3 * x) / 9;
    }
    s[static_cast<std::size_t>(first + i)] += amplitude * static_cast<float>(env * v / chord.size());
  }
}

// Four bars of a chord progression (bass on every beat, a pad, an arpeggio in eighths),
// played round until the clip is full.
Samples Music(int rate, int64_t frames, double beatSeconds, const std::vector<std::vector<int>>& bars) {
  const double bar = 4 * beatSeconds;
  Samples phrase(static_cast<std::size_t>(bar * static_cast<double>(bars.size()) * rate));
  for (std::size_t b = 0; b < bars.size(); ++b) {
    const auto& chord = bars[b];
    const double at = bar * static_cast<double>(b);
    AddPad(phrase, rate, at, bar, chord, 0.12f);
    for (int beat = 0; beat < 4; ++beat) AddPluck(phrase, rate, at + beat * beatSeconds, beatSeconds, chord[0] - 12, 0.22f);
    for (int eighth = 0; eighth < 8; ++eighth) {
      const int note = chord[static_cast<std::size_t>(eighth) % chord.size()] + (eighth >= 4 ? 12 : 0);
      AddPluck(phrase, rate, at + eighth * beatSeconds / 2, beatSeconds, note, 0.1f);
    }
  }
  Samples s(static_cast<std::size_t>(frames));
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = phrase.empty() ? 0 : phrase[i % phrase.size()];
  return s;
}

// Each clip once per process, shared by every source and scene that plays it.
std::shared_ptr<const td::AudioClip> Clip(const char* name, float seconds, Samples (*make)(int, int64_t)) {
  static std::map<std::string, std::shared_ptr<const td::AudioClip>, std::less<>> made;
  auto& clip = made[name];
  if (!clip) clip = td::AudioClip::Synthesised(name, seconds, SoundRecipes::FREQUENCY, make);
  return clip;
}

// 400 and 500 Hz: whole cycles in HORN_SECONDS, so a held horn loops seamlessly.
Samples HornSamples(int rate, int64_t frames) {
  Samples a = Sweep(rate, frames, [](double) { return 400.0; }, 0.35f);
  Samples b = Sweep(rate, frames, [](double) { return 500.0; }, 0.3f);
  for (std::size_t i = 0; i < a.size(); ++i) a[i] += b[i];
  return a;
}

Samples SirenLoopSamples(int rate, int64_t frames) {
  return Sweep(rate, frames, [](double t) { return 750.0 - 300.0 * std::cos(TAU * t / 2.0); }, 0.45f);
}

Samples SirenHornSamples(int rate, int64_t frames) {
  return Sweep(rate, frames, [](double t) { return 800.0 - 350.0 * std::cos(TAU * t / 0.25); }, 0.45f);
}

// 50 Hz with falling harmonics and a firing pulse at 25 Hz: whole cycles in one second.
Samples EngineSamples(int rate, int64_t frames) {
  Samples s(static_cast<std::size_t>(frames));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    double v = 0;
    for (int k = 1; k <= 8; ++k) v += std::sin(TAU * 50 * k * t + k) / k;
    v *= 0.75 + 0.25 * std::sin(TAU * 25 * t);
    s[i] = static_cast<float>(0.22 * v);
  }
  return s;
}

Samples TickSamples(int rate, int64_t frames) {
  Samples s(static_cast<std::size_t>(frames));
  uint32_t noise = 12345;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    noise = noise * 1664525u + 1013904223u;
    const double n = static_cast<double>(noise >> 8) / (1 << 24) * 2 - 1;
    s[i] = static_cast<float>(std::exp(-t * 160) * (0.5 * std::sin(TAU * 2200 * t) + 0.3 * n));
  }
  return s;
}

Samples CoinSamples(int rate, int64_t frames) {
  Samples s(static_cast<std::size_t>(frames));
  AddPluck(s, rate, 0.0, 0.08, 83, 0.4f);   // B5
  AddPluck(s, rate, 0.08, 0.37, 88, 0.4f);  // E6
  FadeEnds(s, rate);
  return s;
}

Samples FuelWarningSamples(int rate, int64_t frames) {
  Samples s(static_cast<std::size_t>(frames));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const bool on = std::fmod(t, 0.3) < 0.18;  // two beeps
    s[i] = on ? static_cast<float>(0.3 * std::sin(TAU * 880 * t)) : 0.0f;
  }
  FadeEnds(s, rate);
  return s;
}

// C, A minor, F, G at 120 beats a minute: an eight-second phrase.
Samples TownThemeSamples(int rate, int64_t frames) {
  return Music(rate, frames, 0.5, {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}});
}

// A minor, F, C, G at 96 beats a minute: a ten-second phrase.
Samples NightDriveSamples(int rate, int64_t frames) {
  return Music(rate, frames, 0.625, {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}});
}

}  // namespace

std::shared_ptr<const td::AudioClip> SoundRecipes::Horn() { return Clip("Horn", HORN_SECONDS, HornSamples); }
std::shared_ptr<const td::AudioClip> SoundRecipes::SirenLoop() { return Clip("SirenLoop", 2.0f, SirenLoopSamples); }
std::shared_ptr<const td::AudioClip> SoundRecipes::SirenHorn() { return Clip("SirenHorn", 1.5f, SirenHornSamples); }
std::shared_ptr<const td::AudioClip> SoundRecipes::EngineLoop() { return Clip("EngineLoop", 1.0f, EngineSamples); }
std::shared_ptr<const td::AudioClip> SoundRecipes::IndicatorTick() { return Clip("IndicatorTick", 0.04f, TickSamples); }
std::shared_ptr<const td::AudioClip> SoundRecipes::Coin() { return Clip("Coin", 0.45f, CoinSamples); }
std::shared_ptr<const td::AudioClip> SoundRecipes::FuelWarning() { return Clip("FuelWarning", 0.6f, FuelWarningSamples); }
std::shared_ptr<const td::AudioClip> SoundRecipes::TownTheme() { return Clip("TownTheme", 120, TownThemeSamples); }
std::shared_ptr<const td::AudioClip> SoundRecipes::NightDrive() { return Clip("NightDrive", 150, NightDriveSamples); }

td::AudioSource* SoundRecipes::AddMoneySound(td::GameObject& money) {
  auto* source = money.AddComponent<td::AudioSource>();
  source->playOnAwake = false;
  source->SetClip(Coin());
  return source;
}

}  // namespace game
