// SPDX-License-Identifier: MIT
#pragma once
// Draws what the cameras see into a framebuffer: every listed renderer's mesh, and a box,
// sphere or capsule for each enabled, solid primitive collider on an object without a
// renderer (the towns' ground, roads and houses are such colliders). Faces are flat-shaded
// by the sun (the render settings' sun, else the first directional light) over the ambient
// light, coloured by the material and its main texture, fogged as the settings say, and
// occluded through the depth buffer. Cameras draw in depth order, each clearing as its
// clear flags say; a camera with a target texture is left out (it draws elsewhere).
//
// Colliders have no material: their colour comes from the object's name (see
// PrimitiveColour), so a road, the ground and a house can be told apart on a picture.

#include <cstdint>
#include <string>
#include <vector>

#include "app/draw/Framebuffer.h"
#include "app/draw/Rasterizer.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/RenderFrontEnd.h"

namespace td {
class Application;
class Camera;
class Collider;
class Mesh;
class Material;
}  // namespace td

namespace td::draw {

// The colour a collider without a renderer is drawn in, by the first word of its object's
// name: "Ground" green, "Road" asphalt, "House" stone; anything else light grey.
Color PrimitiveColour(const std::string& objectName);

// Roads are slabs whose top is flush with the ground: drawn as they are, the two surfaces
// fight over every pixel. A road's faces are moved this much nearer in depth (0..1), so a
// road shows over the ground it lies on and behind anything standing on it.
inline constexpr float ROAD_DEPTH_BIAS = 4e-6f;
float PrimitiveDepthBias(const std::string& objectName);

class WorldPainter {
 public:
  // Draws every camera of the list; clears to black when there is none.
  void Draw(Application& app, const RenderList& list, const PresentedFrame& frame, Framebuffer& target);
  uint64_t TrianglesDrawn() const { return triangles_; }

 private:
  struct View;
  void DrawCamera(Application& app, Camera& camera, const RenderList& list, const PresentedFrame& frame,
                  Framebuffer& target);
  void DrawMesh(const View& view, const Mesh& mesh, const Matrix4x4& model, Color colour, const TextureView& texture,
                Rasterizer& raster, float depthBias = 0, bool convex = false);

  uint64_t triangles_ = 0;
};

}  // namespace td::draw
