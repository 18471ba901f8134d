// SPDX-License-Identifier: MIT
#pragma once
// The networking client of one Application, as an engine service: it owns the
// NetworkClient, pumps it once per frame, creates networked objects from registered
// prefabs and hands the client's callbacks to the components that listen.
//
// Settings come from <content>/Network/NetworkSettings.json of the application's content
// folder. When the file is missing or invalid the error is logged once and the client runs
// with empty settings: every Connect then ends in OnDisconnected(INVALID_APPLICATION).
//
// The client is created on first use with the transport that the settings' server address
// picks (TransportFactory.h). For "inproc://NAME" that is the LocalRoomServer registered
// under NAME in this application's RoomServerRegistry: the one UseServer gave, else one of
// this application's own. In OnFrameStart the service pumps that server, then the client
// with the frame's unscaled time (see LocalRoomServer.h). An address that picks no
// transport is logged when the client is created, and every Connect then ends in
// OnDisconnected(SERVER_UNREACHABLE). With a lobby address (the settings' "lobbyAddress" or
// SetLobbyAddress) the client also gets the directory of servers the opener makes of it and
// asks it before connecting, joining or creating (NetworkClient::UseDirectory).
//
// Networked templates: RegisterNetworkedTemplate names a prefab that may be created over
// the network (and tells the attached server about it). The client refuses to instantiate
// any other name, and objects of other players under unknown names are refused here; both
// are logged and create nothing.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Service.h"
#include "platform/network/LocalRoomServer.h"
#include "platform/network/NetworkCallbacks.h"
#include "platform/network/NetworkClient.h"
#include "platform/network/NetworkObjectFactory.h"
#include "platform/network/ServerDirectory.h"

namespace td {
class Application;
}

namespace td::net {

class NetworkView;

class NetworkService final : public td::Service,
                             public NetworkObjectFactory,
                             private NetworkCallbacks {
 public:
  explicit NetworkService(td::Application& app);
  ~NetworkService() override;
  NetworkService(const NetworkService&) = delete;
  NetworkService& operator=(const NetworkService&) = delete;

  // Registers an in-process server in this application's RoomServerRegistry, so that the
  // address naming it reaches it, and tells it the networked templates. Only before the
  // client exists (the first Client() call); afterwards, and for a server whose address is
  // not an in-process one, it is refused with a log line and false.
  bool UseServer(std::shared_ptr<LocalRoomServer> server);
  // The in-process server the client is attached to (creating the client); null when the
  // address picked another transport or none.
  const std::shared_ptr<LocalRoomServer>& Server();

  // Replaces the settings' server address (the runner's --server); refused, and logged,
  // once the client exists.
  bool SetServerAddress(std::string address);
  // Replaces the settings' lobby address (the runner's --lobby); refused, and logged, once
  // the client exists.
  bool SetLobbyAddress(std::string address);
  // What opens a lobby address as a directory of servers (the game's boot installs the
  // Redis one). Without it, or when it refuses the address, every Connect with a lobby
  // address fails as a server that cannot be reached would, and the reason is logged.
  using DirectoryOpener = std::function<std::unique_ptr<ServerDirectory>(const std::string& address, std::string& error)>;
  void SetDirectoryOpener(DirectoryOpener opener) { directoryOpener_ = std::move(opener); }

  // The client, created on first use.
  NetworkClient& Client();
  bool HasClient() const { return client_ != nullptr; }
  const NetworkSettings& Settings() const { return settings_; }
  // The client's end of its in-process link, for tests that drop the connection; null when
  // the link is not an in-process one or a lobby picks the servers.
  InProcessTransport* Link();

  // ---- networked templates ------------------------------------------------------------
  // viewCount (at least 1) must equal the number of NetworkViews the prefab carries, or 1
  // when it carries none (a view is then added to its root).
  void RegisterNetworkedTemplate(std::string resourceName, int viewCount = 1);
  bool IsNetworkedTemplate(std::string_view resourceName) const;

  // Creates a networked object owned by the local player, here and on every other client
  // in the room. Null when refused (not in a room, unknown template, no prefab ...), with
  // a log line.
  GameObject* Instantiate(std::string_view resourceName, Vector3 position, Quaternion rotation,
                          uint8_t group = 0, std::vector<NetValue> data = {});
  // The live object created under that first view id, or null.
  GameObject* FindObject(int32_t firstViewId) const;
  // The live view with that id (a scene view's too), or null.
  NetworkView* FindView(int32_t viewId) const;

  // ---- scene views --------------------------------------------------------------------
  // A NetworkView of the scene streams under its sceneViewId (NetworkView.h). Refused, and
  // logged, for an id outside the scene views' range or one that a live view already has.
  bool AddSceneView(NetworkView& view);
  void RemoveSceneView(NetworkView& view);

  // ---- callbacks ----------------------------------------------------------------------
  // Adds a listener of the client's callbacks. With an owner, the listener is skipped from
  // the moment the owner is destroyed (or pending destruction), so a component that is
  // gone is never called even if it forgot to remove itself. Adding twice is harmless;
  // adding or removing during a callback is safe (an added listener hears the next one).
  void AddCallbacks(NetworkCallbacks* callbacks, td::Object* owner = nullptr);
  void RemoveCallbacks(NetworkCallbacks* callbacks);

  // ---- engine hooks -------------------------------------------------------------------
  void OnFrameStart() override;

  // ---- NetworkObjectFactory -----------------------------------------------------------
  int ViewCount(std::string_view resourceName) const override;
  bool Create(const InstantiationInfo& info) override;
  void Destroy(int32_t firstViewId) override;

  // Engine side: a view's object went away locally; its stream registrations end.
  void ForgetView(int32_t viewId);

 private:
  struct ViewObserver;
  struct Listener {
    NetworkCallbacks* callbacks = nullptr;
    td::Ref<td::Object> owner;
    bool hasOwner = false;
    bool removed = false;
  };
  struct NetObject {
    td::Ref<td::GameObject> root;
    std::vector<int32_t> viewIds;
  };

  void LoadSettings();
  template <class F>
  void Fan(F&& call);
  void DropObservers(const std::vector<int32_t>& viewIds);

  // NetworkCallbacks, fanned out to the listeners.
  void OnConnectedToMaster() override;
  void OnJoinedRoom() override;
  void OnLeftRoom() override;
  void OnCreateRoomFailed(ErrorCode code, const std::string& message) override;
  void OnJoinRandomFailed(ErrorCode code, const std::string& message) override;
  void OnConnectionFailed(DisconnectCause cause) override;
  void OnDisconnected(DisconnectCause cause) override;
  void OnPlayerConnected(const Player& player) override;
  void OnPlayerDisconnected(const Player& player) override;
  void OnMasterClientSwitched(const Player& newMaster) override;
  void OnPlayerPropertiesChanged(const Player& player, const PropertyTable& changed) override;
  void OnRoomPropertiesChanged(const PropertyTable& changed) override;

  td::Application& app_;
  NetworkSettings settings_;
  std::shared_ptr<LocalRoomServer> server_;
  std::map<std::string, int, std::less<>> templates_;
  std::vector<std::shared_ptr<Listener>> listeners_;
  std::map<int32_t, NetObject> objects_;                          // by first view id
  std::map<int32_t, std::unique_ptr<ViewObserver>> observers_;    // by view id
  std::map<int32_t, std::unique_ptr<ViewObserver>> sceneViews_;   // by scene view id
  InProcessTransport* link_ = nullptr;                            // owned by the client
  DirectoryOpener directoryOpener_;
  std::unique_ptr<ServerDirectory> directory_;
  // Last: the client refers to this service (factory, listener) until it is destroyed.
  std::unique_ptr<NetworkClient> client_;
};

}  // namespace td::net
