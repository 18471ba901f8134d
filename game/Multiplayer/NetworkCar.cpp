// SPDX-License-Identifier: MIT
#include "game/Multiplayer/NetworkCar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "platform/network/NetworkView.h"
#include "platform/vehicle/CarController.h"

namespace game {
namespace {

// Streams cars between clients and smooths the remote copies. Both components follow one path:
// OnNetworkInstantiate seeds a CarStreamState, OnSerializeNetworkView writes a record on the
// sending side or takes one into the state on the receiving side, and FixedUpdate moves a copy
// toward that state through SmoothCopy, CarStreamState::Smooth and PlaceCarCopy. Items in a record
// are told apart only by their order, so each write sequence must match its read sequence. A
// record is read whole into locals before it touches the state or the controller.
float Now(const td::Component& c) { return static_cast<float>(c.GetApplication().GetTime().time); }

bool Finite(float f) { return std::isfinite(f); }

// T needs a member named state of type CarStreamState. The properties have getters only, and the
// rotation is shown as Euler angles rather than as a quaternion.
template <class T>
void RegisterState(td::TypeBuilder<T>& t) {
  t.Property("correctPlayerPos", [](const T& c) { return c.state.correctPlayerPos; });
  t.Property("correctPlayerRot", [](const T& c) { return c.state.correctPlayerRot.EulerAngles(); });
  t.Property("currentVelocity", [](const T& c) { return c.state.currentVelocity; });
  t.Property("updateTime", [](const T& c) { return c.state.updateTime; });
  t.Property("hasState", [](const T& c) { return c.state.hasState; });
}

// A networked copy owned by another client.
bool IsRemoteCopy(const td::net::NetworkBehaviour& b) {
  // No view, a view placed in the scene and the local player's own car all give false, so
  // SmoothCopy leaves those cars to their own physics.
  const td::net::NetworkView* view = b.GetNetworkView();
  return view && view->IsNetworked() && !view->IsMine();
}

void SmoothCopy(td::net::NetworkBehaviour& b, const CarStreamState& state, td::Transform* self, td::Rigidbody* body) {
  if (!state.hasState || !self || !IsRemoteCopy(b)) return;
  td::Vector3 position;
  td::Quaternion rotation;
  // The step is fixedDeltaTime because both callers run in FixedUpdate; a caller at another rate
  // would change how fast copies close in.
  state.Smooth(self->GetPosition(), self->GetRotation(), Now(b), b.GetApplication().GetTime().fixedDeltaTime, position,
               rotation);
  PlaceCarCopy(*self, body, position, rotation);
  // The body also gets the last received velocity, so physics carries the copy on from the pose
  // just set. A kinematic body is moved by pose alone.
  if (body && !body->IsKinematic()) body->SetVelocity(state.currentVelocity);
}

}  // namespace

// ---- shared state ---------------------------------------------------------------------

void CarStreamState::StartAt(const td::Vector3& position, const td::Quaternion& rotation, float now) {
  correctPlayerPos = position;
  correctPlayerRot = rotation;
  // Zero velocity makes the predicted position equal this pose however much later Smooth runs.
  currentVelocity = td::Vector3::Zero();
  updateTime = now;
  hasState = true;
}

void CarStreamState::Smooth(const td::Vector3& currentPos, const td::Quaternion& currentRot, float now, float step,
                            td::Vector3& outPos, td::Quaternion& outRot) const {
  // With a 0.02 s step the share is 0.02 * 4 = 0.08; from a step of 0.25 s on it is 1 and the copy
  // lands on the prediction at once.
  const float share = std::clamp(step * SMOOTHING_RATE, 0.0f, 1.0f);
  // A record 0.1 s old at 10 m/s predicts a point 1 m past the received position; a copy standing
  // at the received position then moves 0.08 m.
  const td::Vector3 predicted = correctPlayerPos + currentVelocity * (now - updateTime);
  const td::Vector3 candidate = td::Vector3::Lerp(currentPos, predicted, share);
  // The distance is measured after the step, from the received position and not from the
  // prediction. A copy 20 m behind that same point has 21 m to go, moves 1.68 m and is still 18.32
  // m off, so it jumps. The test also bounds the prediction: when records stop coming, a candidate
  // that has run more than 5 m ahead is put back at the received position.
  outPos = td::Vector3::Distance(candidate, correctPlayerPos) > DISTANCE_TRESHOLD ? correctPlayerPos : candidate;
  outRot = td::Quaternion::Slerp(currentRot, correctPlayerRot, share).Normalized();
}

// The out parameters are written even when this returns false, so callers pass locals and copy
// them into the state only on success.
bool CarStreamState::ReadPose(td::net::Stream& stream, td::Vector3& position, td::Quaternion& rotation,
                              td::Vector3& velocity) {
  position = stream.ReceiveVector3();
  rotation = stream.ReceiveQuaternion();  // a near-zero or non-finite one marks the stream failed
  velocity = stream.ReceiveVector3();
  // One check after all three reads is enough, since nothing is used before it.
  if (stream.Failed()) return false;
  rotation = rotation.Normalized();
  return true;
}

void PlaceCarCopy(td::Transform& self, td::Rigidbody* body, const td::Vector3& position, const td::Quaternion& rotation) {
  // With a body, this call does not write self at all; the transform is set directly only when
  // body is null.
  if (body) {
    body->SetPosition(position);
    body->SetRotation(rotation);
  } else {
    self.SetPositionAndRotation(position, rotation);
  }
}

// ---- NetworkCar -----------------------------------------------------------------------

void NetworkCar::Register(td::TypeBuilder<NetworkCar>& t) {
  t.Field("m_CarInput", &NetworkCar::m_CarInput);
  t.Field("rb", &NetworkCar::rb);
  t.Field("selfTransform", &NetworkCar::selfTransform);
  RegisterState(t);
}

void NetworkCar::Awake() {
  // The later callbacks work from these references and pass each through td::Alive on every use,
  // so a component that is gone is skipped.
  m_CarInput = GetComponent<td::vehicle::CarController>();
  rb = GetComponent<td::Rigidbody>();
  selfTransform = transform();
}

void NetworkCar::OnNetworkInstantiate(const td::net::NetworkMessageInfo& info) {
  state.StartAt(transform()->GetPosition(), transform()->GetRotation(), Now(*this));
  // Only copies made by another client's spawn are locked; the creator's own car keeps its
  // controls.
  if (td::vehicle::CarController* input = td::Alive(m_CarInput); input && !info.senderIsLocal) {
    input->externalController = true;  // its owner drives it: no local driver may take it
    input->SetCanControl(false);
  }
}

void NetworkCar::OnSerializeNetworkView(td::net::Stream& stream, const td::net::NetworkMessageInfo&) {
  td::vehicle::CarController* input = td::Alive(m_CarInput);
  td::Rigidbody* body = td::Alive(rb);
  if (stream.IsWriting()) {
    // Without a live controller or body, zeros go out in their place, so the record keeps its
    // seven items and the reader stays aligned.
    stream.SendNext(input ? input->steerInput : 0.0f);
    stream.SendNext(input ? input->brakeInput : 0.0f);
    stream.SendNext(input ? input->handbrakeInput : 0.0f);
    stream.SendNext(transform()->GetPosition());
    stream.SendNext(transform()->GetRotation());
    stream.SendNext(body ? body->GetVelocity() : td::Vector3::Zero());
    stream.SendNext(input ? input->gasInput : 0.0f);
    return;
  }
  const float steer = stream.ReceiveFloat();
  const float brake = stream.ReceiveFloat();
  const float handbrake = stream.ReceiveFloat();
  td::Vector3 position, velocity;
  td::Quaternion rotation;
  const bool pose = CarStreamState::ReadPose(stream, position, rotation, velocity);
  // Gas comes after the pose, so it is read before any decision; a bad pose still drops the inputs
  // read ahead of it.
  const float gas = stream.ReceiveFloat();
  // The finite checks must come before the clamps: comparisons with NaN are false, so std::clamp
  // would not bring one into range.
  if (!pose || stream.Failed() || !Finite(steer) || !Finite(brake) || !Finite(handbrake) || !Finite(gas)) return;
  if (input) {
    input->steerInput = std::clamp(steer, -1.0f, 1.0f);
    input->brakeInput = std::clamp(brake, 0.0f, 1.0f);
    input->handbrakeInput = std::clamp(handbrake, 0.0f, 1.0f);
    input->gasInput = std::clamp(gas, 0.0f, 1.0f);
  }
  state.correctPlayerPos = position;
  state.correctPlayerRot = rotation;
  state.currentVelocity = velocity;
  // This is the local arrival time, not a sending time, so both ends of the subtraction in Smooth
  // use the same clock and the prediction starts from zero at arrival.
  state.updateTime = Now(*this);
  state.hasState = true;
}

void NetworkCar::FixedUpdate() { SmoothCopy(*this, state, td::Alive(selfTransform), td::Alive(rb)); }

// ---- NetworkCarV2 ---------------------------------------------------------------------

void NetworkCarV2::Register(td::TypeBuilder<NetworkCarV2>& t) {
  t.Field("selfContained", &NetworkCarV2::selfContained);
  t.Field("networkContainer", &NetworkCarV2::networkContainer);
  t.Field("car", &NetworkCarV2::car);
  t.Field("selfRig", &NetworkCarV2::selfRig);
  t.Field("selfTransform", &NetworkCarV2::selfTransform);
  RegisterState(t);
}

void NetworkCarV2::Awake() {
  car = GetComponent<td::vehicle::CarController>();
  selfRig = GetComponent<td::Rigidbody>();
  selfTransform = transform();
}

void NetworkCarV2::OnNetworkInstantiate(const td::net::NetworkMessageInfo& info) {
  // Returning here leaves the state unset, so FixedUpdate moves nothing until a record arrives,
  // and neither container is switched.
  if (!info.sender) {
    GetApplication().GetLog().Warning("NetworkCarV2: " + gameObject()->GetName() + " was created without a sender");
    return;
  }
  state.StartAt(transform()->GetPosition(), transform()->GetRotation(), Now(*this));
  const bool local = info.senderIsLocal;
  // The loop writes the flag both ways: a networked behaviour that was off is switched on, and the
  // others go off, whatever they were before.
  if (!local) {
    // The copy keeps only the networked behaviours (the view, this, the spawn set-up).
    for (td::Behaviour* b : gameObject()->GetComponents<td::Behaviour>())
      b->SetEnabled(dynamic_cast<td::net::NetworkBehaviour*>(b) || dynamic_cast<td::net::NetworkView*>(b));
  }
  if (td::GameObject* self = td::Alive(selfContained)) self->SetActive(local);
  if (td::GameObject* remote = td::Alive(networkContainer)) remote->SetActive(!local);
}

void NetworkCarV2::OnSerializeNetworkView(td::net::Stream& stream, const td::net::NetworkMessageInfo&) {
  if (stream.IsWriting()) {
    td::Rigidbody* body = td::Alive(selfRig);
    stream.SendNext(transform()->GetPosition());
    stream.SendNext(transform()->GetRotation());
    stream.SendNext(body ? body->GetVelocity() : td::Vector3::Zero());
    return;
  }
  td::Vector3 position, velocity;
  td::Quaternion rotation;
  // A bad record leaves the previous state in place, and the copy goes on smoothing toward it.
  if (!CarStreamState::ReadPose(stream, position, rotation, velocity)) return;
  state.correctPlayerPos = position;
  state.correctPlayerRot = rotation;
  state.currentVelocity = velocity;
  state.updateTime = Now(*this);
  state.hasState = true;
}

void NetworkCarV2::FixedUpdate() { SmoothCopy(*this, state, td::Alive(selfTransform), td::Alive(selfRig)); }

}  // namespace game
