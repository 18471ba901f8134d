// SPDX-License-Identifier: MIT
#pragma once
// The visibility pass: at each presentation, every renderer that someone watches
// (Renderer::AddVisibilityListener) is checked against the render list's cameras and told
// when it becomes visible or invisible. Made on first use by the first watcher, so an
// application nobody watches pays nothing.
//
// A renderer counts as visible to a camera when the camera's culling mask holds its layer,
// its bounds' centre is within the layer's cull distance, and the box of its bounds' corners
// projected on the camera's viewport overlaps the viewport between the near and far planes.
// This is a conservative box test, not an occlusion test: a car behind a house still counts.

#include "engine/core/Service.h"

namespace td {

class Application;
class Camera;
class Renderer;

class RendererVisibility final : public Service {
 public:
  explicit RendererVisibility(Application& app) : app_(app) {}

  static bool Sees(const Camera& camera, const Renderer& renderer);
  // The pass itself; run at each presentation.
  void Update();

  void OnPresent() override { Update(); }

 private:
  Application& app_;
};

}  // namespace td
