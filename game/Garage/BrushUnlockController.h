// SPDX-License-Identifier: MIT
#pragma once
// The brush pick-up of a level: each time the controller is enabled it offers one locked
// brush of the catalogue, chosen at random, at a random child of spawnPointsContainer
// (the holder stays where it is when there is none). Driving through the holder
// (OnPickedUp, bound to its trigger) unlocks exactly that brush and hides the holder. With
// no locked brush anywhere, or no catalogue, the holder is hidden.

#include <memory>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"

namespace game {

// The pick-up object; its image shows the brush on offer.
class BrushHolder : public td::Behaviour {
  TD_TYPE(BrushHolder, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<BrushHolder>& t);
  td::Ref<td::RawImage> image;
};

class BrushUnlockController : public td::Behaviour {
  TD_TYPE(BrushUnlockController, td::Behaviour)

 public:
  struct Brush {
    std::shared_ptr<td::Texture2D> texture;
    int category = 0;
    int index = 0;
  };

  static void Register(td::TypeBuilder<BrushUnlockController>& t);

  td::Ref<BrushHolder> holder;
  td::Ref<td::Transform> spawnPointsContainer;
  std::optional<Brush> brush;
  int spotIndex = -1;  // the child of spawnPointsContainer the holder stands at; -1: none

  void OnPickedUp();
  void OnEnable() override;
};

}  // namespace game
