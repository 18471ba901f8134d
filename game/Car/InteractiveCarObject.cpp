// SPDX-License-Identifier: MIT
#include "game/Car/InteractiveCarObject.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/Car/InteractiveCanvas.h"

namespace game {

// Ties the life of a part's button to the part. Show obtains the button from the canvas and Hide
// gives it back, with OnAdded and OnDestroyed telling the derived class about each. The canvas
// found by Show is remembered, so Hide goes to the same one and does nothing before a first Show.
void InteractiveCarObject::Register(td::TypeBuilder<InteractiveCarObject>& t) {
  t.Method("Show", &InteractiveCarObject::Show);
  t.Method("Hide", &InteractiveCarObject::Hide);
  t.Property("shown", [](const InteractiveCarObject& o) { return td::Alive(o.interactiveGameObject) != nullptr; });
}

// The canvas reads this transform to place the button.
void InteractiveCarObject::Awake() { selfTransform = transform(); }

void InteractiveCarObject::OnEnable() {
  if (td::GameObject* button = td::Alive(interactiveGameObject)) button->SetActive(true);
}

void InteractiveCarObject::OnDisable() {
  if (td::GameObject* button = td::Alive(interactiveGameObject)) button->SetActive(false);
}

void InteractiveCarObject::Show() {
  if (td::Alive(interactiveGameObject)) return;
  InteractiveCanvas* found = GetApplication().FindObjectOfType<InteractiveCanvas>();
  canvas = found;
  if (!found) return;
  td::GameObject* button = found->ShowInteractive(this, prefab);
  interactiveGameObject = button;
  if (button) OnAdded(button);
}

void InteractiveCarObject::Hide() {
  InteractiveCanvas* c = td::Alive(canvas);
  if (!c) return;
  const bool had = c->DestroyInteractive(this);
  // Cleared before the callback, so OnDestroyed already sees the part as not shown.
  interactiveGameObject = nullptr;
  if (had) OnDestroyed();
}

}  // namespace game
