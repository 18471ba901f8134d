// SPDX-License-Identifier: MIT
// The game's networked components: ownership and the behaviours switched off on copies,
// the car streams and their smoothing, the transform and sun streams, the guards against a
// peer's records, and a scripted peer that tries what only an owner may.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/Multiplayer/MultiplayerRegistration.h"
#include "game/Multiplayer/MultiplayerSpawnController.h"
#include "game/Multiplayer/NetworkCar.h"
#include "game/Multiplayer/NetworkObject.h"
#include "platform/network/LocalRoomServer.h"
#include "platform/network/Network.h"
#include "platform/network/NetworkService.h"
#include "platform/network/NetworkView.h"
#include "tests/support/AppsInTurn.h"

namespace game {
namespace {

using td::net::NetValue;
using td::Quaternion;
using td::Vector3;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Stands for any behaviour of an object (a day cycle, a driver).
class Plain : public td::Behaviour {
  TD_TYPE(Plain, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<Plain>&) {}
};

// A day cycle: turns its sun half a degree about x every frame.
class Turning : public td::Behaviour {
  TD_TYPE(Turning, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<Turning>&) {}
  void Update() override {
    td::Vector3 e = transform()->GetEulerAngles();
    transform()->SetEulerAngles(td::Vector3(e.x + 0.5f, e.y, e.z));
  }
};

class NetworkedObjects : public ::testing::Test {
 protected:
  NetworkedObjects() {
    RegisterMultiplayer(app);
    app.GetService<td::net::NetworkService>().UseServer(server);
  }

  // An object whose view is bound as created through the network by the local player or
  // by another; its components get the instantiation call.
  td::GameObject* Networked(bool mine, Vector3 at = {}) {
    td::GameObject* go = app.CreateGameObject(mine ? "Mine" : "Theirs");
    go->transform()->SetPosition(at);
    auto info = std::make_shared<td::net::InstantiationInfo>();
    info->senderIsLocal = mine;
    info->sender.actorNumber = mine ? 1 : 2;
    info->viewIds = {nextView++};
    go->AddComponent<td::net::NetworkView>()->Bind(info->viewIds[0], info);
    return go;
  }
  static void Instantiated(td::GameObject& go, bool mine) {
    td::net::NetworkMessageInfo msg;
    msg.senderIsLocal = mine;
    msg.sender = td::net::Player{};
    for (auto* b : go.GetComponents<td::net::NetworkBehaviour>()) b->OnNetworkInstantiate(msg);
  }
  template <class T>
  static std::vector<NetValue> Written(T& c) {
    td::net::Stream out = td::net::Stream::ForWriting();
    c.OnSerializeNetworkView(out, {});
    return out.TakeItems();
  }
  template <class T>
  static void Deliver(T& c, std::vector<NetValue> items) {
    td::net::Stream in = td::net::Stream::ForReading(std::move(items));
    c.OnSerializeNetworkView(in, {});
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) app.Step(0.02);
  }

  td::Application app;
  td::Application::Scope scope{app};
  std::shared_ptr<td::net::LocalRoomServer> server = std::make_shared<td::net::LocalRoomServer>();
  int32_t nextView = 1001;
};

TEST_F(NetworkedObjects, ComponentsAreSwitchedOffWhereTheObjectIsNotOwned) {
  for (bool mine : {true, false}) {
    td::GameObject* go = Networked(mine);
    auto* cycle = go->AddComponent<Plain>();
    auto* object = go->AddComponent<NetworkObject>();
    object->componentsToDisable.emplace_back(cycle);
    app.Step(0.02);
    EXPECT_EQ(cycle->IsEnabled(), mine);
    EXPECT_EQ(object->IsOwnedLocally(), mine);
  }
  // A scene view outside a room is this client's: single player keeps its day cycle.
  td::GameObject* sun = app.CreateGameObject("Sun");
  auto* cycle = sun->AddComponent<Plain>();
  auto* object = sun->AddComponent<NetworkSun>();
  object->componentsToDisable.emplace_back(cycle);
  app.Step(0.02);
  EXPECT_TRUE(object->IsOwnedLocally());
  EXPECT_TRUE(cycle->IsEnabled());
}

TEST_F(NetworkedObjects, SceneViewsBelongToTheRoomsMaster) {
  td::GameObject* sun = app.CreateGameObject("Sun");
  auto* cycle = sun->AddComponent<Plain>();
  auto* object = sun->AddComponent<NetworkSun>();
  object->componentsToDisable.emplace_back(cycle);
  app.Step(0.02);

  // Another player holds the room first: joining it makes this client a follower.
  td::net::ScriptedPeer& host = server->Service().AddScriptedPeer("towndrive-local", "1.0", "Host");
  const std::string room = host.CreateRoom(td::net::RoomOptions{});
  ASSERT_FALSE(room.empty());
  ASSERT_EQ(td::net::Network::Connect("1.0"), td::net::OpResult::OK);
  for (int i = 0; i < 10 && !td::net::Network::IsConnectedAndReady(); ++i) app.Step(0.02);
  ASSERT_EQ(td::net::Network::Client().JoinRandomRoom({}, 0), td::net::OpResult::OK);
  for (int i = 0; i < 10 && !td::net::Network::InRoom(); ++i) app.Step(0.02);
  ASSERT_TRUE(td::net::Network::InRoom());
  EXPECT_FALSE(object->IsOwnedLocally());
  EXPECT_FALSE(cycle->IsEnabled());

  // The master leaves: this client takes the sun over.
  host.Leave();
  Steps(3);
  EXPECT_TRUE(td::net::Network::IsMasterClient());
  EXPECT_TRUE(object->IsOwnedLocally());
  EXPECT_TRUE(cycle->IsEnabled());
}

// Two games in one room, each with its town's sun as scene view 1: the master's cycle turns
// the other's sun, whose own cycle stands; when the master leaves, the other drives its sun
// on from where it stood, and the one who left gets its own cycle back.
TEST_F(NetworkedObjects, TheMastersSunTurnsTheOthersAndTheNextMasterTakesOver) {
  struct Town {
    td::Application app;
    td::Transform* sun = nullptr;
    Turning* cycle = nullptr;
    NetworkSun* network = nullptr;
  };
  Town a, b;
  float startX[2] = {10, 40};
  int i = 0;
  for (Town* t : {&a, &b}) {
    td::Application::Scope in(t->app);
    RegisterMultiplayer(t->app);
    t->app.GetService<td::net::NetworkService>().UseServer(server);
    td::GameObject* sun = t->app.CreateGameObject("Sun");
    sun->transform()->SetEulerAngles(Vector3(startX[i++], -30, 0));
    sun->AddComponent<td::net::NetworkView>()->sceneViewId = 1;
    t->cycle = sun->AddComponent<Turning>();
    t->network = sun->AddComponent<NetworkSun>();
    t->network->componentsToDisable.emplace_back(t->cycle);
    t->sun = sun->transform();
  }
  td::Application* const both[] = {&a.app, &b.app};
  auto frames = [&](int n) { td::test::StepInTurn(both, 0.02, n); };
  auto until = [&](const std::function<bool()>& done) { return td::test::StepInTurnUntil(both, 0.02, done, 60); };
  frames(2);
  EXPECT_GT(a.sun->GetEulerAngles().x, 10.5f) << "outside a room each game turns its own sun";
  {
    td::Application::Scope in(a.app);
    ASSERT_EQ(td::net::Network::Connect("1.0"), td::net::OpResult::OK);
  }
  {
    td::Application::Scope in(b.app);
    ASSERT_EQ(td::net::Network::Connect("1.0"), td::net::OpResult::OK);
  }
  ASSERT_TRUE(until([&] { return a.app.GetService<td::net::NetworkService>().Client().IsConnectedAndReady() &&
                                 b.app.GetService<td::net::NetworkService>().Client().IsConnectedAndReady(); }));
  a.app.GetService<td::net::NetworkService>().Client().CreateRoom("", {});
  ASSERT_TRUE(until([&] { return a.app.GetService<td::net::NetworkService>().Client().InRoom(); }));
  b.app.GetService<td::net::NetworkService>().Client().JoinRandomRoom({}, 0);
  ASSERT_TRUE(until([&] { return b.app.GetService<td::net::NetworkService>().Client().InRoom(); }));

  frames(30);
  EXPECT_TRUE(a.cycle->IsEnabled());
  EXPECT_FALSE(b.cycle->IsEnabled()) << "the follower's own cycle must stand";
  // Within what the master's sun turns in one stream period and a frame or two.
  EXPECT_NEAR(b.sun->GetEulerAngles().x, a.sun->GetEulerAngles().x, 4.0f);
  EXPECT_NEAR(b.sun->GetEulerAngles().y, 330, 0.01f);
  EXPECT_EQ(b.app.GetService<td::net::NetworkService>().FindView(1), b.sun->gameObject()->GetComponent<td::net::NetworkView>());

  // The master leaves the room: the other takes the sun over and turns it on.
  a.app.GetService<td::net::NetworkService>().Client().LeaveRoom();
  ASSERT_TRUE(until([&] { return b.app.GetService<td::net::NetworkService>().Client().IsMasterClient(); }));
  frames(1);
  EXPECT_TRUE(b.cycle->IsEnabled());
  EXPECT_TRUE(b.network->IsOwnedLocally());
  float from = b.sun->GetEulerAngles().x;
  frames(4);
  EXPECT_NEAR(b.sun->GetEulerAngles().x, from + 2.0f, 0.01f) << "only its own cycle turns it now";
  EXPECT_TRUE(a.cycle->IsEnabled());
  EXPECT_TRUE(a.network->IsOwnedLocally());
}

TEST_F(NetworkedObjects, CarRecordsCarryInputsAndPoseAndCopiesSmoothTowardThem) {
  td::GameObject* owner = Networked(true, Vector3(3, 0, 4));
  auto* mine = owner->AddComponent<NetworkCar>();
  owner->transform()->SetRotation(Quaternion::Euler(Vector3(0, 90, 0)));
  const std::vector<NetValue> record = Written(*mine);
  ASSERT_EQ(record.size(), 7u);
  EXPECT_EQ(record[3].Get<Vector3>()->x, 3);
  EXPECT_NE(record[4].Get<Quaternion>(), nullptr);

  // Before any record the copy stays where it was created.
  td::GameObject* theirs = Networked(false, Vector3(10, 0, 0));
  auto* copy = theirs->AddComponent<NetworkCar>();
  Instantiated(*theirs, false);
  Steps(5);
  EXPECT_NEAR(theirs->transform()->GetPosition().x, 10, 1e-5f);

  // 8 % of the way per 0.02 s step toward a standing owner 2 m ahead.
  Deliver(*copy, {0.0f, 0.0f, 0.0f, Vector3(10, 0, 2), Quaternion::Identity(), Vector3::Zero(), 0.0f});
  Steps(1);
  EXPECT_NEAR(theirs->transform()->GetPosition().z, 0.16f, 1e-4f);
  Steps(1);
  EXPECT_NEAR(theirs->transform()->GetPosition().z, 0.16f + 0.08f * 1.84f, 1e-4f);

  // At 10 m/s with no news the prediction runs ahead; the copy is put back at the last
  // received position once the candidate is more than 5 m from it.
  Deliver(*copy, {0.0f, 0.0f, 0.0f, Vector3(10, 0, 2), Quaternion::Identity(), Vector3(0, 0, 10), 0.0f});
  bool snapped = false;
  float farthest = 0;
  for (int i = 0; i < 100 && !snapped; ++i) {
    Steps(1);
    const float z = theirs->transform()->GetPosition().z;
    farthest = std::max(farthest, z);
    snapped = i > 0 && std::fabs(z - 2) < 1e-4f;
  }
  EXPECT_TRUE(snapped);
  EXPECT_GT(farthest, 6.9f);
  EXPECT_LE(farthest, 7.0f + 1e-3f);

  // The owner's own car is never moved by the smoothing.
  Steps(3);
  EXPECT_NEAR(owner->transform()->GetPosition().x, 3, 1e-5f);
}

TEST_F(NetworkedObjects, BadCarRecordsAreDroppedAndInputsKeptInRange) {
  td::GameObject* theirs = Networked(false, Vector3(0, 0, 0));
  auto* copy = theirs->AddComponent<NetworkCar>();
  auto* copy2 = theirs->AddComponent<NetworkCarV2>();
  Instantiated(*theirs, false);
  const Vector3 at(1, 0, 1);
  const std::vector<std::vector<NetValue>> bad = {
      {0.0f, 0.0f, 0.0f, Vector3(NaN, 0, 0), Quaternion::Identity(), Vector3::Zero(), 0.0f},
      {0.0f, 0.0f, 0.0f, at, Quaternion(0, 0, 0, 1e-9f), Vector3::Zero(), 0.0f},
      {NaN, 0.0f, 0.0f, at, Quaternion::Identity(), Vector3::Zero(), 0.0f},
      {0.0f, 0.0f, 0.0f, at, Quaternion::Identity(), Vector3(0, INFINITY, 0), 0.0f},
      {0.0f, 0.0f, 0.0f, at},                                                  // short
      {"x", 0.0f, 0.0f, at, Quaternion::Identity(), Vector3::Zero(), 0.0f},  // mistyped
  };
  for (const auto& record : bad) {
    Deliver(*copy, record);
    EXPECT_EQ(copy->state.correctPlayerPos, Vector3::Zero());
  }
  for (const auto& record : std::vector<std::vector<NetValue>>{
           {Vector3(NaN, 0, 0), Quaternion::Identity(), Vector3::Zero()},
           {at, Quaternion(0, 0, 0, 0), Vector3::Zero()}}) {
    Deliver(*copy2, record);
    EXPECT_EQ(copy2->state.correctPlayerPos, Vector3::Zero());
  }

  // A quaternion of any length is normalised.
  Deliver(*copy, {0.0f, 0.0f, 0.0f, at, Quaternion(0, 0, 0, 5), Vector3::Zero(), 0.0f});
  EXPECT_NEAR(copy->state.correctPlayerRot.w, 1, 1e-6f);
  Deliver(*copy2, {at, Quaternion(0, 3, 0, 0), Vector3(0, 0, 1)});
  EXPECT_NEAR(copy2->state.correctPlayerRot.y, 1, 1e-6f);
  EXPECT_EQ(copy2->state.currentVelocity, Vector3(0, 0, 1));
}

TEST_F(NetworkedObjects, SecondCarComponentStreamsThePoseAndSwitchesRepresentation) {
  for (bool mine : {true, false}) {
    SCOPED_TRACE(mine ? "own" : "opponent");
    td::GameObject* go = Networked(mine, Vector3(5, 0, 5));
    td::GameObject* self = app.CreateGameObject("Self");
    td::GameObject* remote = app.CreateGameObject("Remote");
    auto* plain = go->AddComponent<Plain>();
    auto* car = go->AddComponent<NetworkCarV2>();
    auto* other = go->AddComponent<NetworkTransform>();
    car->selfContained = self;
    car->networkContainer = remote;
    Instantiated(*go, mine);
    EXPECT_EQ(plain->IsEnabled(), mine);
    EXPECT_TRUE(car->IsEnabled());
    EXPECT_TRUE(other->IsEnabled());
    EXPECT_EQ(self->IsActiveSelf(), mine);
    EXPECT_EQ(remote->IsActiveSelf(), !mine);
    EXPECT_EQ(Written(*car).size(), 3u);
  }
  // Without a sender nothing changes, and both set-ups say so.
  td::GameObject* go = Networked(false);
  auto* plain = go->AddComponent<Plain>();
  auto* car = go->AddComponent<NetworkCarV2>();
  auto* spawn = go->AddComponent<MultiplayerSpawnController>();
  spawn->objectsToDisable.emplace_back(go);
  car->OnNetworkInstantiate(td::net::NetworkMessageInfo{});
  spawn->OnNetworkInstantiate(td::net::NetworkMessageInfo{});
  EXPECT_TRUE(plain->IsEnabled());
  EXPECT_TRUE(go->IsActiveSelf());
  EXPECT_FALSE(car->state.hasState);
  EXPECT_TRUE(app.GetLog().Contains("NetworkCarV2: Theirs was created without a sender"));
  EXPECT_TRUE(app.GetLog().Contains("Instantiate Theirs"));
  EXPECT_TRUE(app.GetLog().Contains("MultiplayerSpawnController: Theirs was created without a sender"));

  // A copy that follows an owner: records move it.
  td::GameObject* theirs = Networked(false, Vector3(0, 0, 0));
  auto* follower = theirs->AddComponent<NetworkCarV2>();
  Instantiated(*theirs, false);
  Deliver(*follower, {Vector3(0, 0, 1), Quaternion::Identity(), Vector3::Zero()});
  Steps(40);
  EXPECT_NEAR(theirs->transform()->GetPosition().z, 1, 0.05f);
}

TEST_F(NetworkedObjects, TransformAndSunStreamsSetTheCopyDirectly) {
  td::GameObject* owner = Networked(true, Vector3(1, 2, 3));
  owner->transform()->SetEulerAngles(Vector3(10, 20, 0));
  auto* sendT = owner->AddComponent<NetworkTransform>();
  auto* sendS = owner->AddComponent<NetworkSun>();
  td::GameObject* copy = Networked(false);
  auto* getT = copy->AddComponent<NetworkTransform>();
  auto* getS = copy->AddComponent<NetworkSun>();

  Deliver(*getT, Written(*sendT));
  EXPECT_NEAR(Vector3::Distance(copy->transform()->GetPosition(), Vector3(1, 2, 3)), 0, 1e-5f);
  EXPECT_LT(Quaternion::Angle(copy->transform()->GetRotation(), owner->transform()->GetRotation()), 0.01f);

  owner->transform()->SetEulerAngles(Vector3(45, 0, 0));
  Deliver(*getS, Written(*sendS));
  EXPECT_LT(Quaternion::Angle(copy->transform()->GetRotation(), owner->transform()->GetRotation()), 0.01f);

  Deliver(*getT, {Vector3(NaN, 0, 0), Vector3::Zero()});
  Deliver(*getS, {Vector3(0, INFINITY, 0)});
  EXPECT_NEAR(copy->transform()->GetPosition().x, 1, 1e-5f);
  EXPECT_LT(Quaternion::Angle(copy->transform()->GetRotation(), owner->transform()->GetRotation()), 0.01f);
}

}  // namespace
}  // namespace game
