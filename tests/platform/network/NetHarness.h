// SPDX-License-Identifier: MIT
#pragma once
// Several game applications and one in-process room service, stepped in turn.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "platform/network/InProcessTransport.h"
#include "platform/network/NetworkClient.h"
#include "platform/network/RoomService.h"

namespace td::net::testing {

// Records creates and destroys; knows "Car" (1 view), "Truck" (2 views) and "Ghost" (1
// view, which the service does not know).
class RecordingFactory : public NetworkObjectFactory {
 public:
  // Only a reference is kept, so the vector must outlive the factory. App sees to this by
  // declaring timeline ahead of factory.
  explicit RecordingFactory(std::vector<std::string>& timeline) : timeline_(timeline) {}
  int ViewCount(std::string_view name) const override {
    if (name == "Car" || name == "Ghost") return 1;
    if (name == "Truck") return 2;
    return 0;
  }
  bool Create(const InstantiationInfo& info) override {
    // The first view id stands for the whole object and is the number Destroy gets back. front()
    // needs at least one id in viewIds.
    timeline_.push_back("create " + info.resourceName + " " + std::to_string(info.viewIds.front()) +
                        (info.senderIsLocal ? " local" : " remote"));
    created.push_back(info);
    live[info.viewIds.front()] = info;
    // The records above are written before the result is decided, so a create made to fail still
    // shows in timeline, created and live.
    return !failCreate;
  }
  void Destroy(int32_t firstViewId) override {
    timeline_.push_back("destroy " + std::to_string(firstViewId));
    // Erasing an unknown id does nothing. The created list keeps its entry, so a test can compare
    // what was ever made with what is still there.
    live.erase(firstViewId);
  }
  std::vector<InstantiationInfo> created;
  std::map<int32_t, InstantiationInfo> live;
  bool failCreate = false;

 private:
  std::vector<std::string>& timeline_;
};

// Turns each callback into a short text, so that a test can compare whole sequences. Every text
// goes both to events and to the timeline shared with the factory, which shows how callbacks and
// object creation interleave. The message of a failure is dropped and only its code is kept.
class Recorder : public NetworkCallbacks {
 public:
  explicit Recorder(std::vector<std::string>& timeline) : timeline_(timeline) {}
  void OnConnectedToMaster() override { Add("connected"); }
  void OnJoinedRoom() override { Add("joined"); }
  void OnLeftRoom() override { Add("left"); }
  void OnCreateRoomFailed(ErrorCode code, const std::string&) override {
    Add(std::string("createFailed ") + ErrorCodeName(code));
  }
  void OnJoinRandomFailed(ErrorCode code, const std::string&) override {
    Add(std::string("joinRandomFailed ") + ErrorCodeName(code));
  }
  void OnConnectionFailed(DisconnectCause cause) override {
    Add(std::string("connectionFailed ") + DisconnectCauseName(cause));
  }
  void OnDisconnected(DisconnectCause cause) override {
    Add(std::string("disconnected ") + DisconnectCauseName(cause));
  }
  void OnPlayerConnected(const Player& p) override { Add("playerConnected " + std::to_string(p.actorNumber)); }
  void OnPlayerDisconnected(const Player& p) override {
    Add("playerDisconnected " + std::to_string(p.actorNumber));
  }
  void OnMasterClientSwitched(const Player& p) override { Add("master " + std::to_string(p.actorNumber)); }
  void OnPlayerPropertiesChanged(const Player& p, const PropertyTable& changed) override {
    Add("playerProps " + std::to_string(p.actorNumber));
    // One table serves player and room changes alike, so a later change of either kind replaces
    // it.
    lastChanged = changed;
  }
  void OnRoomPropertiesChanged(const PropertyTable& changed) override {
    Add("roomProps");
    lastChanged = changed;
  }
  void Add(std::string s) {
    // Copy first, move second: the other way round events would receive a moved-from string.
    events.push_back(s);
    timeline_.push_back(std::move(s));
  }
  std::vector<std::string> events;
  PropertyTable lastChanged;

 private:
  std::vector<std::string>& timeline_;
};

// Member order matters. The timeline is built before the factory and recorder that refer to it,
// and the client is declared last so that it is destroyed first, while its log, factory and
// listener still exist.
struct App {
  Log log;
  std::vector<std::string> timeline;  // callbacks and factory calls in order
  RecordingFactory factory{timeline};
  Recorder recorder{timeline};
  InProcessTransport* link = nullptr;  // owned by the client
  std::unique_ptr<NetworkClient> client;

  // Callback names since the last call.
  std::vector<std::string> TakeEvents() { return std::exchange(recorder.events, {}); }
};

inline NetworkSettings TestSettings(std::string applicationId = "test-app") {
  NetworkSettings s;
  s.applicationId = std::move(applicationId);
  s.serverAddress = IN_PROCESS_DEFAULT_ADDRESS;
  return s;
}

inline PropertyTable Props(std::initializer_list<std::pair<const std::string, NetValue>> items) {
  return PropertyTable(items);
}

class NetHarness : public ::testing::Test {
 protected:
  NetHarness() : NetHarness(ServiceSettings{}) {}
  explicit NetHarness(ServiceSettings settings)
      : service_(std::make_unique<RoomService>(serviceLog_, hub_, std::move(settings))) {
    // View counts equal those RecordingFactory reports. "Ghost" is left out here on purpose of the
    // tests that need a name the service lacks.
    service_->RegisterTemplate("Car", 1);
    service_->RegisterTemplate("Truck", 2);
  }

  App& AddApp(const std::string& name, NetworkSettings settings = TestSettings()) {
    auto app = std::make_unique<App>();
    auto transport = hub_.CreateClientTransport();
    // Taken before the move below, which leaves transport null.
    app->link = transport.get();
    app->client = std::make_unique<NetworkClient>(app->log, std::move(transport), std::move(settings));
    app->client->SetFactory(&app->factory);
    app->client->AddListener(&app->recorder);
    EXPECT_EQ(app->client->SetLocalPlayerName(name), OpResult::OK);
    apps_.push_back(std::move(app));
    // The vector holds pointers, so this reference stays valid when later applications make it
    // grow.
    return *apps_.back();
  }

  // One frame of the whole process: every application, then the service.
  void Step(int frames = 1, double delta = 0.1) {
    for (int i = 0; i < frames; ++i) {
      // Applications run in the order they were added. What the service sends in its turn can be
      // read by them in the next frame at the earliest.
      for (auto& app : apps_) app->client->Pump(delta);
      service_->Pump();
    }
  }
  // Steps until the condition holds; false after maxFrames.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 20) {
    for (int i = 0; i < maxFrames; ++i) {
      // Checked before stepping, so a condition that already holds costs no frame. With 20 frames
      // there are up to 21 checks, the last one after the loop.
      if (done()) return true;
      Step();
    }
    return done();
  }

  void Connect(App& app, std::string_view version = "1.0") {
    // A failed ASSERT leaves only this helper, not the test that called it. It also needs a void
    // function, which is why CreateRoom below uses EXPECT.
    ASSERT_EQ(app.client->Connect(version), OpResult::OK);
    ASSERT_TRUE(StepUntil([&] { return app.client->State() == ClientState::ON_MASTER; }));
  }
  // Connects and creates a room; returns its name.
  std::string CreateRoom(App& app, RoomOptions options = {}, std::string_view version = "1.0") {
    if (app.client->State() == ClientState::DISCONNECTED) Connect(app, version);
    EXPECT_EQ(app.client->CreateRoom("", options), OpResult::OK);
    EXPECT_TRUE(StepUntil([&] { return app.client->InRoom(); }));
    // EXPECT goes on after a failure, so the room is read only if there is one; otherwise the name
    // is empty.
    return app.client->InRoom() ? app.client->CurrentRoom()->name : std::string();
  }
  void JoinRandom(App& app, const PropertyTable& expected = {}, uint8_t max = 0) {
    if (app.client->State() == ClientState::DISCONNECTED) Connect(app);
    ASSERT_EQ(app.client->JoinRandomRoom(expected, max), OpResult::OK);
    // Waits only for the attempt to end. A refused join passes here too, so the test has to check
    // the outcome itself.
    ASSERT_TRUE(StepUntil([&] { return app.client->State() != ClientState::JOINING; }));
  }

  // Destroyed in reverse order: applications first, then the service, then the hub and log it was
  // given.
  Log serviceLog_;
  InProcessHub hub_;
  std::unique_ptr<RoomService> service_;
  std::vector<std::unique_ptr<App>> apps_;
};

}  // namespace td::net::testing
