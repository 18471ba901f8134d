// SPDX-License-Identifier: MIT
#include "platform/vehicle/CarNetworkSync.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"

namespace td::vehicle {

// Carries a car's state from its owner to the copies on other clients. OnSerializeNetworkView runs
// both ways: it writes the record on the owner, and on a copy it applies the controls at once but
// only stores the pose and velocities. FixedUpdate then moves a remote copy towards that stored
// state, and does nothing until a first record has set received.
void CarNetworkSync::Register(TypeBuilder<CarNetworkSync>& t) {
  t.Field("updateTime", &CarNetworkSync::updateTime);
  t.Field("received", &CarNetworkSync::received);
  t.Property("IsRemoteCopy", [](const CarNetworkSync& s) { return s.IsRemoteCopy(); });
}

bool CarNetworkSync::IsRemoteCopy() const {
  // False without a view or off the network, so a purely local car is not moved by FixedUpdate.
  const net::NetworkView* view = GetNetworkView();
  return view && view->IsNetworked() && !view->IsMine();
}

void CarNetworkSync::Awake() { car_ = GetComponent<CarController>(); }

void CarNetworkSync::OnNetworkInstantiate(const net::NetworkMessageInfo& info) {
  CarController* car = car_.Get();
  // The sender's own car stays drivable; only copies made for another client's car are locked.
  if (!car || info.senderIsLocal) return;
  // Another player drives this copy: no local driver may take it.
  car->externalController = true;
  car->SetCanControl(false);
}

void CarNetworkSync::OnSerializeNetworkView(net::Stream& stream, const net::NetworkMessageInfo&) {
  CarController* car = car_.Get();
  Rigidbody* body = car ? car->GetRigidbody() : nullptr;
  if (stream.IsWriting()) {
    stream.SendNext(car ? car->gasInput : 0.0f);
    stream.SendNext(car ? car->brakeInput : 0.0f);
    stream.SendNext(car ? car->steerInput : 0.0f);
    stream.SendNext(car ? car->handbrakeInput : 0.0f);
    stream.SendNext(transform()->GetPosition());
    stream.SendNext(transform()->GetRotation());
    stream.SendNext(body ? body->GetVelocity() : Vector3::Zero());
    stream.SendNext(body ? body->GetAngularVelocity() : Vector3::Zero());
    stream.SendNext(car ? car->engineRunning : false);
    stream.SendNext(static_cast<int32_t>(car ? car->currentGear : 0));
    stream.SendNext(static_cast<int32_t>(car ? car->indicatorsOn : IndicatorsOn::OFF));
    stream.SendNext(car ? car->highBeamHeadLightsOn : false);
    return;
  }
  const float gas = stream.ReceiveFloat();
  const float brake = stream.ReceiveFloat();
  const float steer = stream.ReceiveFloat();
  const float handbrake = stream.ReceiveFloat();
  const Vector3 position = stream.ReceiveVector3();
  const Quaternion rotation = stream.ReceiveQuaternion().Normalized();
  const Vector3 velocity = stream.ReceiveVector3();
  const Vector3 angular = stream.ReceiveVector3();
  const bool running = stream.ReceiveBool();
  const int32_t gear = stream.ReceiveInt32();
  const int32_t indicators = stream.ReceiveInt32();
  const bool highBeam = stream.ReceiveBool();
  // Tested only after every read, so a disabled copy still consumes its whole record. A failed
  // stream changes nothing on the car.
  if (!IsActiveAndEnabled() || !car || stream.Failed()) return;

  car->externalController = true;
  car->gasInput = gas;
  car->brakeInput = brake;
  car->steerInput = steer;
  car->handbrakeInput = handbrake;
  if (running) car->StartEngine();
  else car->KillEngine();
  // Records repeat the same gear, so ChangeGear is called only on a real change.
  if (gear >= CarController::REVERSE_GEAR && gear < car->GearCount() && gear != car->currentGear) car->ChangeGear(gear);
  // The range is checked before the cast, so a peer's number cannot become a mode outside the
  // enum.
  if (indicators >= 0 && indicators <= static_cast<int32_t>(IndicatorsOn::ALL))
    car->SetIndicators(static_cast<IndicatorsOn>(indicators));
  car->highBeamHeadLightsOn = highBeam;
  correctPosition = position;
  correctRotation = rotation;
  correctVelocity = velocity;
  correctAngularVelocity = angular;
  // Stamped with this client's clock, so FixedUpdate never compares the clocks of two machines.
  updateTime = GetApplication().GetTime().time;
  received = true;
}

void CarNetworkSync::FixedUpdate() {
  if (!received || !IsRemoteCopy()) return;
  Transform* self = transform();
  const float step = GetApplication().GetTime().fixedDeltaTime;
  // Subtracted as doubles and narrowed afterwards, which keeps short intervals exact late in a
  // long game.
  const float since = static_cast<float>(GetApplication().GetTime().time - updateTime);
  const Vector3 predicted = correctPosition + correctVelocity * std::max(0.0f, since);
  Vector3 next = Vector3::Lerp(self->GetPosition(), predicted, step * SMOOTHING_RATE);
  // Measured after the blend and against the record's own position. With a 0.02 s step the blend
  // covers 0.08 of the way, so a standing car 10 m off would still be 9.2 m off and is placed at
  // once.
  if (Vector3::Distance(next, correctPosition) > SNAP_DISTANCE) next = correctPosition;
  const Quaternion turn = Quaternion::Slerp(self->GetRotation(), correctRotation, step * SMOOTHING_RATE).Normalized();
  if (Rigidbody* body = Alive(car_) ? car_->GetRigidbody() : GetComponent<Rigidbody>()) {
    body->SetPosition(next);
    body->SetRotation(turn);
    // A kinematic body gets the pose only.
    if (!body->IsKinematic()) {
      body->SetVelocity(correctVelocity);
      body->SetAngularVelocity(correctAngularVelocity);
    }
  } else {
    self->SetPositionAndRotation(next, turn);
  }
}

}  // namespace td::vehicle
