// SPDX-License-Identifier: MIT
// The client as an engine service: several Applications stepped in turn, networked objects
// built from prefabs, their views and streams, callbacks to components, bad names and
// settings.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "platform/network/LocalRoomServer.h"
#include "platform/network/Network.h"
#include "platform/network/NetworkService.h"
#include "platform/network/NetworkView.h"
#include "tests/support/AppsInTurn.h"

namespace td::net {
namespace {

// Runs whole Application objects in one process and checks the network service from the outside.
// The fixture holds one in-process room server and the list of applications; AddApp attaches the
// server, registers the prefabs and then names the player, in that order, because an application
// refuses a server once its client exists. Tests connect through CreateRoom and JoinRoom, and
// requests take effect while Step or StepUntil gives each application its turn. Speedo and
// Listener are probes that write down what reaches a component, and the tests compare those
// records exactly.
constexpr const char* APP_ID = "towndrive-local";  // content/Network/NetworkSettings.json
constexpr const char* VERSION = "1.0";

// Streams one float; records its hooks in order.
class Speedo : public NetworkBehaviour {
  TD_TYPE(Speedo, NetworkBehaviour)

 public:
  static void Register(TypeBuilder<Speedo>&) {}
  void Awake() override {
    // The view is looked up during Awake on purpose: the recorded id proves that it was bound
    // before this hook ran. A missing view shows up as -1 in the record.
    NetworkView* view = GetNetworkView();
    calls.push_back("Awake view " + std::to_string(view ? view->ViewId() : -1) +
                    (IsMine() ? " mine" : " theirs"));
  }
  void OnNetworkInstantiate(const NetworkMessageInfo& info) override {
    calls.push_back(std::string("Instantiate ") + (info.senderIsLocal ? "local " : "remote ") +
                    (info.sender ? info.sender->name : "?"));
  }
  void OnSerializeNetworkView(Stream& stream, const NetworkMessageInfo& info) override {
    if (stream.IsWriting()) {
      // Writing and reading must mirror each other, one float out and one float in.
      stream.SendNext(speed);
      ++written;
    } else {
      speed = stream.ReceiveFloat(-1);
      ++received;
      lastSender = info.senderActor;
    }
  }
  float speed = 0;
  // Stream calls are counted here and not added to calls, so that list stays the same however many
  // frames go by.
  int written = 0;
  int received = 0;
  int32_t lastSender = 0;
  std::vector<std::string> calls;
};

// Listens to the client's callbacks, as the matchmaker does.
class Listener : public Behaviour, public NetworkCallbacks {
  TD_TYPE(Listener, Behaviour)

 public:
  static void Register(TypeBuilder<Listener>&) {}
  void OnConnectedToMaster() override { events.push_back("connected"); }
  void OnJoinedRoom() override { events.push_back("joined"); }
  // The cause goes into the same string as the event, so one comparison checks both, as in
  // "disconnected SERVER_UNREACHABLE".
  void OnDisconnected(DisconnectCause cause) override {
    events.push_back(std::string("disconnected ") + DisconnectCauseName(cause));
  }
  std::vector<std::string> events;
};

// A name needs two entries to be created over the network: a prefab in the application and a
// template in the service. Car and Truck have matching ones; the others each break the pairing in
// a different way.
void RegisterPrefabs(Application& app) {
  PrefabRegistry& prefabs = app.GetPrefabs();
  prefabs.Register("Car", [](GameObject& root) { root.AddComponent<Speedo>(); });
  prefabs.Register("Truck", [](GameObject& root) {
    root.AddComponent<NetworkView>();
    root.AddComponent<Speedo>();
    // The trailer is a child of the root, so its view is the second of the two that the Truck
    // template declares.
    GameObject* trailer = root.GetApplication().CreateGameObject("Trailer", root.transform());
    trailer->AddComponent<NetworkView>();
    trailer->AddComponent<Speedo>();
  });
  prefabs.Register("Plain", [](GameObject& root) { root.AddComponent<Speedo>(); });
  prefabs.Register("Mismatch", [](GameObject& root) { root.AddComponent<Speedo>(); });
  NetworkService& network = app.GetService<NetworkService>();
  network.RegisterNetworkedTemplate("Car");
  // The count must equal the views the built prefab has, here root and trailer. Mismatch declares
  // 2 as well but ends up with 1, and is refused.
  network.RegisterNetworkedTemplate("Truck", 2);
  network.RegisterNetworkedTemplate("NoPrefab");
  network.RegisterNetworkedTemplate("Mismatch", 2);  // the prefab has one (implied) view
}

class EngineNetwork : public ::testing::Test {
 protected:
  // An application on this test's own server, unless ownServer is false (the application
  // then has a server of its own).
  Application& AddApp(const std::string& player, bool ownServer = true, ApplicationOptions options = {}) {
    // Applications are held by pointer, so references returned for earlier ones stay valid when
    // the vector grows.
    apps_.push_back(std::make_unique<Application>(std::move(options)));
    Application& app = *apps_.back();
    if (ownServer) {
      // Must come before the first Client() call below, after which UseServer returns false.
      // EXPECT is used since a fatal assertion needs a function returning void.
      EXPECT_TRUE(app.GetService<NetworkService>().UseServer(server_));
    }
    RegisterPrefabs(app);
    EXPECT_EQ(app.GetService<NetworkService>().Client().SetLocalPlayerName(player), OpResult::OK);
    return app;
  }
  static NetworkClient& ClientOf(Application& app) { return app.GetService<NetworkService>().Client(); }

  // One frame of the process: every application in turn.
  void Step(int frames = 1) { td::test::StepInTurn(apps_, 0.05, frames); }
  // Gives up after 30 frames of 0.05 by default, 1.5 in all, so a condition that never comes true
  // fails the test and does not hang it.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 30) {
    return td::test::StepInTurnUntil(apps_, 0.05, done, maxFrames);
  }
  // A fatal assertion in here leaves this helper but not the test that called it.
  void CreateRoom(Application& app) {
    NetworkClient& c = ClientOf(app);
    ASSERT_EQ(c.Connect(VERSION), OpResult::OK);
    // OK from Connect means the request was taken, not that it succeeded; success or failure
    // arrives in later frames.
    ASSERT_TRUE(StepUntil([&] { return c.State() == ClientState::ON_MASTER; }));
    ASSERT_EQ(c.CreateRoom("", {}), OpResult::OK);
    ASSERT_TRUE(StepUntil([&] { return c.InRoom(); }));
  }
  void JoinRoom(Application& app) {
    NetworkClient& c = ClientOf(app);
    ASSERT_EQ(c.Connect(VERSION), OpResult::OK);
    ASSERT_TRUE(StepUntil([&] { return c.State() == ClientState::ON_MASTER; }));
    // Needs a room already open on the same server, so another application must have been through
    // CreateRoom first.
    ASSERT_EQ(c.JoinRandomRoom({}, 0), OpResult::OK);
    ASSERT_TRUE(StepUntil([&] { return c.InRoom(); }));
  }

  std::shared_ptr<LocalRoomServer> server_ = std::make_shared<LocalRoomServer>();
  // Declared after server_ and so destroyed before it: the fixture still holds the server while
  // the applications shut down.
  std::vector<std::unique_ptr<Application>> apps_;
};

template <class T>
T* FindIn(Application& app) {
  // Makes the application current during the search. The result is null until such an object
  // exists, so wait conditions can poll this function.
  Application::Scope scope(app);
  return app.FindObjectOfType<T>();
}

TEST_F(EngineNetwork, ApplicationsSteppedInTurnMeetOnTheServerTheyAreGiven) {
  Application& ann = AddApp("Ann");
  Application& bo = AddApp("Bo");
  EXPECT_EQ(ann.GetService<NetworkService>().Server(), server_);
  EXPECT_EQ(bo.GetService<NetworkService>().Server(), server_);
  // Through the static facade of whichever application is current.
  {
    Application::Scope scope(ann);
    ASSERT_EQ(Network::Connect(VERSION), OpResult::OK);
  }
  // Ann's next frame pumps the server, then her client: the answer is there at once.
  Step();
  ASSERT_TRUE(ClientOf(ann).IsConnectedAndReady());
  {
    Application::Scope scope(ann);
    ASSERT_EQ(Network::CreateRoom("", {}), OpResult::OK);
  }
  ASSERT_TRUE(StepUntil([&] { return ClientOf(ann).InRoom(); }));
  JoinRoom(bo);
  // Bo stays current to the end of the test, so each Network call below answers for Bo; Ann is
  // read through her client.
  Application::Scope scope(bo);
  EXPECT_EQ(Network::CurrentRoom()->name, ClientOf(ann).CurrentRoom()->name);
  EXPECT_FALSE(Network::IsMasterClient());
  // PlayerList counts the local player and OtherPlayers does not, hence 2 and 1.
  ASSERT_EQ(Network::PlayerList().size(), 2u);
  ASSERT_EQ(Network::OtherPlayers().size(), 1u);
  EXPECT_EQ(Network::OtherPlayers()[0].name, "Ann");
  EXPECT_EQ(Network::LocalPlayer().name, "Bo");
}

TEST_F(EngineNetwork, ApplicationsGivenNoServerNeverMeet) {
  Application& ann = AddApp("Ann", false);
  Application& bo = AddApp("Bo", false);
  const std::shared_ptr<LocalRoomServer>& annServer = ann.GetService<NetworkService>().Server();
  const std::shared_ptr<LocalRoomServer>& boServer = bo.GetService<NetworkService>().Server();
  ASSERT_NE(annServer, nullptr);
  ASSERT_NE(boServer, nullptr);
  EXPECT_NE(annServer, boServer);
  EXPECT_NE(annServer, server_);
  CreateRoom(ann);
  NetworkClient& c = ClientOf(bo);
  ASSERT_EQ(c.Connect(VERSION), OpResult::OK);
  ASSERT_TRUE(StepUntil([&] { return c.State() == ClientState::ON_MASTER; }));
  ASSERT_EQ(c.JoinRandomRoom({}, 0), OpResult::OK);
  // A fixed number of frames, since the test waits for something that must not happen: Ann's room
  // is on another server, so Bo finds none to join.
  Step(5);
  EXPECT_FALSE(c.InRoom());
  EXPECT_EQ(annServer->Service().PeerCount(), 1u);
  EXPECT_EQ(boServer->Service().PeerCount(), 1u);
  EXPECT_EQ(server_->Service().PeerCount(), 0u);
}

TEST_F(EngineNetwork, AnAddressThatPicksNoTransportIsLoggedAndConnectEndsUnreachable) {
  const struct {
    const char* folder;
    const char* reason;
  } cases[] = {
      {"/unknown-scheme", "no transport for the scheme \"ftp\""},
      {"/no-scheme", "has no scheme"},
  };
  for (const auto& c : cases) {
    ApplicationOptions options;
    options.contentDir = std::string(TOWNDRIVE_TEST_DATA) + c.folder;
    // No server is handed over, so the address in the folder's settings has to pick the transport,
    // and fails to.
    Application& app = AddApp("Ann", false, options);
    NetworkService& network = app.GetService<NetworkService>();
    EXPECT_TRUE(app.GetLog().Contains(c.reason)) << c.folder;
    EXPECT_EQ(network.Server(), nullptr) << c.folder;
    EXPECT_EQ(network.Link(), nullptr) << c.folder;
    Listener* listener = app.CreateGameObject("listener")->AddComponent<Listener>();
    // The same object is passed twice, once as the owner whose lifetime counts and once as the
    // receiver of the callbacks.
    network.AddCallbacks(listener, listener);
    ASSERT_EQ(ClientOf(app).Connect(VERSION), OpResult::OK) << c.folder;
    Step(2);
    EXPECT_EQ(listener->events, std::vector<std::string>{"disconnected SERVER_UNREACHABLE"}) << c.folder;
    // Given a server now is refused: the client exists and stays as it is.
    EXPECT_FALSE(network.UseServer(server_)) << c.folder;
  }
}

TEST_F(EngineNetwork, NetworkedObjectsComeFromPrefabsWithViewsBoundBeforeAwake) {
  Application& ann = AddApp("Ann");
  Application& bo = AddApp("Bo");
  CreateRoom(ann);
  JoinRoom(bo);

  GameObject* car = nullptr;
  {
    Application::Scope scope(ann);
    car = Network::Instantiate("Car", Vector3(1, 2, 3), Quaternion::Identity(), 0,
                               {NetValue(int32_t{7}), NetValue("red")});
  }
  ASSERT_NE(car, nullptr);
  auto* view = car->GetComponent<NetworkView>();
  ASSERT_NE(view, nullptr);  // added to the root of a prefab without one
  // Ids are the actor number times 1000 plus a running number: actor 1's first view gets 1 * 1000
  // + 1 = 1001.
  EXPECT_EQ(view->ViewId(), 1001);
  EXPECT_TRUE(view->IsMine());
  EXPECT_EQ(view->OwnerActor(), 1);
  // No frame has been stepped since Instantiate, so both hooks ran inside that call, Awake first.
  EXPECT_EQ(car->GetComponent<Speedo>()->calls,
            (std::vector<std::string>{"Awake view 1001 mine", "Instantiate local Ann"}));
  // A Ref turns false when its object is destroyed, so it can be tested after Ann leaves, when the
  // plain pointer may no longer be used.
  Ref<GameObject> annCar(car);

  ASSERT_TRUE(StepUntil([&] { return FindIn<Speedo>(bo) != nullptr; }));
  Speedo* copy = FindIn<Speedo>(bo);
  NetworkView* copyView = copy->GetNetworkView();
  EXPECT_EQ(copyView->ViewId(), 1001);
  EXPECT_FALSE(copyView->IsMine());
  EXPECT_EQ(copyView->OwnerActor(), 1);
  EXPECT_EQ(copyView->InstantiationData(), (std::vector<NetValue>{NetValue(int32_t{7}), NetValue("red")}));
  EXPECT_EQ(copyView->Instantiation()->sender.name, "Ann");
  EXPECT_EQ(copy->transform()->GetPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(copy->calls, (std::vector<std::string>{"Awake view 1001 theirs", "Instantiate remote Ann"}));
  EXPECT_EQ(bo.GetService<NetworkService>().FindView(1001), copyView);

  // The stream runs on real time: a paused game still sends.
  car->GetComponent<Speedo>()->speed = 12.5f;
  // At this scale a frame of 0.05 moves game time by 5e-11, and 30 frames by 1.5e-9, so a send
  // interval measured in game time would not come round.
  ann.GetTime().timeScale = 1e-9f;
  ASSERT_TRUE(StepUntil([&] { return copy->speed == 12.5f; }));
  EXPECT_EQ(copy->lastSender, 1);

  // Several views: ids in hierarchy order, each streaming its own object's components.
  GameObject* truck = ann.GetService<NetworkService>().Instantiate("Truck", {}, Quaternion::Identity());
  ASSERT_NE(truck, nullptr);
  GameObject* trailer = truck->transform()->Children().at(0)->gameObject();
  // Numbering goes on from the car's 1001: the root takes 1002, then the child 1003.
  EXPECT_EQ(truck->GetComponent<NetworkView>()->ViewId(), 1002);
  EXPECT_EQ(trailer->GetComponent<NetworkView>()->ViewId(), 1003);
  trailer->GetComponent<Speedo>()->speed = 3;
  // Bo now has several Speedo components, so the trailer's copy is found by view id and not by
  // type.
  ASSERT_TRUE(StepUntil([&] { return bo.GetService<NetworkService>().FindView(1003) != nullptr; }));
  GameObject* trailerCopy = bo.GetService<NetworkService>().FindView(1003)->gameObject();
  ASSERT_TRUE(StepUntil([&] { return trailerCopy->GetComponent<Speedo>()->speed == 3; }));

  // Leaving takes the leaver's objects on both sides.
  Ref<Speedo> copyRef(copy);
  ASSERT_EQ(ClientOf(ann).LeaveRoom(), OpResult::OK);
  Step(3);
  EXPECT_FALSE(annCar);
  EXPECT_FALSE(copyRef);
  EXPECT_EQ(bo.GetService<NetworkService>().FindView(1003), nullptr);
}

TEST_F(EngineNetwork, UnknownOrBrokenTemplatesCreateNothing) {
  Application& ann = AddApp("Ann");
  Application& bo = AddApp("Bo");
  CreateRoom(ann);
  JoinRoom(bo);
  // The cases get further one by one: no entry at all, a prefab without a template, a template
  // without a prefab, and both with view counts that disagree.
  struct Case {
    const char* name;
    const char* logged;
  } cases[] = {
      {"Nowhere", "cannot instantiate Nowhere: not a networked template"},
      {"Plain", "cannot instantiate Plain: not a networked template"},  // a prefab, not networked
      {"NoPrefab", "there is no prefab named 'NoPrefab'"},
      {"Mismatch", "the prefab has 1 views, the template 2"},
  };
  for (const Case& c : cases) {
    size_t before = ann.Objects().size();
    EXPECT_EQ(ann.GetService<NetworkService>().Instantiate(c.name, {}, Quaternion::Identity()), nullptr) << c.name;
    // The count is compared after a frame, so a leftover object would show whether it appears at
    // once or in the next frame.
    Step();
    EXPECT_EQ(ann.Objects().size(), before) << c.name;
    EXPECT_TRUE(ann.GetLog().Contains(c.logged)) << c.name;
  }
  // Another player's object under a name this application does not know.
  server_->RegisterTemplate("Rogue");
  ScriptedPeer& peer = server_->Service().AddScriptedPeer(APP_ID, VERSION, "Pat");
  ASSERT_TRUE(peer.JoinRoom(ClientOf(ann).CurrentRoom()->name));
  // Instantiate gives 0 when the server refuses. A nonzero id shows that the server accepted
  // Rogue, so the refusal logged below is Ann's own. Pat joined third, hence player 3.
  ASSERT_NE(peer.Instantiate("Rogue"), 0);
  size_t before = ann.Objects().size();
  Step(3);
  EXPECT_EQ(ann.Objects().size(), before);
  EXPECT_TRUE(ann.GetLog().Contains("refused to create \"Rogue\" of player 3: not a networked template"));
  // The client stays usable.
  EXPECT_NE(ann.GetService<NetworkService>().Instantiate("Car", {}, Quaternion::Identity()), nullptr);
  EXPECT_TRUE(StepUntil([&] { return FindIn<Speedo>(bo) != nullptr; }));
}

TEST_F(EngineNetwork, ObjectsDestroyedByTheGameStopStreamingWithoutHarm) {
  Application& ann = AddApp("Ann");
  Application& bo = AddApp("Bo");
  CreateRoom(ann);
  JoinRoom(bo);
  GameObject* car = ann.GetService<NetworkService>().Instantiate("Car", {}, Quaternion::Identity());
  ASSERT_NE(car, nullptr);
  // The first half guards against null while the copy is not built yet; the second makes sure
  // records are flowing before anything is destroyed.
  ASSERT_TRUE(StepUntil([&] { return FindIn<Speedo>(bo) && FindIn<Speedo>(bo)->received > 0; }));
  // The copy goes first: records keep coming and find nothing to feed.
  td::Destroy(FindIn<Speedo>(bo)->gameObject());
  Step(4);
  EXPECT_EQ(bo.GetService<NetworkService>().FindView(1001), nullptr);
  // Then the original: nothing is written for it any more.
  uint64_t relayed = server_->Service().Stats().streamRecordsRelayed;
  {
    Application::Scope scope(ann);
    td::Destroy(car);
  }
  Step(6);
  // Leaves room for one record that may be counted after the figure was taken; steady streaming
  // over six frames would exceed it.
  EXPECT_LE(server_->Service().Stats().streamRecordsRelayed, relayed + 1);
  ASSERT_EQ(ClientOf(ann).LeaveRoom(), OpResult::OK);
  Step(3);
  EXPECT_EQ(ClientOf(ann).State(), ClientState::ON_MASTER);
}

// Scene views: registered when they start (before or after the client exists), one live
// view per id, ids only in the scene range; a destroyed view stops streaming and frees it.
TEST_F(EngineNetwork, SceneViewsStreamUnderTheirSceneIdsFromTheMaster) {
  auto sceneView = [](Application& app, int32_t id, const char* name) {
    Application::Scope scope(app);
    GameObject* go = app.CreateGameObject(name);
    // The id is set before the next frame, because the view is registered under it when it starts.
    go->AddComponent<NetworkView>()->sceneViewId = id;
    return go->AddComponent<Speedo>();
  };
  // Built by hand: AddApp names the player through the client, and this view has to be there
  // before the client is.
  apps_.push_back(std::make_unique<Application>());
  Application& ann = *apps_.back();
  ann.GetService<NetworkService>().UseServer(server_);
  Speedo* annSun = sceneView(ann, 7, "Sun");  // before ann's client exists
  Step();
  Application& bo = AddApp("Bo");
  Speedo* boSun = sceneView(bo, 7, "Sun");
  // Sun was made first and keeps id 7, so the twin is refused. The next view misses the range by
  // one, 1000 against a limit of 999.
  Speedo* twin = sceneView(bo, 7, "Twin");
  Speedo* outside = sceneView(bo, 1000, "Outside");  // an actor's range
  Step();
  EXPECT_EQ(bo.GetLog().Count("refused: the id is taken"), 1u);
  EXPECT_EQ(bo.GetLog().Count("refused: scene view ids are 1 to 999"), 1u);
  EXPECT_EQ(bo.GetService<NetworkService>().FindView(7), boSun->GetNetworkView());

  CreateRoom(ann);
  JoinRoom(bo);
  annSun->speed = 42;
  ASSERT_TRUE(StepUntil([&] { return boSun->received > 0; }));
  EXPECT_EQ(boSun->speed, 42);
  EXPECT_EQ(boSun->lastSender, 1);
  // The counters never go below zero, so a sum of 0 means each of the four is 0: refused views get
  // nothing, and data flows from the master's view to the copy and not back.
  EXPECT_EQ(twin->received + outside->received + boSun->written + annSun->received, 0);
  EXPECT_GT(annSun->written, 0);

  // The copy goes: its id is free again, and the twin can take it over.
  {
    Application::Scope scope(bo);
    td::Destroy(boSun->gameObject());
  }
  Step(2);
  EXPECT_EQ(bo.GetService<NetworkService>().FindView(7), nullptr);
  // The twin does not move up by itself, as the empty lookup above shows; it has to be added
  // again.
  EXPECT_TRUE(bo.GetService<NetworkService>().AddSceneView(*twin->GetNetworkView()));
  ASSERT_TRUE(StepUntil([&] { return twin->received > 0; }));
}

TEST_F(EngineNetwork, ListenersAreSkippedOnceTheirOwnerIsGone) {
  Application& ann = AddApp("Ann");
  NetworkService& network = ann.GetService<NetworkService>();
  Listener* kept = ann.CreateGameObject("kept")->AddComponent<Listener>();
  Listener* dropped = ann.CreateGameObject("dropped")->AddComponent<Listener>();
  network.AddCallbacks(kept, kept);
  // If this registered a second entry, each event would appear twice in the list checked below.
  network.AddCallbacks(kept, kept);  // once only
  network.AddCallbacks(dropped, dropped);
  {
    Application::Scope scope(ann);
    td::Destroy(dropped->gameObject());  // without removing itself
  }
  Step();  // swept: a call now would reach freed memory
  CreateRoom(ann);
  EXPECT_EQ(kept->events, (std::vector<std::string>{"connected", "joined"}));
  network.RemoveCallbacks(kept);
  ASSERT_EQ(ClientOf(ann).Disconnect(), OpResult::OK);
  Step(2);
  // Disconnecting would have added a third event had the listener still been registered.
  EXPECT_EQ(kept->events.size(), 2u);
}

TEST_F(EngineNetwork, AMissingOrBrokenSettingsFileIsLoggedAndConnectEndsDisconnected) {
  for (const char* folder : {"/broken", "/missing"}) {
    ApplicationOptions options;
    options.contentDir = std::string(TOWNDRIVE_TEST_DATA) + folder;
    // The server is attached here, so the connection fails because of the settings and not for
    // want of a transport.
    Application& app = AddApp("Ann", true, options);
    EXPECT_TRUE(app.GetLog().Contains("Network: ")) << folder;
    EXPECT_TRUE(app.GetLog().Contains("connecting will fail")) << folder;
    Listener* listener = app.CreateGameObject("listener")->AddComponent<Listener>();
    app.GetService<NetworkService>().AddCallbacks(listener, listener);
    ASSERT_EQ(ClientOf(app).Connect(VERSION), OpResult::OK) << folder;
    Step(2);
    EXPECT_EQ(listener->events, std::vector<std::string>{"disconnected INVALID_APPLICATION"}) << folder;
  }
  EXPECT_EQ(server_->Service().PeerCount(), 0u);
}

TEST_F(EngineNetwork, TheServerCannotChangeOnceTheClientExists) {
  Application& ann = AddApp("Ann");
  EXPECT_FALSE(ann.GetService<NetworkService>().UseServer(std::make_shared<LocalRoomServer>()));
  EXPECT_EQ(ann.GetService<NetworkService>().Server(), server_);
  // Templates registered before the server was attached still reach it.
  Application late;
  // The client of this application has not been used yet, so the UseServer call below is still
  // accepted.
  late.GetService<NetworkService>().RegisterNetworkedTemplate("Van");
  auto other = std::make_shared<LocalRoomServer>();
  ASSERT_TRUE(late.GetService<NetworkService>().UseServer(other));
  ScriptedPeer& peer = other->Service().AddScriptedPeer(APP_ID, VERSION, "Pat");
  ASSERT_NE(peer.CreateRoom({}), "");
  // Pat has no application behind it and no frame was stepped, so the server can know Van only
  // because UseServer handed over the names registered earlier.
  EXPECT_NE(peer.Instantiate("Van"), 0);
}

}  // namespace
}  // namespace td::net
