// SPDX-License-Identifier: MIT
#pragma once
// Designer data for scattering props at random scales (kept with the scenes that carry
// it); it has no behaviour of its own.

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace game {

class ScaleRandomizer : public td::Behaviour {
  TD_TYPE(ScaleRandomizer, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<ScaleRandomizer>& t) { (void)t; }

  td::Ref<td::Transform> container;
  float minScale = 0.5f;
  float maxScale = 3;
  float minSize = 0.5f;
  float maxSize = 3;
  bool saveAspectRatio = false;
};

}  // namespace game
