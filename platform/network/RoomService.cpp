// SPDX-License-Identifier: MIT
#include "platform/network/RoomService.h"

#include <algorithm>

#include "engine/text/Strings.h"

namespace td::net {

namespace {

constexpr const char* PREFIX = "Room service: ";

// Changes are checked with this before they are accepted, so a stored property table has no entry
// with an empty name.
bool HasEmptyKey(const PropertyTable& table) {
  return table.find(std::string_view()) != table.end();
}

// Counts 4 bytes for the list and 4 plus the length for each name: {"map", "mode"} gives 4 + 7 + 8
// = 19. HandleCreate holds the sum against MAX_LOBBY_LIST_BYTES.
size_t ListBytes(const std::vector<std::string>& names) {
  size_t bytes = 4;
  for (const std::string& n : names) bytes += 4 + n.size();
  return bytes;
}

// The name was chosen by the client, so it goes through PrintableForLog before it reaches a log
// line.
std::string PeerLabel(int32_t actor, const std::string& name) {
  return "player " + std::to_string(actor) + " (" + PrintableForLog(name) + ")";
}

}  // namespace

// ---- scripted peers -------------------------------------------------------------------

int32_t ScriptedPeer::ActorNumber() const {
  // A scripted peer keeps an id instead of a pointer, because the service erases the Peer on
  // refusal or disconnect while this object lives on. A peer that is gone reads as actor 0, the
  // same as one outside a room.
  auto it = service_.peers_.find(peerId_);
  return it == service_.peers_.end() ? 0 : it->second.actor;
}

std::string ScriptedPeer::RoomName() const {
  auto it = service_.peers_.find(peerId_);
  if (it == service_.peers_.end()) return {};
  RoomService::RoomRecord* room = service_.RoomOf(it->second);
  return room ? room->name : std::string();
}

void ScriptedPeer::SetProperties(const PropertyTable& changes) {
  ClientMessage m = SetPlayerPropertiesOp{changes};
  // Scripted peers enter through HandleMessage like decoded network messages, so they meet the
  // same checks. The call is synchronous: its effects and any reply in inbox_ are there when it
  // returns. A removed peer does nothing.
  if (auto it = service_.peers_.find(peerId_); it != service_.peers_.end()) {
    service_.HandleMessage(it->second, m);
  }
}

void ScriptedPeer::SetName(std::string name) {
  ClientMessage m = SetPlayerNameOp{std::move(name)};
  if (auto it = service_.peers_.find(peerId_); it != service_.peers_.end()) {
    service_.HandleMessage(it->second, m);
  }
}

bool ScriptedPeer::JoinRoom(std::string_view roomName) {
  auto it = service_.peers_.find(peerId_);
  if (it == service_.peers_.end()) return false;
  ClientMessage m = JoinRoomOp{std::string(roomName)};
  service_.HandleMessage(it->second, m);
  // Slots count from 1 because HandleInstantiate refuses an id that is a multiple of
  // VIEW_ID_RANGE, which slot 0 would give.
  nextViewSlot_ = 1;
  return it->second.room != 0;
}

bool ScriptedPeer::JoinRandom(const PropertyTable& expected, uint8_t expectedMaxPlayers,
                              MatchMode mode, const Lobby& lobby) {
  auto it = service_.peers_.find(peerId_);
  if (it == service_.peers_.end()) return false;
  ClientMessage m = JoinRandomOp{expected, expectedMaxPlayers, mode, lobby};
  service_.HandleMessage(it->second, m);
  nextViewSlot_ = 1;
  return it->second.room != 0;
}

std::string ScriptedPeer::CreateRoom(const RoomOptions& options, std::string_view name,
                                     const Lobby& lobby) {
  auto it = service_.peers_.find(peerId_);
  if (it == service_.peers_.end()) return {};
  ClientMessage m = CreateRoomOp{std::string(name), options, lobby};
  service_.HandleMessage(it->second, m);
  nextViewSlot_ = 1;
  // Read back from the service because an empty name is replaced by a generated one.
  return RoomName();
}

// Builds the view ids as a client would and returns the first one, or 0 when the peer is outside a
// room or the service refused the object.
int32_t ScriptedPeer::Instantiate(std::string_view resourceName, Vector3 position,
                                  Quaternion rotation, std::vector<NetValue> data) {
  auto it = service_.peers_.find(peerId_);
  if (it == service_.peers_.end() || it->second.actor == 0) return 0;
  auto known = service_.templates_.find(resourceName);
  // An unregistered template still sends one id, so the request reaches HandleInstantiate and its
  // refusal lands in the inbox.
  int count = known == service_.templates_.end() ? 1 : known->second;
  InstantiateOp op;
  op.resourceName = std::string(resourceName);
  op.position = position;
  op.rotation = rotation;
  op.data = std::move(data);
  for (int i = 0; i < count; ++i) {
    // An id is the owner's actor number times VIEW_ID_RANGE plus a slot. For actor 2 with next
    // slot 4 and a template of three views, the ids are 2 * VIEW_ID_RANGE + 4, + 5 and + 6, and
    // the next free slot is then 7.
    op.viewIds.push_back(it->second.actor * VIEW_ID_RANGE + nextViewSlot_ + i);
  }
  int32_t first = op.viewIds.front();
  ClientMessage m = std::move(op);
  service_.HandleMessage(it->second, m);
  RoomService::RoomRecord* room = service_.RoomOf(it->second);
  // Success is judged by whether the object is now buffered in the room. After a refusal the slots
  // are not consumed, so the next attempt uses the same ids.
  if (!room || !room->objects.count(first)) return 0;
  nextViewSlot_ += count;
  return first;
}

void ScriptedPeer::Stream(int32_t viewId, std::vector<NetValue> items) {
  // A view id not seen before starts from a zero entry, so its first record carries sequence 1.
  StreamWithSequence(viewId, ++sequences_[viewId], std::move(items));
}

// Sends the given sequence as it is and leaves the counter of Stream alone, so a repeated or older
// number can be sent to reach the drop path of AcceptStream.
void ScriptedPeer::StreamWithSequence(int32_t viewId, uint32_t sequence,
                                      std::vector<NetValue> items) {
  auto it = service_.peers_.find(peerId_);
  if (it == service_.peers_.end()) return;
  ClientMessage m = StreamOp{viewId, sequence, std::move(items)};
  service_.HandleMessage(it->second, m);
}

void ScriptedPeer::Leave() {
  auto it = service_.peers_.find(peerId_);
  if (it == service_.peers_.end()) return;
  ClientMessage m = LeaveRoomOp{};
  service_.HandleMessage(it->second, m);
}

void ScriptedPeer::Disconnect() {
  // gone_ is also set by RefuseConnect, so a refused peer or a second call ends here.
  if (gone_) return;
  gone_ = true;
  service_.RemovePeer(peerId_);
}

// ---- service --------------------------------------------------------------------------

RoomService::RoomService(Log& log, ServerTransport& transport, ServiceSettings settings)
    : log_(log), transport_(transport), settings_(std::move(settings)), random_(settings_.seed) {
  // Limits are normalized before the first message, since decoding, encoding and the property
  // budgets below all read settings_.limits.
  std::string changed = NormalizeLimits(settings_.limits);
  if (!changed.empty()) log_.Warning(std::string(PREFIX) + "limits adjusted: " + changed);
}

RoomService::~RoomService() {
  // Scripted peers have link 0 and are skipped here, as there is no connection to close.
  for (auto& [id, peer] : peers_) {
    if (peer.link != 0) transport_.CloseLink(peer.link, DisconnectCause::SERVER_CLOSED);
  }
}

void RoomService::RegisterTemplate(std::string resourceName, int viewCount) {
  // The view count is kept between 1 and VIEW_ID_RANGE - 1. At least one view gives each object a
  // first id to be named by, and the upper end lets the ids fit into one owner's block, where slot
  // 0 is not usable. Registering a name again replaces its count.
  templates_[std::move(resourceName)] = std::clamp(viewCount, 1, VIEW_ID_RANGE - 1);
}

ScriptedPeer& RoomService::AddScriptedPeer(std::string_view applicationId,
                                           std::string_view gameVersion, std::string name) {
  uint64_t id = nextPeer_++;
  // scripted_ owns the object, not the Peer, so the returned reference stays valid even when the
  // connection is refused and the Peer erased.
  scripted_.push_back(std::unique_ptr<ScriptedPeer>(new ScriptedPeer(*this, id, name)));
  Peer& peer = peers_[id];
  peer.id = id;
  // The back pointer is set before HandleConnect, because SendTo looks at it to put the reply into
  // the inbox instead of encoding it for a link.
  peer.scripted = scripted_.back().get();
  ClientMessage m = ConnectOp{PROTOCOL_VERSION, std::string(applicationId),
                              std::string(gameVersion), std::move(name), {}};
  // The false keeps a pending failNextConnect_ for the next real client.
  HandleConnect(peer, std::get<ConnectOp>(m), false);
  return *scripted_.back();
}

std::vector<RoomSummary> RoomService::Rooms() const {
  std::vector<RoomSummary> out;
  for (const auto& [id, room] : rooms_) {
    RoomSummary s;
    s.name = room->name;
    for (const auto& [actor, peer] : room->actors) s.actors.push_back(actor);
    s.masterActor = room->masterActor;
    // Counts objects, not views: an object made of three views adds one.
    s.bufferedObjects = room->objects.size();
    // The partition is "applicationId\ngameVersion"; the id never leaves the service.
    if (size_t cut = room->partition.find('\n'); cut != std::string::npos) s.gameVersion = room->partition.substr(cut + 1);
    s.lobby = room->lobby;
    // A listed name with no value in the room's table is left out of the summary.
    for (const std::string& key : room->lobbyProperties)
      if (const NetValue* value = FindProperty(room->properties, key)) s.lobbyProperties.emplace(key, *value);
    s.maxPlayers = room->maxPlayers;
    s.visible = room->visible;
    s.open = room->open;
    out.push_back(std::move(s));
  }
  return out;
}

std::vector<PeerSummary> RoomService::Peers() const {
  std::vector<PeerSummary> out;
  for (const auto& [id, peer] : peers_) {
    // Scripted peers have no link and are not reported.
    if (peer.link == 0) continue;
    PeerSummary s;
    s.link = peer.link;
    s.name = peer.name;
    s.actor = peer.actor;
    // A peer outside a room has room 0, which finds no record and leaves the room name empty.
    if (auto it = rooms_.find(peer.room); it != rooms_.end()) s.room = it->second->name;
    out.push_back(std::move(s));
  }
  return out;
}

size_t RoomService::Kick(std::string_view name) {
  // Ids are gathered first, because RemovePeer erases from peers_ and would break the loop over
  // it. Names are not unique, so several peers may go at once. Scripted peers are not matched.
  std::vector<uint64_t> kicked;
  for (const auto& [id, peer] : peers_)
    if (peer.link != 0 && peer.name == name) kicked.push_back(id);
  for (uint64_t id : kicked) {
    transport_.CloseLink(peers_[id].link, DisconnectCause::SERVER_CLOSED);
    RemovePeer(id);
  }
  return kicked.size();
}

// Pumps without moving the clock, so no connect deadline comes closer and no warning tokens are
// refilled.
void RoomService::Pump() { Pump(now_); }

void RoomService::Pump(double nowSeconds) {
  // The clock does not run backwards: after a pump at 10.0, one at 9.5 still counts as 10.0. The
  // order of awaitingConnect_ and the token refill in WarnAbout rest on this.
  now_ = std::max(now_, nowSeconds);
  polled_.clear();
  transport_.Poll(polled_);
  std::vector<ServerTransportEvent> batch;
  // Events are handled from a local vector, so polled_ is not touched while handlers run.
  batch.swap(polled_);
  for (ServerTransportEvent& event : batch) {
    switch (event.kind) {
      case ServerTransportEvent::Kind::OPENED: {
        // Peer ids come from a counter and are not reused, so a stale id in closing_ or
        // awaitingConnect_ cannot hit a later peer.
        uint64_t id = nextPeer_++;
        Peer& peer = peers_[id];
        peer.id = id;
        peer.link = event.link;
        peer.warningsCountedAt = now_;
        // Holds the address of the entry in peers_, as a room's members list does, so peers_ has
        // to be a container whose elements stay put when others are added or erased.
        peerByLink_[event.link] = &peer;
        awaitingConnect_.emplace_back(now_, id);
        break;
      }
      case ServerTransportEvent::Kind::CLOSED: {
        auto it = peerByLink_.find(event.link);
        if (it != peerByLink_.end()) RemovePeer(it->second->id);
        break;
      }
      case ServerTransportEvent::Kind::MESSAGE: {
        auto it = peerByLink_.find(event.link);
        // A link whose peer was removed earlier in this batch, for instance by a refused Connect,
        // may still have messages queued. They are dropped before they are counted.
        if (it == peerByLink_.end()) break;
        ++stats_.framesIn;
        stats_.bytesIn += event.bytes.size();
        // Stream records, nearly all of the traffic, are checked and relayed as bytes.
        if (auto record = ReadStreamRecord(event.bytes, settings_.limits);
            record && RelayStreamBytes(*it->second, *record))
          break;
        DecodeResult<ClientMessage> decoded = DecodeClientMessage(event.bytes, settings_.limits);
        if (!decoded.Ok()) {
          ++stats_.malformedFrames;
          WarnAbout(*it->second, LogLevel::Warning,
                    std::string(PREFIX) + "malformed message on link " + std::to_string(event.link) +
                        " dropped: " + decoded.error);
          break;
        }
        HandleMessage(*it->second, *decoded.message);
        break;
      }
    }
  }
  batch.clear();
  // After the swap above polled_ has no buffer of its own, while the cleared batch still has the
  // one just used.
  if (polled_.capacity() < batch.capacity()) polled_.swap(batch);  // its storage serves the next pump
  CloseLinksWithoutConnect();
  // The ids are moved out before the first removal, so one added meanwhile waits for the next
  // pump. RemovePeer ignores ids that are already gone.
  std::vector<uint64_t> closing = std::move(closing_);
  closing_.clear();
  for (uint64_t id : closing) RemovePeer(id);
}

// Links that connected or went are dropped from the front at once, so the list stays short
// even where the clock never moves (in-process servers pumped without a time).
void RoomService::CloseLinksWithoutConnect() {
  while (!awaitingConnect_.empty()) {
    const auto [opened, id] = awaitingConnect_.front();
    auto it = peers_.find(id);
    const bool settled = it == peers_.end() || it->second.connected || it->second.link == 0;
    // Entries were appended under a clock that does not run backwards, so the oldest is in front
    // and the first one still within its time ends the search. With 5 seconds allowed and a link
    // opened at 10.0, a pump at 14.9 leaves it and one at 15.0 closes it.
    if (!settled && now_ - opened < settings_.connectWithinSeconds) return;
    awaitingConnect_.pop_front();
    if (settled) continue;
    ++stats_.linksWithoutConnect;
    transport_.CloseLink(it->second.link, DisconnectCause::TIMEOUT);
    // Pump removes the peer right after this function, and the queue entry is already popped, so
    // the link is closed and counted once.
    closing_.push_back(it->first);
  }
}

// A token bucket per peer: a burst of lines, then one per refill interval. The first line
// held back says so; the next one logged says how many were.
void RoomService::WarnAbout(Peer& peer, LogLevel level, const std::string& line) {
  // Tokens grow with the time since the last call and stop at WARNING_BURST, so a long quiet spell
  // does not save up more than one burst. Fractions are kept: two calls half an interval apart add
  // one token together.
  peer.warningTokens = std::min(WARNING_BURST, peer.warningTokens + (now_ - peer.warningsCountedAt) / WARNING_REFILL_SECONDS);
  peer.warningsCountedAt = now_;
  if (peer.warningTokens < 1) {
    ++stats_.warningsHeldBack;
    // Held counts this line too. If three lines find no token, the first writes the notice, the
    // next two are silent, and the line that finds a token again reports 3 held back.
    if (peer.warningsHeld++ == 0) {
      log_.Write(level, std::string(PREFIX) + "further lines about link " + std::to_string(peer.link) +
                            " held back for a while");
    }
    return;
  }
  peer.warningTokens -= 1;
  if (peer.warningsHeld == 0) return log_.Write(level, line);
  log_.Write(level, line + " (" + std::to_string(peer.warningsHeld) + " similar lines held back)");
  peer.warningsHeld = 0;
}

// Single entry for decoded network messages and scripted calls. Connect is taken out first because
// it is the one operation allowed before connected is set, so the handlers reached by the visit
// can rely on a partition and a checked name.
void RoomService::HandleMessage(Peer& peer, ClientMessage& message) {
  if (auto* connect = std::get_if<ConnectOp>(&message)) {
    if (peer.connected) {
      WarnAbout(peer, LogLevel::Warning,
                std::string(PREFIX) + "second Connect from " + PeerLabel(peer.actor, peer.name) + " ignored");
      return;
    }
    // A refused connect erases the peer, so the reference must not be used after this call.
    HandleConnect(peer, *connect);
    return;
  }
  if (!peer.connected) {
    WarnAbout(peer, LogLevel::Warning, std::string(PREFIX) + MessageName(message) + " before Connect ignored");
    return;
  }
  std::visit(
      [&](auto& op) {
        using T = std::decay_t<decltype(op)>;
        if constexpr (std::is_same_v<T, JoinRandomOp>) HandleJoinRandom(peer, op);
        else if constexpr (std::is_same_v<T, JoinRoomOp>) HandleJoinRoom(peer, op);
        else if constexpr (std::is_same_v<T, CreateRoomOp>) HandleCreate(peer, op);
        else if constexpr (std::is_same_v<T, LeaveRoomOp>) HandleLeave(peer);
        else if constexpr (std::is_same_v<T, SetPlayerPropertiesOp>) HandlePlayerProperties(peer, op);
        else if constexpr (std::is_same_v<T, SetRoomPropertiesOp>) HandleRoomProperties(peer, op);
        else if constexpr (std::is_same_v<T, InstantiateOp>) HandleInstantiate(peer, op);
        else if constexpr (std::is_same_v<T, StreamOp>) HandleStream(peer, op);
        else if constexpr (std::is_same_v<T, SetPlayerNameOp>) HandlePlayerName(peer, op);
      },
      message);
}

// ---- connection ---------------------------------------------------------------------

void RoomService::HandleConnect(Peer& peer, ConnectOp& op, bool applyTestControls) {
  if (applyTestControls && failNextConnect_) {
    // Copied before the reset, which empties the optional. The control thus applies to one
    // connect.
    DisconnectCause cause = *failNextConnect_;
    failNextConnect_.reset();
    return RefuseConnect(peer, cause, "refused by test control");
  }
  if (op.protocolVersion != PROTOCOL_VERSION) {
    return RefuseConnect(peer, DisconnectCause::PROTOCOL_MISMATCH,
                         "protocol version " + std::to_string(op.protocolVersion));
  }
  const auto& ids = settings_.applicationIds;
  // An empty list of ids accepts any non-empty id. With a list, the id has to match an entry
  // exactly.
  if (op.applicationId.empty() ||
      (!ids.empty() && std::find(ids.begin(), ids.end(), op.applicationId) == ids.end())) {
    // The id itself is never logged.
    return RefuseConnect(peer, DisconnectCause::INVALID_APPLICATION, "unknown application id");
  }
  if (!IsValidPlayerName(op.playerName) || op.gameVersion.size() > MAX_NAME_BYTES ||
      HasEmptyKey(op.properties)) {
    return RefuseConnect(peer, DisconnectCause::CONNECT_REFUSED, "invalid name or properties");
  }
  PropertyTable properties;
  MergeProperties(properties, op.properties);  // a stored table holds no nulls
  // The budget is measured on the merged table, so entries that the merge drops do not count
  // against the player.
  if (EncodedSize(properties) > settings_.limits.maxPlayerPropertyBytes) {
    return RefuseConnect(peer, DisconnectCause::CONNECT_REFUSED, "properties over the budget");
  }
  peer.connected = true;
  // Players meet only within one partition, since joining by name and random joining both compare
  // it. Id "demo" with versions "1.0" and "1.1" gives two partitions whose rooms do not see each
  // other.
  peer.partition = op.applicationId + '\n' + op.gameVersion;
  peer.name = std::move(op.playerName);
  peer.properties = std::move(properties);
  SendTo(peer, ConnectedToMasterEvent{});
}

void RoomService::RefuseConnect(Peer& peer, DisconnectCause cause, const std::string& why) {
  WarnAbout(peer, LogLevel::Warning,
            std::string(PREFIX) + "connection refused (" + DisconnectCauseName(cause) + "): " + why);
  // The reason is sent before the link is closed. RemovePeer comes last because it destroys the
  // object that peer refers to.
  SendTo(peer, ConnectRefusedEvent{cause});
  if (peer.link != 0) transport_.CloseLink(peer.link, cause);
  if (peer.scripted) peer.scripted->gone_ = true;
  RemovePeer(peer.id);
}

// Forgets a peer but does not close its link: callers do that themselves, or the transport has
// already reported it closed. An unknown id is ignored.
void RoomService::RemovePeer(uint64_t peerId) {
  auto it = peers_.find(peerId);
  if (it == peers_.end()) return;
  // Leaving the room comes before the erase, because the room's members list holds a pointer to
  // this entry and the others still have to be told.
  RemoveFromRoom(it->second);
  if (it->second.link != 0) peerByLink_.erase(it->second.link);
  peers_.erase(it);
}

// ---- rooms --------------------------------------------------------------------------

RoomService::RoomRecord* RoomService::RoomOf(const Peer& peer) { return peer.roomRecord; }

// The zero byte marks where the partition ends. Without it, partition "demo\n1" with room "2x" and
// partition "demo\n12" with room "x" would share a key.
std::string RoomService::RoomKey(const std::string& partition, std::string_view name) const {
  std::string key = partition;
  key += '\0';
  key += name;
  return key;
}

bool RoomService::IsFull(const RoomRecord& room) const {
  // MAX_PLAYERS_NO_LIMIT is a marker and not a count, so it is tested before the comparison.
  return room.maxPlayers != MAX_PLAYERS_NO_LIMIT && room.actors.size() >= room.maxPlayers;
}

PlayerRecord RoomService::RecordOf(const Peer& peer) const {
  return PlayerRecord{peer.actor, peer.name, peer.properties};
}

// Gathers the rooms of the same partition and lobby that are visible, open, not full and fit the
// request, then joins one of them. An expectedMaxPlayers of 0 accepts any size, and an empty
// property filter matches any such room.
void RoomService::HandleJoinRandom(Peer& peer, const JoinRandomOp& op) {
  if (peer.room != 0) {
    return SendTo(peer, JoinFailedEvent{true, ErrorCode::INVALID_OPERATION, "already in a room"});
  }
  std::vector<RoomRecord*> matching;
  for (auto& [id, room] : rooms_) {
    if (room->partition != peer.partition || !(room->lobby == op.lobby)) continue;
    if (!room->visible || !room->open || IsFull(*room)) continue;
    if (op.expectedMaxPlayers != 0 && room->maxPlayers != op.expectedMaxPlayers) continue;
    // Only lobby-visible properties can be filtered by.
    const auto& names = room->lobbyProperties;
    // A filter on a property the room does not list rules the room out, even if the room has that
    // value, so hidden properties cannot be probed through matchmaking.
    bool listed = std::all_of(op.expectedProperties.begin(), op.expectedProperties.end(),
                              [&](const auto& entry) {
                                return std::find(names.begin(), names.end(), entry.first) != names.end();
                              });
    if (listed && MatchesExpected(room->properties, op.expectedProperties)) {
      matching.push_back(room.get());
    }
  }
  if (matching.empty()) {
    return SendTo(peer, JoinFailedEvent{true, ErrorCode::NO_MATCH_FOUND, "no match found"});
  }
  // Modes other than RANDOM take the first match in the order of rooms_. The distribution includes
  // both ends, hence size - 1, and the empty case has returned above.
  size_t pick = 0;
  if (op.mode == MatchMode::RANDOM) {
    pick = std::uniform_int_distribution<size_t>(0, matching.size() - 1)(random_);
  }
  Join(peer, *matching[pick]);
}

void RoomService::HandleJoinRoom(Peer& peer, const JoinRoomOp& op) {
  if (peer.room != 0) {
    return SendTo(peer, JoinFailedEvent{false, ErrorCode::INVALID_OPERATION, "already in a room"});
  }
  // The key contains the partition, so a room of another application or game version reads as not
  // found. Visibility is not checked: a hidden room can be joined by its name.
  auto it = roomByKey_.find(RoomKey(peer.partition, op.roomName));
  if (it == roomByKey_.end()) {
    return SendTo(peer, JoinFailedEvent{false, ErrorCode::ROOM_NOT_FOUND, "no such room"});
  }
  RoomRecord& room = *rooms_.at(it->second);
  if (!room.open) return SendTo(peer, JoinFailedEvent{false, ErrorCode::ROOM_CLOSED, "room closed"});
  if (IsFull(room)) return SendTo(peer, JoinFailedEvent{false, ErrorCode::ROOM_FULL, "room full"});
  Join(peer, room);
}

void RoomService::HandleCreate(Peer& peer, CreateRoomOp& op) {
  auto fail = [&](ErrorCode code, std::string message) {
    WarnAbout(peer, LogLevel::Info, std::string(PREFIX) + "create refused (" + ErrorCodeName(code) + "): " + message);
    SendTo(peer, CreateFailedEvent{code, std::move(message)});
  };
  if (peer.room != 0) return fail(ErrorCode::INVALID_OPERATION, "already in a room");
  // Tested after the check for being in a room, so a create refused for that reason does not use
  // up the test control.
  if (refuseNextCreate_) {
    refuseNextCreate_ = false;
    return fail(ErrorCode::REFUSED, "refused by test control");
  }
  const RoomOptions& o = op.options;
  // A room's name reaches other players' screens and the server's log: the player-name rule.
  if (!IsValidPlayerName(op.roomName) || HasEmptyKey(o.customProperties) ||
      ListBytes(o.lobbyProperties) > MAX_LOBBY_LIST_BYTES) {
    return fail(ErrorCode::INVALID_ARGUMENT, "invalid room name, properties or lobby list");
  }
  PropertyTable properties;
  // Merging into an empty table brings the options into the stored form, without nulls, and the
  // budget applies to that form.
  MergeProperties(properties, o.customProperties);
  if (EncodedSize(properties) > settings_.limits.maxRoomPropertyBytes) {
    return fail(ErrorCode::OVER_BUDGET, "room properties over the budget");
  }
  std::string name = op.roomName;
  if (name.empty()) {
    // With nextRoom_ at 7 this gives a name such as "room-7-4821". The number does not change
    // inside the loop, only the random part does, and the loop runs again when a player has
    // already taken that very name.
    do {
      name = "room-" + std::to_string(nextRoom_) + "-" +
             std::to_string(std::uniform_int_distribution<uint32_t>(1000, 9999)(random_));
    } while (roomByKey_.count(RoomKey(peer.partition, name)));
  } else if (roomByKey_.count(RoomKey(peer.partition, name))) {
    return fail(ErrorCode::ROOM_EXISTS, "a room of that name exists");
  }
  auto room = std::make_unique<RoomRecord>();
  room->id = nextRoom_++;
  room->name = name;
  room->partition = peer.partition;
  room->lobby = op.lobby;
  room->properties = std::move(properties);
  room->lobbyProperties = o.lobbyProperties;
  room->maxPlayers = o.maxPlayers;
  room->visible = o.visible;
  room->open = o.open;
  // The record lives on the heap, so the reference stays good when the unique_ptr moves into
  // rooms_. Both maps are filled before Join, which announces the room as existing.
  RoomRecord& ref = *room;
  roomByKey_[RoomKey(ref.partition, ref.name)] = ref.id;
  rooms_[ref.id] = std::move(room);
  // There is no separate reply for a created room: the creator gets the same JoinedRoomEvent as
  // someone joining.
  Join(peer, ref);
}

// Expects a peer that is in no room and a room already checked as open and not full. Membership is
// written first and the events are sent afterwards, so the records sent already carry the new
// actor number.
void RoomService::Join(Peer& peer, RoomRecord& room) {
  // The last number given out is MAX_ACTOR_NUMBER - 1. Numbers are not reused within a room,
  // because view ids are derived from them and a newcomer must not inherit those of someone who
  // left.
  if (room.nextActor >= MAX_ACTOR_NUMBER - 1) {
    return SendTo(peer, JoinFailedEvent{true, ErrorCode::ROOM_FULL, "actor numbers used up"});
  }
  peer.actor = ++room.nextActor;
  peer.room = room.id;
  peer.roomRecord = &room;
  // actors, members and memberLinks or scriptedMembers describe the same membership in different
  // forms, and RemoveFromRoom undoes them together. Changing one without the others breaks the
  // relay paths.
  room.actors[peer.actor] = peer.id;
  room.members.push_back(&peer);  // actor numbers only grow: join order is actor order
  if (peer.scripted) {
    ++room.scriptedMembers;
  } else {
    room.memberLinks.push_back(peer.link);
  }
  // Actor 0 stands for no master yet, so whoever enters a new room first becomes its master.
  if (room.masterActor == 0) room.masterActor = peer.actor;

  Broadcast(room, PlayerJoinedEvent{RecordOf(peer)}, &peer);
  // The joiner is in actors by now, so its own record is among those sent.
  for (const auto& [actor, memberId] : room.actors) {
    SendTo(peer, RoomPlayerEvent{RecordOf(peers_.at(memberId))});
  }
  JoinedRoomEvent joined;
  joined.roomName = room.name;
  joined.properties = room.properties;
  joined.lobbyProperties = room.lobbyProperties;
  joined.maxPlayers = room.maxPlayers;
  joined.visible = room.visible;
  joined.open = room.open;
  joined.masterActor = room.masterActor;
  joined.localActor = peer.actor;
  SendTo(peer, joined);
  // Buffered instantiations follow, in creation order, after every player's properties.
  for (int32_t id : room.objectOrder) {
    const NetObject& object = room.objects.at(id);
    // Sends the bytes kept by HandleInstantiate, so a late joiner costs no new encoding however
    // many objects the room holds.
    SendEncoded(peer, object.event, object.encoded, Channel::RELIABLE);
  }
}

void RoomService::HandleLeave(Peer& peer) {
  if (peer.room == 0) {
    return SendTo(peer, OperationRefusedEvent{ErrorCode::INVALID_OPERATION, "not in a room"});
  }
  RemoveFromRoom(peer);
  // The connection stays up. RemoveFromRoom tells the others, while the two events here tell the
  // leaver that it is out and may join again.
  SendTo(peer, LeftRoomEvent{});
  SendTo(peer, ConnectedToMasterEvent{});
}

// Takes a peer out of its room along with the objects it owns, hands on the master role if needed
// and tells those who stay. The leaver gets no event from here. A peer in no room is left as it
// is.
void RoomService::RemoveFromRoom(Peer& peer) {
  RoomRecord* room = RoomOf(peer);
  if (!room) return;
  int32_t actor = peer.actor;
  ObjectsDestroyedEvent destroyed;
  // The doomed ids are collected before anything is erased, because this loop looks up each id of
  // objectOrder in objects.
  for (int32_t id : room->objectOrder) {
    if (room->objects.at(id).owner == actor) destroyed.firstViewIds.push_back(id);
  }
  for (int32_t id : destroyed.firstViewIds) {
    // The views have to go before the object, since their ids are read from its stored event.
    for (int32_t view : room->objects.at(id).event.viewIds) room->views.erase(view);
    room->objects.erase(id);
  }
  // Keeps objectOrder and objects in step. Join and the loop above use at() on these ids, which
  // would throw for one left behind.
  std::erase_if(room->objectOrder, [&](int32_t id) { return !room->objects.count(id); });
  room->actors.erase(actor);
  std::erase(room->members, &peer);
  if (peer.scripted) {
    --room->scriptedMembers;
  } else {
    std::erase(room->memberLinks, peer.link);
  }
  peer.room = 0;
  peer.roomRecord = nullptr;
  peer.actor = 0;
  peer.ownedObjects = 0;
  if (room->actors.empty()) {
    roomByKey_.erase(RoomKey(room->partition, room->name));
    // The record is destroyed here, so room must not be used below. Nobody is left to notify, and
    // the key is removed first because it is built from the record.
    rooms_.erase(room->id);
    return;
  }
  if (room->masterActor == actor) {
    // The master changes before the broadcast, so PlayerLeftEvent names the new one. Had the old
    // master sent scene record 900, a new master starting at 1 would be dropped without the clear.
    room->masterActor = room->actors.begin()->first;
    room->sceneSequence.clear();  // the new master numbers the scene views' records afresh
  }
  // Objects are reported gone before their owner is. Nobody is excepted, because the leaver is no
  // longer in members or memberLinks.
  if (!destroyed.firstViewIds.empty()) Broadcast(*room, destroyed, nullptr);
  Broadcast(*room, PlayerLeftEvent{actor, room->masterActor}, nullptr);
}

// ---- properties ---------------------------------------------------------------------

void RoomService::HandlePlayerProperties(Peer& peer, const SetPlayerPropertiesOp& op) {
  PlayerPropertiesEvent changed{peer.actor, false, op.changes};
  // The changes are merged into a copy, so a refusal leaves the stored table as it was and can
  // send it back whole.
  PropertyTable merged = peer.properties;
  MergeProperties(merged, op.changes);
  const char* why = nullptr;
  if (HasEmptyKey(op.changes)) why = "empty key";
  else if (EncodedSize(merged) > settings_.limits.maxPlayerPropertyBytes) why = "over the budget";
  else if (!EncodeServerMessage(changed, settings_.limits).Ok()) why = "change set too large";
  if (why) {
    WarnAbout(peer, LogLevel::Warning,
              std::string(PREFIX) + "player properties of " + PeerLabel(peer.actor, peer.name) + " refused: " + why);
    SendTo(peer, OperationRefusedEvent{ErrorCode::OVER_BUDGET, std::string("player properties ") + why});
    // Put the client's optimistic copy back in line with ours.
    SendTo(peer, PlayerPropertiesEvent{peer.actor, true, peer.properties});
    return;
  }
  peer.properties = std::move(merged);
  // The others receive just the changes. The sender is left out, as its own client already applied
  // them.
  if (RoomRecord* room = RoomOf(peer)) Broadcast(*room, changed, &peer);
}

void RoomService::HandlePlayerName(Peer& peer, SetPlayerNameOp& op) {
  // On a refusal the stored name is untouched and goes back to the client. Outside a room the
  // actor in that event is 0.
  if (!IsValidPlayerName(op.name)) {
    WarnAbout(peer, LogLevel::Warning,
              std::string(PREFIX) + "name change of " + PeerLabel(peer.actor, peer.name) +
                  " refused: too long or with control characters");
    SendTo(peer, OperationRefusedEvent{ErrorCode::INVALID_ARGUMENT, "invalid player name"});
    SendTo(peer, PlayerNameEvent{peer.actor, peer.name});  // the client's copy back in line
    return;
  }
  peer.name = std::move(op.name);
  if (RoomRecord* room = RoomOf(peer)) Broadcast(*room, PlayerNameEvent{peer.actor, peer.name}, &peer);
}

// Works like HandlePlayerProperties, on the room's table and with the room's budget. The peer has
// to be a member, but need not be the master.
void RoomService::HandleRoomProperties(Peer& peer, const SetRoomPropertiesOp& op) {
  RoomRecord* room = RoomOf(peer);
  if (!room) {
    return SendTo(peer, OperationRefusedEvent{ErrorCode::INVALID_OPERATION, "not in a room"});
  }
  RoomPropertiesEvent changed{false, op.changes};
  PropertyTable merged = room->properties;
  MergeProperties(merged, op.changes);
  const char* why = nullptr;
  if (HasEmptyKey(op.changes)) why = "empty key";
  else if (EncodedSize(merged) > settings_.limits.maxRoomPropertyBytes) why = "over the budget";
  else if (!EncodeServerMessage(changed, settings_.limits).Ok()) why = "change set too large";
  if (why) {
    WarnAbout(peer, LogLevel::Warning,
              std::string(PREFIX) + "room properties from " + PeerLabel(peer.actor, peer.name) + " refused: " + why);
    SendTo(peer, OperationRefusedEvent{ErrorCode::OVER_BUDGET, std::string("room properties ") + why});
    SendTo(peer, RoomPropertiesEvent{true, room->properties});
    return;
  }
  room->properties = std::move(merged);
  Broadcast(*room, changed, &peer);
}

// ---- networked objects ----------------------------------------------------------------

void RoomService::HandleInstantiate(Peer& peer, InstantiateOp& op) {
  // The first view id names the object, also in a refusal, so the client can tell which of its
  // requests failed. It is 0 when the list is empty.
  int32_t first = op.viewIds.empty() ? 0 : op.viewIds.front();
  auto refuse = [&](ErrorCode code, const std::string& why) {
    WarnAbout(peer, LogLevel::Warning,
              std::string(PREFIX) + "instantiation of " + QuotedForLog(op.resourceName) + " by " +
                  PeerLabel(peer.actor, peer.name) + " refused: " + why);
    SendTo(peer, InstantiateRefusedEvent{first, code, why});
  };
  RoomRecord* room = RoomOf(peer);
  if (!room) return refuse(ErrorCode::INVALID_OPERATION, "not in a room");
  auto known = templates_.find(op.resourceName);
  if (known == templates_.end()) return refuse(ErrorCode::UNKNOWN_RESOURCE, "unknown resource");
  // The client has to bring exactly as many ids as the template has views. As that count is at
  // least 1, first is a real id once this check holds.
  bool idsValid = op.viewIds.size() == static_cast<size_t>(known->second);
  for (int32_t id : op.viewIds) {
    // An id must fall into the sender's own block, must not be slot 0 of it and must not be in use
    // in this room.
    if (OwnerOfViewId(id) != peer.actor || id % VIEW_ID_RANGE == 0 || room->views.count(id)) {
      idsValid = false;
    }
  }
  if (!idsValid) return refuse(ErrorCode::INVALID_VIEW_IDS, "view ids not the owner's or in use");
  // Both budgets are tested before the object is added: with a limit of 32, the object that would
  // be the 33rd is refused.
  if (peer.ownedObjects >= settings_.maxObjectsPerPlayer) {
    ++stats_.objectsRefused;
    return refuse(ErrorCode::OVER_BUDGET, "over the " + std::to_string(settings_.maxObjectsPerPlayer) +
                                              " networked objects a player may own");
  }
  if (room->objects.size() >= settings_.maxObjectsPerRoom) {
    ++stats_.objectsRefused;
    return refuse(ErrorCode::OVER_BUDGET,
                  "over the " + std::to_string(settings_.maxObjectsPerRoom) + " networked objects of a room");
  }
  NetObject object;
  object.owner = peer.actor;
  // Only data is moved out of op. The resource name is still needed if the encoding is refused,
  // and the ids for the registration below.
  object.event = InstantiatedEvent{op.resourceName, op.position, op.rotation, op.group,
                                   op.viewIds, peer.actor, std::move(op.data)};
  // The event is a little larger than the operation; it must still fit a message.
  EncodeResult encoded = EncodeServerMessage(object.event, settings_.limits);
  if (!encoded.Ok()) return refuse(ErrorCode::INVALID_ARGUMENT, encoded.error);
  object.encoded = std::move(encoded.bytes);
  // Nothing was written to the room before this point, so the refusals above need no cleanup. The
  // false marks a view without a stream record so far, whose first one is accepted whatever its
  // sequence number.
  for (int32_t id : op.viewIds) room->views[id] = ViewRecord{first, peer.actor, 0, false};
  room->objectOrder.push_back(first);
  ++peer.ownedObjects;
  NetObject& stored = room->objects[first] = std::move(object);
  // The creator is left out, as it already has the object, and gets no confirmation. The bytes
  // sent are those that Join later hands to newcomers.
  for (const auto& [actor, memberId] : room->actors) {
    if (memberId != peer.id) {
      SendEncoded(peers_.at(memberId), stored.event, stored.encoded, Channel::RELIABLE);
    }
  }
}

void RoomService::HandleStream(Peer& peer, StreamOp& op) {
  if (!AcceptStream(peer, RoomOf(peer), op.viewId, op.sequence)) return;
  // A true result from AcceptStream implies a room, so the dereference holds.
  Broadcast(*RoomOf(peer), StreamRelayEvent{op.viewId, op.sequence, peer.actor, std::move(op.items)}, &peer,
            Channel::UNRELIABLE_SEQUENCED);
}

// Decides whether a record is relayed and, if so, remembers its sequence. It therefore has to be
// called once per record: a second call with the same number would find it no longer newer and
// drop it.
bool RoomService::AcceptStream(Peer& peer, RoomRecord* room, int32_t viewId, uint32_t sequence) {
  if (!room) {
    ++stats_.streamRecordsDropped;
    return false;
  }
  if (IsSceneViewId(viewId)) {
    // A scene view is in every member's scene; only the room's current master writes it.
    auto last = room->sceneSequence.find(viewId);
    if (peer.actor != room->masterActor ||
        (last != room->sceneSequence.end() && !SequenceNewer(sequence, last->second))) {
      ++stats_.streamRecordsDropped;
      return false;
    }
    room->sceneSequence[viewId] = sequence;
    ++stats_.streamRecordsRelayed;
    return true;
  }
  auto found = room->views.find(viewId);
  // Only the owner's stream is relayed, and only records newer than the last one.
  if (found == room->views.end() || found->second.owner != peer.actor ||
      (found->second.streamed && !SequenceNewer(sequence, found->second.lastSequence))) {
    ++stats_.streamRecordsDropped;
    return false;
  }
  found->second.lastSequence = sequence;
  found->second.streamed = true;
  ++stats_.streamRecordsRelayed;
  return true;
}

bool RoomService::RelayStreamBytes(Peer& peer, const StreamRecordBytes& record) {
  // Left to the slow path, where HandleMessage warns about operations sent before Connect.
  if (!peer.connected) return false;
  RoomRecord* room = RoomOf(peer);
  // Scripted members receive decoded messages in their inbox, which the raw bytes cannot provide,
  // so one such member sends the whole room through the slow path.
  if (room && room->scriptedMembers > 0) return false;
  Bytes relay;
  if (room) {
    // An oversized relay goes the long way, which logs it.
    relay = EncodeStreamRelay(record, peer.actor, settings_.limits);
    if (relay.empty()) return false;
  }
  // Without a room relay is empty, but AcceptStream then returns false, so the room is not
  // dereferenced below.
  if (!AcceptStream(peer, room, record.viewId, record.sequence)) return true;
  SendToLinks(*room, std::make_shared<const Bytes>(std::move(relay)), &peer, Channel::UNRELIABLE_SEQUENCED);
  return true;
}

// ---- sending ------------------------------------------------------------------------

// The room's link list is handed over as it is, in the one or two runs around the
// excepted member, so a relay copies no list of recipients.
void RoomService::SendToLinks(RoomRecord& room, const std::shared_ptr<const Bytes>& frame, const Peer* except,
                              Channel channel) {
  std::span<const LinkId> links(room.memberLinks);
  size_t cut = links.size();
  // For links A, B, C, D and a sender on B, cut is 1: the frame goes to the run A and then to the
  // run C, D, three frames in all. Without a linked sender to leave out, cut stays at the end and
  // the whole list is one run.
  if (except && !except->scripted) cut = static_cast<size_t>(std::find(links.begin(), links.end(), except->link) - links.begin());
  const std::span<const LinkId> before = links.first(cut);
  const std::span<const LinkId> after = cut < links.size() ? links.subspan(cut + 1) : std::span<const LinkId>();
  const size_t count = before.size() + after.size();
  // Reached when the excepted member is the sole linked one. Nothing is sent and the counters stay
  // as they are.
  if (count == 0) return;
  stats_.framesOut += count;
  stats_.bytesOut += count * frame->size();
  if (!before.empty()) transport_.SendShared(before, channel, frame);
  if (!after.empty()) transport_.SendShared(after, channel, frame);
}

// Sends one message to one peer: scripted peers get it in their inbox without encoding, linked
// ones as bytes.
void RoomService::SendTo(Peer& peer, const ServerMessage& message, Channel channel) {
  if (peer.scripted) {
    peer.scripted->inbox_.push_back(message);
    return;
  }
  EncodeResult encoded = EncodeServerMessage(message, settings_.limits);
  if (!encoded.Ok()) {
    // Cannot happen for messages built from checked parts; if it does, the client's view
    // would silently diverge, so end its connection instead.
    log_.Error(std::string(PREFIX) + MessageName(message) + " to " + PeerLabel(peer.actor, peer.name) +
               " could not be encoded (" + encoded.error + "); closing the connection");
    transport_.CloseLink(peer.link, DisconnectCause::EXCEPTION);
    // The peer is not erased on the spot because callers go on using it: Join, for example, sends
    // a whole series of messages to the same reference.
    closing_.push_back(peer.id);  // removed after the current pump
    return;
  }
  SendEncoded(peer, message, encoded.bytes, channel);
}

// Expects bytes to be the encoding of message. Both are passed because a scripted peer needs the
// message and a link needs the bytes.
void RoomService::SendEncoded(Peer& peer, const ServerMessage& message, const Bytes& bytes,
                              Channel channel) {
  if (peer.scripted) {
    peer.scripted->inbox_.push_back(message);
    return;
  }
  ++stats_.framesOut;
  stats_.bytesOut += bytes.size();
  transport_.Send(peer.link, channel, bytes);
}

// Encoded once; the transport hands every linked member the same immutable frame, and
// scripted members get the message itself.
void RoomService::Broadcast(RoomRecord& room, const ServerMessage& message, const Peer* except,
                            Channel channel) {
  const bool exceptLinked = except && !except->scripted;
  // Encoding is skipped when nobody would receive the bytes. The sender's own link is in the list,
  // so with a linked sender there must be at least two.
  if (room.memberLinks.size() > (exceptLinked ? 1u : 0u)) {
    EncodeResult encoded = EncodeServerMessage(message, settings_.limits);
    if (!encoded.Ok()) {
      log_.Error(std::string(PREFIX) + MessageName(message) + " to room " + QuotedForLog(room.name) +
                 " could not be encoded: " + encoded.error);
      // A failed encoding also returns before the scripted members are served, so linked and
      // scripted members do not end up with different views of the room.
      return;
    }
    SendToLinks(room, std::make_shared<const Bytes>(std::move(encoded.bytes)), except, channel);
  }
  if (room.scriptedMembers == 0) return;
  for (Peer* member : room.members) {
    if (member->scripted && member != except) member->scripted->inbox_.push_back(message);
  }
}

}  // namespace td::net
