// SPDX-License-Identifier: MIT
#pragma once
// A timed loader by scene name: loads `levelName` after `delay` seconds, or at the latest
// once `emergencyTime` seconds of game time have passed (so an ad that never reports its
// end cannot hold the game on this screen). With readLevelFromPrefs the scene name comes
// from the string preference "Level" when that holds a name; an absent or empty
// preference keeps the name set in the scene.

#include <string>

#include "engine/core/Behaviour.h"

namespace game {

class LevelLoader : public td::Behaviour {
  TD_TYPE(LevelLoader, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<LevelLoader>& t);

  bool readLevelFromPrefs = false;
  std::string levelName;
  float delay = 0;            // seconds of game time
  float time = 0;             // seconds elapsed
  float emergencyTime = 30;   // seconds

  void Start() override;
  void Update() override;

  // Requests the scene (applied at the end of the frame). A name that is not in the scene
  // table is logged once and not requested again.
  void LoadLevel();
  // An ad-showing notification: true holds the scheduled load (the emergency time still
  // applies), false loads now.
  void WaitAds(bool wait);

 private:
  std::string refusedName_;
  bool refused_ = false;
};

}  // namespace game
