// SPDX-License-Identifier: MIT
#pragma once
// The room service: the authoritative state of applications, rooms, players, networked
// objects and streams, serving clients over a ServerTransport. In tests and in the
// single-process harness it runs in-process behind an InProcessHub and is pumped by the
// harness once per frame, like each client.
//
// Partitioning: a connection names an application id and a game version; peers of
// different ids or versions never see each other's rooms. Rooms live in a lobby; room
// names are unique within a partition (assigned by the service when not given).
//
// Authority: a peer can change only its own name and properties, its room's properties,
// and instantiate and stream only under its own view ids (the scene views' streams only
// while it is its room's master client); everything a peer sends is decoded
// by the codec and validated here, and refusals are logged and answered.
//
// Test controls: RefuseNextCreate, FailNextConnect, scripted peers (in-service players
// that join, publish properties, instantiate, stream and leave under the same rules as
// clients; what the service sends them is kept in their inbox). Dropping a client's
// connection is done on its transport (InProcessTransport::Sever).

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/log/Log.h"
#include "platform/network/Codec.h"
#include "platform/network/Protocol.h"
#include "platform/network/Transport.h"

namespace td::net {

class RoomService;

struct ServiceSettings {
  CodecLimits limits;
  // Accepted application ids; empty accepts any non-empty id.
  std::vector<std::string> applicationIds;
  uint64_t seed = 1;  // random joins
  // Networked objects one player may own in its room, and all of a room's players
  // together: an instantiation past either is refused with OVER_BUDGET, so one player
  // cannot make every client of the room build objects without end.
  size_t maxObjectsPerPlayer = 32;
  size_t maxObjectsPerRoom = 256;
  // A link that has sent no accepted Connect this long after it opened is closed with
  // TIMEOUT (seconds of service time, see Pump), so idle links do not keep their slots.
  double connectWithinSeconds = 5.0;
};

// Warning lines a peer can cause: a burst of this many, then one more for every
// WARNING_REFILL_SECONDS of service time; what is held back is counted, and said once
// per burst.
inline constexpr double WARNING_BURST = 8;
inline constexpr double WARNING_REFILL_SECONDS = 1.0;

// Lengths beyond which names are refused (bytes).
inline constexpr size_t MAX_NAME_BYTES = 256;
// Encoded size allowed for a room's list of lobby property names.
inline constexpr size_t MAX_LOBBY_LIST_BYTES = 2048;

struct ServiceStats {
  uint64_t framesIn = 0;
  uint64_t bytesIn = 0;
  uint64_t framesOut = 0;
  uint64_t bytesOut = 0;
  uint64_t malformedFrames = 0;
  uint64_t streamRecordsRelayed = 0;  // incoming records accepted (each goes to all others)
  uint64_t streamRecordsDropped = 0;  // not the owner, unknown view, or older than the last
  uint64_t objectsRefused = 0;         // instantiations past a player's or a room's cap
  uint64_t warningsHeldBack = 0;       // peer-caused warning lines over the rate
  uint64_t linksWithoutConnect = 0;    // closed for sending no Connect in time
};

struct RoomSummary {
  std::string name;
  std::vector<int32_t> actors;  // join order
  int32_t masterActor = 0;
  size_t bufferedObjects = 0;
  // What the lobby shows of the room, for a directory shared by several servers.
  std::string gameVersion;        // clients of other versions never meet in it
  Lobby lobby;
  PropertyTable lobbyProperties;  // the lobby-visible custom properties it has
  uint8_t maxPlayers = MAX_PLAYERS_NO_LIMIT;
  bool visible = true;
  bool open = true;
};

// A peer on a link, as the server's operator sees it.
struct PeerSummary {
  LinkId link = 0;
  std::string name;  // the name it connected with
  std::string room;  // "" on the master server
  int32_t actor = 0;
};

// A player run by the service itself, for tests. Each call acts at once, exactly as the
// matching operation from a client would when the service handles it.
class ScriptedPeer {
 public:
  const std::string& Name() const { return name_; }
  int32_t ActorNumber() const;  // 0 outside a room
  std::string RoomName() const;  // "" outside a room

  void SetProperties(const PropertyTable& changes);
  void SetName(std::string name);
  bool JoinRoom(std::string_view roomName);
  bool JoinRandom(const PropertyTable& expected, uint8_t expectedMaxPlayers = 0,
                  MatchMode mode = MatchMode::RANDOM, const Lobby& lobby = {});
  // The new room's name, or "" when refused.
  std::string CreateRoom(const RoomOptions& options, std::string_view name = {},
                         const Lobby& lobby = {});
  // The first view id of the new object, or 0 when the service refused it.
  int32_t Instantiate(std::string_view resourceName, Vector3 position = {},
                      Quaternion rotation = {}, std::vector<NetValue> data = {});
  // Sends a record with the view's next sequence number, or with the one given.
  void Stream(int32_t viewId, std::vector<NetValue> items);
  void StreamWithSequence(int32_t viewId, uint32_t sequence, std::vector<NetValue> items);
  void Leave();
  void Disconnect();  // leaves the service for good; the peer object stays valid

  // What the service sent to this peer, oldest first.
  const std::vector<ServerMessage>& Inbox() const { return inbox_; }
  void ClearInbox() { inbox_.clear(); }

 private:
  friend class RoomService;
  ScriptedPeer(RoomService& service, uint64_t peerId, std::string name)
      : service_(service), peerId_(peerId), name_(std::move(name)) {}

  RoomService& service_;
  uint64_t peerId_;
  std::string name_;
  std::vector<ServerMessage> inbox_;
  std::map<int32_t, uint32_t> sequences_;
  int32_t nextViewSlot_ = 1;
  bool gone_ = false;
};

class RoomService {
 public:
  // The transport and log are not owned and must outlive the service.
  RoomService(Log& log, ServerTransport& transport, ServiceSettings settings = {});
  ~RoomService();
  RoomService(const RoomService&) = delete;
  RoomService& operator=(const RoomService&) = delete;

  // Networked templates that may be instantiated, with the number of views each carries
  // (at least 1). Anything else is refused and logged.
  void RegisterTemplate(std::string resourceName, int viewCount = 1);

  // Handles everything that arrived since the last pump. `nowSeconds` is the service's
  // clock (any origin, never going back), which times the Connect deadline and the
  // warning rate; Pump() keeps the time of the last pump.
  void Pump();
  void Pump(double nowSeconds);

  void RefuseNextCreate() { refuseNextCreate_ = true; }
  void FailNextConnect(DisconnectCause cause = DisconnectCause::CONNECT_REFUSED) {
    failNextConnect_ = cause;
  }
  // A connected player of that application and version; the reference stays valid for
  // the service's lifetime.
  ScriptedPeer& AddScriptedPeer(std::string_view applicationId, std::string_view gameVersion,
                                std::string name);

  std::vector<RoomSummary> Rooms() const;  // in creation order
  std::vector<PeerSummary> Peers() const;  // the linked peers, in connection order
  // Closes the link of every linked peer with exactly that name (SERVER_CLOSED), and takes
  // it out of its room at once, as if it had left; how many there were.
  size_t Kick(std::string_view name);
  size_t PeerCount() const { return peers_.size(); }
  const ServiceStats& Stats() const { return stats_; }
  const CodecLimits& Limits() const { return settings_.limits; }

 private:
  friend class ScriptedPeer;

  struct NetObject {
    int32_t owner = 0;
    InstantiatedEvent event;  // replayed to later joiners
    Bytes encoded;            // the same, encoded once
  };
  // One view id of a networked object: what a stream record of that view is checked
  // against, found with one lookup. Each view of an object numbers its records on its own.
  struct ViewRecord {
    int32_t object = 0;         // first view id of its object
    int32_t owner = 0;          // the object's owner (fixed: objects go with their owner)
    uint32_t lastSequence = 0;  // last relayed record's sequence number
    bool streamed = false;      // a record of this view has been relayed
  };
  struct Peer;
  struct RoomRecord {
    uint64_t id = 0;
    std::string name;
    std::string partition;
    Lobby lobby;
    PropertyTable properties;
    std::vector<std::string> lobbyProperties;
    uint8_t maxPlayers = 0;
    bool visible = true;
    bool open = true;
    std::map<int32_t, uint64_t> actors;  // actor -> peer id, in join order
    std::vector<Peer*> members;          // the same peers in the same order
    std::vector<LinkId> memberLinks;     // the linked members' links in that order, for delivery
    size_t scriptedMembers = 0;          // members without a link
    int32_t nextActor = 0;
    int32_t masterActor = 0;
    std::map<int32_t, NetObject> objects;  // by first view id
    std::vector<int32_t> objectOrder;      // creation order
    std::unordered_map<int32_t, ViewRecord> views;  // every view id of the room's objects
    // Last relayed sequence number of each scene view, from the current master only.
    std::map<int32_t, uint32_t> sceneSequence;
  };
  struct Peer {
    uint64_t id = 0;
    LinkId link = 0;                  // 0 for scripted peers
    ScriptedPeer* scripted = nullptr;
    bool connected = false;
    std::string partition;            // application id and game version
    std::string name;
    PropertyTable properties;
    uint64_t room = 0;                // 0: on the master server
    RoomRecord* roomRecord = nullptr; // the same room, held while the peer is in it
    int32_t actor = 0;
    size_t ownedObjects = 0;          // in its room; they go when it leaves
    double warningTokens = WARNING_BURST;
    double warningsCountedAt = 0;     // service time the tokens were last refilled
    uint64_t warningsHeld = 0;        // held back since its last logged warning
  };

  void HandleMessage(Peer& peer, ClientMessage& message);
  // A line about something the peer sent, within the peer's warning rate.
  void WarnAbout(Peer& peer, LogLevel level, const std::string& line);
  void CloseLinksWithoutConnect();
  // Test controls apply to clients' connects only, not to AddScriptedPeer.
  void HandleConnect(Peer& peer, ConnectOp& op, bool applyTestControls = true);
  void RefuseConnect(Peer& peer, DisconnectCause cause, const std::string& why);
  void HandleJoinRandom(Peer& peer, const JoinRandomOp& op);
  void HandleJoinRoom(Peer& peer, const JoinRoomOp& op);
  void HandleCreate(Peer& peer, CreateRoomOp& op);
  void HandleLeave(Peer& peer);
  void HandlePlayerProperties(Peer& peer, const SetPlayerPropertiesOp& op);
  void HandleRoomProperties(Peer& peer, const SetRoomPropertiesOp& op);
  void HandleInstantiate(Peer& peer, InstantiateOp& op);
  void HandleStream(Peer& peer, StreamOp& op);
  // The checks of a stream record (a room, a view the peer owns or a scene view while it is
  // the master, a newer sequence number); counts it relayed or dropped and keeps its
  // sequence number when it passes.
  bool AcceptStream(Peer& peer, RoomRecord* room, int32_t viewId, uint32_t sequence);
  // Relays a well-formed stream record as it came, without decoding its items; false when
  // it needs the decoded message (the peer is not connected yet, or scripted members want
  // the event itself).
  bool RelayStreamBytes(Peer& peer, const StreamRecordBytes& record);
  void HandlePlayerName(Peer& peer, SetPlayerNameOp& op);

  void Join(Peer& peer, RoomRecord& room);
  void RemoveFromRoom(Peer& peer);
  void RemovePeer(uint64_t peerId);
  bool IsFull(const RoomRecord& room) const;
  RoomRecord* RoomOf(const Peer& peer);
  std::string RoomKey(const std::string& partition, std::string_view name) const;
  PlayerRecord RecordOf(const Peer& peer) const;

  void SendTo(Peer& peer, const ServerMessage& message, Channel channel = Channel::RELIABLE);
  void SendEncoded(Peer& peer, const ServerMessage& message, const Bytes& bytes, Channel channel);
  // To everyone in the room but `except` (nullptr: nobody excepted); encoded once.
  void Broadcast(RoomRecord& room, const ServerMessage& message, const Peer* except,
                 Channel channel = Channel::RELIABLE);
  // One encoded frame to the room's linked members but `except`.
  void SendToLinks(RoomRecord& room, const std::shared_ptr<const Bytes>& frame, const Peer* except, Channel channel);

  Log& log_;
  ServerTransport& transport_;
  ServiceSettings settings_;
  std::mt19937_64 random_;
  std::map<std::string, int, std::less<>> templates_;

  std::map<uint64_t, Peer> peers_;  // node-based: rooms' member lists point into it
  std::unordered_map<LinkId, Peer*> peerByLink_;  // into peers_
  uint64_t nextPeer_ = 1;
  std::map<uint64_t, std::unique_ptr<RoomRecord>> rooms_;  // by id = creation order
  std::unordered_map<std::string, uint64_t> roomByKey_;
  uint64_t nextRoom_ = 1;
  std::vector<std::unique_ptr<ScriptedPeer>> scripted_;

  bool refuseNextCreate_ = false;
  std::optional<DisconnectCause> failNextConnect_;
  ServiceStats stats_;
  std::vector<ServerTransportEvent> polled_;
  std::vector<uint64_t> closing_;  // links closed by us, their peers removed after the pump
  double now_ = 0;                 // service time of the last pump
  // Links not yet connected, by the time they opened (so oldest first).
  std::deque<std::pair<double, uint64_t>> awaitingConnect_;
};

}  // namespace td::net
