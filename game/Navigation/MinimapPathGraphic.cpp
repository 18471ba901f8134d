// SPDX-License-Identifier: MIT
#include "game/Navigation/MinimapPathGraphic.h"

#include <cmath>

namespace game {
namespace {

// Adds the pending trace point to the graphic's mesh as one vertex, its colour channels clamped to
// 0..1 and snapped to steps of 1/255, so 0.5 becomes 128/255.
float Byte(float channel) { return std::round(std::fmin(std::fmax(channel, 0.0f), 1.0f) * 255.0f) / 255.0f; }

}  // namespace

void MinimapPathGraphic::Register(td::TypeBuilder<MinimapPathGraphic>& t) {
  t.Property("pathPointX", [](const MinimapPathGraphic& g) { return g.PathPoint().x; });
  t.Property("pathPointY", [](const MinimapPathGraphic& g) { return g.PathPoint().y; });
}

void MinimapPathGraphic::OnPopulateMesh(td::UiMesh& mesh) const {
  td::Graphic::OnPopulateMesh(mesh);
  if (pathPoint_ == td::Vector3::Zero()) return;
  td::UiVertex vertex;
  vertex.position = pathPoint_;
  vertex.color = td::Color(Byte(pathColor.r), Byte(pathColor.g), Byte(pathColor.b), Byte(pathColor.a));
  mesh.vertices.push_back(vertex);
  // Without this the next mesh build would append the same point again.
  pathPoint_ = td::Vector3::Zero();
}

}  // namespace game
