// SPDX-License-Identifier: MIT
#pragma once
// Small tools around the driven car.
//
// DamageParts (on the car): the meshes the vehicle package's damage dents. Part tuning
// registers each installed part's mesh filter and its direct children's (AddDamagePart);
// SetDamageParts hands the list to the package on the car ("SetDeformMeshesLength" with the
// count, "SetDeformMeshes" for each, in order, then "SetDeformation"); SetNoDamageParts
// sends "ResetDeformMeshes" and "SetDeformation". Filters that have gone are skipped.
//
// TestRay: a debugging sweep. Every physics step a ray of length rayAngle(t) (t the
// ping-pong of game time over 0..1, one sweep a second) is cast from the object along its
// forward turned by lerp(90, -90, t) about its up axis against obstacleLayers; a hit logs
// "Angle : {0}" with length x (wheelAngle x (t - 0.5) x 2) / the distance to the hit object.
//
// CameraInverter (on a camera): shows the view mirrored by invertVector (default left and
// right) by setting the camera's projection to the one it had at Start times a scale of
// invertVector, each frame before the view is drawn.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/AnimationCurve.h"

namespace td {
class Camera;
class MeshFilter;
}  // namespace td

namespace game {

class DamageParts : public td::Behaviour {
  TD_TYPE(DamageParts, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<DamageParts>& t);

  std::vector<td::Ref<td::MeshFilter>> deformMeshesList;

  void AddDamagePart(td::MeshFilter* part);
  void SetDamageParts();
  void SetNoDamageParts();
};

class TestRay : public td::Behaviour {
  TD_TYPE(TestRay, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<TestRay>& t);

  int obstacleLayers = ~0;
  int wideRayLength = 20;
  int tightRayLength = 20;
  int sideRayLength = 3;
  td::AnimationCurve rayAngle{td::Keyframe(0, 3, 0, 0), td::Keyframe(0.25f, 25, 0, 0), td::Keyframe(0.5f, 30, 0, 0),
                              td::Keyframe(0.75f, 25, 0, 0), td::Keyframe(1, 3, 0, 0)};
  float angleDot = 0;
  float angle = 0;
  float length = 0;
  float wheelAngle = 35;

  void FixedUpdate() override;
};

class CameraInverter : public td::Behaviour {
  TD_TYPE(CameraInverter, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<CameraInverter>& t);

  td::Vector3 invertVector = td::Vector3(-1, 1, 1);
  td::Matrix4x4 baseMat;
  td::Ref<td::Camera> cam;

  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;
};

}  // namespace game
