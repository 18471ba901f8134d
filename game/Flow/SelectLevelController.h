// SPDX-License-Identifier: MIT
#pragma once
// Level selection: the player picks a game type and a start point, which go into the
// scene hand-off store ("game_type", "spawn_pos") for the level controller, and then a
// level, which is loaded through the preloader.
//
// Level is a level button with a lock: locked when isLocked is set, unless the int
// preference openingLevelName + "Complete" is 1. Its direct children named "Lock" show
// exactly when it is locked, and its button takes taps only when it is open. Pressing it
// sends "OnBtnLevelPressed" with its own object to the object tagged "MAIN"; the
// selection controller there maps the button to the entry of `levels` whose scene is
// named `levelName`.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Flow/GameType.h"
#include "game/Flow/TarnScene.h"

namespace game {

class Level;

class SelectLevelController : public td::Behaviour {
  TD_TYPE(SelectLevelController, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<SelectLevelController>& t);

  std::vector<TarnScene> levels;                            // level button i loads entry i
  std::vector<td::Ref<td::GameObject>> singplePlayerLevels;  // shown for single-player types only
  td::Ref<td::GameObject> selectPanel;
  td::Ref<td::Text> label;
  std::string freeRideLabel = "Free ride";
  std::string raceLabel = "Select level";

  GameType CurrentGameType() const { return currentGameType_; }
  // What the label shows (kept also when the scene gives no label).
  const std::string& LabelText() const { return labelText_; }

  // Label and buttons follow CurrentGameType (free ride when the scene opens); the cars'
  // driving behaviour switches to their own handling values.
  void Start() override;

  // The game type with exactly that name ("FREE_RIDE", "RACE", "MULTIPLAYER_FREE_RIDE",
  // "MULTIPLAYER_RACE") becomes current and is stored under "game_type". Another name
  // changes nothing (a Warning line).
  void SetGameType(std::string gameType);
  void SetStartPoint(int index);
  void SetGameMode(std::string gameMode);  // accepted and ignored
  // Hides the selection panel and loads levels[level] through the preloader; an index
  // that is negative or past the end loads levels[0]. With no levels listed nothing is
  // loaded (an Error line) and the panel stays.
  void OnBtnLevelPressed(int level);
  // The entry whose scene is named button.levelName; a name not listed loads levels[0].
  void OnBtnLevelPressed(const Level& button);

 private:
  void PressedByValue(const std::string& levelOrButton);
  void SetLabel(const std::string& text);

  GameType currentGameType_ = GameType::FREE_RIDE;
  std::string labelText_;
};

class Level : public td::Behaviour {
  TD_TYPE(Level, td::Behaviour)

 public:
  static constexpr const char* LOCK_CHILD_NAME = "Lock";
  static constexpr const char* COMPLETE_SUFFIX = "Complete";
  static void Register(td::TypeBuilder<Level>& t);

  std::string levelName;
  bool isLocked = false;
  std::string openingLevelName;  // the level whose completion opens this one

  // The button on the same object takes taps; without a button, whether it would.
  bool IsInteractable() const;

  void Start() override;
  void OnBtnLevel();

 private:
  bool interactable_ = true;
};

}  // namespace game
