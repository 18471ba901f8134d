// SPDX-License-Identifier: MIT
#pragma once
// Marks one material of the mesh renderer on its object as emissive, for the day cycle to
// light by night (windows, lamp glass).

#include <memory>

#include "engine/core/Behaviour.h"

namespace td {
class Material;
}

namespace game {

class EmitRenderer : public td::Behaviour {
  TD_TYPE(EmitRenderer, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<EmitRenderer>& t);

  int materialIndex = 0;
  bool useSharedMaterial = false;

  // The material at materialIndex of the renderer on this object: the shared one when
  // useSharedMaterial, else the renderer's own instance. Null without a renderer or for an
  // index outside its materials.
  std::shared_ptr<td::Material> material() const;
};

}  // namespace game
