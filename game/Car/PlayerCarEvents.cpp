// SPDX-License-Identifier: MIT
#include "game/Car/PlayerCarEvents.h"

#include "engine/core/Application.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarEnterExit.h"

namespace game {
namespace {

using Type = PlayerCarEvent::Type;

// Keeps the player's current car in one hub per application and sends its changes to listeners.
// Bind, GotIn, GotOut and Release update the stored state first and then invoke the event, so a
// listener that asks for the state or changes it works on the new one. Follow replays the stored
// state to a newcomer. The stored car is held weakly, so the state is read after HasLiveCar has
// dropped a car that is gone.
struct PlayerCarHub final : td::Service {
  td::Event<const PlayerCarEvent&> event;
  std::optional<PlayerCarEvent> bound;
  std::optional<PlayerCarEvent> seat;  // the last GOT_IN or GOT_OUT since BOUND

  // True while a car is bound; a car that is gone (destroyed or being destroyed) clears the
  // state first.
  bool HasLiveCar() {
    if (bound && !bound->car.Root()) Clear();
    return bound.has_value();
  }
  void Clear() {
    bound.reset();
    seat.reset();
  }
};

PlayerCarHub& Hub() { return td::Application::Current().GetService<PlayerCarHub>(); }

void RaiseSeat(Type type, td::Transform* viewHeading, td::Transform* eyes) {
  PlayerCarHub& hub = Hub();
  if (!hub.HasLiveCar()) return;
  PlayerCarEvent e{type, hub.bound->car, viewHeading, eyes};
  // Stored before the event goes out: a listener that releases the car would otherwise have its
  // cleared seat filled again afterwards.
  hub.seat = e;
  hub.event.Invoke(e);
}

}  // namespace

td::Transform* PlayerCar::Root() const { return td::Alive(root); }
td::vehicle::CarController* PlayerCar::Controller() const { return td::Alive(controller); }
td::vehicle::CarEnterExit* PlayerCar::EnterExit() const { return td::Alive(enterExit); }
td::Transform* PlayerCar::ViewPivot() const { return td::Alive(viewPivot); }

// Two kinds of nothing: an empty optional means the event does not move the player, while an
// optional holding null (GOT_OUT with no live eyes) means the player moved but has no transform to
// follow.
std::optional<td::Transform*> PlayerCarEvent::PlayerPosition() const {
  td::vehicle::CarController* controller = car.Controller();
  switch (type) {
    case Type::BOUND:
      if (!car.EnterExit() || !controller) return std::nullopt;
      return controller->transform();
    case Type::GOT_IN:
      if (!controller) return std::nullopt;
      return controller->transform();
    case Type::GOT_OUT:
      return td::Alive(eyes);
    case Type::RELEASED:
      break;
  }
  return std::nullopt;
}

void PlayerCarEvents::Follow(Listener listener, std::optional<Id>& id) {
  PlayerCarHub& hub = Hub();
  const Id own = hub.event.AddListener(listener);
  // Handed out before the replay below, since the listener may need it to leave from inside its
  // own call.
  id = own;
  if (!hub.HasLiveCar()) return;
  // Copies: the listener may bind, release or leave while it is being brought up to date.
  std::optional<PlayerCarEvent> bound = hub.bound;
  std::optional<PlayerCarEvent> seat = hub.seat;
  listener(*bound);
  if (seat && hub.event.HasListener(own)) listener(*seat);
}

void PlayerCarEvents::Leave(Id id) {
  // FindService may yield no hub, in which case there is no subscription to remove.
  if (PlayerCarHub* hub = td::Application::Current().FindService<PlayerCarHub>()) hub->event.RemoveListener(id);
}

void PlayerCarEvents::Bind(const PlayerCar& car) {
  PlayerCarHub& hub = Hub();
  PlayerCarEvent e{Type::BOUND, car, {}, {}};
  hub.bound = e;
  // The last seat event belonged to the previous car and must not be replayed with this one.
  hub.seat.reset();
  hub.event.Invoke(e);
}

void PlayerCarEvents::GotIn(td::Transform* viewHeading) { RaiseSeat(Type::GOT_IN, viewHeading, nullptr); }

void PlayerCarEvents::GotOut(td::Transform* eyes) { RaiseSeat(Type::GOT_OUT, nullptr, eyes); }

void PlayerCarEvents::Release() {
  PlayerCarHub& hub = Hub();
  if (!hub.HasLiveCar()) return;
  // Built before Clear, which empties the bound car it copies from; listeners still receive the
  // car although Bound already returns null.
  PlayerCarEvent e{Type::RELEASED, hub.bound->car, {}, {}};
  hub.Clear();
  hub.event.Invoke(e);
}

// The pointer leads into the hub's own state, so use it at once: a later Bind, Release or clearing
// of a lost car changes or ends what it points to.
const PlayerCar* PlayerCarEvents::Bound() {
  PlayerCarHub& hub = Hub();
  return hub.HasLiveCar() ? &hub.bound->car : nullptr;
}

}  // namespace game
