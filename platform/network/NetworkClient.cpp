// SPDX-License-Identifier: MIT
#include "platform/network/NetworkClient.h"

#include <algorithm>
#include <tuple>
#include <type_traits>

#include "engine/text/Strings.h"
#include "platform/network/Codec.h"

namespace td::net {

namespace {

// Runs a game's connection to the room service as a state machine driven by Pump. Requests check
// state_ and then send an operation or queue a local event; the outcome comes back through Pump,
// which runs the queued events, hands decoded frames to HandleMessage and then writes the streams
// of views this player owns. HandleMessage updates state_ and room_ before it calls listeners, so
// a callback sees the new situation and may make the next request. epoch_ changes when a
// connection ends or moves to another server, which lets queued events and half-read batches
// notice that they are stale.
constexpr const char* PREFIX = "Network: ";

bool HasEmptyKey(const PropertyTable& table) {
  return table.find(std::string_view()) != table.end();
}

// Checks that all ids lie in the owner's range. For owner 3 the ids 3001 to 3999 pass, 4001
// belongs to actor 4, and 3000 is refused because slot 0 of a range is not used. An empty list
// fails as well, which CreateRemoteObject relies on when it takes the first id.
bool ViewIdsValid(const std::vector<int32_t>& ids, int32_t owner) {
  if (ids.empty()) return false;
  for (int32_t id : ids) {
    if (OwnerOfViewId(id) != owner || id % VIEW_ID_RANGE == 0) return false;
  }
  return true;
}

}  // namespace

const char* ClientStateName(ClientState state) {
  switch (state) {
    case ClientState::DISCONNECTED: return "DISCONNECTED";
    case ClientState::CONNECTING: return "CONNECTING";
    case ClientState::ON_MASTER: return "ON_MASTER";
    case ClientState::JOINING: return "JOINING";
    case ClientState::IN_ROOM: return "IN_ROOM";
    case ClientState::LEAVING: return "LEAVING";
    case ClientState::DISCONNECTING: return "DISCONNECTING";
  }
  return "UNKNOWN";
}

NetworkClient::NetworkClient(Log& log, std::unique_ptr<Transport> transport,
                             NetworkSettings settings)
    : log_(log), transport_(std::move(transport)), settings_(std::move(settings)), address_(settings_.serverAddress) {
  // The limits are adjusted before anything is encoded or measured against them, and the log says
  // what changed.
  std::string changed = NormalizeLimits(settings_.limits);
  if (!changed.empty()) log_.Warning(std::string(PREFIX) + "settings adjusted: " + changed);
  // The lower bound keeps the period of 1.0 / streamRate in Pump finite: a setting of 0 becomes 1
  // round per second.
  settings_.streamRate = std::clamp(settings_.streamRate, 1, 60);
}

NetworkClient::~NetworkClient() {
  // Closes the link without telling the listeners, which may be gone by now. Objects of the room
  // are not destroyed through the factory here.
  if (transport_) transport_->Close();
}

// ---- wiring ---------------------------------------------------------------------------

void NetworkClient::AddListener(NetworkCallbacks* listener) {
  // Null and repeated listeners are ignored, so one RemoveListener call undoes any number of adds.
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
    listeners_.push_back(listener);
  }
}

void NetworkClient::RemoveListener(NetworkCallbacks* listener) {
  auto it = std::find(listeners_.begin(), listeners_.end(), listener);
  if (it == listeners_.end()) return;
  // During a dispatch the slot is emptied instead of erased, because erasing would shift the later
  // listeners under the index of the running loop and one of them would be skipped.
  if (dispatchDepth_ > 0) {
    *it = nullptr;  // compacted once the dispatch is over
  } else {
    listeners_.erase(it);
  }
}

// Calls every listener registered when the event starts. The loop uses an index, not iterators,
// since a callback may add a listener and make the vector reallocate. dispatchDepth_ counts nested
// dispatches, which happen when a callback triggers another event; only the outermost one compacts
// the emptied slots, as the inner one would move entries that the outer loop still has to visit.
template <class F>
void NetworkClient::Dispatch(F&& call) {
  ++dispatchDepth_;
  size_t count = listeners_.size();  // listeners added meanwhile start with the next event
  for (size_t i = 0; i < count; ++i) {
    if (NetworkCallbacks* l = listeners_[i]) call(*l);
  }
  if (--dispatchDepth_ == 0) std::erase(listeners_, nullptr);
}

// Keeps the pointer for later connects and room requests, so the directory must outlive its use
// here. With a null directory the client stays with the configured address and never moves between
// servers.
void NetworkClient::UseDirectory(ServerDirectory* directory, TransportMaker makeTransport) {
  directory_ = directory;
  makeTransport_ = std::move(makeTransport);
}

// ---- connection -------------------------------------------------------------------------

bool NetworkClient::IsConnected() const {
  // JOINING counts as connected even while MoveTo is still opening the link to another server, so
  // losing that link is reported as the loss of an established connection.
  return state_ == ClientState::ON_MASTER || state_ == ClientState::JOINING ||
         state_ == ClientState::IN_ROOM || state_ == ClientState::LEAVING;
}

// Starts a connection and answers OK even when it fails at once: such failures are queued and
// reach OnDisconnected on a later Pump, so callers handle immediate and late failures in one
// place. Only a call in the wrong state is refused directly.
OpResult NetworkClient::Connect(std::string_view gameVersion) {
  if (state_ == ClientState::DISCONNECTING || state_ == ClientState::CONNECTING) return OpResult::BUSY;
  if (state_ != ClientState::DISCONNECTED) return OpResult::ALREADY_CONNECTED;
  state_ = ClientState::CONNECTING;
  // The queued failure remembers this epoch. If Disconnect runs before the next pump, epoch_ has
  // moved on and the event does nothing, so the listeners get one OnDisconnected and not two.
  uint64_t epoch = epoch_;
  auto failLater = [this, epoch](DisconnectCause cause) {
    localEvents_.push_back([this, epoch, cause] {
      if (epoch_ != epoch || state_ != ClientState::CONNECTING) return;
      // The state changes before the callback so that a listener may call Connect again from
      // within OnDisconnected.
      state_ = ClientState::DISCONNECTED;
      ++epoch_;
      Dispatch([&](NetworkCallbacks& l) { l.OnDisconnected(cause); });
    });
  };
  if (settings_.applicationId.empty()) {
    log_.Error(std::string(PREFIX) + "cannot connect: no application id in the settings");
    failLater(DisconnectCause::INVALID_APPLICATION);
    return OpResult::OK;
  }
  gameVersion_ = std::string(gameVersion);
  if (directory_) {
    std::optional<std::string> chosen = ServerToConnect();
    // With a directory in use, an unreadable lobby or one without a free server fails the connect;
    // there is no fallback to the configured address.
    if (!chosen) {
      failLater(DisconnectCause::SERVER_UNREACHABLE);
      return OpResult::OK;
    }
    // A transport is made for one address, so a new one is needed only when the choice differs
    // from the last address or none exists yet. Otherwise the present transport is opened again.
    if (*chosen != address_ || !transport_) {
      if (transport_) transport_->Close();
      transport_ = makeTransport_ ? makeTransport_(*chosen) : nullptr;
      address_ = *chosen;
    }
  }
  if (!transport_ || !transport_->Open(address_)) {
    log_.Warning(std::string(PREFIX) + "cannot reach the service at " + address_);
    failLater(DisconnectCause::SERVER_UNREACHABLE);
    return OpResult::OK;
  }
  // The link is open but the connect message could not be encoded, so the link is closed again
  // rather than left waiting for an answer.
  if (!SendConnect()) {
    transport_->Close();
    failLater(DisconnectCause::EXCEPTION);
  }
  return OpResult::OK;
}

// Introduces this client to a service. Connect and MoveTo both use it, so the player's name and
// properties reach the new server too, and values set while disconnected are first sent here.
bool NetworkClient::SendConnect() {
  ConnectOp op;
  op.applicationId = settings_.applicationId;
  op.gameVersion = gameVersion_;
  op.playerName = local_.name;
  op.properties = local_.properties;
  return Send(op);
}

// ---- directory --------------------------------------------------------------------------

namespace {

constexpr std::string_view UDP_PREFIX = "udp://";

std::string UdpAddress(const std::string& listed) { return std::string(UDP_PREFIX) + listed; }

}  // namespace

// Reads the live servers and logs a failed read. `fallback` is only text for the warning, saying
// how the caller goes on without the list; the result is then empty, which differs from a list
// with no servers in it. Callers must have checked directory_.
std::optional<std::vector<ListedServer>> NetworkClient::LiveServers(const char* fallback) {
  std::string error;
  std::optional<std::vector<ListedServer>> servers = directory_->LiveServers(error);
  if (!servers) log_.Warning(std::string(PREFIX) + "cannot read the lobby" + fallback + ": " + error);
  return servers;
}

std::optional<std::string> NetworkClient::ServerToConnect() {
  std::optional<std::vector<ListedServer>> servers = LiveServers("");
  if (!servers) return std::nullopt;
  // The configured server wins whenever it is listed, however loaded it is. Load decides only when
  // it is missing from the list.
  for (const ListedServer& s : *servers)
    if (UdpAddress(s.address) == settings_.serverAddress) return settings_.serverAddress;
  std::optional<std::string> least = LeastLoaded(*servers);
  if (!least) {
    log_.Warning(std::string(PREFIX) + "the lobby lists no live server with a free place");
    return std::nullopt;
  }
  return UdpAddress(*least);
}

// Finds a server with a room that matches the join. An empty result means that the join should be
// sent on the present link, whether the lobby could not be read or no match is listed.
std::optional<std::string> NetworkClient::ServerWithRoom(const JoinRandomOp& op) {
  std::optional<std::vector<ListedServer>> servers = LiveServers(", joining on this server");
  if (!servers) return std::nullopt;
  std::vector<std::string> problems;
  // The directory lists addresses without the scheme, so its six characters are cut off. The min
  // keeps substr from throwing when address_ is shorter than that.
  const std::string here = address_.substr(std::min(address_.size(), UDP_PREFIX.size()));
  std::optional<std::string> found = FindServerWithRoom(
      *directory_, std::move(*servers), RoomQuery{op.expectedProperties, op.expectedMaxPlayers, gameVersion_, op.lobby},
      here, problems);
  // A server whose rooms could not be read is only logged; the search result from the others still
  // counts.
  for (const std::string& problem : problems)
    log_.Warning(std::string(PREFIX) + "cannot read the lobby's rooms of " + problem);
  if (found) return UdpAddress(*found);
  return std::nullopt;  // no listed match: this server answers the join as it always did
}

// Picks the server for a new room, or nothing when the room should be made on the present one.
std::optional<std::string> NetworkClient::ServerToCreateOn() {
  std::optional<std::vector<ListedServer>> servers = LiveServers(", creating on this server");
  if (!servers) return std::nullopt;
  // A server as loaded as this one is no reason to move. (This client may or may not be
  // counted here yet: the lobby's figures trail the servers by a moment.)
  const ListedServer* here = nullptr;
  for (const ListedServer& s : *servers)
    if (UdpAddress(s.address) == address_) here = &s;
  std::optional<std::string> least = LeastLoaded(*servers);
  if (!least) return std::nullopt;
  for (const ListedServer& s : *servers) {
    if (s.address != *least || !here) continue;
    // The tuples compare players first and rooms only on a tie. From 4 players and 2 rooms here, a
    // server with 4 and 3 is not worth moving to; from 5 and 1 here, one with 4 and 9 is.
    if (std::tie(here->players, here->rooms) <= std::tie(s.players, s.rooms)) return std::nullopt;
  }
  // Also reached when the present server is not in the list: with nothing to compare against, the
  // client moves to the least loaded one.
  return UdpAddress(*least);
}

// Carries a room request over to another server. It closes the present link, opens the new one,
// introduces the client there and parks the request in movingRequest_; HandleMessage sends it once
// the new service accepts the connection. Listeners notice nothing of a successful move: the state
// is JOINING throughout, and OnConnectedToMaster is not called for it.
OpResult NetworkClient::MoveTo(const std::string& address, ClientMessage request) {
  log_.Info(std::string(PREFIX) + "the lobby places this room request on " + address);
  transport_->Close();
  ++epoch_;  // whatever the old link still delivers is stale
  transport_ = makeTransport_ ? makeTransport_(address) : nullptr;
  address_ = address;
  state_ = ClientState::JOINING;
  joiningPlayers_.clear();
  if (!transport_ || !transport_->Open(address_) || !SendConnect()) {
    // The failure is queued, not reported from within the caller's request. It passes `true`
    // because the listeners were already told of a connection, so they get OnConnectionFailed and
    // then OnDisconnected. movingRequest_ stays empty on this path.
    uint64_t epoch = epoch_;
    localEvents_.push_back([this, epoch] {
      if (epoch_ == epoch && state_ == ClientState::JOINING) EndConnection(DisconnectCause::SERVER_UNREACHABLE, true);
    });
    return OpResult::OK;
  }
  movingRequest_ = std::move(request);
  return OpResult::OK;
}

// Ends the connection from this side. The link, room and objects are gone when it returns, but
// OnDisconnected(NONE) waits for the next Pump, and until then Connect answers BUSY. A connection
// attempt or a move still under way is cancelled in the same way.
OpResult NetworkClient::Disconnect() {
  if (state_ == ClientState::DISCONNECTED || state_ == ClientState::DISCONNECTING) {
    return OpResult::NOT_CONNECTED;
  }
  if (transport_) transport_->Close();
  ClearRoom();
  movingRequest_.reset();
  state_ = ClientState::DISCONNECTING;
  // Makes events queued under the old connection stale and ends the loop in Pump if this call came
  // from a callback. The new value is then captured for the event below.
  ++epoch_;
  uint64_t epoch = epoch_;
  localEvents_.push_back([this, epoch] {
    if (epoch_ != epoch || state_ != ClientState::DISCONNECTING) return;
    state_ = ClientState::DISCONNECTED;
    Dispatch([](NetworkCallbacks& l) { l.OnDisconnected(DisconnectCause::NONE); });
  });
  return OpResult::OK;
}

// Common end of a connection that failed or was lost, apart from a Disconnect by this side. The
// room is cleared and the epoch raised before any listener runs, so callbacks find no room and the
// rest of the polled batch is dropped. `established` decides whether OnConnectionFailed precedes
// OnDisconnected.
void NetworkClient::EndConnection(DisconnectCause cause, bool established) {
  ClearRoom();
  movingRequest_.reset();
  ++epoch_;
  if (established) {
    log_.Warning(std::string(PREFIX) + "connection lost: " + DisconnectCauseName(cause));
    // Connect stays refused until OnDisconnected has run, so the pair is never split.
    state_ = ClientState::DISCONNECTING;
    Dispatch([&](NetworkCallbacks& l) { l.OnConnectionFailed(cause); });
  } else {
    log_.Warning(std::string(PREFIX) + "connection failed: " + DisconnectCauseName(cause));
  }
  // Set before the last callback, which may therefore call Connect at once.
  state_ = ClientState::DISCONNECTED;
  Dispatch([&](NetworkCallbacks& l) { l.OnDisconnected(cause); });
}

void NetworkClient::HandleLinkClosed(DisconnectCause cause) {
  // A link that closes before the service has accepted the client is a failed attempt; one that
  // closes in a connected state is a loss. In the two disconnected states there is nothing left to
  // report.
  if (state_ == ClientState::CONNECTING) {
    EndConnection(cause, false);
  } else if (IsConnected()) {
    // A close without a cause from the service side still means we lost it.
    EndConnection(cause == DisconnectCause::NONE ? DisconnectCause::SERVER_CLOSED : cause, true);
  }
}

// ---- local player -------------------------------------------------------------------

Player NetworkClient::LocalPlayer() const {
  // In a room the record in room_->players is the one that listeners and other queries see, so it
  // is preferred. Outside a room, local_ is the source.
  if (room_) {
    auto it = room_->players.find(local_.actorNumber);
    if (it != room_->players.end()) return Snapshot(it->second);
  }
  return Snapshot(local_);
}

OpResult NetworkClient::SetLocalPlayerName(std::string name) {
  if (!IsValidPlayerName(name)) {
    log_.Warning(std::string(PREFIX) + "player name refused: too long or with control characters");
    return OpResult::INVALID_ARGUMENT;
  }
  // While disconnected the name is only stored and travels with the next connect message. While
  // linked it is sent first, so a failed send leaves the old name in place both here and in the
  // room's record.
  bool linked = state_ != ClientState::DISCONNECTED && state_ != ClientState::DISCONNECTING;
  if (linked && !Send(SetPlayerNameOp{name})) return OpResult::INVALID_ARGUMENT;
  local_.name = std::move(name);
  if (room_) {
    auto it = room_->players.find(local_.actorNumber);
    if (it != room_->players.end()) it->second.name = local_.name;
  }
  return OpResult::OK;
}

OpResult NetworkClient::SetLocalPlayerProperties(const PropertyTable& changes) {
  if (HasEmptyKey(changes)) {
    log_.Warning(std::string(PREFIX) + "player properties refused: empty key");
    return OpResult::INVALID_ARGUMENT;
  }
  // The budget applies to the table after the merge, not to the change set. A change that deletes
  // a large key and adds a smaller one is thus accepted even when the table is nearly full.
  PropertyTable merged = local_.properties;
  MergeProperties(merged, changes);
  size_t size = EncodedSize(merged);
  if (size > settings_.limits.maxPlayerPropertyBytes) {
    log_.Warning(std::string(PREFIX) + "player properties refused: " + std::to_string(size) +
                 " bytes exceed the budget of " +
                 std::to_string(settings_.limits.maxPlayerPropertyBytes));
    return OpResult::OVER_BUDGET;
  }
  bool linked = state_ != ClientState::DISCONNECTED && state_ != ClientState::DISCONNECTING;
  // Only the changes are sent, nulls included, since a null is what tells the receiver to delete a
  // key. The merged table is stored after the send has succeeded, so a refused change alters
  // nothing.
  if (linked && !Send(SetPlayerPropertiesOp{changes})) return OpResult::INVALID_ARGUMENT;
  local_.properties = std::move(merged);
  if (room_) {
    auto it = room_->players.find(local_.actorNumber);
    if (it != room_->players.end()) it->second.properties = local_.properties;
  }
  return OpResult::OK;
}

// ---- rooms --------------------------------------------------------------------------

OpResult NetworkClient::JoinRandomRoom(const PropertyTable& expectedProperties,
                                       uint8_t expectedMaxPlayers, MatchMode mode,
                                       const Lobby& lobby) {
  // The checks run from the most specific state to the general one: in a room, busy with a join or
  // leave, and finally everything else that is not ON_MASTER, such as CONNECTING, as
  // NOT_CONNECTED.
  if (state_ == ClientState::IN_ROOM) return OpResult::ALREADY_IN_ROOM;
  if (state_ == ClientState::JOINING || state_ == ClientState::LEAVING) return OpResult::BUSY;
  if (state_ != ClientState::ON_MASTER) return OpResult::NOT_CONNECTED;
  JoinRandomOp op{expectedProperties, expectedMaxPlayers, mode, lobby};
  if (directory_) {
    std::optional<std::string> server = ServerWithRoom(op);
    // The op is moved only when the client really changes server. If the match is on the present
    // server or none was found, the op is still whole for the send below.
    if (server && *server != address_) return MoveTo(*server, std::move(op));
  }
  if (!Send(op)) return OpResult::INVALID_ARGUMENT;
  // The state changes only after the send succeeded; otherwise the client would wait in JOINING
  // for an answer that cannot come.
  state_ = ClientState::JOINING;
  // The members of the new room arrive one by one before the join is confirmed, so the list must
  // start empty.
  joiningPlayers_.clear();
  return OpResult::OK;
}

OpResult NetworkClient::CreateRoom(std::string_view name, const RoomOptions& options,
                                   const Lobby& lobby) {
  if (state_ == ClientState::IN_ROOM) return OpResult::ALREADY_IN_ROOM;
  if (state_ == ClientState::JOINING || state_ == ClientState::LEAVING) return OpResult::BUSY;
  if (state_ != ClientState::ON_MASTER) return OpResult::NOT_CONNECTED;
  if (HasEmptyKey(options.customProperties)) return OpResult::INVALID_ARGUMENT;
  PropertyTable initial;
  // Merging into an empty table drops the nulls, so the size checked is that of the properties a
  // room would really hold.
  MergeProperties(initial, options.customProperties);
  if (EncodedSize(initial) > settings_.limits.maxRoomPropertyBytes) return OpResult::OVER_BUDGET;
  CreateRoomOp op{std::string(name), options, lobby};
  if (directory_) {
    std::optional<std::string> server = ServerToCreateOn();
    if (server && *server != address_) return MoveTo(*server, std::move(op));
  }
  if (!Send(op)) return OpResult::INVALID_ARGUMENT;
  state_ = ClientState::JOINING;
  joiningPlayers_.clear();
  return OpResult::OK;
}

// Leaves without waiting for the service. The room is cleared at once, and room messages still on
// the way are ignored in LEAVING. That state lasts beyond OnLeftRoom until the service reports the
// client back on the master, so a join made inside OnLeftRoom answers BUSY.
OpResult NetworkClient::LeaveRoom() {
  if (state_ == ClientState::JOINING || state_ == ClientState::LEAVING) return OpResult::BUSY;
  if (state_ != ClientState::IN_ROOM) return OpResult::NOT_IN_ROOM;
  // Sent before ClearRoom so that a failed send leaves the client in its room with its objects.
  if (!Send(LeaveRoomOp{})) return OpResult::INVALID_ARGUMENT;
  ClearRoom();
  state_ = ClientState::LEAVING;
  return OpResult::OK;
}

std::optional<Room> NetworkClient::CurrentRoom() const {
  if (!room_ || state_ != ClientState::IN_ROOM) return std::nullopt;
  Room r = room_->info;
  // The stored info does not keep a count; it is taken from the player table at the time of the
  // call.
  r.playerCount = static_cast<int>(room_->players.size());
  return r;
}

std::vector<Player> NetworkClient::Players() const {
  std::vector<Player> out;
  if (!room_) return out;
  for (const auto& [actor, player] : room_->players) out.push_back(Snapshot(player));
  return out;
}

std::optional<Player> NetworkClient::FindPlayer(int32_t actorNumber) const {
  if (!room_) return std::nullopt;
  auto it = room_->players.find(actorNumber);
  if (it == room_->players.end()) return std::nullopt;
  return Snapshot(it->second);
}

bool NetworkClient::IsMasterClient() const {
  // The test for 0 keeps a client without an actor number from matching a room whose master is
  // unset.
  return room_ && room_->info.masterActor == local_.actorNumber && local_.actorNumber != 0;
}

// Applies a change to the room's properties here without waiting for the service.
// OnRoomPropertiesChanged is not called by this method; if the service sends a replacing table
// later, HandleMessage overwrites this one with it.
OpResult NetworkClient::SetRoomProperties(const PropertyTable& changes) {
  if (state_ != ClientState::IN_ROOM || !room_) return OpResult::NOT_IN_ROOM;
  if (HasEmptyKey(changes)) return OpResult::INVALID_ARGUMENT;
  PropertyTable merged = room_->info.properties;
  MergeProperties(merged, changes);
  if (EncodedSize(merged) > settings_.limits.maxRoomPropertyBytes) {
    log_.Warning(std::string(PREFIX) + "room properties refused: over the budget of " +
                 std::to_string(settings_.limits.maxRoomPropertyBytes) + " bytes");
    return OpResult::OVER_BUDGET;
  }
  if (!Send(SetRoomPropertiesOp{changes})) return OpResult::INVALID_ARGUMENT;
  room_->info.properties = std::move(merged);
  return OpResult::OK;
}

// Copies a player and works out its two flags afresh, because the stored records do not track them
// when the master changes. Without an actor number there is nothing to compare, so a player counts
// as local only if it is the local_ object itself; passing a copy of local_ would give false.
Player NetworkClient::Snapshot(const Player& player) const {
  Player p = player;
  p.isLocal = local_.actorNumber != 0 ? player.actorNumber == local_.actorNumber
                                      : &player == &local_;
  p.isMasterClient = room_ && player.actorNumber != 0 && room_->info.masterActor == player.actorNumber;
  return p;
}

void NetworkClient::EnterRoom(const JoinedRoomEvent& joined) {
  RoomState room;
  room.info.name = joined.roomName;
  room.info.properties = joined.properties;
  room.info.lobbyProperties = joined.lobbyProperties;
  room.info.maxPlayers = joined.maxPlayers;
  room.info.visible = joined.visible;
  room.info.open = joined.open;
  room.info.masterActor = joined.masterActor;
  // These records were collected from the RoomPlayerEvents that came before the join was
  // confirmed.
  for (PlayerRecord& record : joiningPlayers_) {
    Player p;
    p.actorNumber = record.actorNumber;
    p.name = std::move(record.name);
    p.properties = std::move(record.properties);
    room.players[p.actorNumber] = std::move(p);
  }
  joiningPlayers_.clear();
  local_.actorNumber = joined.localActor;
  // Overwrites the local player's record if the service listed it and adds it if not, so the room
  // contains this player either way.
  Player& self = room.players[joined.localActor];
  self.actorNumber = joined.localActor;
  self.name = local_.name;
  // Our own table is authoritative here: changes sent after the join request are already
  // applied locally and will reach the service after it.
  self.properties = local_.properties;
  room_ = std::move(room);
  // Slot 0 would give an id such as 3000 for actor 3, which ViewIdsValid refuses, so numbering
  // starts at 1.
  nextViewSlot_ = 1;
  // Sequence numbers and the log-once marks belong to one room. Kept over, an old high sequence
  // number could make the first records of a view in the new room look outdated.
  sentSequence_.clear();
  receivedSequence_.clear();
  streamMismatchLogged_.clear();
  refusalsLogged_.clear();
  state_ = ClientState::IN_ROOM;
}

void NetworkClient::ClearRoom() {
  // DestroyObject erases from objectOrder_, so the list is taken out before the loop walks it.
  // Objects are destroyed in the order they were created.
  std::vector<int32_t> order = std::move(objectOrder_);
  objectOrder_.clear();
  for (int32_t id : order) DestroyObject(id);
  objects_.clear();
  viewToObject_.clear();
  // Scene views belong to the scene, not to the room: their observers stay registered.
  std::erase_if(observers_, [](const auto& entry) { return !IsSceneViewId(entry.first); });
  // Reset after the loop, so room queries made by the factory while it destroys objects still find
  // the room.
  room_.reset();
  joiningPlayers_.clear();
  // With number 0 IsViewMine is false for every view, so no stream is written until the next room.
  local_.actorNumber = 0;
}

// ---- networked objects ----------------------------------------------------------------

InstantiateResult NetworkClient::Instantiate(std::string_view resourceName, Vector3 position,
                                             Quaternion rotation, uint8_t group,
                                             std::vector<NetValue> data) {
  InstantiateResult result;
  if (state_ != ClientState::IN_ROOM || !room_) {
    result.result = OpResult::NOT_IN_ROOM;
    return result;
  }
  if (!factory_) {
    log_.Error(std::string(PREFIX) + "cannot instantiate " + std::string(resourceName) +
               ": no object factory");
    result.result = OpResult::NO_FACTORY;
    return result;
  }
  // The factory decides which names are networked templates: a count of zero or less means the
  // name is not one.
  int count = factory_->ViewCount(resourceName);
  if (count <= 0) {
    log_.Error(std::string(PREFIX) + "cannot instantiate " + std::string(resourceName) +
               ": not a networked template");
    result.result = OpResult::UNKNOWN_RESOURCE;
    return result;
  }
  // Slots run up to 999. With nextViewSlot_ at 998 two are left, so a template with two views
  // still fits and one with three is refused.
  if (count > VIEW_ID_RANGE - nextViewSlot_) {
    log_.Error(std::string(PREFIX) + "cannot instantiate " + std::string(resourceName) +
               ": the local player's view ids are used up in this room");
    result.result = OpResult::VIEW_IDS_EXHAUSTED;
    return result;
  }
  InstantiateOp op;
  op.resourceName = std::string(resourceName);
  op.position = position;
  op.rotation = rotation;
  op.group = group;
  op.data = std::move(data);
  for (int i = 0; i < count; ++i) {
    // Actor 3 at slot 1 with two views gets 3001 and 3002. The first id also serves as the
    // object's key from here on.
    op.viewIds.push_back(local_.actorNumber * VIEW_ID_RANGE + nextViewSlot_ + i);
  }
  // Encoded before the object exists, so a message that breaks a limit is refused with nothing to
  // undo. The same bytes are sent at the end.
  EncodeResult encoded = EncodeClientMessage(op, settings_.limits);
  if (!encoded.Ok()) {
    log_.Error(std::string(PREFIX) + "cannot instantiate " + op.resourceName + ": " + encoded.error);
    result.result = OpResult::INVALID_ARGUMENT;
    return result;
  }
  InstantiationInfo info;
  info.resourceName = op.resourceName;
  info.position = position;
  info.rotation = rotation;
  info.group = group;
  info.viewIds = op.viewIds;
  info.sender = LocalPlayer();
  info.senderIsLocal = true;
  info.data = op.data;
  int32_t first = op.viewIds.front();
  // Registered before Create, so that the factory can already ask who owns the views.
  objects_[first] = NetObject{local_.actorNumber, op.resourceName, op.viewIds};
  for (int32_t id : op.viewIds) viewToObject_[id] = first;
  if (!factory_->Create(info)) {
    // Undoes the registration above, including observers that the factory may have added for these
    // views. nextViewSlot_ has not moved yet, so the ids are free for the next attempt.
    for (int32_t id : op.viewIds) {
      viewToObject_.erase(id);
      observers_.erase(id);
    }
    objects_.erase(first);
    log_.Error(std::string(PREFIX) + "cannot instantiate " + op.resourceName +
               ": the factory could not create it");
    result.result = OpResult::CREATE_FAILED;
    return result;
  }
  if (state_ != ClientState::IN_ROOM) {  // the factory left the room or disconnected
    result.result = OpResult::NOT_IN_ROOM;
    return result;
  }
  objectOrder_.push_back(first);
  // The slots are used up only now that the object exists. They are not given back when it is
  // destroyed, so an id is not reused for another object within the room.
  nextViewSlot_ += count;
  transport_->Send(Channel::RELIABLE, encoded.bytes);
  result.viewIds = std::move(op.viewIds);
  return result;
}

int32_t NetworkClient::ViewOwner(int32_t viewId) const {
  // Scene views have no entry in viewToObject_; they follow the room's master, so their owner
  // changes with it. Outside a room they belong to nobody, which is 0.
  if (IsSceneViewId(viewId)) return room_ && state_ == ClientState::IN_ROOM ? room_->info.masterActor : 0;
  auto it = viewToObject_.find(viewId);
  if (it == viewToObject_.end()) return 0;
  // `at` relies on viewToObject_ and objects_ changing together: each mapped view must lead to a
  // registered object, or this throws.
  return objects_.at(it->second).owner;
}

bool NetworkClient::IsViewMine(int32_t viewId) const {
  // ViewOwner gives 0 for an unknown view, so without the first test a client outside a room would
  // own every such view.
  return local_.actorNumber != 0 && ViewOwner(viewId) == local_.actorNumber;
}

void NetworkClient::AddStreamObserver(int32_t viewId, StreamObserver* observer) {
  if (!observer) return;
  // The order of registration is the order in which observers share one stream record. Sender and
  // receivers must therefore add a view's observers in the same order, or each would read items
  // that another one wrote.
  auto& list = observers_[viewId];
  if (std::find(list.begin(), list.end(), observer) == list.end()) list.push_back(observer);
}

void NetworkClient::RemoveStreamObserver(int32_t viewId, StreamObserver* observer) {
  auto it = observers_.find(viewId);
  if (it == observers_.end()) return;
  std::erase(it->second, observer);
  // An empty list is dropped, so an entry in observers_ means that at least one observer is there.
  if (it->second.empty()) observers_.erase(it);
}

void NetworkClient::DestroyObject(int32_t firstViewId) {
  auto it = objects_.find(firstViewId);
  if (it == objects_.end()) return;
  // Moved out first because the loop needs the view ids after the entry is gone.
  NetObject object = std::move(it->second);
  objects_.erase(it);
  std::erase(objectOrder_, firstViewId);
  for (int32_t id : object.viewIds) {
    viewToObject_.erase(id);
    observers_.erase(id);
    sentSequence_.erase(id);
    receivedSequence_.erase(id);
  }
  // The factory is told last, when every table has forgotten the object. If it calls back into the
  // client, the views are unknown, and a second destroy of the same id returns at the top.
  if (factory_) factory_->Destroy(firstViewId);
}

// Mirrors an object that another player created. The owner must be a different player in this
// room, and the ids must be in that player's range and unused; otherwise the message is logged and
// ignored, so an existing object's views are not taken over.
void NetworkClient::CreateRemoteObject(InstantiatedEvent& event) {
  auto owner = room_->players.find(event.ownerActor);
  bool idsFree = std::none_of(event.viewIds.begin(), event.viewIds.end(),
                              [&](int32_t id) { return viewToObject_.count(id) != 0; });
  if (owner == room_->players.end() || event.ownerActor == local_.actorNumber ||
      !ViewIdsValid(event.viewIds, event.ownerActor) || !idsFree) {
    log_.Warning(std::string(PREFIX) + "ignored an invalid instantiation of " + event.resourceName);
    return;
  }
  if (!factory_) {
    // Logged once for the life of the client, since without a factory each remote object would
    // repeat it.
    if (!noFactoryLogged_) {
      log_.Warning(std::string(PREFIX) + "networked objects of other players are skipped: no object factory");
      noFactoryLogged_ = true;
    }
    return;
  }
  InstantiationInfo info;
  info.resourceName = std::move(event.resourceName);
  info.position = event.position;
  info.rotation = event.rotation;
  info.group = event.group;
  info.viewIds = event.viewIds;
  info.sender = Snapshot(owner->second);
  info.senderIsLocal = false;
  info.data = std::move(event.data);
  int32_t first = info.viewIds.front();
  objects_[first] = NetObject{event.ownerActor, info.resourceName, info.viewIds};
  for (int32_t id : info.viewIds) viewToObject_[id] = first;
  // Listed before Create, so that if the factory leaves the room, ClearRoom finds this object
  // among those to destroy.
  objectOrder_.push_back(first);
  uint64_t epoch = epoch_;
  if (!factory_->Create(info)) {
    log_.Warning(std::string(PREFIX) + "could not create " + info.resourceName + " of player " +
                 std::to_string(event.ownerActor));
    // Create may have disconnected or left the room, which has already cleared the tables. Leaving
    // does not change the epoch, so the lookup in objects_ is needed as well before the
    // registration is undone.
    if (epoch_ == epoch && objects_.count(first)) {
      for (int32_t id : info.viewIds) {
        viewToObject_.erase(id);
        observers_.erase(id);
      }
      objects_.erase(first);
      std::erase(objectOrder_, first);
    }
  }
}

void NetworkClient::ReceiveStream(StreamRelayEvent& event) {
  // 0 for a view not created here (yet): nothing to feed.
  int32_t owner = ViewOwner(event.viewId);
  // Accepts records from the view's present owner alone. Records that a former master sent for a
  // scene view are dropped here once the room has a new master.
  if (owner == 0 || owner != event.senderActor || owner == local_.actorNumber) return;
  auto last = receivedSequence_.find(event.viewId);
  // The channel may lose or reorder frames, so a record that is not newer than the last accepted
  // one is skipped. The first record of a view is taken whatever its number.
  if (last != receivedSequence_.end() && !SequenceNewer(event.sequence, last->second)) return;
  // Noted even when nobody observes the view, so an observer added later is not fed an older
  // record.
  receivedSequence_[event.viewId] = event.sequence;
  auto observed = observers_.find(event.viewId);
  if (observed == observers_.end()) return;
  // A copy, because OnStream may add or remove observers. Each one is looked up again before its
  // call, as a removed observer may already be destroyed.
  std::vector<StreamObserver*> list = observed->second;
  Stream stream = Stream::ForReading(std::move(event.items));
  StreamInfo info{event.viewId, event.senderActor, false};
  for (StreamObserver* observer : list) {
    auto now = observers_.find(event.viewId);  // an observer may remove another
    if (now == observers_.end()) break;
    if (std::find(now->second.begin(), now->second.end(), observer) == now->second.end()) continue;
    observer->OnStream(stream, info);
  }
  // Observers that read too much, or leave items unread, show that the two ends disagree about the
  // record's layout. It is logged once per view and room, as it would otherwise repeat at the
  // stream rate.
  if ((stream.Failed() || stream.Remaining() != 0) && !streamMismatchLogged_[event.viewId]) {
    streamMismatchLogged_[event.viewId] = true;
    log_.Warning(std::string(PREFIX) + "stream record of view " + std::to_string(event.viewId) +
                 " does not match its observers");
  }
}

void NetworkClient::WriteStreams() {
  // The ids are collected first because the callbacks below may change observers_ and invalidate
  // an iterator into it.
  std::vector<int32_t> views;
  for (const auto& [viewId, list] : observers_) {
    if (IsViewMine(viewId)) views.push_back(viewId);
  }
  for (int32_t viewId : views) {
    if (state_ != ClientState::IN_ROOM) return;
    auto observed = observers_.find(viewId);
    if (observed == observers_.end()) continue;
    std::vector<StreamObserver*> list = observed->second;
    Stream stream = Stream::ForWriting();
    StreamInfo info{viewId, local_.actorNumber, true};
    for (StreamObserver* observer : list) {
      auto now = observers_.find(viewId);
      if (now == observers_.end()) break;
      if (std::find(now->second.begin(), now->second.end(), observer) == now->second.end()) continue;
      observer->OnStream(stream, info);
    }
    // A view whose observers wrote nothing sends nothing and uses no sequence number. The state
    // and owner are checked again because OnStream may have left the room or destroyed the object.
    if (stream.Count() == 0 || state_ != ClientState::IN_ROOM || !IsViewMine(viewId)) continue;
    // A missing entry starts at 0, so the first record of a view carries 1.
    uint32_t sequence = ++sentSequence_[viewId];
    Send(StreamOp{viewId, sequence, stream.TakeItems()}, Channel::UNRELIABLE_SEQUENCED);
  }
}

// ---- frame --------------------------------------------------------------------------

bool NetworkClient::Send(const ClientMessage& message, Channel channel) {
  if (!transport_) return false;
  EncodeResult encoded = EncodeClientMessage(message, settings_.limits);
  if (!encoded.Ok()) {
    log_.Error(std::string(PREFIX) + MessageName(message) + " not sent: " + encoded.error);
    return false;
  }
  transport_->Send(channel, encoded.bytes);
  return true;
}

void NetworkClient::Pump(double realDeltaSeconds) {
  // Events raised by requests made during this pump wait for the next one.
  std::deque<std::function<void()>> local;
  local.swap(localEvents_);
  for (auto& event : local) event();

  // A disconnected client does not poll, so whatever its own closed link still holds goes unread.
  if (transport_ && (state_ != ClientState::DISCONNECTED && state_ != ClientState::DISCONNECTING)) {
    polled_.clear();
    transport_->Poll(polled_);
    // The batch belongs to this call, so a callback that touches polled_ cannot disturb the loop.
    std::vector<TransportEvent> batch = std::move(polled_);
    polled_.clear();
    uint64_t epoch = epoch_;
    for (TransportEvent& event : batch) {
      if (epoch_ != epoch) break;  // a callback ended the connection: the rest is stale
      if (event.kind == TransportEvent::Kind::CLOSED) {
        HandleLinkClosed(event.cause);
        break;
      }
      DecodeResult<ServerMessage> decoded = DecodeServerMessage(event.Frame(), settings_.limits);
      if (!decoded.Ok()) {
        log_.Error(std::string(PREFIX) + "malformed message from the service dropped: " + decoded.error);
        // One undecodable frame is skipped and the connection goes on with the next.
        continue;
      }
      HandleMessage(*decoded.message);
    }
  }

  if (state_ == ClientState::IN_ROOM) {
    double period = 1.0 / settings_.streamRate;
    // At a rate of 20 the period is 0.05 s. A frame of 0.5 s leaves min(0.45, 0.05) = 0.05 on the
    // clock, so one round goes out now and one on the next pump, not ten. A negative delta counts
    // as 0.
    streamClock_ += std::max(0.0, realDeltaSeconds);
    if (streamClock_ >= period) {
      // One round per pump at most; a long frame does not cause a burst.
      streamClock_ = std::min(streamClock_ - period, period);
      WriteStreams();
    }
  } else {
    // Time spent outside a room does not count towards the first round of the next one.
    streamClock_ = 0;
  }
}

// Handles one decoded message by its type. Each answer is accepted only in the state that waits
// for it and is otherwise logged and dropped. The branches set the new state before they dispatch,
// and return right after, because a callback may have left the room or replaced the link.
void NetworkClient::HandleMessage(ServerMessage& message) {
  auto unexpected = [&] {
    log_.Warning(std::string(PREFIX) + "unexpected " + MessageName(message) + " in state " +
                 ClientStateName(state_));
  };
  if (auto* refused = std::get_if<ConnectRefusedEvent>(&message)) {
    // The server chosen for a moved request turned the client away. The listeners knew it as
    // connected, so this is reported as a lost connection.
    if (state_ == ClientState::JOINING && movingRequest_) {
      transport_->Close();
      return EndConnection(refused->cause, true);
    }
    if (state_ != ClientState::CONNECTING) return unexpected();
    transport_->Close();
    log_.Warning(std::string(PREFIX) + "the service refused the connection: " +
                 DisconnectCauseName(refused->cause));
    state_ = ClientState::DISCONNECTED;
    ++epoch_;
    Dispatch([&](NetworkCallbacks& l) { l.OnDisconnected(refused->cause); });
    return;
  }
  if (std::holds_alternative<ConnectedToMasterEvent>(message)) {
    if (state_ == ClientState::JOINING && movingRequest_) {
      // On the server the directory chose: the request goes out as if it had been sent here.
      ClientMessage request = std::move(*movingRequest_);
      movingRequest_.reset();
      if (!Send(request)) EndConnection(DisconnectCause::EXCEPTION, true);
      return;
    }
    // The service sends this both when it accepts a new client and when it has finished a leave,
    // so both states lead to ON_MASTER.
    if (state_ != ClientState::CONNECTING && state_ != ClientState::LEAVING) return unexpected();
    state_ = ClientState::ON_MASTER;
    Dispatch([](NetworkCallbacks& l) { l.OnConnectedToMaster(); });
    return;
  }
  if (auto* player = std::get_if<RoomPlayerEvent>(&message)) {
    if (state_ != ClientState::JOINING) return unexpected();
    joiningPlayers_.push_back(std::move(player->player));
    return;
  }
  if (auto* joined = std::get_if<JoinedRoomEvent>(&message)) {
    if (state_ != ClientState::JOINING) return unexpected();
    EnterRoom(*joined);
    Dispatch([](NetworkCallbacks& l) { l.OnJoinedRoom(); });
    return;
  }
  if (auto* failed = std::get_if<JoinFailedEvent>(&message)) {
    if (state_ != ClientState::JOINING) return unexpected();
    // Back on the master before the callback, so a listener can answer a failed random join by
    // creating a room straight away.
    state_ = ClientState::ON_MASTER;
    joiningPlayers_.clear();
    Dispatch([&](NetworkCallbacks& l) { l.OnJoinRandomFailed(failed->code, failed->message); });
    return;
  }
  if (auto* failed = std::get_if<CreateFailedEvent>(&message)) {
    if (state_ != ClientState::JOINING) return unexpected();
    state_ = ClientState::ON_MASTER;
    joiningPlayers_.clear();
    Dispatch([&](NetworkCallbacks& l) { l.OnCreateRoomFailed(failed->code, failed->message); });
    return;
  }
  if (std::holds_alternative<LeftRoomEvent>(message)) {
    if (state_ != ClientState::LEAVING) return unexpected();
    Dispatch([](NetworkCallbacks& l) { l.OnLeftRoom(); });
    return;
  }
  if (auto* refused = std::get_if<OperationRefusedEvent>(&message)) {
    log_.Warning(std::string(PREFIX) + "the service refused an operation: " +
                 ErrorCodeName(refused->code) + " " + refused->message);
    return;
  }
  if (auto* renamed = std::get_if<PlayerNameEvent>(&message)) {
    // Number 0 also stands for the local player, who has no other number outside a room.
    bool self = renamed->actorNumber == 0 || renamed->actorNumber == local_.actorNumber;
    if (self) local_.name = renamed->name;  // the service kept this one
    if (!room_ || (!self && state_ != ClientState::IN_ROOM)) return;
    auto it = room_->players.find(self ? local_.actorNumber : renamed->actorNumber);
    if (it != room_->players.end()) it->second.name = std::move(renamed->name);
    return;
  }
  if (auto* props = std::get_if<PlayerPropertiesEvent>(&message)) {
    bool self = props->actorNumber == 0 || props->actorNumber == local_.actorNumber;
    if (self && props->replace) {  // the service corrects our own table
      local_.properties = props->changes;
      if (room_ && room_->players.count(local_.actorNumber)) {
        room_->players[local_.actorNumber].properties = local_.properties;
      }
      return;
    }
    // A plain update about the local player is ignored, because SetLocalPlayerProperties has
    // already applied it here.
    if (self || state_ != ClientState::IN_ROOM) return;
    auto it = room_->players.find(props->actorNumber);
    if (it == room_->players.end()) return;
    if (props->replace) {
      it->second.properties.clear();
    }
    MergeProperties(it->second.properties, props->changes);
    // A copy is passed on, since a listener that leaves the room destroys the record behind `it`.
    Player snapshot = Snapshot(it->second);
    Dispatch([&](NetworkCallbacks& l) { l.OnPlayerPropertiesChanged(snapshot, props->changes); });
    return;
  }

  // Everything below belongs to the room we are in; while leaving it is stale.
  if (state_ != ClientState::IN_ROOM || !room_) return;

  if (auto* joinedPlayer = std::get_if<PlayerJoinedEvent>(&message)) {
    PlayerRecord& record = joinedPlayer->player;
    if (record.actorNumber <= 0 || room_->players.count(record.actorNumber)) return unexpected();
    Player p;
    p.actorNumber = record.actorNumber;
    p.name = std::move(record.name);
    p.properties = std::move(record.properties);
    // Taken before `p` is moved into the table, which would empty its name and properties.
    Player snapshot = Snapshot(p);
    room_->players[p.actorNumber] = std::move(p);
    Dispatch([&](NetworkCallbacks& l) { l.OnPlayerConnected(snapshot); });
    return;
  }
  if (auto* left = std::get_if<PlayerLeftEvent>(&message)) {
    auto it = room_->players.find(left->actorNumber);
    if (it == room_->players.end() || left->actorNumber == local_.actorNumber) return unexpected();
    // The leaver's objects are gone already: the service sends ObjectsDestroyed first.
    Player snapshot = Snapshot(room_->players.at(left->actorNumber));
    room_->players.erase(left->actorNumber);
    // Counted after the leaver is erased, so the leaver cannot become master. An actor unknown to
    // this room is not accepted either.
    bool masterChanged = room_->info.masterActor != left->masterActor &&
                         room_->players.count(left->masterActor);
    if (masterChanged) {
      room_->info.masterActor = left->masterActor;
      // The new master numbers the scene views' records afresh.
      std::erase_if(receivedSequence_, [](const auto& entry) { return IsSceneViewId(entry.first); });
    }
    // The snapshot was taken before the change and would still show a departed master as master.
    snapshot.isMasterClient = false;
    Dispatch([&](NetworkCallbacks& l) { l.OnPlayerDisconnected(snapshot); });
    // The new master is already in place during OnPlayerDisconnected, but that callback may have
    // left the room, so state and player are checked again before the second event.
    if (masterChanged && state_ == ClientState::IN_ROOM && room_ &&
        room_->players.count(left->masterActor)) {
      Player master = Snapshot(room_->players.at(left->masterActor));
      Dispatch([&](NetworkCallbacks& l) { l.OnMasterClientSwitched(master); });
    }
    return;
  }
  if (auto* props = std::get_if<RoomPropertiesEvent>(&message)) {
    if (props->replace) room_->info.properties.clear();
    MergeProperties(room_->info.properties, props->changes);
    Dispatch([&](NetworkCallbacks& l) { l.OnRoomPropertiesChanged(props->changes); });
    return;
  }
  if (auto* created = std::get_if<InstantiatedEvent>(&message)) {
    CreateRemoteObject(*created);
    return;
  }
  if (auto* refused = std::get_if<InstantiateRefusedEvent>(&message)) {
    auto it = objects_.find(refused->firstViewId);
    // Only the local player's objects can be refused: they were created here before the service
    // had agreed.
    if (it == objects_.end() || it->second.owner != local_.actorNumber) return;
    // insert reports whether the code is new, so each kind of refusal is logged once per room.
    if (refusalsLogged_.insert(refused->code).second) {
      log_.Error(std::string(PREFIX) + "the service refused networked object " +
                 it->second.resourceName + ": " + ErrorCodeName(refused->code) + " " +
                 QuotedForLog(refused->message) + " (further refusals of this kind in this room are not logged)");
    }
    // Takes back the object that Instantiate had already created locally.
    DestroyObject(refused->firstViewId);
    return;
  }
  if (auto* destroyed = std::get_if<ObjectsDestroyedEvent>(&message)) {
    for (int32_t id : destroyed->firstViewIds) {
      // Destroying an object runs factory code that may leave the room, after which the remaining
      // ids mean nothing.
      if (state_ != ClientState::IN_ROOM) return;
      DestroyObject(id);
    }
    return;
  }
  if (auto* relay = std::get_if<StreamRelayEvent>(&message)) {
    ReceiveStream(*relay);
    return;
  }
}

}  // namespace td::net
