// SPDX-License-Identifier: MIT
#include "engine/render/CameraProjection.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace td {

namespace {
// Converts points and rays between world, viewport and screen space and builds the matching
// matrices, from the struct's fields alone. A world point goes through camera space to the
// viewport and then to pixels; the reverse calls undo those steps, and the screen versions wrap
// the viewport ones. Pixel sizes are read through this helper, so a size of 0 or less never
// becomes a divisor.
float PixelSize(int size) { return float(std::max(size, 1)); }
}  // namespace

float CameraProjection::Aspect() const { return PixelSize(pixelWidth) / PixelSize(pixelHeight); }

float CameraProjection::TanHalfFov() const {
  // std::clamp would pass NaN through. The upper limit keeps the half angle below 90 degrees,
  // where the tangent has no finite value.
  float fov = std::isnan(fieldOfView) ? 60.0f : std::clamp(fieldOfView, 0.001f, 179.0f);
  return std::tan(fov * 0.5f * Mathf::Deg2Rad);
}

Vector3 CameraProjection::ToCamera(Vector3 world) const {
  return Quaternion::Inverse(rotation) * (world - position);
}

Vector3 CameraProjection::ToWorld(Vector3 local) const { return position + rotation * local; }

Vector3 CameraProjection::WorldToViewportPoint(Vector3 world) const {
  Vector3 p = ToCamera(world);
  // The visible half height grows with depth in perspective: at 90 degrees and depth 10 it is 10,
  // so p.y = 5 maps to 0.75.
  float halfHeight = orthographic ? orthographicSize : p.z * TanHalfFov();
  float halfWidth = halfHeight * Aspect();
  // Avoids dividing by zero, at depth 0 or with an orthographic size of 0; the orthographic case
  // still reports its depth.
  if (halfHeight == 0 || halfWidth == 0) return {0.5f, 0.5f, orthographic ? p.z : 0.0f};
  return {0.5f + 0.5f * p.x / halfWidth, 0.5f + 0.5f * p.y / halfHeight, p.z};
}

Vector3 CameraProjection::ViewportToWorldPoint(Vector3 viewport) const {
  // At depth 0 a perspective view has no extent, so every viewport point gives the camera's
  // position.
  float halfHeight = orthographic ? orthographicSize : viewport.z * TanHalfFov();
  float halfWidth = halfHeight * Aspect();
  Vector3 local{(viewport.x - 0.5f) * 2 * halfWidth, (viewport.y - 0.5f) * 2 * halfHeight, viewport.z};
  return ToWorld(local);
}

Vector3 CameraProjection::ScreenToViewportPoint(Vector3 screen) const {
  return {screen.x / PixelSize(pixelWidth), screen.y / PixelSize(pixelHeight), screen.z};
}

Vector3 CameraProjection::ViewportToScreenPoint(Vector3 viewport) const {
  return {viewport.x * PixelSize(pixelWidth), viewport.y * PixelSize(pixelHeight), viewport.z};
}

Vector3 CameraProjection::WorldToScreenPoint(Vector3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 CameraProjection::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray CameraProjection::ViewportPointToRay(Vector3 viewport) const {
  Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
  // Orthographic rays are parallel; a direction taken from the position would fan them out.
  if (orthographic) return Ray(onNear, rotation * Vector3::Forward());
  // The direction comes from depth 1, which stays valid when the near plane is at 0.
  Vector3 direction = ViewportToWorldPoint({viewport.x, viewport.y, 1.0f}) - position;
  return Ray(onNear, direction);
}

Ray CameraProjection::ScreenPointToRay(Vector3 screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Matrix4x4 CameraProjection::ProjectionMatrix() const {
  if (orthographic) {
    float h = orthographicSize;
    float w = h * Aspect();
    return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  // Must match the clamp in TanHalfFov, or the drawn picture and the point conversions would
  // disagree.
  float fov = std::isnan(fieldOfView) ? 60.0f : std::clamp(fieldOfView, 0.001f, 179.0f);
  return Matrix4x4::Perspective(fov, Aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 CameraProjection::WorldToCameraMatrix() const {
  Matrix4x4 cameraToWorld = Matrix4x4::TRS(position, rotation, Vector3::One());
  // The flip applies after the move into camera space: a point 5 units ahead has local z 5 and
  // ends at -5.
  return Matrix4x4::Scale({1, 1, -1}) * cameraToWorld.Inverse();
}

}  // namespace td
