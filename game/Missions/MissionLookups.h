// SPDX-License-Identifier: MIT
#pragma once
// How a mission kind finds the level's parts it pays and points through when it is
// enabled: the level controller on the object tagged MAIN, the scene's single money
// component, route arrow and HUD controller. A reference the scene set already is kept.

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/Level/GameController3.h"
#include "game/Profile/Constants.h"

namespace game {

struct MissionLookups {
  static GameController3* LevelController() {
    td::GameObject* main = td::GameObject::FindWithTag(Constants::MAIN_TAG);
    return main ? main->GetComponent<GameController3>() : nullptr;
  }
  // `ref` = the scene's first active T, unless it holds a live one.
  template <class T>
  static void Fill(td::Ref<T>& ref, td::Application& app) {
    if (!td::Alive(ref)) ref = app.FindObjectOfType<T>();
  }
  static void FillLevelController(td::Ref<GameController3>& ref) {
    if (!td::Alive(ref)) ref = LevelController();
  }
};

}  // namespace game
