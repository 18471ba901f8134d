// SPDX-License-Identifier: MIT
#pragma once
// Panels and pictures that move on their own:
// TranslatingPanel  slides its panel 60 units down into place (Show(true)) and, after
//                   delayBeforeHide, back up (Show(false)), at `speed` units per second of
//                   game time; a new slide replaces a running one. The object stays active.
// GuiDoScale        pulses its image's scale by `scale` over 1 s and back, for ever,
//                   through the tweening package (Pause() holds it).
// BringToTop        draws its object above its siblings each time it is enabled.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace td {
class RectTransform;
class Transform;
}  // namespace td

namespace game {

class TranslatingPanel : public td::Behaviour {
  TD_TYPE(TranslatingPanel, td::Behaviour)

 public:
  static constexpr float SLIDE_HEIGHT = 60;

  static void Register(td::TypeBuilder<TranslatingPanel>& t);

  bool movingImmediatly = false;
  float delayBeforeHide = 0;
  td::Ref<td::Transform> myTrans;
  float speed = 100;
  td::Vector3 start{0, SLIDE_HEIGHT, 0};
  td::Vector3 end{0, 0, 0};
  bool isMoving = false;
  float startTime = 0;
  float journeyLength = 0;

  void Show(bool show);

  void OnEnable() override;
  void Update() override;

 private:
  void Slide(td::Vector3 from, td::Vector3 to);
  td::Routine HideAfterDelay();
  td::RoutineHandle hiding_;
};

class GuiDoScale : public td::Behaviour {
  TD_TYPE(GuiDoScale, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<GuiDoScale>& t);

  td::Ref<td::RectTransform> rectTransform;
  td::Vector3 scale;  // the scale change of one leg of the pulse

  void Pause();

  void Start() override;
};

class BringToTop : public td::Behaviour {
  TD_TYPE(BringToTop, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<BringToTop>&) {}
  void OnEnable() override;
};

}  // namespace game
