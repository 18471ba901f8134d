// SPDX-License-Identifier: MIT
#pragma once
// Draws what the cameras see into a framebuffer: every listed renderer's mesh, and a box,
// sphere or capsule for each enabled, solid primitive collider on an object without a
// renderer (the towns' ground, roads and houses are such colliders). Faces are flat-shaded
// by the sun (the render settings' sun, else the first directional light) over the ambient
// light, plus the enabled point and spot lights within their range, coloured by the material
// and its main texture, with the material's emission ("_EmissionColor") added on top (lit
// windows, lamps that are on), fogged as the settings say, and occluded through the depth
// buffer. A material with a decal texture ("_DecalTex", the painted decals) shows it over
// its paint by the decal's alpha. An enabled point light glows as a small bright ball.
// Cameras draw in depth order, each clearing as its clear flags say; a skybox camera clears
// to the sky: the skybox material's "_Tint" at the top of the screen, fading into the fog
// colour at the horizon (the camera's background when there is no sky material). A camera
// with a target texture is left out (it draws elsewhere).
//
// Colliders have no material: their colour comes from the object's name (see
// PrimitiveColour), so a road, the ground and a house can be told apart on a picture. The
// faces of a closed solid mesh turned away from the eye are skipped, as a collider's are. A
// body with a rigidbody whose children draw meshes (a car) is seen through its meshes, not
// its collider.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <string>
#include <vector>

#include "app/draw/Framebuffer.h"
#include "app/draw/Rasterizer.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/RenderFrontEnd.h"

namespace td {
class Application;
class Camera;
class Collider;
class Mesh;
class Material;
class Texture;
}  // namespace td

namespace td::draw {

// The colour a collider without a renderer is drawn in, by the first word of its object's
// name: "Ground" green, "Road" asphalt, "House" stone; anything else light grey.
Color PrimitiveColour(const std::string& objectName);

// Roads are slabs whose top is flush with the ground: drawn as they are, the two surfaces
// fight over every pixel. A road's faces are moved this much nearer in depth (0..1), so a
// road shows over the ground it lies on and behind anything standing on it. What is painted
// on a road (an object named "Road..." with a mesh, its markings) gets the same bias.
inline constexpr float ROAD_DEPTH_BIAS = 4e-6f;
float PrimitiveDepthBias(const std::string& objectName);

// The day cycle gives the ambient light the sun's own colour at full strength; taken whole,
// with the sun on top, every lit face would burn out to white. A face gets this share of
// the ambient light and this share of the sun's, so a face turned to the sun stays brighter
// than one in the shade and a white car is not a white blot at noon.
inline constexpr float AMBIENT_SHARE = 0.5f;
inline constexpr float SUN_SHARE = 0.75f;

inline constexpr const char* EMISSION_PROPERTY = "_EmissionColor";
inline constexpr const char* DECAL_PROPERTY = "_DecalTex";
inline constexpr const char* SKY_TINT_PROPERTY = "_Tint";
// Diameter of the ball an enabled point light glows as, metres.
inline constexpr float LAMP_GLOW_SIZE = 0.6f;
inline constexpr uint64_t BLANK_RECHECK_FRAMES = 30;

class WorldPainter {
 public:
  // Draws every camera of the list; clears to black when there is none.
  void Draw(Application& app, const RenderList& list, const PresentedFrame& frame, Framebuffer& target);
  uint64_t TrianglesDrawn() const { return triangles_; }

 private:
  struct View;
  // What a face is painted with.
  struct Surface {
    Color colour = Color::White();
    Color emission = Color::Black();
    TextureView texture;  // multiplied with the colour, or laid over it when `decal`
    bool decal = false;
    bool unlit = false;   // colour and emission only (a lamp's glow)
  };
  void DrawCamera(Application& app, Camera& camera, const RenderList& list, const PresentedFrame& frame,
                  Framebuffer& target);
  void DrawSky(const View& view, const Camera& camera, Framebuffer& target);
  void DrawMesh(const View& view, const Mesh& mesh, const Matrix4x4& model, const Surface& surface, Rasterizer& raster,
                float depthBias = 0, bool convex = false, int winding = 0);

  // Whether a mesh is a closed solid wound one way (every edge, by its ends' positions, once
  // in each direction): 1 when its faces' cross products point out of it, -1 when in, 0
  // when it is no such solid. Worked out once a mesh.
  int SolidWinding(const std::shared_ptr<Mesh>& mesh);

  // Whether a decal texture has no painted pixel (every car has one, most are blank): a
  // blank one is not sampled at all, which spares a large texture's memory traffic. Looked
  // at again every BLANK_RECHECK_FRAMES, so paint put straight into it shows within them.
  bool IsBlank(const std::shared_ptr<Texture>& texture, const TextureView& view);

  uint64_t triangles_ = 0;
  uint64_t frame_ = 0;
  // The vertices of the mesh being drawn, in the world and on the screen, and their fog.
  std::vector<Vector3> worldAt_;
  std::vector<Vector4> clipAt_;
  std::vector<float> fogAt_;
  std::unordered_map<const Mesh*, std::pair<std::weak_ptr<Mesh>, int>> solids_;
  struct BlankEntry {
    std::weak_ptr<Texture> texture;
    bool blank = false;
    uint64_t checked = 0;
  };
  std::unordered_map<const Texture*, BlankEntry> blanks_;
};

}  // namespace td::draw
