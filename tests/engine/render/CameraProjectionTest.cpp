// SPDX-License-Identifier: MIT
// Camera projection: screen, viewport and world conversions, rays, matrices.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/CameraProjection.h"
#include "tests/support/MathMatchers.h"

namespace td {
namespace {

using test::Near;

// Off the origin and turned about all three axes, so a swapped axis or a wrong sign shows up
// instead of cancelling out. Tests that convert by hand rely on the 800 x 600 size set here.
CameraProjection TurnedCamera() {
  CameraProjection camera;
  camera.position = {3, 2, -5};
  camera.rotation = Quaternion::Euler(20, -35, 5);
  camera.fieldOfView = 50;
  camera.pixelWidth = 800;
  camera.pixelHeight = 600;
  return camera;
}

TEST(CameraProjection, ScreenCornersAndCentreOfAnUnturnedCamera) {
  CameraProjection camera;  // at the origin looking along +z, 1280 x 720, 60 degrees
  // The field of view is vertical, so half of it gives the top edge: at depth 10 that is 10 *
  // tan(30°) = 5.77, and the 16:9 shape puts the right edge at 10.26.
  const float top = 10 * std::tan(30 * Mathf::Deg2Rad);
  const float right = top * 1280.0f / 720.0f;
  EXPECT_TRUE(Near(camera.WorldToScreenPoint({0, 0, 10}), {640, 360, 10}, 1e-3f)) << "centre";
  EXPECT_TRUE(Near(camera.WorldToScreenPoint({right, top, 10}), {1280, 720, 10}, 1e-2f)) << "top right";
  EXPECT_TRUE(Near(camera.WorldToScreenPoint({-right, -top, 10}), {0, 0, 10}, 1e-2f)) << "bottom left";
  EXPECT_TRUE(Near(camera.ScreenToWorldPoint({0, 720, 10}), {-right, top, 10}, 1e-4f)) << "top left back";
  EXPECT_TRUE(Near(camera.WorldToViewportPoint({right, 0, 10}), {1, 0.5f, 10}, 1e-5f)) << "viewport right";
  EXPECT_LT(camera.WorldToScreenPoint({0, 0, -4}).z, 0);  // behind the camera
  // At depth 0 the perspective division has no result; the screen centre is expected instead of an
  // infinity.
  EXPECT_TRUE(Near(camera.WorldToScreenPoint({5, 5, 0}), {640, 360, 0}, 1e-5f)) << "in the camera plane";
}

TEST(CameraProjection, RoundTripsAndMatricesAgreeForATurnedCamera) {
  for (bool orthographic : {false, true}) {
    CameraProjection camera = TurnedCamera();
    camera.orthographic = orthographic;
    const Matrix4x4 viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(4, 1, 7), Vector3(-2, 5, 20)}) {
      // The returned z is the depth along the view, which ScreenToWorldPoint needs to find the way
      // back.
      Vector3 screen = camera.WorldToScreenPoint(p);
      EXPECT_TRUE(Near(camera.ScreenToWorldPoint(screen), p, 1e-3f))
          << (orthographic ? "ortho round trip" : "round trip");
      // The front end's matrices must put the point on the same pixel.
      Vector3 ndc = viewProjection.MultiplyPoint(p);
      // Maps -1..1 to pixels: -1 gives 0, 0 gives 400 and 1 gives 800.
      EXPECT_NEAR((ndc.x + 1) * 0.5f * 800, screen.x, 0.05f);
      EXPECT_NEAR((ndc.y + 1) * 0.5f * 600, screen.y, 0.05f);
    }
  }
}

TEST(CameraProjection, RaysStartOnTheNearPlaneAndPassThroughThePoint) {
  CameraProjection camera = TurnedCamera();
  const Vector3 forward = camera.rotation * Vector3::Forward();
  const Vector3 target(4, 1, 7);
  Ray ray = camera.ScreenPointToRay(camera.WorldToScreenPoint(target));
  EXPECT_NEAR(ray.direction.Magnitude(), 1, 1e-5f);
  // Projecting the offset on the forward axis measures depth, so it equals the near distance
  // wherever on the screen the ray starts.
  EXPECT_NEAR(Vector3::Dot(ray.origin - camera.position, forward), camera.nearClipPlane, 1e-4f);
  Vector3 toTarget = target - ray.origin;
  // A zero cross product means parallel, which a ray pointing backwards would also satisfy; the
  // dot product below rules that out.
  EXPECT_NEAR(Vector3::Cross(toTarget, ray.direction).Magnitude(), 0, 1e-3f);
  EXPECT_GT(Vector3::Dot(toTarget, ray.direction), 0);

  // With the near plane at 0 the ray starts at the camera itself, so a direction taken from that
  // offset would have no length.
  camera.nearClipPlane = 0;  // still a proper direction
  ray = camera.ViewportPointToRay({0, 1, 0});
  EXPECT_NEAR(ray.direction.Magnitude(), 1, 1e-5f);
  EXPECT_GT(Vector3::Dot(ray.direction, forward), 0.5f);

  camera.orthographic = true;
  ray = camera.ScreenPointToRay({10, 20, 0});
  EXPECT_TRUE(Near(ray.direction, forward, 1e-5f)) << "orthographic rays run forward";
}

TEST(CameraProjection, DegenerateSettingsStayFinite) {
  CameraProjection camera;
  // A zero width and a negative height would spoil the aspect ratio, and a NaN angle would spread
  // through all later arithmetic.
  camera.pixelWidth = 0;
  camera.pixelHeight = -5;
  camera.fieldOfView = NAN;
  Vector3 s = camera.WorldToScreenPoint({1, 1, 10});
  EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
  camera.fieldOfView = 1e9f;
  s = camera.ScreenToWorldPoint({0, 0, 10});
  EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
}

}  // namespace
}  // namespace td
