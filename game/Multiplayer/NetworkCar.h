// SPDX-License-Identifier: MIT
#pragma once
// The game's networked car components.
//
// NetworkCar streams the car's driving inputs and one rigid-body state. Record, in order:
// steer, brake, handbrake (float each), position, rotation (quaternion), velocity, gas
// (float). The owner writes its vehicle controller's inputs, its transform and its body's
// velocity; the copies on other clients take the inputs into their controller (so the
// copy's own physics drives wheels and suspension) and keep the pose to be smoothed
// toward. NetworkCarV2 streams position, rotation and velocity (NetworkCar's fourth to
// sixth items), and on the copies switches off every behaviour of the car's object but
// the networked ones and shows networkContainer instead of selfContained.
//
// Smoothing (copies only, every physics step): the predicted position is the last
// received one moved on by its velocity since it came; the car moves a step × 4 share of
// the way there (clamped to 0..1), or is placed at the last received position when that
// candidate is more than DISTANCE_TRESHOLD metres from it (a reset or a teleport jumps
// instead of sliding); the rotation turns the same share toward the received one. The
// state starts as the copy's own pose at creation, with no velocity, so a copy is never
// pulled anywhere before the first record; a component that has neither been created
// through the network nor received a record does not smooth at all.
//
// Records come from peers: one with a non-finite value or a near-zero quaternion is
// dropped whole; the quaternion is normalised, steer clamped to -1..1 and the other inputs
// to 0..1.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/Multiplayer/NetworkObject.h"

namespace td {
class GameObject;
class Rigidbody;
namespace vehicle {
class CarController;
}
}  // namespace td

namespace game {

// The received state of a car and the smoothing toward it, shared by both car components.
struct CarStreamState {
  static constexpr float DISTANCE_TRESHOLD = 5;  // metres
  static constexpr float SMOOTHING_RATE = 4;     // share of the way per second

  td::Vector3 correctPlayerPos;
  td::Quaternion correctPlayerRot = td::Quaternion::Identity();
  td::Vector3 currentVelocity;
  float updateTime = 0;
  bool hasState = false;  // a pose to smooth toward: the creation pose or a record

  // Starts from a pose with no velocity.
  void StartAt(const td::Vector3& position, const td::Quaternion& rotation, float now);
  // The position and rotation after one smoothing step of `step` seconds from `current`.
  void Smooth(const td::Vector3& currentPos, const td::Quaternion& currentRot, float now, float step,
              td::Vector3& outPos, td::Quaternion& outRot) const;
  // Reads position, rotation and velocity; false (state unchanged) for a bad record.
  static bool ReadPose(td::net::Stream& stream, td::Vector3& position, td::Quaternion& rotation, td::Vector3& velocity);
};

class NetworkCar : public NetworkObject {
  TD_TYPE(NetworkCar, NetworkObject)

 public:
  static constexpr float DISTANCE_TRESHOLD = CarStreamState::DISTANCE_TRESHOLD;
  static void Register(td::TypeBuilder<NetworkCar>& t);

  td::Ref<td::vehicle::CarController> m_CarInput;
  td::Ref<td::Rigidbody> rb;
  td::Ref<td::Transform> selfTransform;
  CarStreamState state;

  void Awake() override;
  void OnNetworkInstantiate(const td::net::NetworkMessageInfo& info) override;
  void OnSerializeNetworkView(td::net::Stream& stream, const td::net::NetworkMessageInfo& info) override;
  void FixedUpdate() override;
};

class NetworkCarV2 : public td::net::NetworkBehaviour {
  TD_TYPE(NetworkCarV2, td::net::NetworkBehaviour)

 public:
  static constexpr float DISTANCE_TRESHOLD = CarStreamState::DISTANCE_TRESHOLD;
  static void Register(td::TypeBuilder<NetworkCarV2>& t);

  td::Ref<td::GameObject> selfContained;
  td::Ref<td::GameObject> networkContainer;
  td::Ref<td::vehicle::CarController> car;
  td::Ref<td::Rigidbody> selfRig;
  td::Ref<td::Transform> selfTransform;
  CarStreamState state;

  void Awake() override;
  void OnNetworkInstantiate(const td::net::NetworkMessageInfo& info) override;
  void OnSerializeNetworkView(td::net::Stream& stream, const td::net::NetworkMessageInfo& info) override;
  void FixedUpdate() override;
};

// Moves a car copy (its body when it has one) to a smoothed pose.
void PlaceCarCopy(td::Transform& self, td::Rigidbody* body, const td::Vector3& position, const td::Quaternion& rotation);

}  // namespace game
