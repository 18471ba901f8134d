// SPDX-License-Identifier: MIT
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace td {

namespace {

// A property read through a getter and written through the setter that applies the
// source's rules.
template <class Get, class Set>
void AddFloatAccessor(const char* name, Get get, Set set) {
  // Keeps the play state of a source: a main clip with a position and delay, a list of overlapping
  // one-shots, and one pause flag shared by both. Play and PlayOneShot check that the source is
  // active and report each new start to AudioSystem; Advance then moves the state on by elapsed
  // time and drops whatever has run out. Volume, pitch and time set as properties pass through the
  // same limiting setters as calls from code. Enabling adds the source to AudioSystem, and
  // disabling stops and removes it.
  PropertyInfo p;
  p.name = name;
  p.get = [get](const Object& o) { return Value(get(static_cast<const AudioSource&>(o))); };
  p.set = [set](Object& o, const Value& v) {
    bool ok = false;
    double d = v.AsFloat(&ok);
    if (ok) set(static_cast<AudioSource&>(o), static_cast<float>(d));
    return ok;
  };
  AudioSource::StaticType().AddProperty(std::move(p));
}

}  // namespace

void AudioSource::Register(TypeBuilder<AudioSource>& t) {
  t.Method("Play", &AudioSource::Play);
  t.Method("Stop", &AudioSource::Stop);
  t.Method("Pause", &AudioSource::Pause);
  t.Method("UnPause", &AudioSource::UnPause);
  t.Method("PlayDelayed", &AudioSource::PlayDelayed);
  t.Property("isPlaying", [](const AudioSource& s) { return s.IsPlaying(); });
  t.Property("isPaused", [](const AudioSource& s) { return s.IsPaused(); });
  t.Property("clipName", [](const AudioSource& s) { return s.GetClip() ? s.GetClip()->name : std::string(); });
  t.Property("oneShotCount", [](const AudioSource& s) { return static_cast<int>(s.OneShotCount()); });
  t.Field("loop", &AudioSource::loop);
  t.Field("mute", &AudioSource::mute);
  t.Field("playOnAwake", &AudioSource::playOnAwake);
  t.Field("ignoreListenerPause", &AudioSource::ignoreListenerPause);
  AddFloatAccessor("volume", [](const AudioSource& s) { return s.GetVolume(); }, [](AudioSource& s, float v) { s.SetVolume(v); });
  AddFloatAccessor("pitch", [](const AudioSource& s) { return s.GetPitch(); }, [](AudioSource& s, float v) { s.SetPitch(v); });
  AddFloatAccessor("time", [](const AudioSource& s) { return s.GetTime(); }, [](AudioSource& s, float v) { s.SetTime(v); });
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  // Setting the same clip again lets it play on. A different one stops the main clip first, so the
  // old position and delay do not carry over, while one-shots keep sounding.
  if (clip == clip_) return;
  StopClip();
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  if (std::isnan(volume)) return;
  volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float pitch) {
  if (std::isnan(pitch)) return;
  pitch_ = std::clamp(pitch, -3.0f, 3.0f);
}

void AudioSource::SetTime(float seconds) {
  if (!std::isfinite(seconds)) return;
  float length = clip_ ? clip_->GetLength() : 0.0f;
  // Without a clip the length is 0, so the position can only be 0.
  time_ = std::clamp(seconds, 0.0f, length);
}

bool AudioSource::CanStart(const char* operation) {
  if (IsActiveAndEnabled()) return true;
  GetApplication().GetLog().Warning("AudioSource '" + GetName() + "': " + operation +
                                    " ignored, the source is disabled or inactive");
  return false;
}

void AudioSource::Begin(float delay) {
  if (!CanStart("Play") || !clip_) return;
  // Playing a paused clip resumes it where it was; the new delay is dropped and no start is
  // recorded.
  if (paused_ && playing_) {
    paused_ = false;
    return;
  }
  delay_ = std::isfinite(delay) && delay > 0 ? delay : 0.0f;
  // Only a clip already playing goes back to the beginning. On a stopped source a position set
  // beforehand is kept, so SetTime(2) followed by Play starts at 2 s.
  if (playing_) time_ = 0;
  playing_ = true;
  paused_ = false;
  GetApplication().GetService<AudioSystem>().RecordStart(*this, *clip_, false);
}

void AudioSource::Play() { Begin(0); }
void AudioSource::PlayDelayed(float seconds) { Begin(seconds); }

void AudioSource::StopClip() {
  playing_ = false;
  time_ = 0;
  delay_ = 0;
  // One-shots share the pause flag, so it must stay set while some remain; otherwise changing the
  // clip of a paused source would set them going again.
  if (oneShots_.empty()) paused_ = false;
}

void AudioSource::Stop() {
  // Cleared before StopClip, which drops the pause only when no one-shots are left.
  oneShots_.clear();
  StopClip();
}

void AudioSource::Pause() {
  // Pausing an idle source does nothing. A flag left set here would freeze a later one-shot, since
  // PlayOneShot does not clear it.
  if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!CanStart("PlayOneShot") || !clip) return;
  float scale = std::isnan(volumeScale) ? 1.0f : std::clamp(volumeScale, 0.0f, 1.0f);
  oneShots_.push_back({clip, 0.0f, scale});
  GetApplication().GetService<AudioSystem>().RecordStart(*this, *clip, true);
}

bool AudioSource::IsHeldByListener() const {
  if (!IsPlaying() || ignoreListenerPause) return false;
  const AudioSystem* audio = GetApplication().FindService<AudioSystem>();
  return audio && audio->IsPaused();
}

float AudioSource::EffectiveVolume() const {
  if (!IsPlaying() || mute || IsHeldByListener()) return 0.0f;
  const AudioSystem* audio = GetApplication().FindService<AudioSystem>();
  float master = audio && !ignoreListenerVolume ? audio->GetVolume() : 1.0f;
  return volume_ * master;
}

void AudioSource::Advance(float seconds, bool listenerPaused) {
  if (!std::isfinite(seconds) || seconds <= 0 || paused_) return;
  if (listenerPaused && !ignoreListenerPause) return;
  float rate = std::fabs(pitch_);
  // One-shots run forwards even at negative pitch: at pitch -2 a 1 s shot ends after 0.5 s. At
  // pitch 0 they stay where they are.
  std::erase_if(oneShots_, [&](OneShot& s) {
    s.elapsed += seconds * rate;
    return s.elapsed >= s.clip->GetLength();
  });
  if (!playing_) {
    if (oneShots_.empty()) paused_ = false;
    return;
  }
  if (delay_ > 0) {
    delay_ -= seconds;
    if (delay_ > 0) return;
    // The part of the step beyond the delay is played: with 0.25 s of delay left and a 0.5 s step,
    // the clip moves on by 0.25 s.
    seconds = -delay_;
    delay_ = 0;
  }
  float length = clip_ ? clip_->GetLength() : 0.0f;
  time_ += seconds * pitch_;
  // The end depends on direction: the clip's length going forwards, 0 going backwards.
  bool atEnd = pitch_ >= 0 ? time_ >= length : time_ <= 0;
  if (!atEnd) return;
  if (loop && length > 0) {
    // Keeps the overshoot so loops stay in time: in a 2 s clip, 4.5 becomes 0.5 and -0.5 becomes
    // 1.5.
    time_ = std::fmod(time_, length);
    if (time_ < 0) time_ += length;
  } else {
    StopClip();
  }
}

void AudioSource::OnEnable() {
  GetApplication().GetService<AudioSystem>().Add(this);
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
  Stop();
  // Looked up with a null test, so disabling also works when there is no AudioSystem.
  if (AudioSystem* audio = GetApplication().FindService<AudioSystem>()) audio->Remove(this);
}

}  // namespace td
