// SPDX-License-Identifier: MIT
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderTexture.h"

namespace td {

namespace {

// Looks up the cameras in play and turns a camera's settings into a projection, matrices and
// per-layer culling answers. Cameras join the application's RenderList in OnEnable and leave it in
// OnDisable; Main and AllCameras read that list, except while awakes are deferred, when they scan
// the objects instead. Pose and picture size are read afresh for each projection, so nothing needs
// refreshing after a change.
bool Counts(const Camera& c) { return c.IsActiveAndEnabled() && !c.gameObject()->IsPendingDestroy(); }

// During a scene or prefab build cameras have not had their OnEnable yet: look at the
// objects themselves.
std::vector<Camera*> ScanCameras(Application& app) {
  std::vector<Camera*> out;
  for (const auto& go : app.Objects()) {
    if (!go->IsActiveInHierarchy() || go->IsPendingDestroy()) continue;
    for (Camera* c : go->GetComponents<Camera>())
      if (c->IsEnabled()) out.push_back(c);
  }
  // Main takes the first tagged entry, so this order decides which camera wins when several carry
  // the tag.
  std::sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->GetInstanceID() < b->GetInstanceID(); });
  return out;
}

}  // namespace

void Camera::Register(TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView);
  t.Field("nearClipPlane", &Camera::nearClipPlane);
  t.Field("farClipPlane", &Camera::farClipPlane);
  t.Field("orthographic", &Camera::orthographic);
  t.Field("orthographicSize", &Camera::orthographicSize);
  t.Field("depth", &Camera::depth);
  t.Field("cullingMask", &Camera::cullingMask);
  t.Field("clearFlags", &Camera::clearFlags);
  t.Field("layerCullSpherical", &Camera::layerCullSpherical);
  // The properties are given only a getter, which computes the value from the camera at each read;
  // the colour is exposed as text.
  t.Property("backgroundColor", [](const Camera& c) { return c.backgroundColor.ToString(); });
  t.Property("pixelWidth", [](const Camera& c) { return c.PixelWidth(); });
  t.Property("pixelHeight", [](const Camera& c) { return c.PixelHeight(); });
  t.Property("aspect", [](const Camera& c) { return c.Aspect(); });
  t.Method("ResetProjectionMatrix", &Camera::ResetProjectionMatrix);
}

Camera* Camera::Main() { return Main(Application::Current()); }

Camera* Camera::Main(Application& app) {
  if (app.IsDeferringAwake()) {
    for (Camera* c : ScanCameras(app))
      if (c->CompareTag(MAIN_CAMERA_TAG)) return c;
    return nullptr;
  }
  RenderList* list = app.FindService<RenderList>();
  if (!list) return nullptr;
  // The list can still hold a camera whose object is pending destruction, so each candidate is
  // tested again here.
  return list->FirstCamera([](const Camera& c) { return Counts(c) && c.CompareTag(MAIN_CAMERA_TAG); });
}

std::vector<Camera*> Camera::AllCameras() { return AllCameras(Application::Current()); }

std::vector<Camera*> Camera::AllCameras(Application& app) {
  if (app.IsDeferringAwake()) return ScanCameras(app);
  std::vector<Camera*> out;
  if (RenderList* list = app.FindService<RenderList>())
    for (Camera* c : list->Cameras())
      if (Counts(*c)) out.push_back(c);
  return out;
}

void Camera::OnEnable() { GetApplication().GetService<RenderList>().Add(*this); }

void Camera::OnDisable() {
  // FindService: no list is created while the application is being torn down.
  if (RenderList* list = GetApplication().FindService<RenderList>()) list->Remove(*this);
}

int Camera::PixelWidth() const {
  // Both dimensions are tested here and in PixelHeight, so width and height come from the same
  // source: a 256 x 0 texture gives the screen's size for both.
  if (targetTexture && targetTexture->Width() > 0 && targetTexture->Height() > 0) return targetTexture->Width();
  return GetApplication().ScreenWidth();
}

int Camera::PixelHeight() const {
  if (targetTexture && targetTexture->Width() > 0 && targetTexture->Height() > 0) return targetTexture->Height();
  return GetApplication().ScreenHeight();
}

// Goes through the projection so that sizes below 1 count as 1 and a zero height is not divided
// by.
float Camera::Aspect() const { return GetProjection().Aspect(); }

CameraProjection Camera::GetProjection() const {
  CameraProjection p;
  p.position = transform()->GetPosition();
  p.rotation = transform()->GetRotation();
  p.fieldOfView = fieldOfView;
  p.nearClipPlane = nearClipPlane;
  p.farClipPlane = farClipPlane;
  p.pixelWidth = PixelWidth();
  p.pixelHeight = PixelHeight();
  p.orthographic = orthographic;
  p.orthographicSize = orthographicSize;
  return p;
}

Matrix4x4 Camera::GetProjectionMatrix() const {
  // A custom matrix is returned as it was set: later changes to the field of view, clip planes or
  // picture size do not show until it is reset.
  return customProjection_ ? *customProjection_ : GetProjection().ProjectionMatrix();
}

bool Camera::SetLayerCullDistances(std::span<const float> distances) {
  if (distances.size() != size_t(LAYER_COUNT)) {
    GetApplication().GetLog().Error("Camera '" + GetName() + "': layer cull distances need " +
                                    std::to_string(LAYER_COUNT) + " values, got " +
                                    std::to_string(distances.size()));
    return false;
  }
  for (int i = 0; i < LAYER_COUNT; ++i) {
    float d = distances[size_t(i)];
    // NaN needs its own test because d < 0 is false for it. Infinity is stored, and CullDistanceOf
    // then falls back to the far plane.
    layerCullDistances_[size_t(i)] = std::isnan(d) || d < 0 ? 0.0f : d;
  }
  return true;
}

float Camera::CullDistanceOf(int layer) const {
  if (layer < 0 || layer >= LAYER_COUNT) return farClipPlane;
  float d = layerCullDistances_[size_t(layer)];
  // With the far plane at 1000, a stored 200 gives 200, while 0 and 1500 both give 1000.
  return d > 0 && d < farClipPlane ? d : farClipPlane;
}

bool Camera::IsCulled(Vector3 worldPoint, int layer) const {
  if (layer < 0 || layer >= LAYER_COUNT) return true;
  // The range check above keeps the shift below 32, beyond which it would be undefined. A mask of
  // 5 has bits 0 and 2 set, so layer 1 is culled; -1 keeps all 32 layers.
  if ((static_cast<uint32_t>(cullingMask) & (1u << layer)) == 0) return true;
  Vector3 offset = worldPoint - transform()->GetPosition();
  // For an offset 30 to the side and 40 ahead, the spherical distance is 50 and the depth 40, so a
  // layer distance of 45 culls only the spherical case. Depth is negative behind the camera, so
  // such points pass this test when it is not spherical.
  float distance = layerCullSpherical ? offset.Magnitude()
                                      : Vector3::Dot(offset, transform()->GetForward());
  return distance > CullDistanceOf(layer);
}

}  // namespace td
