// SPDX-License-Identifier: MIT
#include "engine/audio/AudioClip.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/JsonFields.h"

namespace td {

namespace {

// Builds audio clips from code or from an asset and holds both routes to the same limits on
// length, frequency and channels: Create checks them directly, FromJson through the field reader.
// Synthesised goes through Create and then attaches a maker, which Samples runs on first use with
// the frame count from GetSamples.
bool ValidLength(double seconds) { return std::isfinite(seconds) && seconds >= 0 && seconds <= AudioClip::MAX_LENGTH_SECONDS; }

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds, int frequency, int channels) {
  if (!ValidLength(lengthSeconds) || frequency < 1 || frequency > MAX_FREQUENCY || channels < 1 || channels > MAX_CHANNELS)
    return nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->length_ = lengthSeconds;
  clip->frequency_ = frequency;
  clip->channels_ = channels;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Synthesised(std::string name, float lengthSeconds, int frequency,
                                                  SampleMaker make) {
  auto clip = Create(std::move(name), lengthSeconds, frequency, 1);
  if (clip) clip->make_ = std::move(make);
  return clip;
}

const std::vector<float>& AudioClip::Samples() const {
  if (make_) {
    const int64_t frames = GetSamples();
    samples_ = make_(frequency_, frames);
    // Makes the data agree with GetSamples, which the mixer uses as its bound when it indexes
    // these samples.
    samples_.resize(static_cast<std::size_t>(frames), 0.0f);
    // An empty maker marks the work as done, so later calls return the stored samples.
    make_ = nullptr;
  }
  return samples_;
}

int64_t AudioClip::GetSamples() const {
  // Computed in double and returned as 64 bits: a full day at 384000 Hz is 33,177,600,000 frames,
  // too many for a 32-bit int.
  return static_cast<int64_t>(std::llround(static_cast<double>(length_) * frequency_));
}

bool AudioClip::FromJson(const nlohmann::json& j, AudioClip& out, std::string& error) {
  if (!j.is_object()) {
    error = "not an object";
    return false;
  }
  JsonFields r(j, "", error, false);
  AudioClip clip;
  const std::string seconds =
      "a number of seconds from 0 to " + std::to_string(static_cast<int>(MAX_LENGTH_SECONDS));
  if (!r.String("name", clip.name)) return false;
  if (!r.Find("length")) return r.Fail("length", seconds);
  if (!r.Number("length", 0, MAX_LENGTH_SECONDS, clip.length_, seconds) ||
      !r.Int("frequency", 1, MAX_FREQUENCY, clip.frequency_) || !r.Int("channels", 1, MAX_CHANNELS, clip.channels_))
    return false;
  out = std::move(clip);
  return true;
}

}  // namespace td
