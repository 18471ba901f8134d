// SPDX-License-Identifier: MIT
#pragma once
// The room-based networking client. One per game application; it speaks to the room
// service through a Transport using the codec, keeps the local view of the room, creates
// networked objects through a NetworkObjectFactory and runs the state streams of views
// through their StreamObservers.
//
// Threading and delivery: everything runs on the main thread. Requests return at once with
// an OpResult; their outcome and everything the service reports arrive as NetworkCallbacks
// during Pump, which the engine calls once per frame. A request made from inside a
// callback is answered on a later pump, never within the one being drained.
//
// Not owned: the log, the factory, the listeners and the observers; each must outlive its
// registration (remove it before destroying it). Removal during a callback is safe.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"
#include "platform/network/NetworkCallbacks.h"
#include "platform/network/NetworkObjectFactory.h"
#include "platform/network/NetworkSettings.h"
#include "platform/network/Protocol.h"
#include "platform/network/ServerDirectory.h"
#include "platform/network/Transport.h"

namespace td::net {

enum class ClientState {
  DISCONNECTED,
  CONNECTING,     // Connect sent, waiting for the master server
  ON_MASTER,      // connected, in no room
  JOINING,        // a random join or create is under way
  IN_ROOM,
  LEAVING,        // LeaveRoom sent, waiting for the master server again
  DISCONNECTING,  // closed locally; OnDisconnected follows on the next pump
};
const char* ClientStateName(ClientState state);

struct InstantiateResult {
  OpResult result = OpResult::OK;
  std::vector<int32_t> viewIds;  // empty unless OK
  int32_t FirstViewId() const { return viewIds.empty() ? 0 : viewIds.front(); }
};

class NetworkClient {
 public:
  NetworkClient(Log& log, std::unique_ptr<Transport> transport, NetworkSettings settings);
  ~NetworkClient();
  NetworkClient(const NetworkClient&) = delete;
  NetworkClient& operator=(const NetworkClient&) = delete;

  // ---- wiring -------------------------------------------------------------------------
  void SetFactory(NetworkObjectFactory* factory) { factory_ = factory; }
  void AddListener(NetworkCallbacks* listener);
  void RemoveListener(NetworkCallbacks* listener);
  // With a directory of servers (not owned), Connect asks it first: the settings' server
  // when the directory lists it alive, else the least-loaded live one; none, or a directory
  // that cannot be read, fails the connect with SERVER_UNREACHABLE. A random join then goes
  // to a server listing a matching room with a free place (this one first), a create to the
  // least-loaded server; a request for another server moves the link there before it is
  // sent, without OnConnectedToMaster, and a move that fails is a lost connection. Lookups
  // are blocking calls on the main thread, bounded by the directory's time-out.
  using TransportMaker = std::function<std::unique_ptr<Transport>(const std::string& address)>;
  void UseDirectory(ServerDirectory* directory, TransportMaker makeTransport);
  // The address of the server connected to or last tried.
  const std::string& ServerAddressInUse() const { return address_; }

  // ---- connection ---------------------------------------------------------------------
  // Connects with the stored settings and the game version; clients of different versions
  // (or application ids) never meet. Returns OK whenever an attempt started: its outcome is
  // OnConnectedToMaster or OnDisconnected(cause), also when the service cannot be reached
  // at all. Refused (no callback) unless DISCONNECTED.
  OpResult Connect(std::string_view gameVersion);
  // Leaves any room silently (local objects destroyed at once) and closes the connection;
  // OnDisconnected(NONE) follows on the next pump.
  OpResult Disconnect();

  ClientState State() const { return state_; }
  // Connected to the service (on the master server or in, entering or leaving a room).
  bool IsConnected() const;
  // On the master server or in a room, with no join, create or leave under way.
  bool IsConnectedAndReady() const { return state_ == ClientState::ON_MASTER || InRoom(); }
  bool InRoom() const { return state_ == ClientState::IN_ROOM; }

  // ---- local player -------------------------------------------------------------------
  // Always present; actorNumber is 0 outside a room.
  Player LocalPlayer() const;
  // The name other players see: travels with Connect, and a change while connected is
  // published to the service (and the room's other players) at once. Refused
  // (INVALID_ARGUMENT, logged) unless IsValidPlayerName.
  OpResult SetLocalPlayerName(std::string name);
  // Merges the changes into the local player's properties (null deletes a key) at once and
  // publishes them; they travel into every room joined or created later. Refused without
  // effect when a key is empty or the merged table would exceed the property budget.
  OpResult SetLocalPlayerProperties(const PropertyTable& changes);

  // ---- rooms --------------------------------------------------------------------------
  // Joins a random visible, open, non-full room of the lobby whose lobby properties equal
  // every expected one (type-strict) and, when expectedMaxPlayers is not 0, whose maximum
  // equals it. Only on the master server.
  OpResult JoinRandomRoom(const PropertyTable& expectedProperties, uint8_t expectedMaxPlayers,
                          MatchMode mode = MatchMode::RANDOM, const Lobby& lobby = {});
  // Creates a room and joins it as its master client. An empty name lets the service
  // assign a unique one. Only on the master server.
  OpResult CreateRoom(std::string_view name, const RoomOptions& options, const Lobby& lobby = {});
  // Leaves the room: its networked objects are destroyed locally at once, then OnLeftRoom
  // and OnConnectedToMaster follow.
  OpResult LeaveRoom();

  std::optional<Room> CurrentRoom() const;
  // Everyone in the room (the local player included) in join order; empty outside a room.
  std::vector<Player> Players() const;
  std::optional<Player> FindPlayer(int32_t actorNumber) const;
  bool IsMasterClient() const;
  // Merges into the room's properties (null deletes) at once and publishes them.
  OpResult SetRoomProperties(const PropertyTable& changes);

  // ---- networked objects --------------------------------------------------------------
  // Creates the networked template `resourceName` through the factory now, owned by the
  // local player, and on every other client in the room (also on later joiners, in
  // creation order). Refused when not in a room, without a factory, or when the factory
  // knows no such networked template (logged). If the service refuses it later, the
  // object is destroyed again through the factory and the refusal is logged.
  InstantiateResult Instantiate(std::string_view resourceName, Vector3 position,
                                Quaternion rotation, uint8_t group = 0,
                                std::vector<NetValue> data = {});
  // The actor owning a live view in this room, or 0. A scene view (IsSceneViewId) belongs
  // to the room's master client.
  int32_t ViewOwner(int32_t viewId) const;
  bool IsViewMine(int32_t viewId) const;
  // Observers of a view, called in registration order. A view's registrations end when
  // its object is destroyed. A scene object registers under its scene view id; those
  // registrations last across rooms until removed, are written while this client is the
  // room's master and fed with the master's records otherwise.
  void AddStreamObserver(int32_t viewId, StreamObserver* observer);
  void RemoveStreamObserver(int32_t viewId, StreamObserver* observer);

  // ---- frame --------------------------------------------------------------------------
  // Delivers what arrived (callbacks, instantiations, received stream records), then,
  // when a stream period of real seconds has passed, asks the observers of the local
  // player's views for their records and sends them.
  void Pump(double realDeltaSeconds);

 private:
  struct NetObject {
    int32_t owner = 0;
    std::string resourceName;
    std::vector<int32_t> viewIds;
  };
  struct RoomState {
    Room info;
    std::map<int32_t, Player> players;  // by actor number = join order
  };

  bool Send(const ClientMessage& message, Channel channel = Channel::RELIABLE);
  bool SendConnect();
  // The directory's live servers; nullopt, with a warning that says what happens instead
  // (`fallback`), when it cannot be read.
  std::optional<std::vector<ListedServer>> LiveServers(const char* fallback);
  std::optional<std::string> ServerToConnect();
  std::optional<std::string> ServerWithRoom(const JoinRandomOp& op);
  std::optional<std::string> ServerToCreateOn();
  OpResult MoveTo(const std::string& address, ClientMessage request);
  void HandleMessage(ServerMessage& message);
  void HandleLinkClosed(DisconnectCause cause);
  void EndConnection(DisconnectCause cause, bool established);
  void EnterRoom(const JoinedRoomEvent& joined);
  void ClearRoom();
  void DestroyObject(int32_t firstViewId);
  void CreateRemoteObject(InstantiatedEvent& event);
  void ReceiveStream(StreamRelayEvent& event);
  void WriteStreams();
  Player Snapshot(const Player& player) const;
  template <class F>
  void Dispatch(F&& call);

  Log& log_;
  std::unique_ptr<Transport> transport_;
  NetworkSettings settings_;
  std::string address_;  // what transport_ opens
  std::string gameVersion_;
  ServerDirectory* directory_ = nullptr;
  TransportMaker makeTransport_;
  // A room request waiting for the link to the server the directory chose.
  std::optional<ClientMessage> movingRequest_;
  NetworkObjectFactory* factory_ = nullptr;
  std::vector<NetworkCallbacks*> listeners_;
  int dispatchDepth_ = 0;

  ClientState state_ = ClientState::DISCONNECTED;
  uint64_t epoch_ = 0;  // bumped whenever a connection ends; stale frames are dropped
  std::deque<std::function<void()>> localEvents_;

  Player local_;
  std::optional<RoomState> room_;
  std::vector<PlayerRecord> joiningPlayers_;

  std::map<int32_t, NetObject> objects_;     // by first view id
  std::vector<int32_t> objectOrder_;         // first view ids in creation order
  std::map<int32_t, int32_t> viewToObject_;  // view id -> first view id
  std::map<int32_t, std::vector<StreamObserver*>> observers_;
  std::map<int32_t, uint32_t> sentSequence_;
  std::map<int32_t, uint32_t> receivedSequence_;
  std::map<int32_t, bool> streamMismatchLogged_;
  // Kinds of instantiation refusal already logged in this room: a script that keeps
  // instantiating past the service's cap gets one line, not one per object.
  std::set<ErrorCode> refusalsLogged_;
  int32_t nextViewSlot_ = 1;
  double streamClock_ = 0;
  bool noFactoryLogged_ = false;

  std::vector<TransportEvent> polled_;  // reused between pumps
};

}  // namespace td::net
