// SPDX-License-Identifier: MIT
#pragma once
// Controls the player operates: the base Selectable (interactable flag, pressed state) and
// Button. Toggle, Slider and InputField build on Selectable in their own headers.
//
// A control reacts only while it is interactable: its own flag is set and every canvas
// group above allows interaction (CanvasGroup.h). A control that does not react still
// takes the pointer events that reach it, so a tap on a greyed-out button does nothing and
// does not fall through to what lies beneath.

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace td {

class Graphic;

enum class SelectionState { NORMAL, PRESSED, DISABLED };

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
  TD_TYPE(Selectable, Behaviour)

 public:
  static void Register(TypeBuilder<Selectable>& t);

  bool interactable = true;
  // The graphic that shows the control's state (set by the scene; a front end tints it).
  Ref<Graphic> targetGraphic;

  // interactable, and every canvas group above allows interaction.
  bool IsInteractable() const;
  // DISABLED when not interactable, PRESSED while a pointer holds it, else NORMAL.
  SelectionState CurrentSelectionState() const;
  bool IsPressed() const { return pressed_; }

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnDisable() override;

 protected:
  Selectable() = default;
  // Active, enabled and interactable: may the control act now?
  bool MayAct() const { return IsActiveAndEnabled() && IsInteractable(); }

 private:
  bool pressed_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
  TD_TYPE(Button, Selectable)

 public:
  static void Register(TypeBuilder<Button>& t);

  // Listeners from code plus calls bound in the scene. RemoveAllListeners drops the code
  // listeners and keeps the bound calls.
  SceneEvent onClick;

  // Raises onClick when the button may act; returns whether it did.
  bool Press();

  void OnPointerClick(PointerEventData& data) override;
};

}  // namespace td
