// SPDX-License-Identifier: MIT
#include "game/Flow/LevelLoader.h"

#include "engine/core/Application.h"
#include "game/Profile/Constants.h"
#include "game/Profile/PlayerPrefs.h"

namespace game {

// Loads one scene by name on whichever comes first: the delayed call set in Start, the emergency
// check in Update, or WaitAds(false). All three end in LoadLevel, which remembers a refused name
// because Update calls it again on every frame past emergencyTime.
void LevelLoader::Register(td::TypeBuilder<LevelLoader>& t) {
  t.Method("LoadLevel", &LevelLoader::LoadLevel);
  t.Method("WaitAds", &LevelLoader::WaitAds);
  t.Field("readLevelFromPrefs", &LevelLoader::readLevelFromPrefs);
  t.Field("levelName", &LevelLoader::levelName);
  t.Field("delay", &LevelLoader::delay);
  t.Field("time", &LevelLoader::time);
  t.Field("emergencyTime", &LevelLoader::emergencyTime);
}

void LevelLoader::Start() { Invoke("LoadLevel", delay); }

void LevelLoader::Update() {
  time += td::Time::DeltaTime();
  if (time > emergencyTime) LoadLevel();
}

void LevelLoader::LoadLevel() {
  if (readLevelFromPrefs) {
    std::string stored = PlayerPrefs::GetString(Constants::SCENE_TO_LOAD_PREF, "");
    if (!stored.empty()) levelName = stored;
  }
  // Only the refused name is held back: if the preference later holds a different one, that is
  // still requested.
  if (refused_ && levelName == refusedName_) return;
  if (!GetApplication().LoadScene(levelName)) {
    refused_ = true;
    refusedName_ = levelName;
  }
}

void LevelLoader::WaitAds(bool wait) {
  if (wait) CancelInvoke("LoadLevel");
  else LoadLevel();
}

}  // namespace game
