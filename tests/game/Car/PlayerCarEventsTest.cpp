// SPDX-License-Identifier: MIT
// The player's car events on a bare car: what a follower hears, what one that comes late is
// brought up to date with, and that a released or destroyed car leaves nothing behind.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "game/Car/PlayerCarEvents.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarEnterExit.h"

namespace game {
namespace {

using Type = PlayerCarEvent::Type;
using Heard = std::vector<std::string>;

// The switch has no default, so compilers that check enum switches can report a type added later.
// The "?" is left for values outside the enum.
std::string Name(Type t) {
  switch (t) {
    case Type::BOUND: return "BOUND";
    case Type::GOT_IN: return "GOT_IN";
    case Type::GOT_OUT: return "GOT_OUT";
    case Type::RELEASED: return "RELEASED";
  }
  return "?";
}

// A follower as the level's are: listens while enabled and writes down what it hears.
class Listener final : public td::Behaviour {
  TD_TYPE(Listener, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<Listener>&) {}
  // Follow can call OnPlayerCar before it returns, when a car is already bound, so whatever the
  // handler uses must be set before the listener is enabled.
  void OnEnable() override { follower.Follow(*this, &Listener::OnPlayerCar); }
  void OnDisable() override { follower.Leave(); }
  void OnPlayerCar(const PlayerCarEvent& e) {
    // The event is written down before leaving, so the one that triggers the leaving still counts
    // as heard. SetEnabled(false) runs OnDisable, and with it Leave, in the middle of a delivery.
    heard.push_back(Name(e.type));
    if (leaveOnHearing) SetEnabled(false);
  }

  PlayerCarFollower follower;
  Heard heard;
  bool leaveOnHearing = false;
};

class PlayerCarEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.MakeCurrent();
    car = app.CreateGameObject("Car");
    controller = car->AddComponent<td::vehicle::CarController>();
    enterExit = app.CreateGameObject("EnterExit", car->transform())->AddComponent<td::vehicle::CarEnterExit>();
    // The eyes are not a child of the car, so they outlast it when a test destroys the car.
    eyes = app.CreateGameObject("Eyes")->transform();
  }
  PlayerCar Car() const { return {car->transform(), controller, enterExit, nullptr}; }
  // The listener is enabled as soon as it is added, so on return it already follows and has been
  // brought up to date. Called before any event, it serves as an early follower too.
  Listener* Late() { return app.CreateGameObject("Late")->AddComponent<Listener>(); }

  td::Application app;
  td::GameObject* car = nullptr;
  td::vehicle::CarController* controller = nullptr;
  td::vehicle::CarEnterExit* enterExit = nullptr;
  td::Transform* eyes = nullptr;
};

TEST_F(PlayerCarEventsTest, ALateFollowerHearsTheBoundCarAndTheLastSeatChange) {
  struct Case {
    std::vector<Type> raised;
    Heard late;
  };
  // Only the last seat change since the binding is kept: after GOT_OUT and GOT_IN a late follower
  // hears BOUND and GOT_IN, not all three.
  const Case cases[] = {
      {{}, {}},
      {{Type::BOUND}, {"BOUND"}},
      {{Type::BOUND, Type::GOT_OUT}, {"BOUND", "GOT_OUT"}},
      {{Type::BOUND, Type::GOT_OUT, Type::GOT_IN}, {"BOUND", "GOT_IN"}},
      {{Type::BOUND, Type::GOT_OUT, Type::BOUND}, {"BOUND"}},  // a new car starts afresh
      {{Type::BOUND, Type::GOT_OUT, Type::RELEASED}, {}},
      {{Type::GOT_IN, Type::GOT_OUT, Type::RELEASED}, {}},     // nothing without a bound car
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.late));
    Listener* early = Late();
    Heard live;
    for (Type t : c.raised) {
      switch (t) {
        case Type::BOUND: PlayerCarEvents::Bind(Car()); break;
        case Type::GOT_IN: PlayerCarEvents::GotIn(nullptr); break;
        case Type::GOT_OUT: PlayerCarEvents::GotOut(eyes); break;
        case Type::RELEASED: PlayerCarEvents::Release(); break;
      }
    }
    Listener* late = Late();
    EXPECT_EQ(late->heard, c.late);
    // A late follower hears something exactly when a car is bound, so the two are checked against
    // each other.
    EXPECT_EQ(PlayerCarEvents::Bound() != nullptr, !c.late.empty());
    // Seat changes and a release raised with no car bound reach nobody, so the early follower
    // stays empty in the last row. In the row before it, it hears all three events, RELEASED
    // included.
    if (c.raised.empty() || c.raised.front() != Type::BOUND) EXPECT_TRUE(early->heard.empty());
    else EXPECT_EQ(early->heard.size(), c.raised.size()) << "an early follower hears every event";
    td::Destroy(early->gameObject());
    td::Destroy(late->gameObject());
    // The bound car is reached through static calls and outlives a pass of the loop, so it is
    // released here to let the next case start with none.
    PlayerCarEvents::Release();
    app.Step(0.02);
  }
}

TEST_F(PlayerCarEventsTest, ADestroyedCarIsNoLongerBound) {
  Listener* early = Late();
  PlayerCarEvents::Bind(Car());
  td::Destroy(car);
  // No frame has run since Destroy, so the binding must end at once and not at the next step.
  EXPECT_EQ(PlayerCarEvents::Bound(), nullptr) << "gone from the moment it is destroyed";
  // With the car gone, neither the seat change nor the release is passed on, and the early
  // follower keeps only its BOUND.
  PlayerCarEvents::GotOut(eyes);
  PlayerCarEvents::Release();
  EXPECT_EQ(early->heard, Heard{"BOUND"});
  app.Step(0.02);
  EXPECT_TRUE(Late()->heard.empty());
}

TEST_F(PlayerCarEventsTest, AFollowerThatLeavesWhileBeingBroughtUpToDateHearsNoMore) {
  PlayerCarEvents::Bind(Car());
  PlayerCarEvents::GotOut(eyes);
  td::GameObject* go = app.CreateGameObject("Leaving");
  // Late() would replay both events before the flag could be set, so the object is held inactive
  // until leaveOnHearing is true.
  go->SetActive(false);
  auto* leaving = go->AddComponent<Listener>();
  leaving->leaveOnHearing = true;
  go->SetActive(true);
  // BOUND and GOT_OUT were both waiting; leaving on the first must stop the replay before the
  // second.
  EXPECT_EQ(leaving->heard, Heard{"BOUND"});
  PlayerCarEvents::GotIn(nullptr);
  EXPECT_EQ(leaving->heard, Heard{"BOUND"});
}

TEST_F(PlayerCarEventsTest, ThePlayersPositionIsTheCarWhileInTheEyesWhenOut) {
  auto* other = app.CreateGameObject("Bare");
  struct Case {
    const char* name;
    PlayerCarEvent event;
    // An empty optional means the event gives no position. A present null pointer is a different
    // answer: the player is out, but no eyes were given.
    std::optional<td::Transform*> position;
  };
  const Case cases[] = {
      {"bound", {Type::BOUND, Car(), {}, {}}, controller->transform()},
      {"bound without enter-exit", {Type::BOUND, {car->transform(), controller, nullptr, nullptr}, {}, {}}, std::nullopt},
      {"bound without controller", {Type::BOUND, {other->transform(), nullptr, enterExit, nullptr}, {}, {}}, std::nullopt},
      {"got in", {Type::GOT_IN, Car(), {}, {}}, controller->transform()},
      {"got out", {Type::GOT_OUT, Car(), {}, eyes}, eyes},
      {"got out without eyes", {Type::GOT_OUT, Car(), {}, {}}, nullptr},
      {"released", {Type::RELEASED, Car(), {}, {}}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Comparing the optionals keeps the two apart, since std::nullopt does not equal an optional
    // holding nullptr.
    EXPECT_EQ(c.event.PlayerPosition(), c.position);
  }
}

}  // namespace
}  // namespace game
