// SPDX-License-Identifier: MIT
#pragma once
// The car's horn: held (PlayHorn / StopHorn), a single honk of a given length, and a sound
// that can be swapped for a while (the siren pick-up gives the horn a siren sound) and put
// back with Reset.
//
// When enabled the horn takes the AudioSource on its own object (adding one when missing)
// and loads defaultHorn into it, not looping and not playing on wake. A horn whose source is
// gone ignores every call.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"

namespace game {

class Horn : public td::Behaviour {
  TD_TYPE(Horn, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<Horn>& t);

  std::shared_ptr<const td::AudioClip> defaultHorn;
  td::Ref<td::AudioSource> source;

  void PlayHorn();  // looping on, play
  void StopHorn();  // looping off, stop
  // One honk: waits a frame, PlayHorn, waits `time` seconds of game time, StopHorn. Stops
  // with the horn (disabled or destroyed) like every routine.
  void PlaySingleHorn(float time);
  // Replaces the source's clip (a null clip leaves it as it is).
  void SetCustomHorn(std::shared_ptr<const td::AudioClip> clip);
  // Puts defaultHorn back.
  void Reset();
  // The source exists and is playing.
  bool IsPlaying() const;

  void OnEnable() override;

 private:
  td::Routine SingleHorn(float time);
};

}  // namespace game
