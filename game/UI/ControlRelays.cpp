// SPDX-License-Identifier: MIT
#include "game/UI/ControlRelays.h"

#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

namespace game {

// Connects controls through listeners registered at run time: each component finds the control on
// its own object, adds a listener and keeps the returned id for removal. Listeners hold a Ref
// rather than a raw pointer, so a call after the component is gone does nothing.
void ButtonEvent::Register(td::TypeBuilder<ButtonEvent>& t) { t.Method("OnClick", &ButtonEvent::OnClick); }

void ButtonEvent::OnEnable() {
  // Dropping the previous registration first keeps one click from invoking onClick twice after a
  // second enable.
  if (td::Button* old = registeredOn_.Get()) old->onClick.RemoveListener(registration_);
  td::Button* b = GetComponent<td::Button>();
  registeredOn_ = b;
  if (!b) return;
  td::Ref<ButtonEvent> self(this);
  registration_ = b->onClick.AddListener([self] {
    if (ButtonEvent* e = td::Alive(self)) e->OnClick();
  });
}

void ButtonEvent::OnClick() { onClick.Invoke(); }

void InputFieldController::Register(td::TypeBuilder<InputFieldController>& t) {
  t.Method("OnTextChanged", &InputFieldController::OnTextChanged);
}

void InputFieldController::Start() {
  td::InputField* field = GetComponent<td::InputField>();
  field_ = field;
  if (!field) return;
  td::Ref<InputFieldController> self(this);
  subscription_ = field->onValueChanged.AddListener([self](std::string text) {
    if (InputFieldController* c = td::Alive(self)) c->OnTextChanged(std::move(text));
  });
  // Applies the text already present, since the listener only hears later changes.
  OnTextChanged(field->GetText());
}

void InputFieldController::OnDestroy() {
  if (td::InputField* field = field_.Get()) field->onValueChanged.RemoveListener(subscription_);
}

void InputFieldController::OnTextChanged(std::string text) {
  if (td::Button* b = button.Get()) b->interactable = !text.empty();
}

}  // namespace game
