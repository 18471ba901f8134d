// SPDX-License-Identifier: MIT
#pragma once
// The window's sound device: takes the game's mixed stream (AudioSystem's output) and queues
// it on an SDL audio device, float samples in two channels at the device's own rate.
//
// Open() initialises SDL's audio on its own (no window is needed: tests open it with SDL's
// "disk" or "dummy" driver) and returns null with the reason when no device can be had.
// Latency stays bounded: a block that finds the queue empty (the first, or one after a
// stalled frame) is preceded by PRIME_SECONDS of silence, which absorbs the unevenness of
// frame times, and a block that finds more than MAX_QUEUED_SECONDS
// queued is dropped (the game ran ahead of the device) instead of letting the delay grow.

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "engine/audio/AudioOutput.h"

namespace td::play {

class SdlAudioOutput final : public AudioOutput {
 public:
  static constexpr int WANTED_FREQUENCY = 48000;
  static constexpr double PRIME_SECONDS = 0.05;
  static constexpr double MAX_QUEUED_SECONDS = 0.25;

  static std::shared_ptr<SdlAudioOutput> Open(std::string& why);
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  MixFormat Format() const override { return format_; }
  void Write(const float* samples, int frames) override;
  // The driver's name and the stream, for the log: "pulseaudio, 48000 Hz, 2 channels".
  std::string Describe() const;
  // Blocks until the device has played what was queued (at most `seconds`).
  void Drain(double seconds) const;

 private:
  SdlAudioOutput(SDL_AudioDeviceID device, MixFormat format) : device_(device), format_(format) {}

  SDL_AudioDeviceID device_;
  MixFormat format_;
};

}  // namespace td::play
