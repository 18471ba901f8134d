// SPDX-License-Identifier: MIT
#pragma once
// The background music player. The first manager becomes `instance` and keeps its object
// across scene loads, so the music goes on from the menu to the garage and the levels. A
// later manager:
//   - with destroyInstance first removes the running one (and then takes over, staying
//     with its own scene);
//   - with overrideLoop hands its list and playOnAwake to the running one (whose index
//     goes back to 0) and removes itself;
//   - otherwise removes itself.
// The source loops its clip; when it stops playing (paused or stopped) the next entry of
// musicLoop plays. An index outside the list plays nothing (an empty list, or a list
// handed over shorter than the index).

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/audio/AudioSource.h"

namespace game {

class StaticSoundManager : public td::Behaviour {
  TD_TYPE(StaticSoundManager, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<StaticSoundManager>& t);

  // The running manager; null when there is none (cleared when it is destroyed).
  static StaticSoundManager* Instance();

  bool playOnAwake = true;
  std::vector<std::shared_ptr<const td::AudioClip>> musicLoop;
  bool overrideLoop = false;
  bool destroyInstance = false;
  bool stopSound = false;
  int currentSoundIndex = 0;

  // The audio source on this object (added when missing).
  td::AudioSource* Audio();
  void SetAudio(td::AudioSource* source) { audio_ = source; }

  void Play();
  void Pause();
  void Stop();
  void PlayCurrent();
  void PlayNext();
  void Reset() { currentSoundIndex = 0; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  td::Ref<td::AudioSource> audio_;
};

}  // namespace game
