// SPDX-License-Identifier: MIT
#include "game/Multiplayer/PhotonMatchmakerBehaviour.h"

#include <charconv>
#include <optional>

#include "engine/core/Application.h"
#include "game/Multiplayer/PhotonMatchmaker.h"
#include "platform/network/NetworkService.h"

namespace game {

namespace {

// Turns join and create requests into network calls and reports their outcome as matchmaker
// events. A request is stored in the three temp fields before it is sent, which lets it survive
// leaving a room or a send that fails. OnConnectedToMaster sends the stored request again, a
// failed random join becomes a create, and joining a room clears it. A room type of UNDEFINED
// means that nothing is pending.
constexpr const char* EMPTY_STATE = "Failed to join room. Empty temp state! Exit matchmaker.";

struct RaceRequest {
  RoomType type;
  std::string map;
  uint8_t maxPlayers;
};

// Accepts only a whole decimal number: "12a" stops early and is refused, as are an empty text, a
// leading space or plus sign, and a value too large for 64 bits.
std::optional<int64_t> ParseInteger(std::string_view text) {
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// "<type>|<map>|<maxPlayers>"; the map may itself hold '|' (the outer two separate).
std::optional<RaceRequest> ParseRaceRequest(const std::string& text) {
  // For "1|a|b|20" the separators found are at 1 and 5, giving type "1", map "a|b" and maximum 20.
  // An empty map is let through, as in "1||20".
  size_t first = text.find('|');
  size_t last = text.rfind('|');
  if (first == std::string::npos || first == last) return std::nullopt;
  std::string_view typeText(text.data(), first);
  std::string map = text.substr(first + 1, last - first - 1);
  std::optional<int64_t> max = ParseInteger(std::string_view(text).substr(last + 1));
  // The limit must fit the uint8_t it is cast to below; 256 would wrap to 0, which stands for no
  // limit.
  if (!max || *max < 0 || *max > 255) return std::nullopt;
  std::optional<RoomType> type;
  // Names are tried before numbers. This loop and the range check below rely on the RoomType
  // values running from 0 to TIME_TRIAL, so a type added after TIME_TRIAL needs both bounds moved.
  for (int32_t v = 0; v <= static_cast<int32_t>(RoomType::TIME_TRIAL); ++v) {
    if (RoomTypeName(static_cast<RoomType>(v)) == typeText) type = static_cast<RoomType>(v);
  }
  if (!type) {
    std::optional<int64_t> number = ParseInteger(typeText);
    if (!number || *number < 0 || *number > static_cast<int32_t>(RoomType::TIME_TRIAL)) return std::nullopt;
    type = static_cast<RoomType>(*number);
  }
  return RaceRequest{*type, std::move(map), static_cast<uint8_t>(*max)};
}

}  // namespace

void PhotonMatchmakerBehaviour::Register(td::TypeBuilder<PhotonMatchmakerBehaviour>& t) {
  t.Method("Connect", &PhotonMatchmakerBehaviour::Connect);
  t.Method("Disconnect", &PhotonMatchmakerBehaviour::Disconnect);
  t.Method("JoinFreeRide", &PhotonMatchmakerBehaviour::JoinFreeRide);
  // By name, JoinRace and CreateRace reach the versions that take a single text, not the typed
  // methods of the same name.
  t.Method("JoinRace", &PhotonMatchmakerBehaviour::JoinRaceByText);
  t.Method("CreateRace", &PhotonMatchmakerBehaviour::CreateRaceByText);
  t.Field("tempRoomType", &PhotonMatchmakerBehaviour::tempRoomType);
  t.Field("tempRoomMap", &PhotonMatchmakerBehaviour::tempRoomMap);
  t.Field("tempMaxPlayers", &PhotonMatchmakerBehaviour::tempMaxPlayers);
}

td::net::NetworkClient& PhotonMatchmakerBehaviour::Client() const {
  return GetApplication().GetService<td::net::NetworkService>().Client();
}

void PhotonMatchmakerBehaviour::OnEnable() {
  // Callbacks arrive only between OnEnable and OnDisable; while this is disabled, a stored request
  // is not carried on.
  GetApplication().GetService<td::net::NetworkService>().AddCallbacks(this, this);
}

void PhotonMatchmakerBehaviour::OnDisable() {
  if (auto* network = GetApplication().FindService<td::net::NetworkService>()) network->RemoveCallbacks(this);
}

void PhotonMatchmakerBehaviour::ClearRequest() {
  tempRoomType = RoomType::UNDEFINED;
  tempMaxPlayers = 0;
  tempRoomMap = PhotonMatchmaker::MAP_PROPERTY_UNDEFINED;
}

void PhotonMatchmakerBehaviour::StoreRequest(RoomType type, const std::string& mapId, uint8_t maxPlayers) {
  tempRoomType = type;
  tempRoomMap = mapId;
  tempMaxPlayers = maxPlayers;
}

// ---- requests ---------------------------------------------------------------------------

void PhotonMatchmakerBehaviour::Connect(std::string version) {
  // The result tells only whether the attempt started. How it ends is reported through the
  // callbacks below.
  td::net::OpResult result = Client().Connect(version);
  if (result != td::net::OpResult::OK) {
    GetApplication().GetLog().Warning(std::string("Matchmaker: connect not started: ") +
                                      td::net::OpResultName(result));
  }
}

void PhotonMatchmakerBehaviour::Disconnect() { Client().Disconnect(); }

void PhotonMatchmakerBehaviour::JoinRace(RoomType type, std::string mapId, uint8_t maxPlayers) {
  td::Log& log = GetApplication().GetLog();
  log.Info("Joining race " + RoomTypeName(type) + " map " + mapId);
  // Stored before anything is sent, because both the room switch and a failed send below leave it
  // to OnConnectedToMaster to try again.
  StoreRequest(type, mapId, maxPlayers);
  td::net::NetworkClient& client = Client();
  // Nothing is joined from inside a room. The client leaves first, and the next
  // OnConnectedToMaster calls this method again with the stored request, this time passing the
  // check.
  if (client.InRoom()) {
    OnMatchmakerEvent(MatchmakerEventType::SWITCH_ROOM_STARTED);
    client.LeaveRoom();
    return;
  }
  // The filter holds the same type and map that CreateRace publishes, so players asking for the
  // same race can meet in one room.
  td::net::OpResult result = client.JoinRandomRoom(PhotonMatchmaker::GenerateRoomProperties(type, mapId), maxPlayers,
                                                   td::net::MatchMode::RANDOM, PhotonMatchmaker::Lobby());
  if (result != td::net::OpResult::OK) {
    log.Warning(std::string("Matchmaker: join not sent (") + td::net::OpResultName(result) +
                "); it waits for the next connection to the master server");
  }
}

void PhotonMatchmakerBehaviour::CreateRace(RoomType type, std::string mapId, uint8_t maxPlayers) {
  td::Log& log = GetApplication().GetLog();
  log.Info("Creating race " + RoomTypeName(type) + " map " + mapId);
  // A race created directly stays stored until something clears it, so a connection to the master
  // in the meantime becomes a join for that same race.
  StoreRequest(type, mapId, maxPlayers);
  td::net::OpResult result =
      Client().CreateRoom("", PhotonMatchmaker::GenerateRoomOptions(type, mapId, maxPlayers), PhotonMatchmaker::Lobby());
  if (result != td::net::OpResult::OK) {
    log.Warning(std::string("Matchmaker: create not sent: ") + td::net::OpResultName(result));
  }
}

void PhotonMatchmakerBehaviour::JoinFreeRide(std::string /*mapId*/) {
  // The map argument is ignored: free rides share the undefined map, so they are matched by type
  // alone, with room for 20.
  JoinRace(RoomType::FREE_RIDE, PhotonMatchmaker::MAP_PROPERTY_UNDEFINED, PhotonMatchmaker::FREE_RIDE_PLAYERS_COUNT);
}

void PhotonMatchmakerBehaviour::JoinRaceByText(std::string request) {
  std::optional<RaceRequest> r = ParseRaceRequest(request);
  // A malformed request is logged and dropped before JoinRace, so a request stored earlier is left
  // as it was.
  if (!r) {
    GetApplication().GetLog().Error("Matchmaker: JoinRace needs \"<type>|<map>|<maxPlayers>\", got \"" + request + "\"");
    return;
  }
  JoinRace(r->type, r->map, r->maxPlayers);
}

void PhotonMatchmakerBehaviour::CreateRaceByText(std::string request) {
  std::optional<RaceRequest> r = ParseRaceRequest(request);
  if (!r) {
    GetApplication().GetLog().Error("Matchmaker: CreateRace needs \"<type>|<map>|<maxPlayers>\", got \"" + request + "\"");
    return;
  }
  CreateRace(r->type, r->map, r->maxPlayers);
}

// ---- events -----------------------------------------------------------------------------

void PhotonMatchmakerBehaviour::OnMatchmakerEvent(MatchmakerEventType, const MatchmakerEventArg&) {}

void PhotonMatchmakerBehaviour::OnMatchmakerEvent(MatchmakerEventType e) { OnMatchmakerEvent(e, MatchmakerEventArg()); }

// ---- networking callbacks ---------------------------------------------------------------

void PhotonMatchmakerBehaviour::OnJoinedRoom() {
  GetApplication().GetLog().Info("Room joined");
  // Cleared before the event goes out, so a new request made by a ROOM_JOINED handler is not
  // wiped, and a later connection to the master does not join this race again.
  ClearRequest();
  OnMatchmakerEvent(MatchmakerEventType::ROOM_JOINED);
}

void PhotonMatchmakerBehaviour::OnLeftRoom() { GetApplication().GetLog().Info("Left room"); }

void PhotonMatchmakerBehaviour::OnConnectedToMaster() {
  td::Log& log = GetApplication().GetLog();
  log.Info("Connected to master");
  OnMatchmakerEvent(MatchmakerEventType::CONNECTED);
  // CONNECTED has already been reported here. With nothing stored, FAIL_TO_JOIN_ROOM follows it,
  // so listeners get both events from one plain connection.
  if (tempRoomType != RoomType::UNDEFINED) {
    // JoinRace takes the map by value, which matters here as it writes the same temp fields that
    // it is given.
    JoinRace(tempRoomType, tempRoomMap, tempMaxPlayers);
  } else {
    log.Info(EMPTY_STATE);
    ClearRequest();
    OnMatchmakerEvent(MatchmakerEventType::FAIL_TO_JOIN_ROOM);
  }
}

void PhotonMatchmakerBehaviour::OnConnectionFailed(td::net::DisconnectCause cause) {
  OnMatchmakerEvent(MatchmakerEventType::CONNECTION_LOST, MatchmakerEventArg(cause));
  GetApplication().GetLog().Info(std::string("Connection fail ") + td::net::DisconnectCauseName(cause));
}

void PhotonMatchmakerBehaviour::OnDisconnected(td::net::DisconnectCause) {
  GetApplication().GetLog().Info("Disconnected");
  // The stored request is kept, so a race asked for before the connection dropped is tried again
  // on the next connection to the master.
  OnMatchmakerEvent(MatchmakerEventType::DISCONNECTED);
}

void PhotonMatchmakerBehaviour::OnJoinRandomFailed(td::net::ErrorCode, const std::string&) {
  td::Log& log = GetApplication().GetLog();
  // No fitting room was found, so the same race is created instead. CreateRace stores the request
  // once more, and the clearing at the end removes it, which keeps a later connection from joining
  // it.
  if (tempRoomType != RoomType::UNDEFINED) {
    RoomType type = tempRoomType;
    std::string map = tempRoomMap;
    uint8_t maxPlayers = tempMaxPlayers;
    log.Info("Failed to join room. " + RoomTypeName(type) + " map " + map);
    CreateRace(type, map, maxPlayers);
  } else {
    log.Info(EMPTY_STATE);
    OnMatchmakerEvent(MatchmakerEventType::FAIL_TO_JOIN_ROOM);
  }
  // After a create request nothing is pending: its failure is final.
  ClearRequest();
}

void PhotonMatchmakerBehaviour::OnCreateRoomFailed(td::net::ErrorCode, const std::string&) {
  GetApplication().GetLog().Info("Failed to create room. Exit matchmaker.");
  // No further attempt follows; listeners have to make a new request.
  OnMatchmakerEvent(MatchmakerEventType::FAIL_TO_CREATE_ROOM);
}

void PhotonMatchmakerBehaviour::OnPlayerConnected(const td::net::Player& player) {
  GetApplication().GetLog().Info("Player connected " + player.name);
  OnMatchmakerEvent(MatchmakerEventType::PLAYER_CONNECTED, MatchmakerEventArg(player));
}

void PhotonMatchmakerBehaviour::OnPlayerDisconnected(const td::net::Player& player) {
  GetApplication().GetLog().Info("Player disconnected " + player.name);
  OnMatchmakerEvent(MatchmakerEventType::PLAYER_DISCONNECTED, MatchmakerEventArg(player));
}

}  // namespace game
