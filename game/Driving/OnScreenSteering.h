// SPDX-License-Identifier: MIT
#pragma once
// The HUD's on-screen steering: shows the steering wheel while the vehicle package steers by
// the wheel, the two arrows while it steers by neither the wheel nor the tilt, and neither
// for the tilt; the arrows write the package's on-screen steering while held (-1 left,
// 1 right, 0 when released).

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace td {
class GameObject;
}

namespace game {

class OnScreenSteering : public td::Behaviour {
  TD_TYPE(OnScreenSteering, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<OnScreenSteering>& t);

  td::Ref<td::GameObject> wheel;
  td::Ref<td::GameObject> arrows;
  td::Ref<td::GameObject> leftArrow;
  td::Ref<td::GameObject> rightArrow;

  // -1, 0 or 1: the arrows' steering, handed to the package's driver input.
  void SetArrowSteer(int direction);

  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;
};

}  // namespace game
