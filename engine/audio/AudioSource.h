// SPDX-License-Identifier: MIT
#pragma once
// A sound player on an object. No sound device is needed: the source keeps the state a
// device would follow (clip, playing, paused, position, volume, pitch), and tests and
// scenarios read it.
//
// Time: while playing, the position advances by the unscaled frame time × pitch, once per
// frame at the start of the frame (AudioSystem). The time scale does not slow sounds (a game
// pauses its sounds through AudioListener::SetPause). A negative pitch plays backwards
// from the current position.
//
// End: a non-looping source stops when the position reaches the clip's end (the start, when
// playing backwards); its position goes back to 0. A looping one wraps round.
//
// States:
//   Play()     stopped: plays from the current position (0 unless SetTime moved it);
//              playing: restarts from 0; paused: resumes.
//   Pause()    IsPlaying() reads false until UnPause() or Play().
//   Stop()     stops the clip and every one-shot; position 0.
//   listener pause (AudioListener::SetPause): every source without ignoreListenerPause
//              holds where it is, and IsPlaying() keeps reading true (the sound is
//              suspended, not stopped, so code that restarts silent sources leaves it alone).
// Enabling a source with playOnAwake and a clip plays it (each time it is enabled);
// disabling or deactivating a source stops it. Play on a disabled or inactive source logs a
// Warning and does nothing. Changing the clip stops the clip that was playing.
//
// Non-finite values given to the setters are ignored.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace td {

class AudioSource : public Behaviour {
  TD_TYPE(AudioSource, Behaviour)

 public:
  static void Register(TypeBuilder<AudioSource>& t);

  bool playOnAwake = true;
  bool loop = false;
  bool mute = false;
  bool ignoreListenerPause = false;
  bool ignoreListenerVolume = false;
  bool bypassEffects = false;
  bool bypassListenerEffects = false;
  bool bypassReverbZones = false;
  float spatialBlend = 0.0f;  // 0 flat (2-D) .. 1 positioned (3-D); kept for a front end
  int priority = 128;

  const std::shared_ptr<const AudioClip>& GetClip() const { return clip_; }
  void SetClip(std::shared_ptr<const AudioClip> clip);

  float GetVolume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1
  float GetPitch() const { return pitch_; }
  void SetPitch(float pitch);  // clamped to -3..3
  // Seconds into the clip.
  float GetTime() const { return time_; }
  void SetTime(float seconds);  // clamped to 0..clip length

  void Play();
  // Plays after `seconds` of unscaled time; IsPlaying() is true while waiting.
  void PlayDelayed(float seconds);
  void Stop();
  void Pause();
  void UnPause();
  // Plays `clip` over whatever the source plays, without changing its clip or position;
  // volumeScale (clamped to 0..1) scales the source's volume for that sound.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

  // Playing (the clip or a one-shot) and not paused by Pause(); see the listener rule.
  bool IsPlaying() const { return (playing_ || !oneShots_.empty()) && !paused_; }
  bool IsPaused() const { return paused_; }
  // The source's own clip is playing (started and not paused), one-shots aside.
  bool IsClipPlaying() const { return playing_ && !paused_; }
  // Playing but held by the listener pause.
  bool IsHeldByListener() const;
  std::size_t OneShotCount() const { return oneShots_.size(); }
  // What a device would play at: 0 when not playing, muted or held, otherwise volume ×
  // listener volume (unless ignoreListenerVolume).
  float EffectiveVolume() const;

  void OnEnable() override;
  void OnDisable() override;

  // A sound started by PlayOneShot: seconds of it heard so far.
  struct OneShot {
    std::shared_ptr<const AudioClip> clip;
    float elapsed = 0.0f;
    float volumeScale = 1.0f;
  };
  const std::vector<OneShot>& OneShots() const { return oneShots_; }
  // Seconds of unscaled time PlayDelayed still waits before the clip starts.
  float GetDelay() const { return delay_; }

  // Engine side: moves the position on by `seconds` of unscaled time.
  void Advance(float seconds, bool listenerPaused);

 private:
  bool CanStart(const char* operation);
  void Begin(float delay);
  void StopClip();
  std::shared_ptr<const AudioClip> clip_;
  std::vector<OneShot> oneShots_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  float time_ = 0.0f;
  float delay_ = 0.0f;
  bool playing_ = false;
  bool paused_ = false;
};

}  // namespace td
