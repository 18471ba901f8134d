// SPDX-License-Identifier: MIT
#pragma once
// Where mixed sound goes: a sound device, a test's buffer. An application has no output
// unless its front end gives it one (AudioSystem::SetOutput); without one nothing is mixed,
// so headless runs stay silent and pay nothing for sound.

#include <vector>

namespace td {

// The stream an output takes: frames per second and interleaved channels (1 or 2).
struct MixFormat {
  int frequency = 48000;
  int channels = 2;
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual MixFormat Format() const = 0;
  // Takes `frames` frames of Format().channels interleaved samples in -1..1, once per frame
  // of the game, at its end: the sound of that frame's unscaled time.
  virtual void Write(const float* samples, int frames) = 0;
};

// An output that keeps everything it is given, for tests that listen to the game.
class AudioCapture final : public AudioOutput {
 public:
  explicit AudioCapture(MixFormat format = {}) : format_(format) {}
  MixFormat Format() const override { return format_; }
  void Write(const float* samples, int frames) override {
    samples_.insert(samples_.end(), samples, samples + static_cast<std::ptrdiff_t>(frames) * format_.channels);
  }
  const std::vector<float>& Samples() const { return samples_; }
  int Frames() const { return static_cast<int>(samples_.size()) / format_.channels; }
  void Clear() { samples_.clear(); }

 private:
  MixFormat format_;
  std::vector<float> samples_;
};

}  // namespace td
