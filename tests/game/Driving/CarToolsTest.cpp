// SPDX-License-Identifier: MIT
// The damage-mesh registry's messages to the car, the sweep test's log line, the mirrored
// camera.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "game/Driving/CarTools.h"
#include "game/Driving/DrivingRegistration.h"

namespace game {
namespace {

// Stands for the vehicle package's damage handling: records the messages it receives.
class DeformRecorder : public td::Behaviour {
  TD_TYPE(DeformRecorder, td::Behaviour)

 public:
  // Messages find their handler by these names, so the strings must match what DamageParts sends,
  // whatever the C++ methods are called.
  static void Register(td::TypeBuilder<DeformRecorder>& t) {
    t.Method("SetDeformMeshesLength", &DeformRecorder::Length);
    t.Method("SetDeformMeshes", &DeformRecorder::Mesh);
    t.Method("SetDeformation", &DeformRecorder::Deform);
    t.Method("ResetDeformMeshes", &DeformRecorder::Reset);
  }
  void Length(int n) { calls.push_back("length " + std::to_string(n)); }
  // A null mesh is written down as text, so it would appear in the comparison instead of crashing
  // the recorder.
  void Mesh(td::MeshFilter* f) { calls.push_back("mesh " + (f ? f->gameObject()->GetName() : std::string("null"))); }
  void Deform() { calls.push_back("deform"); }
  void Reset() { calls.push_back("reset"); }
  // All kinds of message share one list, which lets a test check their order across kinds as well
  // as their number.
  std::vector<std::string> calls;
};

class CarTools : public ::testing::Test {
 protected:
  CarTools() {
    RegisterDriving(app);
    td::RegisterType<DeformRecorder>();
  }
  td::Application app;
  td::Application::Scope scope{app};
};

TEST_F(CarTools, DamagePartsHandTheirMeshesToTheCarInOrderAndSkipGoneOnes) {
  td::GameObject* car = app.CreateGameObject("Car");
  auto* recorder = car->AddComponent<DeformRecorder>();
  auto* parts = car->AddComponent<DamageParts>();
  td::GameObject* spoiler = app.CreateGameObject("Spoiler", car->transform());
  td::GameObject* hood = app.CreateGameObject("Hood", car->transform());
  parts->AddDamagePart(spoiler->AddComponent<td::MeshFilter>());
  parts->AddDamagePart(hood->AddComponent<td::MeshFilter>());
  // Not counted and not sent: the length message below still says 2.
  parts->AddDamagePart(nullptr);
  parts->SetDamageParts();
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"length 2", "mesh Spoiler", "mesh Hood", "deform"}));
  recorder->calls.clear();
  app.Destroy(spoiler);
  // The step completes the destruction. The registry was not told of it, so it has to notice the
  // missing part itself and announce 1, or the car would wait for a mesh that never comes.
  app.Step(0.02);
  parts->SetDamageParts();
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"length 1", "mesh Hood", "deform"}));
  recorder->calls.clear();
  // The reset goes first and the deformation follows; no length or mesh is sent.
  parts->SetNoDamageParts();
  EXPECT_EQ(recorder->calls, (std::vector<std::string>{"reset", "deform"}));
}

TEST_F(CarTools, TheSweepLogsItsAngleOnAHit) {
  td::GameObject* probe = app.CreateGameObject("Probe");
  auto* ray = probe->AddComponent<TestRay>();
  td::GameObject* wall = app.CreateGameObject("Wall");
  wall->transform()->SetPosition(td::Vector3(0, 0, 5));
  // Very wide and only 5 units ahead, so the ray meets it over a large part of the sweep. Its near
  // face is at z 4.5.
  wall->AddComponent<td::BoxCollider>()->SetSize(td::Vector3(100, 4, 1));
  // 0.6 s of sweeping.
  for (int i = 0; i < 30; ++i) app.Step(0.02);
  EXPECT_TRUE(app.GetLog().Contains("Angle : ")) << "the sweep crosses the wall ahead";
  EXPECT_GE(ray->angleDot, 0);
  EXPECT_LE(ray->angleDot, 1);
}

TEST_F(CarTools, TheInverterMirrorsTheProjectionAndGivesItBack) {
  td::GameObject* eye = app.CreateGameObject("Mirror");
  auto* camera = eye->AddComponent<td::Camera>();
  // Taken before the inverter exists, as the unmirrored matrix to compare with.
  const td::Matrix4x4 base = camera->GetProjectionMatrix();
  auto* inverter = eye->AddComponent<CameraInverter>();
  app.Step(0.02);
  // A point off the axis is needed, because one at x 0 would look the same mirrored.
  const td::Vector3 right = camera->GetProjectionMatrix().MultiplyPoint(td::Vector3(1, 0, 5));
  const td::Vector3 plain = base.MultiplyPoint(td::Vector3(1, 0, 5));
  EXPECT_NEAR(right.x, -plain.x, 1e-4f) << "left and right swap";
  EXPECT_NEAR(right.y, plain.y, 1e-4f);
  // No step follows: disabling has to drop the custom projection at once.
  inverter->SetEnabled(false);
  EXPECT_FALSE(camera->HasCustomProjection());
}

}  // namespace
}  // namespace game
