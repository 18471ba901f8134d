// SPDX-License-Identifier: MIT
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace td {

// Mixes sources into one output buffer. Render clears the buffer, takes each source's effective
// volume as gain, and lets AddClip add its main clip and one-shots; clamping waits until
// everything is summed, so loud sounds of opposite sign can still cancel. The constructor forces a
// rate of at least 1 and one or two channels, which the resampling division and the output stride
// rely on.
AudioMixer::AudioMixer(MixFormat format) : format_(format) {
  format_.frequency = std::max(1, format_.frequency);
  format_.channels = std::clamp(format_.channels, 1, 2);
}

void AudioMixer::AddClip(const AudioClip& clip, double start, double speed, bool loop, float gain, float* out,
                         int first, int frames) const {
  const std::vector<float>& data = clip.Samples();
  const int64_t length = clip.GetSamples();
  const int channels = clip.GetChannels();
  if (data.empty() || length <= 0 || gain <= 0) return;
  const int right = channels >= 2 ? 1 : 0;
  // Clip frames per output frame: a 44100 Hz clip at speed 1 advances 0.91875 frames for each
  // 48000 Hz frame.
  const double step = speed * clip.GetFrequency() / format_.frequency;
  double p = start * clip.GetFrequency();
  auto at = [&](int64_t frame, int channel) {
    // Interpolation reads one frame ahead. Past the last frame, a loop blends into its start and
    // other clips repeat their last frame.
    if (frame >= length) frame = loop ? frame - length : length - 1;
    return data[static_cast<std::size_t>(frame * channels + channel)];
  };
  for (int i = first; i < frames; ++i, p += step) {
    if (loop) {
      // Handles steps longer than the clip as well as backward play: with 100 frames, 250 becomes
      // 50 and -30 becomes 70.
      p = std::fmod(p, static_cast<double>(length));
      if (p < 0) p += static_cast<double>(length);
    } else if (p < 0 || p >= static_cast<double>(length)) {
      return;
    }
    const auto frame = static_cast<int64_t>(p);
    const float t = static_cast<float>(p - static_cast<double>(frame));
    const float l = at(frame, 0) + (at(frame + 1, 0) - at(frame, 0)) * t;
    const float r = right ? at(frame, right) + (at(frame + 1, right) - at(frame, right)) * t : l;
    float* o = out + static_cast<std::ptrdiff_t>(i) * format_.channels;
    if (format_.channels == 2) {
      o[0] += l * gain;
      o[1] += r * gain;
    } else {
      o[0] += (l + r) * 0.5f * gain;
    }
  }
}

void AudioMixer::Render(std::span<AudioSource* const> sources, float* out, int frames) const {
  if (frames <= 0) return;
  const std::size_t count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(format_.channels);
  std::fill(out, out + count, 0.0f);
  for (const AudioSource* s : sources) {
    const float gain = s ? s->EffectiveVolume() : 0.0f;
    if (gain <= 0) continue;
    const double pitch = s->GetPitch();
    if (s->IsClipPlaying() && s->GetClip()) {
      // A delay of 0.25 s at 48000 Hz is 12000 frames, so a 960-frame buffer gets first = 960 and
      // no sound yet.
      const int first = static_cast<int>(std::min<double>(frames, std::ceil(s->GetDelay() * format_.frequency)));
      AddClip(*s->GetClip(), s->GetTime(), pitch, s->loop, gain, out, first, frames);
    }
    // One-shots ignore the delay and use the pitch without its sign, matching how
    // AudioSource::Advance ages them.
    for (const AudioSource::OneShot& shot : s->OneShots())
      AddClip(*shot.clip, shot.elapsed, std::fabs(pitch), false, gain * shot.volumeScale, out, 0, frames);
  }
  for (std::size_t i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace td
