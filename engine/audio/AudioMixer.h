// SPDX-License-Identifier: MIT
#pragma once
// Renders playing sources into a PCM stream: what a device plays for the next stretch of
// time, read from each source's state (clip, position, pitch, loop, delay, one-shots,
// effective volume) without changing it. Sources move on by themselves at the start of the
// next frame (AudioSource::Advance) by the time just rendered, so rendering each frame's
// unscaled time at the end of that frame gives one continuous stream.
//
// A clip is resampled to the output rate (linear interpolation); a one-channel clip goes to
// both channels, a clip of more channels gives its first two; a one-channel output takes the
// mean. The sum is clamped to -1..1. Clips without sample data add nothing. Held sources
// (listener pause), muted, paused and stopped ones are silent: their effective volume is 0.

#include <span>

#include "engine/audio/AudioOutput.h"

namespace td {

class AudioClip;
class AudioSource;

class AudioMixer {
 public:
  explicit AudioMixer(MixFormat format);

  const MixFormat& Format() const { return format_; }

  // Writes `frames` frames (Format().channels interleaved floats each) into `out`.
  void Render(std::span<AudioSource* const> sources, float* out, int frames) const;

 private:
  // Adds output frames [first, frames) of `clip` from clip second `start`, moving `speed`
  // clip seconds per second (negative: backwards); a clip that does not loop ends at its edge.
  void AddClip(const AudioClip& clip, double start, double speed, bool loop, float gain, float* out, int first,
               int frames) const;

  MixFormat format_;
};

}  // namespace td
