// SPDX-License-Identifier: MIT
#pragma once
// A HUD graphic that takes the minimap's current point for a route trace: the next mesh
// build appends one vertex there in pathColor (8 bits a channel, other vertex data zero,
// no triangles) after its ordinary rectangle, and the point is used up. A zero point
// means that none is pending.

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Graphic.h"

namespace game {

class MinimapPathGraphic : public td::Graphic {
  TD_TYPE(MinimapPathGraphic, td::Graphic)

 public:
  static void Register(td::TypeBuilder<MinimapPathGraphic>& t);

  td::Color pathColor = td::Color(1, 0, 0, 1);

  void DrawPoint(td::Vector3 point) { pathPoint_ = point; }
  td::Vector3 PathPoint() const { return pathPoint_; }

  void OnPopulateMesh(td::UiMesh& mesh) const override;

 private:
  // Used up by the mesh build, which is const for every other graphic.
  mutable td::Vector3 pathPoint_;
};

}  // namespace game
