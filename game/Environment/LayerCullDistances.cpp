// SPDX-License-Identifier: MIT
#include "game/Environment/LayerCullDistances.h"

#include <array>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace game {

// Overlays the configured distances on the camera's own table once, at wake-up; later edits to
// layerDistances change nothing by themselves.
void LayerCullDistances::Awake() {
  cam = GetComponent<td::Camera>();
  td::Camera* camera = td::Alive(cam);
  if (!camera) return;
  auto distances = camera->GetLayerCullDistances();
  for (const LayerDistance& entry : layerDistances) {
    // Unsigned, so bit 31 tests like the others: mask 5 with distance 200 sets layers 0 and 2.
    auto bits = static_cast<uint32_t>(entry.mask);
    for (size_t layer = 0; layer < distances.size() && layer < 32; ++layer)
      if (bits & (1u << layer)) distances[layer] = static_cast<float>(entry.distance);
  }
  camera->SetLayerCullDistances(distances);
}

}  // namespace game
