// SPDX-License-Identifier: MIT
#pragma once
// The package's network synchronisation of a car, on the root of a networked car model
// beside its CarController. Local models carry it disabled (a model built for one client
// only has no network identity).
//
// Stream record, in order: gas, brake, steer, handbrake (float each), position, rotation,
// velocity, angular velocity (the body's, world space), engine running (bool), current
// gear, indicator mode (int32 each), high beam (bool). The owner writes the car's values;
// the other clients read them into their copy, whose controller is marked as externally
// driven (no local driver may take it): the inputs, engine, gear and lamps are taken at
// once, and each physics step the copy's body is pulled towards the owner's state moved
// on by its velocity since the record came (a share SMOOTHING_RATE × step of the way,
// or placed there at once when more than SNAP_DISTANCE metres off). Out-of-range gears
// and indicator modes from a peer are ignored; non-finite numbers read as the stream's
// fallbacks (0, identity).
//
// The record is read and written whether or not the component is enabled (so writer and
// readers agree), but a disabled copy applies nothing.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "platform/network/NetworkView.h"

namespace td::vehicle {

class CarController;

class CarNetworkSync final : public net::NetworkBehaviour {
  TD_TYPE(CarNetworkSync, net::NetworkBehaviour)

 public:
  static constexpr float SNAP_DISTANCE = 5;    // metres
  static constexpr float SMOOTHING_RATE = 4;   // per second

  static void Register(TypeBuilder<CarNetworkSync>& t);

  // Last record received (copies only).
  Vector3 correctPosition;
  Quaternion correctRotation = Quaternion::Identity();
  Vector3 correctVelocity;
  Vector3 correctAngularVelocity;
  double updateTime = 0;  // game seconds of the last record
  bool received = false;

  // True on a networked copy owned by another client.
  bool IsRemoteCopy() const;

  void Awake() override;
  void OnNetworkInstantiate(const net::NetworkMessageInfo& info) override;
  void OnSerializeNetworkView(net::Stream& stream, const net::NetworkMessageInfo& info) override;
  void FixedUpdate() override;

 private:
  Ref<CarController> car_;
};

}  // namespace td::vehicle
