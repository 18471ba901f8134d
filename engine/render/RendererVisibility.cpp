// SPDX-License-Identifier: MIT
#include "engine/render/RendererVisibility.h"

#include <algorithm>
#include <limits>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderList.h"
#include "engine/render/Renderer.h"

namespace td {

// Reports to each watched renderer whether at least one camera's viewport touches its bounding
// box. The pass walks the render list, skips renderers without listeners and stops at the first
// camera that sees the box. The test per camera rejects culled objects first, then projects the
// eight corners and compares their extent with the 0..1 viewport and the clip planes.
bool RendererVisibility::Sees(const Camera& camera, const Renderer& renderer) {
  const int layer = renderer.gameObject()->GetLayer();
  const Bounds bounds = renderer.GetBounds();
  if (camera.IsCulled(bounds.center, layer)) return false;
  float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX, maxZ = -minX, minZ = minX;
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i pick max or min on x, y and z: i = 5 gives (max x, min y, max z).
    const Vector3 corner(i & 1 ? bounds.Max().x : bounds.Min().x, i & 2 ? bounds.Max().y : bounds.Min().y,
                         i & 4 ? bounds.Max().z : bounds.Min().z);
    const Vector3 v = camera.WorldToViewportPoint(corner);
    // A corner behind the eye projects mirrored; keep only the depth range for it.
    minZ = std::min(minZ, v.z);
    maxZ = std::max(maxZ, v.z);
    if (v.z <= 0) continue;
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y);
    maxY = std::max(maxY, v.y);
  }
  if (maxZ < camera.nearClipPlane || minZ > camera.farClipPlane) return false;
  if (minZ <= 0) return true;  // the box reaches round the eye: part of it is in front
  return maxX >= 0 && minX <= 1 && maxY >= 0 && minY <= 1;
}

void RendererVisibility::Update() {
  const RenderList* list = app_.FindService<RenderList>();
  if (!list) return;
  const std::vector<Camera*> cameras = list->Cameras();
  for (Renderer* renderer : list->Renderers()) {
    if (!renderer->HasVisibilityListeners()) continue;
    // With no cameras the loop below does not run, so the renderer is reported invisible.
    bool seen = false;
    for (const Camera* camera : cameras)
      if ((seen = Sees(*camera, *renderer))) break;
    renderer->SetVisible(seen);
  }
}

}  // namespace td
