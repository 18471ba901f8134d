// SPDX-License-Identifier: MIT
#include "game/Flow/SelectLevelController.h"

#include "engine/core/Application.h"
#include "engine/text/Numbers.h"
#include "game/Flow/SceneLoader.h"
#include "game/Flow/SceneTransaction.h"
#include "game/Profile/Constants.h"
#include "game/Profile/PlayerPrefs.h"
#include "platform/vehicle/VehicleSettings.h"

namespace game {

// Carries the choice of game type, start point and level over to the next scene. The type and the
// start index go into SceneTransaction as soon as they are set, so both have to be set before the
// level press that starts the load. A press on a Level travels as a message to PressedByValue,
// which turns the text into an index or a button; both routes end in the OnBtnLevelPressed that
// takes an int.
void SelectLevelController::Register(td::TypeBuilder<SelectLevelController>& t) {
  t.Method("SetGameType", &SelectLevelController::SetGameType);
  t.Method("SetStartPoint", &SelectLevelController::SetStartPoint);
  t.Method("SetGameMode", &SelectLevelController::SetGameMode);
  // Scene bindings and scenarios pass a level index; a Level button's message passes its
  // object. A by-name operation takes one kind of argument, so it takes text, which both
  // convert to: an index in decimal, or the button object's name.
  t.Call("OnBtnLevelPressed", td::ValueKind::STRING,
         [](SelectLevelController& s, const td::Value& v) { s.PressedByValue(v.AsString()); });
  t.Property("CurrentGameType", [](const SelectLevelController& s) { return GameTypeName(s.CurrentGameType()); });
  t.Property("label", [](const SelectLevelController& s) { return s.LabelText(); });
  t.Field("freeRideLabel", &SelectLevelController::freeRideLabel);
  t.Field("raceLabel", &SelectLevelController::raceLabel);
}

// Two independent splits of the type: race or not picks the label, single player or not shows the
// buttons. MULTIPLAYER_RACE, for example, shows raceLabel and hides the objects in
// singplePlayerLevels.
void SelectLevelController::Start() {
  bool race = currentGameType_ == GameType::RACE || currentGameType_ == GameType::MULTIPLAYER_RACE;
  SetLabel(race ? raceLabel : freeRideLabel);
  bool singlePlayer = currentGameType_ == GameType::FREE_RIDE || currentGameType_ == GameType::RACE;
  for (auto& button : singplePlayerLevels)
    if (td::GameObject* go = button.Get()) go->SetActive(singlePlayer);
  td::vehicle::VehicleSettings::Instance().behaviourPreset = td::vehicle::BehaviourPreset::CUSTOM;
}

void SelectLevelController::SetLabel(const std::string& text) {
  labelText_ = text;
  if (td::Text* t = label.Get()) t->text = text;
}

void SelectLevelController::SetGameType(std::string gameType) {
  auto type = GameTypeFromName(gameType);
  if (!type) {
    GetApplication().GetLog().Warning("SetGameType: '" + gameType + "' is not a game type");
    return;
  }
  currentGameType_ = *type;
  SceneTransaction::Instance().Put(SceneTransaction::GAME_TYPE_TAG, currentGameType_);
}

void SelectLevelController::SetStartPoint(int index) {
  SceneTransaction::Instance().Put(SceneTransaction::SPAWN_POSITION_TAG, index);
}

void SelectLevelController::SetGameMode(std::string gameMode) { (void)gameMode; }

void SelectLevelController::OnBtnLevelPressed(int level) {
  // Tested before the panel is hidden, and it also guarantees that entry 0 exists for the fallback
  // below.
  if (levels.empty()) {
    GetApplication().GetLog().Error("SelectLevelController on '" + GetName() + "' has no levels to load");
    return;
  }
  if (td::GameObject* panel = selectPanel.Get()) panel->SetActive(false);
  // The sign is tested before the cast, because a negative int would become a huge size_t. With
  // three levels, 2 stays 2, while 3 and -1 both become 0.
  size_t index = level >= 0 && static_cast<size_t>(level) < levels.size() ? static_cast<size_t>(level) : 0;
  Tarn::SceneLoader::LoadScene(levels[index], true, true);
}

void SelectLevelController::OnBtnLevelPressed(const Level& button) {
  td::Application& app = GetApplication();
  for (size_t i = 0; i < levels.size(); ++i) {
    // Names are compared through the scene entry of each build index; a level without such an
    // entry is skipped, and the first match wins.
    const td::SceneEntry* scene = app.FindScene(Tarn::BuildIndex(levels[i]));
    if (scene && scene->name == button.levelName) {
      OnBtnLevelPressed(static_cast<int>(i));
      return;
    }
  }
  app.GetLog().Warning("Level button '" + button.GetName() + "' names the level '" + button.levelName +
                       "', which is not listed; loading the first level");
  // The size is one past the last index, so the int overload falls back to entry 0, or logs its
  // error when the list is empty.
  OnBtnLevelPressed(static_cast<int>(levels.size()));
}

void SelectLevelController::PressedByValue(const std::string& levelOrButton) {
  int32_t index = 0;
  // A number is tried first, so a button object whose name parses as an integer is taken as an
  // index.
  if (td::ParseInt(levelOrButton, index)) {
    OnBtnLevelPressed(index);
    return;
  }
  for (Level* button : GetApplication().FindObjectsOfType<Level>())
    if (button->GetName() == levelOrButton) {
      OnBtnLevelPressed(*button);
      return;
    }
  GetApplication().GetLog().Warning("OnBtnLevelPressed: '" + levelOrButton + "' is neither a level index nor a level button");
}

void Level::Register(td::TypeBuilder<Level>& t) {
  t.Method("OnBtnLevel", &Level::OnBtnLevel);
  t.Field("levelName", &Level::levelName);
  t.Field("isLocked", &Level::isLocked);
  t.Field("openingLevelName", &Level::openingLevelName);
  t.Property("interactable", [](const Level& l) { return l.IsInteractable(); });
}

void Level::Start() {
  // With openingLevelName "Town" the key read is "TownComplete". This has to be settled first,
  // since the lock icons and the button below both follow isLocked.
  if (isLocked && PlayerPrefs::GetInt(openingLevelName + COMPLETE_SUFFIX, 0) == 1) isLocked = false;
  for (td::Transform* child : transform()->Children())
    if (child->gameObject()->GetName() == LOCK_CHILD_NAME) child->gameObject()->SetActive(isLocked);
  interactable_ = !isLocked;
  if (auto* button = GetComponent<td::Button>()) button->interactable = interactable_;
}

bool Level::IsInteractable() const {
  // The live button wins, so a change made to it after Start is seen here.
  if (const auto* button = GetComponent<td::Button>()) return button->interactable;
  return interactable_;
}

void Level::OnBtnLevel() {
  td::GameObject* main = td::GameObject::FindWithTag(Constants::MAIN_TAG);
  if (!main) {
    GetApplication().GetLog().Warning("Level button '" + GetName() + "': no object is tagged " + Constants::MAIN_TAG);
    return;
  }
  main->SendMessage("OnBtnLevelPressed", td::Value(static_cast<td::Object*>(gameObject())));
}

}  // namespace game
