// SPDX-License-Identifier: MIT
#pragma once
// Small bindings between controls:
// ButtonEvent           relays the clicks of the button on its object to onClick,
//                       registered once however often it is enabled.
// InputFieldController  keeps `button` interactable exactly while the text field on its
//                       object is not empty (from its start, and on every change).

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace td {
class Button;
class InputField;
}  // namespace td

namespace game {

class ButtonEvent : public td::Behaviour {
  TD_TYPE(ButtonEvent, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<ButtonEvent>& t);

  td::SceneEvent onClick;

  void OnClick();

  void OnEnable() override;

 private:
  td::Ref<td::Button> registeredOn_;
  td::Event<>::Id registration_ = 0;
};

class InputFieldController : public td::Behaviour {
  TD_TYPE(InputFieldController, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<InputFieldController>& t);

  td::Ref<td::Button> button;

  void OnTextChanged(std::string text);

  void Start() override;
  void OnDestroy() override;

 private:
  td::Ref<td::InputField> field_;
  td::Event<std::string>::Id subscription_ = 0;
};

}  // namespace game
