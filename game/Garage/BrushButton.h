// SPDX-License-Identifier: MIT
#pragma once
// One brush button of the paint studio: the brush's picture, its lock icon and a caption.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace game {

class BrushButton : public td::Behaviour {
  TD_TYPE(BrushButton, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<BrushButton>& t);

  td::Ref<td::Button> button;
  td::Ref<td::RawImage> image;
  td::Ref<td::GameObject> lockObject;
  td::Ref<td::Text> timeText;

  // Shows or hides the lock icon; nothing without one.
  void SetLocked(bool value);
  bool IsLocked() const;
};

}  // namespace game
