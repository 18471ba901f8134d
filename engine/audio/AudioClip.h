// SPDX-License-Identifier: MIT
#pragma once
// A sound as the engine knows it: a name and a length, and for a clip that can be heard its
// samples. Clips are shared read-only (std::shared_ptr<const AudioClip>) by the sources that
// play them. A clip made with Create has no samples: the mixer plays it as silence.
//
// Samples are floats in -1..1, one per channel per frame, channels interleaved. A synthesised
// clip makes them on the first call to Samples(), so runs that never mix sound (headless
// runs, most tests) never pay for them. Clips are used on the main thread only.
//
// A clip can be a settings asset: Resources::Load<AudioClip>("Audio/Horn") reads
//   { "type": "AudioClip", "name": "Horn", "length": 1.25, "frequency": 44100, "channels": 2 }
// where only "length" (seconds) is required. A clip that cannot be loaded is null, with one
// Error line naming the file and why.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/MissingPolicy.h"

namespace td {

class AudioClip {
 public:
  static constexpr const char* RESOURCE_TYPE = "AudioClip";
  static constexpr const char* SETTINGS_NAME = "audio clip";
  static constexpr MissingPolicy MISSING = MissingPolicy::NONE_WITH_ERROR;
  // Longest clip accepted from data: a day of sound.
  static constexpr float MAX_LENGTH_SECONDS = 86400.0f;
  static constexpr int MAX_FREQUENCY = 384000;
  static constexpr int MAX_CHANNELS = 8;

  // An empty clip (length 0), as a failed load leaves it.
  AudioClip() = default;

  // Null when the length is not finite or outside 0..MAX_LENGTH_SECONDS, the frequency
  // outside 1..MAX_FREQUENCY or the channel count outside 1..MAX_CHANNELS.
  static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds, int frequency = 44100,
                                           int channels = 1);
  // Makes the samples of a clip of `frames` frames at `frequency` (one channel) when they
  // are first needed; a result of another size is cut or padded with silence.
  using SampleMaker = std::function<std::vector<float>(int frequency, int64_t frames)>;
  // A one-channel clip whose samples `make` computes on first use; null as for Create.
  static std::shared_ptr<AudioClip> Synthesised(std::string name, float lengthSeconds, int frequency,
                                                SampleMaker make);
  // Fills `out` from an asset; false with the reason in `error` (out unchanged then).
  static bool FromJson(const nlohmann::json& j, AudioClip& out, std::string& error);

  std::string name;

  float GetLength() const { return length_; }
  int GetFrequency() const { return frequency_; }
  int GetChannels() const { return channels_; }
  // Samples per channel: length × frequency, rounded.
  int64_t GetSamples() const;
  // GetSamples() × GetChannels() values, interleaved; empty for a clip without sample data.
  const std::vector<float>& Samples() const;

 private:
  float length_ = 0.0f;
  int frequency_ = 44100;
  int channels_ = 1;
  mutable SampleMaker make_;
  mutable std::vector<float> samples_;
};

}  // namespace td
