// SPDX-License-Identifier: MIT
#include "app/scenario/ScenarioPeers.h"

#include <cmath>

#include "app/scenario/ScenarioText.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/text/Numbers.h"
#include "platform/network/LocalRoomServer.h"
#include "platform/network/NetworkService.h"
#include "platform/network/NetworkView.h"
#include "platform/network/RoomService.h"

namespace td::scenario {

using namespace actions;

// Gives the reason scripted players cannot be used, or nullopt when they can. Join and Leave call
// it first, which is what lets them use game and network.Server() without further null checks.
std::optional<std::string> ScenarioPeers::Ready() const {
  if (!game) return std::string("scripted players need the game's room support, and this runner has none");
  auto& network = app_.GetService<net::NetworkService>();
  if (!network.Server()) return std::string("scripted players need the in-process room service (not a --server run)");
  return std::nullopt;
}

// Everything that can be refused without the room service is checked before AddScriptedPeer. From
// there on each failure disconnects the new peer before returning. The maps are written only at
// the end, so a failed join leaves no entry and the same name can be tried again.
std::optional<std::string> ScenarioPeers::Join(const std::string& name, const PeerJoin& join) {
  if (auto why = Ready()) return why;
  if (peers_.count(name)) return "scripted player " + name + " has joined already";
  auto& network = app_.GetService<net::NetworkService>();
  const std::string carTemplate = game->CarTemplate(join.car);
  if (carTemplate.empty()) return "the catalogue has no car " + Quote(join.car);
  Scripted s;
  s.carTemplate = carTemplate;
  if (!game->SpawnPoint(s.position, s.rotation)) return "the level has no free multiplayer spawn point for " + name;
  net::RoomService& service = network.Server()->Service();
  const net::NetworkSettings& settings = network.Settings();
  net::ScriptedPeer& peer = service.AddScriptedPeer(settings.applicationId, game->GameVersion(), join.nickname);
  s.peer = &peer;
  peer.SetProperties(game->PlayerProperties(join.car, join.nickname, join.tuningState));
  // The room the game's own client is in takes precedence, so that the scripted player ends up
  // beside it. Without one, the player goes through free ride matchmaking.
  std::optional<net::Room> room = network.HasClient() ? network.Client().CurrentRoom() : std::nullopt;
  if (room) {
    if (!peer.JoinRoom(room->name)) {
      peer.Disconnect();
      return "scripted player " + name + " could not join the game's room " + Quote(room->name);
    }
  } else {
    const net::RoomOptions options = game->FreeRideRoom();
    // CreateRoom runs only when JoinRandom found nothing; an empty result from it means that
    // failed too.
    if (!peer.JoinRandom(options.customProperties, options.maxPlayers, net::MatchMode::RANDOM, game->RoomLobby()) &&
        peer.CreateRoom(options, {}, game->RoomLobby()).empty()) {
      peer.Disconnect();
      return "scripted player " + name + " found no free ride room and could not create one";
    }
  }
  s.view = peer.Instantiate(carTemplate, s.position, s.rotation);
  if (s.view == 0) {
    peer.Disconnect();
    return "the room service refused the car of " + name;
  }
  // One nickname can map to several actors, in join order. Leave keeps these entries, so Check can
  // still look for a car left behind by a departed player.
  actorsByNickname_[join.nickname].push_back(peer.ActorNumber());
  peers_[name] = s;
  return std::nullopt;
}

// Sends the rotation already held in s, which Join took from the spawn point; only position and
// velocity change per call.
void ScenarioPeers::Stream(Scripted& s, const Vector3& position, const Vector3& velocity) {
  s.position = position;
  s.peer->Stream(s.view, game->CarRecord(s.carTemplate, position, s.rotation, velocity));
}

std::optional<std::string> ScenarioPeers::Leave(const std::string& name) {
  if (auto why = Ready()) return why;
  auto it = peers_.find(name);
  if (it == peers_.end()) return "no scripted player " + name;
  it->second.peer->Disconnect();
  peers_.erase(it);
  return std::nullopt;
}

// Returns the first match, or nullptr when the actor owns no live networked view.
GameObject* ScenarioPeers::CarOf(int32_t actor) const {
  for (net::NetworkView* view : app_.FindObjectsOfType<net::NetworkView>()) {
    if (!view->IsNetworked() || view->OwnerActor() != actor || !Alive(Ref<net::NetworkView>(view))) continue;
    // A car may carry views on nested objects. Climbing while the parent has a view too gives the
    // top of that chain: from a wheel view under a car view, the car.
    Transform* root = view->transform();
    while (root->GetParent() && root->GetParent()->gameObject()->GetComponent<net::NetworkView>()) root = root->GetParent();
    return root->gameObject();
  }
  return nullptr;
}

// Returns nullopt when the expectation holds, else the reason. `found` is written only once there
// is something to report, so the earlier errors leave it untouched.
std::optional<std::string> ScenarioPeers::Check(const ExpectOpponent& e, std::string& found) {
  if (!game) return std::string("opponents need the game's room support, and this runner has none");
  auto& network = app_.GetService<net::NetworkService>();
  std::optional<int32_t> actor;
  if (network.HasClient() && network.Client().InRoom()) {
    // If several remote players share the nickname, the last one listed wins.
    for (const net::Player& p : network.Client().Players())
      if (!p.isLocal && game->Nickname(p.properties) == e.nickname) actor = p.actorNumber;
  }
  GameObject* car = actor ? CarOf(*actor) : nullptr;
  if (!car) {  // a player gone keeps no car
    auto used = actorsByNickname_.find(e.nickname);
    if (used != actorsByNickname_.end())
      for (int32_t a : used->second)
        if (!car) car = CarOf(a);
  }
  // An existence check ends here; component and property are not looked at.
  if (e.exists) {
    found = "opponent " + Quote(e.nickname) + (car ? " has a car" : " has no car");
    if ((car != nullptr) == *e.exists) return std::nullopt;
    return "expected opponent " + Quote(e.nickname) + (*e.exists ? " to have a car" : " to have no car") + ", " +
           (car ? "found " + Quote(car->GetName()) : std::string("found none"));
  }
  if (!car) return "no opponent " + Quote(e.nickname) + " with a car in the room";
  Component* c = nullptr;
  for (Component* candidate : car->GetComponentsInChildren<Component>(true)) {
    // Walking up the base types lets a script name a base class and match a derived component.
    for (const TypeInfo* t = &candidate->GetType(); t && !c; t = t->Base())
      if (t->Name() == e.component) c = candidate;
    if (c) break;
  }
  if (!c) return "the car of opponent " + Quote(e.nickname) + " has no " + e.component;
  const PropertyInfo* p = c->GetType().FindProperty(e.property);
  if (!p) return c->GetType().Name() + " has no property " + Quote(e.property);
  const Value v = p->get(*c);
  found = "opponent " + Quote(e.nickname) + " " + e.component + "." + e.property + " " + DescribeValue(v);
  // The expected value's kind picks the comparison, and a found value of another kind is a
  // mismatch. With equals 0.5 and tolerance 0.0001, 0.50005 passes and 0.501 fails.
  const bool same = e.equals.IsNumber() ? v.IsNumber() && std::fabs(v.AsFloat() - e.equals.AsFloat()) <= e.tolerance
                    : e.equals.Kind() == ValueKind::BOOL ? v.Kind() == ValueKind::BOOL && v.AsBool() == e.equals.AsBool()
                                                         : v.Kind() == ValueKind::STRING && v.AsString() == e.equals.AsString();
  if (same) return std::nullopt;
  return "expected opponent " + Quote(e.nickname) + " " + e.component + "." + e.property + " == " +
         DescribeValue(e.equals) + ", found " + DescribeValue(v);
}

}  // namespace td::scenario
