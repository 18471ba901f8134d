// SPDX-License-Identifier: MIT
#pragma once
// A camera: how the scene is seen from its object. The pose is the transform's world
// position and rotation (scale is ignored); the picture is the application's screen, or
// the target texture when one is set. The maths is CameraProjection's (see its header
// for the screen, viewport and depth conventions).
//
// The main camera is the first-created enabled camera on an object active in the
// hierarchy whose tag is "MainCamera". A camera counts from its OnEnable (for objects
// of a scene or prefab build: once the build has ended; during a build the cameras of
// the objects built so far are looked up directly).

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/render/CameraProjection.h"

namespace td {

class RenderTexture;

enum class CameraClearFlags { SKYBOX, SOLID_COLOR, DEPTH, NOTHING };

class Camera final : public Behaviour {
  TD_TYPE(Camera, Behaviour)

 public:
  static constexpr int LAYER_COUNT = 32;
  static constexpr std::string_view MAIN_CAMERA_TAG = "MainCamera";

  static void Register(TypeBuilder<Camera>& t);
  Camera() = default;

  // The current application's main camera, or null.
  static Camera* Main();
  static Camera* Main(Application& app);
  // Enabled cameras on active objects, in creation order.
  static std::vector<Camera*> AllCameras();
  static std::vector<Camera*> AllCameras(Application& app);

  float fieldOfView = 60;  // vertical, degrees (perspective)
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height, world units
  Color backgroundColor{0.2f, 0.3f, 0.45f, 1};  // used by SOLID_COLOR (and headless captures)
  CameraClearFlags clearFlags = CameraClearFlags::SKYBOX;
  float depth = 0;           // drawing order: lower first
  int cullingMask = -1;      // layers drawn, one bit per layer
  // Layer cull distances measured as straight-line distance from the camera instead of
  // depth along its forward axis.
  bool layerCullSpherical = false;
  // Drawn into instead of the screen when set.
  std::shared_ptr<RenderTexture> targetTexture;

  // Size of the picture in pixels: the target texture's when it has one (and is not
  // empty), else the application's screen.
  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;

  // The projection for the current pose and picture size.
  CameraProjection GetProjection() const;
  Vector3 WorldToScreenPoint(Vector3 world) const { return GetProjection().WorldToScreenPoint(world); }
  Vector3 ScreenToWorldPoint(Vector3 screen) const { return GetProjection().ScreenToWorldPoint(screen); }
  Vector3 WorldToViewportPoint(Vector3 world) const { return GetProjection().WorldToViewportPoint(world); }
  Vector3 ViewportToWorldPoint(Vector3 viewport) const { return GetProjection().ViewportToWorldPoint(viewport); }
  Vector3 ScreenToViewportPoint(Vector3 screen) const { return GetProjection().ScreenToViewportPoint(screen); }
  Vector3 ViewportToScreenPoint(Vector3 viewport) const { return GetProjection().ViewportToScreenPoint(viewport); }
  Ray ScreenPointToRay(Vector3 screen) const { return GetProjection().ScreenPointToRay(screen); }
  Ray ViewportPointToRay(Vector3 viewport) const { return GetProjection().ViewportPointToRay(viewport); }

  // Matrices for a front end. A projection matrix set here replaces the computed one for
  // drawing (mirrored views) until reset; the point conversions above always use the
  // camera's own parameters.
  Matrix4x4 GetProjectionMatrix() const;
  void SetProjectionMatrix(const Matrix4x4& matrix) { customProjection_ = matrix; }
  void ResetProjectionMatrix() { customProjection_.reset(); }
  bool HasCustomProjection() const { return customProjection_.has_value(); }
  Matrix4x4 GetWorldToCameraMatrix() const { return GetProjection().WorldToCameraMatrix(); }

  // Per-layer cull distances in world units, one per layer; 0 means the far clip plane.
  std::array<float, LAYER_COUNT> GetLayerCullDistances() const { return layerCullDistances_; }
  // Takes exactly LAYER_COUNT values; anything else is refused with an Error line (false,
  // nothing changes). Negative and NaN distances are stored as 0.
  bool SetLayerCullDistances(std::span<const float> distances);
  // The distance beyond which objects of the layer are not drawn: the layer's distance
  // when set and nearer than the far plane, else the far plane. Layers outside 0..31 use
  // the far plane.
  float CullDistanceOf(int layer) const;
  // True when an object of the layer at the point is left out by the culling mask or the
  // layer's cull distance (the view frustum is not considered). A layer outside 0..31 is
  // always culled: no mask bit can name it.
  bool IsCulled(Vector3 worldPoint, int layer) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::array<float, LAYER_COUNT> layerCullDistances_{};
  std::optional<Matrix4x4> customProjection_;
};

}  // namespace td
