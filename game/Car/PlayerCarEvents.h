// SPDX-License-Identifier: MIT
#pragma once
// The player's car as events, per application: the level's binding raises them, and every
// part that follows the player's car (the car camera, the maps, the route arrow, the HUD,
// the walking player, later a cockpit or a mission marker) listens, without the level
// knowing who listens.
//
//   BOUND     a car became the player's car (the single-player start, each multiplayer
//             room join); the player sits in it when it has an enter-exit component
//   GOT_IN    the walking player got into it; carries the car camera's transform, the
//             heading the route arrow turns by while driving (empty without a camera)
//   GOT_OUT   the player got out; carries the walking player's first-person camera
//             (empty without a walking player)
//   RELEASED  the car is about to go (with the room it belongs to)
//
// Every event carries the car: its root, its controller, its enter-exit component and the
// car camera's pivot (where the route arrow measures from while driving), each a weak
// handle that reads as null once its target is gone.
//
// A follower listens while it is enabled: Follow in OnEnable, Leave in OnDisable (a
// PlayerCarFollower does both). The hub keeps the current state, the bound car and the
// last GOT_IN or GOT_OUT since, so a follower that starts listening while a car is bound
// is brought up to date at once: it is handed BOUND and then that last event, in the
// order they happened. Whatever order a scene's objects are created and enabled in, every
// follower ends with the same bindings. RELEASED clears the state, and so does a car that
// is gone (destroyed, or its scene unloaded): a later follower then hears nothing.

#include <functional>
#include <optional>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace td {
class Transform;
}
namespace td::vehicle {
class CarController;
class CarEnterExit;
}  // namespace td::vehicle

namespace game {

struct PlayerCar {
  td::Ref<td::Transform> root;
  td::Ref<td::vehicle::CarController> controller;
  td::Ref<td::vehicle::CarEnterExit> enterExit;
  td::Ref<td::Transform> viewPivot;

  // Each null once gone (destroyed or being destroyed).
  td::Transform* Root() const;
  td::vehicle::CarController* Controller() const;
  td::vehicle::CarEnterExit* EnterExit() const;
  td::Transform* ViewPivot() const;
};

struct PlayerCarEvent {
  enum class Type { BOUND, GOT_IN, GOT_OUT, RELEASED };

  Type type = Type::BOUND;
  PlayerCar car;
  td::Ref<td::Transform> viewHeading;  // GOT_IN
  td::Ref<td::Transform> eyes;         // GOT_OUT

  // What marks the player's position after this event (the maps' target): the car
  // controller's transform once the player sits in (BOUND with an enter-exit component,
  // GOT_IN), the eyes once out (GOT_OUT, null without them); nothing when the event does not
  // move the player (RELEASED, BOUND without an enter-exit component, a car without a
  // controller).
  std::optional<td::Transform*> PlayerPosition() const;
};

class PlayerCarEvents {
 public:
  using Listener = std::function<void(const PlayerCarEvent&)>;
  using Id = td::Event<const PlayerCarEvent&>::Id;

  // Starts listening in the current application and brings the listener up to date. `id`
  // is set before that, so a listener that leaves while being brought up to date (Leave with
  // it) hears nothing more.
  static void Follow(Listener listener, std::optional<Id>& id);
  static void Leave(Id id);

  // Raised by the level's binding. GOT_IN, GOT_OUT and RELEASED need a bound car and are
  // not raised without one.
  static void Bind(const PlayerCar& car);
  static void GotIn(td::Transform* viewHeading);
  static void GotOut(td::Transform* eyes);
  static void Release();

  // The bound car, or null (none bound, released, or gone).
  static const PlayerCar* Bound();
};

// A follower's subscription: Follow in OnEnable, Leave in OnDisable. The handler is called
// only while `owner` lives.
class PlayerCarFollower {
 public:
  template <class T>
  void Follow(T& owner, void (T::*handler)(const PlayerCarEvent&)) {
    Leave();
    td::Ref<T> self(&owner);
    PlayerCarEvents::Follow(
        [self, handler](const PlayerCarEvent& e) {
          if (T* o = td::Alive(self)) (o->*handler)(e);
        },
        id_);
  }
  void Leave() {
    if (id_) PlayerCarEvents::Leave(*id_);
    id_.reset();
  }
  bool IsFollowing() const { return id_.has_value(); }

 private:
  std::optional<PlayerCarEvents::Id> id_;
};

}  // namespace game
