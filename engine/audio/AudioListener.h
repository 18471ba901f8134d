// SPDX-License-Identifier: MIT
#pragma once
// The ear of the scene and the global sound switches. The switches belong to the current
// application (AudioSystem), whether or not a listener component exists:
//   SetPause(true)  holds every source that does not ignore the listener pause (see
//                   AudioSource.h: they keep reading as playing); SetPause(false) resumes.
//   SetVolume(v)    master volume 0..1 (clamped; NaN ignored).

#include "engine/core/Behaviour.h"

namespace td {

class AudioListener : public Behaviour {
  TD_TYPE(AudioListener, Behaviour)

 public:
  static void Register(TypeBuilder<AudioListener>& t);

  static void SetPause(bool paused);
  static bool IsPaused();
  static void SetVolume(float volume);
  static float GetVolume();
};

}  // namespace td
