// SPDX-License-Identifier: MIT
#include "platform/network/NetworkService.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "platform/network/NetworkView.h"
#include "platform/network/RoomServerRegistry.h"
#include "platform/network/TransportFactory.h"

namespace td::net {

namespace {
// Joins one application's NetworkClient to its engine objects, acting both as the factory the
// client creates objects through and as the listener it reports to. Templates, scene views and
// addresses can be given before a client exists; the first call to Client() picks the transport
// and hands the stored scene views and templates on. From then on each frame pumps the attached
// server, then the client, whose events come back through Create, Destroy and the On... methods.
// The client holds raw pointers to the stream observers kept here, so an observer is unregistered
// from a living client before it is freed.
constexpr const char* PREFIX = "Network: ";
}

// Feeds one view's record to its object's components; writes nothing once the view is gone.
struct NetworkService::ViewObserver final : StreamObserver {
  // Does not keep the view alive. A view that is destroyed or awaiting destruction no longer
  // counts as alive, so its record passes by without touching it.
  td::Ref<NetworkView> view;
  void OnStream(Stream& stream, const StreamInfo& info) override {
    if (NetworkView* v = td::Alive(view)) v->Serialize(stream, info);
  }
};

NetworkService::NetworkService(td::Application& app) : app_(app) { LoadSettings(); }

NetworkService::~NetworkService() {
  // The client goes first (it holds this service as its factory and listener); nothing is
  // called back while it closes its link.
  client_.reset();
}

void NetworkService::LoadSettings() {
  std::string path = (app_.ContentDir() / "Network" / "NetworkSettings.json").string();
  std::string warning;
  SettingsResult loaded = LoadNetworkSettings(path, &warning);
  // On failure settings_ keeps its default values. The empty application id among them also
  // silences the transport error in Client(), which would only repeat this one.
  if (!loaded.settings) {
    app_.GetLog().Error(std::string(PREFIX) + loaded.error + "; connecting will fail");
    return;
  }
  if (!warning.empty()) app_.GetLog().Warning(std::string(PREFIX) + "settings adjusted: " + warning);
  settings_ = std::move(*loaded.settings);
}

bool NetworkService::UseServer(std::shared_ptr<LocalRoomServer> server) {
  if (client_) {
    app_.GetLog().Error(std::string(PREFIX) + "the server cannot change once the client exists");
    return false;
  }
  // Registration comes before the templates are sent, so a refused server is left without them.
  if (!server || !app_.GetService<RoomServerRegistry>().Register(server)) {
    app_.GetLog().Error(std::string(PREFIX) + "refused a server without an in-process address");
    return false;
  }
  // Covers the templates known so far. Those registered between this call and the creation of the
  // client reach the server in Client().
  for (const auto& [name, views] : templates_) server->RegisterTemplate(name, views);
  return true;
}

bool NetworkService::SetServerAddress(std::string address) {
  if (client_) {
    app_.GetLog().Error(std::string(PREFIX) + "the server cannot change once the client exists");
    return false;
  }
  // Takes effect when Client() builds the transport from settings_, which is why it is refused
  // after that.
  settings_.serverAddress = std::move(address);
  return true;
}

bool NetworkService::SetLobbyAddress(std::string address) {
  if (client_) {
    app_.GetLog().Error(std::string(PREFIX) + "the lobby cannot change once the client exists");
    return false;
  }
  settings_.lobbyAddress = std::move(address);
  return true;
}

namespace {

// Stands in for a lobby that could not be opened: every lookup fails with the reason.
class UnavailableDirectory final : public ServerDirectory {
 public:
  explicit UnavailableDirectory(std::string reason) : reason_(std::move(reason)) {}
  std::optional<std::vector<ListedServer>> LiveServers(std::string& error) override {
    error = reason_;
    return std::nullopt;
  }
  std::optional<std::vector<ListedRoom>> RoomsOf(const std::string&, std::string& error) override {
    error = reason_;
    return std::nullopt;
  }

 private:
  std::string reason_;
};

}  // namespace

const std::shared_ptr<LocalRoomServer>& NetworkService::Server() {
  // server_ is only filled in while the client is being created, so that has to happen before it
  // is returned.
  Client();
  return server_;
}

NetworkClient& NetworkService::Client() {
  // Runs once. The factory, listener, directory and scene views are all attached before the
  // reference is handed out, so no caller sees a half-wired client.
  if (!client_) {
    UdpOptions udp;
    udp.maxMessageBytes = settings_.limits.maxMessageBytes;
    udp.timeoutMs = settings_.connectionTimeoutMs;
    TransportEndpoint endpoint = CreateTransport(settings_.serverAddress, app_.GetService<RoomServerRegistry>(), udp);
    // Without settings the client refuses to connect for that reason; one line is enough.
    if (!endpoint.transport && !settings_.applicationId.empty()) {
      app_.GetLog().Error(std::string(PREFIX) + endpoint.error + "; connecting will fail");
    }
    server_ = std::move(endpoint.localServer);
    if (server_) {
      // Brings the server up to date with every template registered before the client existed;
      // later ones are passed on by RegisterNetworkedTemplate.
      for (const auto& [name, views] : templates_) server_->RegisterTemplate(name, views);
    }
    // A raw pointer into the transport that the client is about to own, valid only as long as the
    // client keeps that transport.
    link_ = endpoint.inProcessLink;
    // The client takes its settings by value, so later changes to settings_ would not reach it.
    // The transport may be null here; connecting then fails.
    client_ = std::make_unique<NetworkClient>(app_.GetLog(), std::move(endpoint.transport), settings_);
    client_->SetFactory(this);
    client_->AddListener(this);
    if (!settings_.lobbyAddress.empty()) {
      // The text reported when no opener is installed; an installed opener gets the same string to
      // put its own reason in.
      std::string error = "no lobby client in this application";
      if (directoryOpener_) directory_ = directoryOpener_(settings_.lobbyAddress, error);
      if (!directory_) {
        app_.GetLog().Error(std::string(PREFIX) + "the lobby cannot be used: " + error + "; connecting will fail");
        directory_ = std::make_unique<UnavailableDirectory>(error);
      }
      link_ = nullptr;  // the client replaces its transport with the servers the lobby names
      RoomServerRegistry& registry = app_.GetService<RoomServerRegistry>();
      // udp is captured by value because the client keeps this function long after the local
      // variable is gone; the registry is a service of the application and is captured by
      // reference.
      client_->UseDirectory(directory_.get(), [&registry, udp](const std::string& address) {
        return CreateTransport(address, registry, udp).transport;
      });
    }
    // Scene views added before the client existed were only stored; their observers are registered
    // now.
    for (const auto& [id, observer] : sceneViews_) client_->AddStreamObserver(id, observer.get());
  }
  return *client_;
}

InProcessTransport* NetworkService::Link() {
  Client();
  return link_;
}

void NetworkService::OnFrameStart() {
  if (!client_) return;  // nobody has used the network in this application
  if (server_) server_->Pump();
  // Pump counts stream periods in real seconds, so scaled game time would change the send rate.
  client_->Pump(app_.GetTime().unscaledDeltaTime);
}

// ---- networked templates ---------------------------------------------------------------

void NetworkService::RegisterNetworkedTemplate(std::string resourceName, int viewCount) {
  // The lower bound keeps a registered template from reporting 0 views, which ViewCount uses for
  // an unknown name: a count of 0 is stored as 1.
  viewCount = std::clamp(viewCount, 1, VIEW_ID_RANGE - 1);
  // Must come before the next line, which moves the name away.
  if (server_) server_->RegisterTemplate(resourceName, viewCount);
  templates_[std::move(resourceName)] = viewCount;
}

bool NetworkService::IsNetworkedTemplate(std::string_view resourceName) const {
  return templates_.find(resourceName) != templates_.end();
}

int NetworkService::ViewCount(std::string_view resourceName) const {
  auto it = templates_.find(resourceName);
  return it == templates_.end() ? 0 : it->second;
}

GameObject* NetworkService::Instantiate(std::string_view resourceName, Vector3 position,
                                        Quaternion rotation, uint8_t group,
                                        std::vector<NetValue> data) {
  // The client calls back into ViewCount and Create before it returns, so on success the object is
  // already in objects_.
  InstantiateResult result = Client().Instantiate(resourceName, position, rotation, group, std::move(data));
  if (result.result != OpResult::OK) {
    // The client has logged the refusals that name a fault; these two it leaves to us.
    if (result.result == OpResult::NOT_IN_ROOM || result.result == OpResult::CREATE_FAILED) {
      app_.GetLog().Warning(std::string(PREFIX) + "cannot instantiate " + std::string(resourceName) +
                            ": " + OpResultName(result.result));
    }
    return nullptr;
  }
  // Can still be null after OK, when Awake or a network hook destroyed the object while it was
  // being created.
  return FindObject(result.FirstViewId());
}

GameObject* NetworkService::FindObject(int32_t firstViewId) const {
  auto it = objects_.find(firstViewId);
  return it == objects_.end() ? nullptr : td::Alive(it->second.root);
}

NetworkView* NetworkService::FindView(int32_t viewId) const {
  // Scene ids and the ids of instantiated objects do not overlap, so the id alone decides which
  // map holds the view.
  const auto& views = IsSceneViewId(viewId) ? sceneViews_ : observers_;
  auto it = views.find(viewId);
  return it == views.end() ? nullptr : td::Alive(it->second->view);
}

// ---- scene views -------------------------------------------------------------------------

bool NetworkService::AddSceneView(NetworkView& view) {
  int32_t id = view.sceneViewId;
  const std::string label = "scene view " + std::to_string(id) + " of \"" + view.gameObject()->GetName() + "\"";
  if (!IsSceneViewId(id)) {
    app_.GetLog().Error(std::string(PREFIX) + label + " refused: scene view ids are 1 to " +
                        std::to_string(VIEW_ID_RANGE - 1));
    return false;
  }
  // Inserts an empty slot for a new id. An empty slot is never refused below, so it is always
  // filled before returning.
  auto& slot = sceneViews_[id];
  // Only another live view blocks the id. Adding the same view again, or taking over from a
  // destroyed one, replaces the observer.
  if (slot && td::Alive(slot->view) && td::Alive(slot->view) != &view) {
    app_.GetLog().Error(std::string(PREFIX) + label + " refused: the id is taken");
    return false;
  }
  // The assignment below frees the old observer, so the client has to let go of its pointer first.
  if (slot && client_) client_->RemoveStreamObserver(id, slot.get());
  slot = std::make_unique<ViewObserver>();
  slot->view = td::Ref<NetworkView>(&view);
  if (client_) client_->AddStreamObserver(id, slot.get());
  return true;
}

void NetworkService::RemoveSceneView(NetworkView& view) {
  auto it = sceneViews_.find(view.sceneViewId);
  // Compares the view itself, not just its id: a view that was refused because its id was taken
  // must not remove the holder's registration. Get() is used so that a view already awaiting
  // destruction still matches.
  if (it == sceneViews_.end() || it->second->view.Get() != &view) return;
  if (client_) client_->RemoveStreamObserver(it->first, it->second.get());
  sceneViews_.erase(it);
}

// ---- NetworkObjectFactory ----------------------------------------------------------------

bool NetworkService::Create(const InstantiationInfo& info) {
  td::Log& log = app_.GetLog();
  const std::string& name = info.resourceName;
  std::string owner = " of player " + std::to_string(info.sender.actorNumber);
  auto known = templates_.find(name);
  if (known == templates_.end()) {
    log.Error(std::string(PREFIX) + "refused to create \"" + name + "\"" + owner +
              ": not a networked template");
    return false;
  }
  // Ids are paired with views by index below, so the counts must agree: three ids for a template
  // registered with two views are refused before anything is built.
  if (info.viewIds.size() != static_cast<size_t>(known->second)) {
    log.Error(std::string(PREFIX) + "refused to create \"" + name + "\"" + owner + ": " +
              std::to_string(info.viewIds.size()) + " view ids for a template of " +
              std::to_string(known->second));
    return false;
  }

  // Prefab builders and hooks may reach the application through Current().
  td::Application::Scope scope(app_);
  // The views are bound before anything in the hierarchy wakes, so Awake and OnEnable
  // already see their ids and ownership.
  app_.BeginDeferredAwake();
  // Runs with Awake deferred, so each way out from here on has to call EndDeferredAwake.
  GameObject* root = app_.Instantiate(name, info.position, info.rotation);
  if (!root) {  // no such prefab: the application has logged it
    app_.EndDeferredAwake();
    log.Error(std::string(PREFIX) + "could not create \"" + name + "\"" + owner);
    return false;
  }
  std::vector<NetworkView*> views = root->GetComponentsInChildren<NetworkView>(true);
  // A prefab without a view gets one on its root, which fits a template registered with one view.
  if (views.empty()) views.push_back(root->AddComponent<NetworkView>());
  // The earlier check compared the ids with the registered count; this one compares them with the
  // real prefab. A template registered with 2 views whose prefab carries 1 passes the first and
  // stops here.
  if (views.size() != info.viewIds.size()) {
    log.Error(std::string(PREFIX) + "could not create \"" + name + "\"" + owner + ": the prefab has " +
              std::to_string(views.size()) + " views, the template " + std::to_string(info.viewIds.size()));
    app_.Destroy(root);  // pending destruction: it never wakes
    app_.EndDeferredAwake();
    return false;
  }
  // One copy shared by all views of the object, since info is only a reference to the caller's
  // data.
  auto shared = std::make_shared<const InstantiationInfo>(info);
  int32_t first = info.viewIds.front();
  for (size_t i = 0; i < views.size(); ++i) {
    int32_t id = info.viewIds[i];
    views[i]->Bind(id, shared);
    auto observer = std::make_unique<ViewObserver>();
    observer->view = td::Ref<NetworkView>(views[i]);
    Client().AddStreamObserver(id, observer.get());
    // Moving the unique_ptr leaves the observer at the same address, so the pointer just given to
    // the client stays valid.
    observers_[id] = std::move(observer);
  }
  // Recorded before anything wakes, so FindObject and Destroy already work from within Awake and
  // OnEnable.
  objects_[first] = NetObject{td::Ref<GameObject>(root), info.viewIds};
  // Waking runs game code that may destroy the object; root is not used after this, only the
  // checked reference.
  td::Ref<GameObject> keep(root);
  app_.EndDeferredAwake();

  NetworkMessageInfo message;
  message.viewId = first;
  message.senderActor = info.sender.actorNumber;
  message.senderIsLocal = info.senderIsLocal;
  message.sender = info.sender;
  if (GameObject* alive = td::Alive(keep)) {
    // References are collected first because one hook may destroy the component whose hook comes
    // next.
    std::vector<td::Ref<NetworkBehaviour>> hooks;
    for (NetworkBehaviour* b : alive->GetComponentsInChildren<NetworkBehaviour>(false)) hooks.emplace_back(b);
    for (auto& hook : hooks) {
      if (NetworkBehaviour* b = td::Alive(hook)) b->OnNetworkInstantiate(message);
    }
  }
  // An object a hook destroyed at once stays known until the client forgets it; its
  // observers write nothing meanwhile.
  return true;
}

void NetworkService::DropObservers(const std::vector<int32_t>& viewIds) {
  for (int32_t id : viewIds) {
    auto it = observers_.find(id);
    // An id already dropped by ForgetView is skipped, so the later Destroy of the same object does
    // no harm.
    if (it == observers_.end()) continue;
    if (client_) client_->RemoveStreamObserver(id, it->second.get());
    observers_.erase(it);
  }
}

void NetworkService::Destroy(int32_t firstViewId) {
  auto it = objects_.find(firstViewId);
  if (it == objects_.end()) return;
  NetObject object = std::move(it->second);
  // The entry goes before the object is destroyed, so a nested call for the same id finds nothing
  // and returns.
  objects_.erase(it);
  DropObservers(object.viewIds);
  if (GameObject* root = object.root.Get()) app_.Destroy(root);
}

// Ends only the stream registration. The entry in objects_ stays until the client calls Destroy;
// scene views are not affected, as they live in the other map.
void NetworkService::ForgetView(int32_t viewId) { DropObservers({viewId}); }

// ---- callbacks ---------------------------------------------------------------------

void NetworkService::AddCallbacks(NetworkCallbacks* callbacks, td::Object* owner) {
  if (!callbacks) return;
  for (auto& l : listeners_) {
    // A repeated add changes nothing, so the owner given the first time stays in force.
    if (l->callbacks == callbacks && !l->removed) return;
  }
  auto entry = std::make_shared<Listener>();
  entry->callbacks = callbacks;
  entry->owner = td::Ref<td::Object>(owner);
  // Tells a listener that never had an owner from one whose owner is gone; the reference is null
  // in both cases.
  entry->hasOwner = owner != nullptr;
  listeners_.push_back(std::move(entry));
}

void NetworkService::RemoveCallbacks(NetworkCallbacks* callbacks) {
  for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
    if ((*it)->callbacks == callbacks) {
      (*it)->removed = true;
      // A Fan under way walks its own copy of the list, so erasing here does not disturb it; the
      // flag is what makes it skip this entry.
      listeners_.erase(it);
      return;
    }
  }
}

template <class F>
void NetworkService::Fan(F&& call) {
  // Copying the shared pointers keeps each entry alive while callbacks add or remove listeners. An
  // entry added meanwhile is not in the copy and hears the next event.
  std::vector<std::shared_ptr<Listener>> snapshot = listeners_;
  for (auto& l : snapshot) {
    if (l->removed) continue;
    if (l->hasOwner && !td::Alive(l->owner)) continue;
    call(*l->callbacks);
  }
  // Listeners whose owner is gone are dropped for good.
  std::erase_if(listeners_, [](const std::shared_ptr<Listener>& l) {
    // Get() rather than Alive(): a listener whose owner only awaits destruction is skipped above
    // but stays listed until the owner is really gone.
    return l->hasOwner && !l->owner.Get();
  });
}

void NetworkService::OnConnectedToMaster() { Fan([](NetworkCallbacks& l) { l.OnConnectedToMaster(); }); }
void NetworkService::OnJoinedRoom() { Fan([](NetworkCallbacks& l) { l.OnJoinedRoom(); }); }
void NetworkService::OnLeftRoom() { Fan([](NetworkCallbacks& l) { l.OnLeftRoom(); }); }
void NetworkService::OnCreateRoomFailed(ErrorCode code, const std::string& message) {
  // Capturing by reference is enough here and below, because Fan finishes all calls before it
  // returns.
  Fan([&](NetworkCallbacks& l) { l.OnCreateRoomFailed(code, message); });
}
void NetworkService::OnJoinRandomFailed(ErrorCode code, const std::string& message) {
  Fan([&](NetworkCallbacks& l) { l.OnJoinRandomFailed(code, message); });
}
void NetworkService::OnConnectionFailed(DisconnectCause cause) {
  Fan([&](NetworkCallbacks& l) { l.OnConnectionFailed(cause); });
}
void NetworkService::OnDisconnected(DisconnectCause cause) {
  Fan([&](NetworkCallbacks& l) { l.OnDisconnected(cause); });
}
void NetworkService::OnPlayerConnected(const Player& player) {
  Fan([&](NetworkCallbacks& l) { l.OnPlayerConnected(player); });
}
void NetworkService::OnPlayerDisconnected(const Player& player) {
  Fan([&](NetworkCallbacks& l) { l.OnPlayerDisconnected(player); });
}
void NetworkService::OnMasterClientSwitched(const Player& newMaster) {
  Fan([&](NetworkCallbacks& l) { l.OnMasterClientSwitched(newMaster); });
}
void NetworkService::OnPlayerPropertiesChanged(const Player& player, const PropertyTable& changed) {
  Fan([&](NetworkCallbacks& l) { l.OnPlayerPropertiesChanged(player, changed); });
}
void NetworkService::OnRoomPropertiesChanged(const PropertyTable& changed) {
  Fan([&](NetworkCallbacks& l) { l.OnRoomPropertiesChanged(changed); });
}

}  // namespace td::net
