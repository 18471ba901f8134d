// SPDX-License-Identifier: MIT
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace td {

void Selectable::Register(TypeBuilder<Selectable>& t) {
  t.Field("interactable", &Selectable::interactable);
  t.Property("IsInteractable", [](const Selectable& s) { return s.IsInteractable(); });
  t.Property("isPressed", [](const Selectable& s) { return s.IsPressed(); });
  t.Call("SetInteractable", ValueKind::BOOL, [](Selectable& s, const Value& v) { s.interactable = v.AsBool(); });
}

// Asks the canvas groups on every call, so a change in a group takes effect without notifying the
// control.
bool Selectable::IsInteractable() const {
  return interactable && CanvasGroup::EffectOn(*gameObject()).interactable;
}

SelectionState Selectable::CurrentSelectionState() const {
  // Tested first, so a held control that stops being interactable shows DISABLED, and PRESSED
  // again if it recovers while still held.
  if (!IsInteractable()) return SelectionState::DISABLED;
  return pressed_ ? SelectionState::PRESSED : SelectionState::NORMAL;
}

void Selectable::OnPointerDown(PointerEventData& data) {
  (void)data;
  if (MayAct()) pressed_ = true;
}

void Selectable::OnPointerUp(PointerEventData& data) {
  (void)data;
  // Cleared without asking MayAct, so a control that became non-interactable during the press is
  // still released.
  pressed_ = false;
}

// Keeps a control that is disabled while held from coming back pressed.
void Selectable::OnDisable() { pressed_ = false; }

void Button::Register(TypeBuilder<Button>& t) {
  t.Method("Press", &Button::Press);
  t.Method("Click", &Button::Press);
  t.Property("listenerCount", [](const Button& b) { return static_cast<int>(b.onClick.ListenerCount()); });
  t.Property("boundCount", [](const Button& b) { return static_cast<int>(b.onClick.BoundCount()); });
}

bool Button::Press() {
  if (!MayAct()) return false;
  onClick.Invoke();
  return true;
}

// Goes through Press, so clicks and calls from code meet the same MayAct test.
void Button::OnPointerClick(PointerEventData& data) {
  (void)data;
  Press();
}

}  // namespace td
