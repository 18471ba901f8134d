// SPDX-License-Identifier: MIT
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace td {

// Keeps the list of sources, moves them on at the start of a frame and, with an output set, mixes
// the ones that read as playing at its end. Sources are held through Ref handles, so one that has
// gone reads as null and is dropped at the next frame start. RecordStart feeds the bounded history
// that PlayCount searches.
void AudioSystem::SetVolume(float volume) {
  if (std::isnan(volume)) return;
  volume_ = std::clamp(volume, 0.0f, 1.0f);
}

std::size_t AudioSystem::PlayCount(std::string_view clipName) const {
  return static_cast<std::size_t>(
      std::count_if(history_.begin(), history_.end(), [&](const PlayRecord& r) { return r.clip == clipName; }));
}

std::vector<AudioSource*> AudioSystem::PlayingSources() const {
  std::vector<AudioSource*> out;
  for (auto& r : sources_)
    if (AudioSource* s = r.Get(); s && s->IsPlaying()) out.push_back(s);
  return out;
}

void AudioSystem::OnFrameStart() {
  float seconds = app_.GetTime().unscaledDeltaTime;
  std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
  for (auto& r : sources_)
    if (AudioSource* s = r.Get()) s->Advance(seconds, paused_);
}

void AudioSystem::SetOutput(std::shared_ptr<AudioOutput> output) {
  output_ = std::move(output);
  mixer_ = output_ ? std::make_unique<AudioMixer>(output_->Format()) : nullptr;
  // A fraction of a sample left over at the old output's rate means nothing at the new one.
  pendingFrames_ = 0;
}

void AudioSystem::OnEndOfFrame() {
  if (!output_) return;
  const double seconds = std::clamp(static_cast<double>(app_.GetTime().unscaledDeltaTime), 0.0, MAX_MIX_SECONDS);
  // At 44100 Hz a frame of 0.0167 s adds 736.47 sample frames: 736 are mixed now and 0.47 waits
  // for the next frame.
  pendingFrames_ += seconds * mixer_->Format().frequency;
  const int frames = static_cast<int>(pendingFrames_);
  pendingFrames_ -= frames;
  if (frames <= 0) return;
  mixed_.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(mixer_->Format().channels));
  const std::vector<AudioSource*> playing = PlayingSources();
  mixer_->Render(playing, mixed_.data(), frames);
  output_->Write(mixed_.data(), frames);
}

void AudioSystem::Add(AudioSource* source) {
  // A source listed twice would be advanced twice per frame.
  for (auto& r : sources_)
    if (r.Get() == source) return;
  sources_.emplace_back(source);
}

void AudioSystem::Remove(AudioSource* source) {
  std::erase_if(sources_, [source](const Ref<AudioSource>& r) { return !r || r.Get() == source; });
}

void AudioSystem::RecordStart(const AudioSource& source, const AudioClip& clip, bool oneShot) {
  if (history_.size() >= HISTORY_LIMIT) history_.pop_front();
  history_.push_back({clip.name, source.GetName(), app_.GetTime().frameCount, oneShot});
}

}  // namespace td
