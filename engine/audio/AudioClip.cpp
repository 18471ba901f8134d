#include "engine/audio/AudioClip.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace td {

namespace {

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

int64_t AudioClip::GetSamples() const {
  return static_cast<int64_t>(std::llround(static_cast<double>(length_) * frequency_));
}

bool AudioClip::FromJson(const nlohmann::json& j, AudioClip& out, std::string& error) {
  if (!j.is_object()) {
    error = "not an object";
    return false;
  }
  AudioClip clip;
  if (auto it = j.find("name"); it != j.end()) {
    if (!it->is_string()) {
      error = "\"name\" must be a string";
      return false;
    }
    clip.name = it->get<std::string>();
  }
  auto length = j.find("length");
  if (length == j.end() || !length->is_number() || !ValidLength(length->get<double>())) {
    error = "\"length\" must be a number of seconds from 0 to " + std::to_string(static_cast<int>(MAX_LENGTH_SECONDS));
    return false;
  }
  clip.length_ = length->get<float>();
  auto readInt = [&](const char* key, int max, int& field) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number_integer() || it->get<int64_t>() < 1 || it->get<int64_t>() > max) {
      error = std::string("\"") + key + "\" must be a whole number from 1 to " + std::to_string(max);
      return false;
    }
    field = static_cast<int>(it->get<int64_t>());
    return true;
  };
  if (!readInt("frequency", MAX_FREQUENCY, clip.frequency_) || !readInt("channels", MAX_CHANNELS, clip.channels_))
    return false;
  out = std::move(clip);
  return true;
}

}  // namespace td
