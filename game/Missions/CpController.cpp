// SPDX-License-Identifier: MIT
#include "game/Missions/CpController.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "game/Missions/Checkpoints.h"

namespace game {

void CpController::Register(td::TypeBuilder<CpController>& t) {
  t.Method("SetLevel", &CpController::SetLevel);
  t.Method("CheckpointTriggered", &CpController::CheckpointTriggered);
  t.Method("HideLevels", &CpController::HideLevels);
  t.Field("indexCurrentLevel", &CpController::indexCurrentLevel);
  t.Property("levelCount", [](const CpController& c) { return c.LevelCount(); });
  t.Property("checkpoints", [](const CpController& c) {
    const td::GameObject* chain = td::Alive(c.checkpoints);
    return chain ? chain->GetName() : std::string();
  });
}

void CpController::SetLevel(int index) {
  td::Log& log = GetApplication().GetLog();
  if (index < 0 || index >= LevelCount() || !td::Alive(levels[static_cast<size_t>(index)])) {
    log.Error("CpController on '" + GetName() + "': there is no track layout " + std::to_string(index) + " of " +
              std::to_string(LevelCount()) + "; the layout stays as it is");
    return;
  }
  indexCurrentLevel = index;
  HideLevels();
  td::GameObject* layout = levels[static_cast<size_t>(index)].Get();
  layout->SetActive(true);
  for (td::Transform* child : std::vector<td::Transform*>(transform()->Children()))
    child->gameObject()->SetActive(false);
  checkpoints = nullptr;
  for (td::Transform* child : layout->transform()->Children())
    if (child->gameObject()->GetName() == CHAIN_CHILD_NAME) {
      checkpoints = child->gameObject();
      break;
    }
  if (!td::Alive(checkpoints))
    log.Error("CpController on '" + GetName() + "': the track layout '" + layout->GetName() + "' has no child named " +
              CHAIN_CHILD_NAME);
}

void CpController::CheckpointTriggered() {
  if (td::GameObject* chain = td::Alive(checkpoints))
    chain->SendMessage(Checkpoints::CHECKPOINT_MESSAGE, td::Value(), td::SendMessageOptions::DONT_REQUIRE_RECEIVER);
}

void CpController::HideLevels() {
  for (auto& level : levels)
    if (td::GameObject* go = td::Alive(level)) go->SetActive(false);
}

Checkpoints* CpController::Chain() const {
  td::GameObject* chain = td::Alive(checkpoints);
  return chain ? chain->GetComponent<Checkpoints>() : nullptr;
}

}  // namespace game
