// SPDX-License-Identifier: MIT
#include "game/Driving/CarTools.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Value.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/text/Format.h"

namespace game {

// ---- DamageParts -------------------------------------------------------------------------

void DamageParts::Register(td::TypeBuilder<DamageParts>& t) {
  t.Method("SetDamageParts", &DamageParts::SetDamageParts);
  t.Method("SetNoDamageParts", &DamageParts::SetNoDamageParts);
  t.Method("AddDamagePart", &DamageParts::AddDamagePart);
  t.Property("partCount", [](const DamageParts& d) { return static_cast<int>(d.deformMeshesList.size()); });
}

// Null is ignored. Duplicates are not filtered, so a filter added twice is counted and sent twice.
void DamageParts::AddDamagePart(td::MeshFilter* part) {
  if (part) deformMeshesList.emplace_back(part);
}

void DamageParts::SetDamageParts() {
  // The live filters are collected first because the count goes out before them and has to match
  // what follows. With three filters registered and one destroyed, the car gets the length 2 and
  // then two "SetDeformMeshes" messages.
  std::vector<td::MeshFilter*> live;
  for (const auto& ref : deformMeshesList)
    if (td::MeshFilter* f = td::Alive(ref)) live.push_back(f);
  td::GameObject* car = gameObject();
  car->SendMessage("SetDeformMeshesLength", td::Value(static_cast<int64_t>(live.size())),
                   td::SendMessageOptions::DONT_REQUIRE_RECEIVER);
  for (td::MeshFilter* f : live)
    car->SendMessage("SetDeformMeshes", td::Value(static_cast<td::Object*>(f)), td::SendMessageOptions::DONT_REQUIRE_RECEIVER);
  car->SendMessage("SetDeformation", td::Value(), td::SendMessageOptions::DONT_REQUIRE_RECEIVER);
}

// Leaves deformMeshesList as it is, so a later SetDamageParts can hand over the same parts again.
void DamageParts::SetNoDamageParts() {
  gameObject()->SendMessage("ResetDeformMeshes", td::Value(), td::SendMessageOptions::DONT_REQUIRE_RECEIVER);
  gameObject()->SendMessage("SetDeformation", td::Value(), td::SendMessageOptions::DONT_REQUIRE_RECEIVER);
}

// ---- TestRay -----------------------------------------------------------------------------

void TestRay::Register(td::TypeBuilder<TestRay>& t) {
  t.Field("obstacleLayers", &TestRay::obstacleLayers);
  t.Field("angleDot", &TestRay::angleDot);
  t.Field("angle", &TestRay::angle);
  t.Field("length", &TestRay::length);
  t.Field("wheelAngle", &TestRay::wheelAngle);
}

void TestRay::FixedUpdate() {
  angleDot = td::Mathf::PingPong(td::Time::GetTime(), 1);
  angle = td::Mathf::Lerp(90, -90, angleDot);
  // The curve makes the ray longest straight ahead and shortest at the sides: 30 at angleDot 0.5
  // (angle 0), 3 at either end (90 or -90).
  length = rayAngle.Evaluate(angleDot);
  td::Transform* t = transform();
  const td::Vector3 direction = td::Quaternion::AngleAxis(angle, t->GetUp()) * t->GetForward();
  td::RaycastHit hit;
  if (!td::Physics::Raycast(t->GetPosition(), direction, hit, length, obstacleLayers)) return;
  const float distance = td::Vector3::Distance(t->GetPosition(), hit.transform->GetPosition());
  // The distance is measured to the hit object's position, not to the point of contact, and it is
  // the divisor below. Example: angleDot 0.75 gives angle -45 and length 25; at distance 12.5 the
  // log shows 25 * (35 * 0.25 * 2) / 12.5 = 35.
  if (distance <= 0) return;
  GetApplication().GetLog().Info(td::Format("Angle : {0}", length * (wheelAngle * (angleDot - 0.5f) * 2) / distance));
}

// ---- CameraInverter ----------------------------------------------------------------------

void CameraInverter::Register(td::TypeBuilder<CameraInverter>& t) { (void)t; }

void CameraInverter::Start() {
  cam = GetComponent<td::Camera>();
  // Taken once, before the first mirroring. LateUpdate builds on this copy, so the flip is never
  // applied to an already flipped matrix.
  if (td::Camera* c = td::Alive(cam)) baseMat = c->GetProjectionMatrix();
}

void CameraInverter::LateUpdate() {
  td::Camera* c = td::Alive(cam);
  if (!c) return;
  c->ResetProjectionMatrix();
  c->SetProjectionMatrix(baseMat * td::Matrix4x4::Scale(invertVector));
}

// Hands the camera back its own projection, as the mirrored one would otherwise stay set while
// this behaviour is off.
void CameraInverter::OnDisable() {
  if (td::Camera* c = td::Alive(cam)) c->ResetProjectionMatrix();
}

}  // namespace game
