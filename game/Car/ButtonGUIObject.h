// SPDX-License-Identifier: MIT
#pragma once
// The car part whose HUD button is a plain button: its picture and colour are set on the
// button's image, a click raises onClick and then switches the depended part (a door) open
// or closed, and the button takes no clicks while that part moves.

#include <memory>

#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "game/Car/InteractiveCarObject.h"

namespace td {
class Button;
class Sprite;
}  // namespace td

namespace game {

class CarInteractivePart;

class ButtonGUIObject : public InteractiveCarObject {
  TD_TYPE(ButtonGUIObject, InteractiveCarObject)

 public:
  static void Register(td::TypeBuilder<ButtonGUIObject>& t);

  td::Color color = td::Color(1, 1, 1, 1);
  std::shared_ptr<td::Sprite> sprite;
  td::Ref<CarInteractivePart> dependedPart;
  td::SceneEvent onClick;
  td::Ref<td::Button> button;

  void OnAdded(td::GameObject* interactive) override;
  void OnDestroyed() override;
  // The button takes clicks exactly when the part is not moving.
  void SetIsOnInteraction(bool onInteraction) override;
  void OnDestroy() override;

 private:
  void Click();
  void DropPartListener();
  td::Ref<CarInteractivePart> listenedPart_;
  td::Event<>::Id partListener_ = 0;
};

}  // namespace game
