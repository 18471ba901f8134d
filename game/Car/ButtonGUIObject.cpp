// SPDX-License-Identifier: MIT
#include "game/Car/ButtonGUIObject.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "game/Car/CarInteractivePart.h"

namespace game {

// Connects a found button to a car part in both directions: clicks go out through onClick and
// switch the part, while the part's motion events come back and set whether the button is
// interactable. OnAdded makes both connections, and the part's listener is dropped on re-adding,
// removal or destruction.
void ButtonGUIObject::Register(td::TypeBuilder<ButtonGUIObject>& t) {
  t.Property("buttonInteractable", [](const ButtonGUIObject& b) {
    td::Button* button = td::Alive(b.button);
    return button && button->interactable;
  });
}

void ButtonGUIObject::OnAdded(td::GameObject* interactive) {
  // Drops the earlier subscription first, so a repeated OnAdded never listens to the part twice.
  DropPartListener();
  td::Button* found = interactive ? interactive->GetComponentInChildren<td::Button>(true) : nullptr;
  button = found;
  if (!found) return;
  if (auto* image = found->GetComponent<td::Image>()) {
    if (sprite) image->sprite = sprite;
    image->color = color;
  }
  td::Ref<ButtonGUIObject> me(this);
  if (CarInteractivePart* part = td::Alive(dependedPart)) {
    // Remembers the part actually subscribed to, because dependedPart is public and may point
    // elsewhere by the time the listener is removed.
    listenedPart_ = part;
    partListener_ = part->onInteraction.AddListener([me](bool moving) {
      if (ButtonGUIObject* b = td::Alive(me)) b->SetIsOnInteraction(moving);
    });
    // A motion already under way has raised its start event, so the current state is read
    // directly.
    SetIsOnInteraction(part->IsAnimating());
  }
  found->onClick.AddListener([me] {
    if (ButtonGUIObject* b = td::Alive(me)) b->Click();
  });
}

void ButtonGUIObject::Click() {
  onClick.Invoke();
  if (CarInteractivePart* part = td::Alive(dependedPart)) part->SwitchOpenedState();
}

void ButtonGUIObject::OnDestroyed() {
  button = nullptr;
  DropPartListener();
}

void ButtonGUIObject::SetIsOnInteraction(bool onInteraction) {
  if (td::Button* b = td::Alive(button)) b->interactable = !onInteraction;
}

void ButtonGUIObject::OnDestroy() { DropPartListener(); }

void ButtonGUIObject::DropPartListener() {
  if (CarInteractivePart* part = listenedPart_.Get(); part && partListener_) part->onInteraction.RemoveListener(partListener_);
  listenedPart_ = nullptr;
  partListener_ = 0;
}

}  // namespace game
