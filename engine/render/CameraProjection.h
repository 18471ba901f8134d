// SPDX-License-Identifier: MIT
#pragma once
// The projection maths of a camera, kept apart from the Camera component so that it can
// be used and tested without a scene. Left-handed: the camera looks along its local +z,
// x right, y up. Screen points are in pixels with (0, 0) at the bottom-left corner;
// viewport points are normalised ((0, 0) bottom-left, (1, 1) top-right). In both the z
// coordinate is the depth along the camera's forward axis, in world units.

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Ray.h"

namespace td {

struct CameraProjection {
  Vector3 position;
  Quaternion rotation;
  float fieldOfView = 60;  // vertical, degrees; used clamped to 0.001..179
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  int pixelWidth = 1280;  // sizes below 1 count as 1
  int pixelHeight = 720;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height in world units

  float Aspect() const;

  // A point at depth 0 (in the camera's own plane) has no perspective image: it maps to
  // the viewport centre with z 0. Points behind the camera give a negative z (and
  // mirrored x and y).
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;

  // The ray from the near plane through the point (z of the input is ignored): for a
  // perspective camera it starts where the line from the camera's position through the
  // point meets the near plane; for an orthographic one it runs along the forward axis.
  Ray ScreenPointToRay(Vector3 screen) const;
  Ray ViewportPointToRay(Vector3 viewport) const;

  // Matrices for a front end, in the clip convention of Matrix4x4::Perspective (camera
  // space looks down -z, so WorldToCameraMatrix flips z).
  Matrix4x4 ProjectionMatrix() const;
  Matrix4x4 WorldToCameraMatrix() const;

 private:
  float TanHalfFov() const;
  Vector3 ToCamera(Vector3 world) const;
  Vector3 ToWorld(Vector3 local) const;
};

}  // namespace td
