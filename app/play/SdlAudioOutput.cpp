// SPDX-License-Identifier: MIT
#include "app/play/SdlAudioOutput.h"

#include <chrono>
#include <thread>
#include <vector>

namespace td::play {

std::shared_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = WANTED_FREQUENCY;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  SDL_AudioSpec have{};
  // SDL converts the format and the channels for the device; the rate the mixer follows.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0) {
    why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(device, 0);
  return std::shared_ptr<SdlAudioOutput>(new SdlAudioOutput(device, MixFormat{have.freq, 2}));
}

SdlAudioOutput::~SdlAudioOutput() {
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Write(const float* samples, int frames) {
  if (frames <= 0) return;
  const std::size_t frameBytes = sizeof(float) * static_cast<std::size_t>(format_.channels);
  // At the start, and again after the device ran dry (a stalled frame), a cushion of
  // silence first: without it every later unevenness of the frames would be a gap.
  const Uint32 before = SDL_GetQueuedAudioSize(device_);
  if (before == 0) {
    std::vector<float> silence(static_cast<std::size_t>(PRIME_SECONDS * format_.frequency) * format_.channels, 0.0f);
    SDL_QueueAudio(device_, silence.data(), static_cast<Uint32>(silence.size() * sizeof(float)));
  }
  const double queued = static_cast<double>(SDL_GetQueuedAudioSize(device_)) / frameBytes / format_.frequency;
  if (queued > MAX_QUEUED_SECONDS) return;
  SDL_QueueAudio(device_, samples, static_cast<Uint32>(frameBytes * static_cast<std::size_t>(frames)));
}

std::string SdlAudioOutput::Describe() const {
  const char* driver = SDL_GetCurrentAudioDriver();
  return std::string(driver ? driver : "unknown driver") + ", " + std::to_string(format_.frequency) + " Hz, " +
         std::to_string(format_.channels) + " channels";
}

void SdlAudioOutput::Drain(double seconds) const {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (SDL_GetQueuedAudioSize(device_) > 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace td::play
