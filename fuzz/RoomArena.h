// SPDX-License-Identifier: MIT
#pragma once
// The room service with an attacking peer beside two honest players, on whichever
// transport a target gives it (fuzz/room.cpp in-process, fuzz/room_udp.cpp over UDP). Ann and Ben share the
// room "arena"; each has properties, owns a networked object and has streamed on its
// views. The input then drives one attacker on a real link: raw frames, well-formed
// messages of every kind aimed at the honest players' names, room, view ids and sequence
// numbers, pumps and reconnects. Afterwards the honest players must be untouched:
//   - nothing reached them that only their own actions could cause (no change of their
//     properties, no record or object under their view ids, no departure, no answer to an
//     operation they did not make);
//   - both are still in "arena" with their actor numbers, Ann still the master;
//   - their streams and property changes still reach each other;
//   - a newcomer sees both with exactly their properties and their objects as created;
//   - the room holds no more objects than its cap, and no log line carries a peer's text
//     whole.
//
// Input: the first byte's low bit says whether the attacker starts connected and inside
// "arena"; then commands, each one byte (a raw frame, one message, a pump or a reconnect)
// followed by the bytes it reads.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "platform/network/Codec.h"
#include "platform/network/Protocol.h"
#include "platform/network/RoomService.h"
#include "platform/network/Transport.h"

namespace td::fuzz {

using namespace td::net;

inline const std::string APP = "app";
inline const std::string VERSION = "1.0";
inline const std::string ROOM = "arena";

inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "honest players disturbed: %s\n", what);
  std::abort();
}

// Reads the input front to back; past the end every read gives zeros.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Done() const { return pos_ >= size_; }
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  uint32_t U32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
    return v;
  }
  std::vector<uint8_t> Bytes(size_t n) {
    n = std::min(n, size_ - std::min(pos_, size_));
    std::vector<uint8_t> out(data_ + pos_, data_ + pos_ + n);
    pos_ += n;
    return out;
  }
  std::string Text() {
    std::vector<uint8_t> b = Bytes(Byte() % 24);
    return std::string(b.begin(), b.end());
  }
  // One of the given texts most of the time, else a text from the input.
  std::string Pick(std::initializer_list<const char*> known) {
    uint8_t b = Byte();
    if (b % 4 == 3) return Text();
    return *(known.begin() + (b / 4) % known.size());
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Small limits, so that budgets, caps and frame sizes are within reach of short inputs.
inline ServiceSettings ArenaSettings() {
  ServiceSettings s;
  s.limits.maxMessageBytes = 2048;
  s.limits.maxPlayerPropertyBytes = 512;
  s.limits.maxRoomPropertyBytes = 512;
  s.maxObjectsPerPlayer = 3;
  s.maxObjectsPerRoom = 6;
  NormalizeLimits(s.limits);
  return s;
}
// Longest line the service may write about anything a peer sent.
inline constexpr size_t MAX_LOG_LINE = 512;

// What the arena runs on: a room service behind some transport, with the Car (two views)
// and Flag (one view) templates, and attacker links to it.
class ArenaNet {
 public:
  virtual ~ArenaNet() = default;
  virtual RoomService& Service() = 0;
  virtual Log& GetLog() = 0;
  // A new link to the service, opened.
  virtual std::unique_ptr<Transport> OpenLink() = 0;
  // Pumps the service once everything the attacker sent has reached it (bounded).
  virtual void Pump() = 0;
};

struct Honest {
  ScriptedPeer* peer = nullptr;
  int32_t actor = 0;
  PropertyTable properties;
  InstantiatedEvent object;  // as the service announces it
};

class Arena {
 public:
  explicit Arena(ArenaNet& net) : net_(net) {
    Service().RegisterTemplate("Car", 2);
    Service().RegisterTemplate("Flag", 1);
    net_.GetLog().SetKeepLimit(64);
    net_.GetLog().AddSink([this](LogLevel, std::string_view line) { longestLine_ = std::max(longestLine_, line.size()); });
    ann_.peer = &Service().AddScriptedPeer(APP, VERSION, "Ann");  // kept by the service
    ben_.peer = &Service().AddScriptedPeer(APP, VERSION, "Ben");
  }

  RoomService& Service() { return net_.Service(); }

  // Ann creates "arena", Ben joins; each publishes properties, creates an object and streams.
  void SetUpHonestPlayers() {
    ann_.properties = {{"colour", int32_t{3}}, {"car", "Car"}};
    ben_.properties = {{"colour", int32_t{5}}, {"score", int64_t{120}}};
    ann_.peer->SetProperties(ann_.properties);
    ben_.peer->SetProperties(ben_.properties);
    RoomOptions options;
    options.customProperties = {{"track", "hills"}};
    options.lobbyProperties = {"track"};
    Require(ann_.peer->CreateRoom(options, ROOM) == ROOM, "setup: create");
    Require(ben_.peer->JoinRoom(ROOM), "setup: join");
    ann_.actor = ann_.peer->ActorNumber();
    ben_.actor = ben_.peer->ActorNumber();
    const int32_t annView = ann_.peer->Instantiate("Car", {1, 2, 3}, {}, {NetValue("red")});
    const int32_t benView = ben_.peer->Instantiate("Flag", {4, 5, 6}, {}, {NetValue(int32_t{7})});
    Require(annView != 0 && benView != 0, "setup: instantiate");
    ann_.object = InstantiatedEvent{"Car", {1, 2, 3}, {}, 0, {annView, annView + 1}, ann_.actor, {NetValue("red")}};
    ben_.object = InstantiatedEvent{"Flag", {4, 5, 6}, {}, 0, {benView}, ben_.actor, {NetValue(int32_t{7})}};
    for (int i = 0; i < 3; ++i) {
      ann_.peer->Stream(annView, {NetValue(float(i))});
      ann_.peer->Stream(annView + 1, {NetValue(float(i))});
      ben_.peer->Stream(benView, {NetValue(int32_t{i})});
    }
    ann_.peer->ClearInbox();
    ben_.peer->ClearInbox();
  }

  void Attack(Reader& in) {
    attacker_ = net_.OpenLink();
    if (in.Byte() & 1) {
      Send(ConnectOp{PROTOCOL_VERSION, APP, VERSION, "Mallory", {}});
      Send(JoinRoomOp{ROOM});
      Pump();
    }
    int commands = 0;
    while (!in.Done() && ++commands <= 64) {
      const uint8_t command = in.Byte();
      switch (command % 8) {
        case 0: {  // a raw frame
          // Bit 4: a frame of up to 8 KB, past the service's largest.
          const std::vector<uint8_t> frame =
              command & 16 ? std::vector<uint8_t>(size_t{in.Byte()} * 32, in.Byte()) : in.Bytes(in.Byte());
          attacker_->Send(command & 8 ? Channel::UNRELIABLE_SEQUENCED : Channel::RELIABLE, frame);
          break;
        }
        case 6:
          Pump();
          break;
        case 7:  // a new link, as a reconnecting or second client
          if (command & 8) attacker_->Close();
          attacker_ = net_.OpenLink();
          attackerActor_ = 0;
          break;
        default:
          Send(Message(in, command >> 3));
          break;
      }
    }
    Pump();
    Pump();
  }

  void CheckHonestPlayersUntouched() {
    for (const Honest* h : {&ann_, &ben_}) CheckInbox(*h);
    Require(ann_.peer->ActorNumber() == ann_.actor && ben_.peer->ActorNumber() == ben_.actor, "actor numbers");
    Require(ann_.peer->RoomName() == ROOM && ben_.peer->RoomName() == ROOM, "room membership");
    const std::vector<RoomSummary> rooms = Service().Rooms();
    auto arena = std::find_if(rooms.begin(), rooms.end(), [](const RoomSummary& r) { return r.name == ROOM; });
    Require(arena != rooms.end(), "the room is gone");
    Require(arena->masterActor == ann_.actor, "master changed");
    Require(arena->bufferedObjects <= ArenaSettings().maxObjectsPerRoom, "the room holds more objects than its cap");
    Require(longestLine_ <= MAX_LOG_LINE, "a log line carries a peer's text whole");
    for (const Honest* h : {&ann_, &ben_}) {
      Require(std::count(arena->actors.begin(), arena->actors.end(), h->actor) == 1, "listed in the room");
    }

    // Their streams and changes still go through: no sequence number was taken from them.
    ann_.peer->ClearInbox();
    ben_.peer->ClearInbox();
    ann_.peer->Stream(ann_.object.viewIds[0], {NetValue("lap")});
    ben_.peer->Stream(ben_.object.viewIds[0], {NetValue("lap")});
    ann_.peer->SetProperties({{"lap", int32_t{2}}});
    ann_.properties["lap"] = int32_t{2};
    Require(Relayed(*ben_.peer, ann_) && Relayed(*ann_.peer, ben_), "an honest stream record was dropped");
    bool lapSeen = false;
    for (const ServerMessage& m : ben_.peer->Inbox()) {
      if (auto* p = std::get_if<PlayerPropertiesEvent>(&m)) lapSeen |= p->actorNumber == ann_.actor && !p->replace;
    }
    Require(lapSeen, "an honest property change was not passed on");

    // A newcomer sees them exactly as they made themselves.
    ScriptedPeer& newcomer = Service().AddScriptedPeer(APP, VERSION, "Nia");
    Require(newcomer.JoinRoom(ROOM), "a newcomer cannot join");
    int players = 0, objects = 0;
    for (const ServerMessage& m : newcomer.Inbox()) {
      if (auto* p = std::get_if<RoomPlayerEvent>(&m)) {
        for (const Honest* h : {&ann_, &ben_}) {
          if (p->player.actorNumber != h->actor) continue;
          ++players;
          Require(p->player.name == h->peer->Name() && p->player.properties == h->properties, "properties");
        }
      } else if (auto* o = std::get_if<InstantiatedEvent>(&m)) {
        for (const Honest* h : {&ann_, &ben_}) {
          if (o->viewIds.empty() || o->viewIds[0] != h->object.viewIds[0]) continue;
          ++objects;
          const InstantiatedEvent& e = h->object;
          Require(o->resourceName == e.resourceName && o->viewIds == e.viewIds && o->ownerActor == e.ownerActor &&
                      o->data == e.data && o->position.x == e.position.x && o->position.z == e.position.z,
                  "an honest object was changed");
        }
      }
    }
    Require(players == 2 && objects == 2, "a newcomer does not see both players and both objects");
  }

 private:
  void Pump() {
    net_.Pump();
    std::vector<TransportEvent> events;
    attacker_->Poll(events);
    for (const TransportEvent& e : events) {
      if (e.kind != TransportEvent::Kind::MESSAGE) continue;
      DecodeResult<ServerMessage> decoded = DecodeServerMessage(e.bytes, Service().Limits());
      Require(decoded.Ok(), "the service sent a frame that does not decode");
      if (auto* joined = std::get_if<JoinedRoomEvent>(&*decoded.message)) attackerActor_ = joined->localActor;
      if (std::holds_alternative<LeftRoomEvent>(*decoded.message)) attackerActor_ = 0;
    }
  }

  void Send(const ClientMessage& message) {
    EncodeResult encoded = EncodeClientMessage(message, Service().Limits());
    if (!encoded.Ok()) return;
    const bool stream = std::holds_alternative<StreamOp>(message);
    attacker_->Send(stream ? Channel::UNRELIABLE_SEQUENCED : Channel::RELIABLE, encoded.bytes);
  }

  NetValue Value(Reader& in) {
    switch (in.Byte() % 6) {
      case 0: return NetValue();
      case 1: return NetValue(int32_t(in.U32()));
      case 2: return NetValue(int64_t(in.U32()) << 16);
      case 3: return NetValue(in.Text());
      case 4: return NetValue(in.Bytes(in.Byte()));
      default: return NetValue(float(in.Byte()));
    }
  }

  PropertyTable Table(Reader& in) {
    PropertyTable t;
    for (int n = in.Byte() % 4; n > 0; --n) t[in.Pick({"colour", "car", "score", "lap", "track", ""})] = Value(in);
    return t;
  }

  // A view id worth trying: the honest players' own, the attacker's range, or any.
  int32_t ViewId(Reader& in) {
    const uint8_t b = in.Byte();
    switch (b % 5) {
      case 0: return ann_.object.viewIds[b / 5 % 2];
      case 1: return ben_.object.viewIds[0];
      case 2: return attackerActor_ * VIEW_ID_RANGE + 1 + b / 5 % 3;
      case 3: return int32_t(b / 5) * VIEW_ID_RANGE + in.Byte() % 4;
      default: return int32_t(in.U32());
    }
  }

  uint32_t Sequence(Reader& in) {
    const uint8_t b = in.Byte();
    const uint32_t picks[] = {0, 1, 3, 4, 0x7fffffffu, 0x80000000u, 0x80000003u, 0xffffffffu};
    return b < 200 ? picks[b % 8] : in.U32();
  }

  ClientMessage Message(Reader& in, uint8_t kind) {
    // The last kind renames the attacker (honest names included in the picks, and
    // control characters from the input); the others go by kind % 9.
    if (kind == 31) return SetPlayerNameOp{in.Pick({"Ann", "Ben", "", "Mallory\nAnn"})};
    switch (kind % 9) {
      case 0: {
        ConnectOp op;
        op.protocolVersion = in.Byte() < 240 ? PROTOCOL_VERSION : in.Byte();
        op.applicationId = in.Pick({"app", "", "other"});
        op.gameVersion = in.Pick({"1.0", "2.0"});
        op.playerName = in.Pick({"Ann", "Ben", "Mallory"});
        op.properties = Table(in);
        return op;
      }
      case 1: {
        JoinRandomOp op;
        op.expectedProperties = Table(in);
        op.expectedMaxPlayers = in.Byte() % 4;
        op.mode = in.Byte() & 1 ? MatchMode::RANDOM : MatchMode::FILL_ROOM;
        op.lobby.name = in.Pick({"", "other"});
        return op;
      }
      case 2: return JoinRoomOp{in.Pick({"arena", "room-1", ""})};
      case 3: {
        CreateRoomOp op;
        op.roomName = in.Pick({"arena", "", "side"});
        op.options.maxPlayers = in.Byte() % 4;
        const uint8_t flags = in.Byte();
        op.options.visible = flags & 1;
        op.options.open = flags & 2;
        op.options.customProperties = Table(in);
        for (int n = in.Byte() % 3; n > 0; --n) op.options.lobbyProperties.push_back(in.Pick({"track", "colour"}));
        return op;
      }
      case 4: return LeaveRoomOp{};
      case 5: return SetPlayerPropertiesOp{Table(in)};
      case 6: return SetRoomPropertiesOp{Table(in)};
      case 7: {
        InstantiateOp op;
        op.resourceName = in.Pick({"Car", "Flag", "Tank"});
        for (int n = in.Byte() % 4; n > 0; --n) op.viewIds.push_back(ViewId(in));
        for (int n = in.Byte() % 3; n > 0; --n) op.data.push_back(Value(in));
        return op;
      }
      default: {
        StreamOp op;
        op.viewId = ViewId(in);
        op.sequence = Sequence(in);
        for (int n = in.Byte() % 3; n > 0; --n) op.items.push_back(Value(in));
        return op;
      }
    }
  }

  // What may reach an honest player who did nothing while the attacker acted: the
  // attacker's joins, leaves, properties, room property changes, objects and records, and
  // nothing of theirs.
  void CheckInbox(const Honest& h) {
    auto honestActor = [&](int32_t actor) { return actor == ann_.actor || actor == ben_.actor; };
    auto honestView = [&](int32_t view) {
      for (const Honest* o : {&ann_, &ben_}) {
        if (std::count(o->object.viewIds.begin(), o->object.viewIds.end(), view)) return true;
      }
      return false;
    };
    for (const ServerMessage& m : h.peer->Inbox()) {
      if (auto* p = std::get_if<PlayerPropertiesEvent>(&m)) {
        Require(!honestActor(p->actorNumber), "an honest player's properties changed");
      } else if (auto* s = std::get_if<StreamRelayEvent>(&m)) {
        Require(!honestActor(s->senderActor) && !honestView(s->viewId) && OwnerOfViewId(s->viewId) == s->senderActor,
                "a record relayed under a view its sender does not own");
      } else if (auto* o = std::get_if<InstantiatedEvent>(&m)) {
        Require(!honestActor(o->ownerActor), "an object created in an honest player's name");
        for (int32_t view : o->viewIds) {
          Require(!honestView(view) && OwnerOfViewId(view) == o->ownerActor, "an object under views of another");
        }
      } else if (auto* d = std::get_if<ObjectsDestroyedEvent>(&m)) {
        for (int32_t view : d->firstViewIds) Require(!honestView(view), "an honest object destroyed");
      } else if (auto* l = std::get_if<PlayerLeftEvent>(&m)) {
        Require(!honestActor(l->actorNumber) && l->masterActor == ann_.actor, "an honest player left");
      } else if (auto* j = std::get_if<PlayerJoinedEvent>(&m)) {
        Require(!honestActor(j->player.actorNumber), "an honest actor number given again");
      } else if (auto* n = std::get_if<PlayerNameEvent>(&m)) {
        Require(!honestActor(n->actorNumber), "an honest player's name changed");
      } else if (auto* r = std::get_if<RoomPropertiesEvent>(&m)) {
        Require(!r->replace, "a correction meant for the attacker");
      } else {
        Require(false, "an answer to an operation the honest player did not make");
      }
    }
  }

  // The last stream record `to` received came from `from`'s first view, just now.
  static bool Relayed(const ScriptedPeer& to, const Honest& from) {
    for (const ServerMessage& m : to.Inbox()) {
      auto* s = std::get_if<StreamRelayEvent>(&m);
      if (s && s->viewId == from.object.viewIds[0] && s->senderActor == from.actor) return true;
    }
    return false;
  }

  ArenaNet& net_;
  Honest ann_, ben_;
  std::unique_ptr<Transport> attacker_;
  int32_t attackerActor_ = 0;
  size_t longestLine_ = 0;
};

// One input against a fresh net: the honest players set up, the attack, the checks.
inline void Play(ArenaNet& net, const uint8_t* data, size_t size) {
  Reader in(data, size);
  Arena arena(net);
  arena.SetUpHonestPlayers();
  arena.Attack(in);
  arena.CheckHonestPlayersUntouched();
}

}  // namespace td::fuzz
