// SPDX-License-Identifier: MIT
// Client and service together: several applications in one process, stepped in turn.

#include <gtest/gtest.h>

#include "NetHarness.h"

namespace td::net::testing {
namespace {

using Events = std::vector<std::string>;

// Options for a room that random joins can find by type and map. Both names must be in
// lobbyProperties: a property left out there is stored in the room but cannot be matched, which
// the \"unlisted\" decoy below relies on.
RoomOptions FreeRide(int32_t type, std::string map, uint8_t maxPlayers = 5) {
  RoomOptions o;
  o.maxPlayers = maxPlayers;
  o.customProperties = {{"room_type", NetValue(type)}, {"room_map", NetValue(std::move(map))}};
  o.lobbyProperties = {"room_type", "room_map"};
  return o;
}

// The filter that matches a FreeRide room with the same arguments. It keeps type as an int32,
// because matching compares types as well as values.
PropertyTable Expect(int32_t type, std::string map) {
  return {{"room_type", NetValue(type)}, {"room_map", NetValue(std::move(map))}};
}

// ---- connection -----------------------------------------------------------------------

using Connection = NetHarness;

// Walks one client through a whole connection. Calls change the state or return a refusal at once,
// while callbacks wait for a later pump, so each TakeEvents placed before a Step must find
// nothing.
TEST_F(Connection, ConnectReachesTheMasterServerAndDisconnectEndsIt) {
  App& a = AddApp("Ann");
  EXPECT_FALSE(a.client->IsConnected());
  ASSERT_EQ(a.client->Connect("1.0"), OpResult::OK);
  // The refusal depends on how far the first attempt has got: BUSY while connecting,
  // ALREADY_CONNECTED once on the master server.
  EXPECT_EQ(a.client->Connect("1.0"), OpResult::BUSY);
  EXPECT_EQ(a.client->State(), ClientState::CONNECTING);
  EXPECT_TRUE(a.TakeEvents().empty());  // nothing is delivered outside Pump
  Step(2);
  EXPECT_EQ(a.TakeEvents(), Events{"connected"});
  EXPECT_TRUE(a.client->IsConnectedAndReady());
  EXPECT_FALSE(a.client->InRoom());
  EXPECT_EQ(a.client->Connect("1.0"), OpResult::ALREADY_CONNECTED);

  ASSERT_EQ(a.client->Disconnect(), OpResult::OK);
  EXPECT_TRUE(a.TakeEvents().empty());
  Step();
  EXPECT_EQ(a.TakeEvents(), Events{"disconnected NONE"});
  // The client reports its disconnection after one step; these extra steps let the service process
  // it and drop the peer.
  Step(2);
  EXPECT_EQ(service_->PeerCount(), 0u);
  Connect(a);  // reconnecting works on the same transport
  EXPECT_EQ(a.TakeEvents(), Events{"connected"});
}

// Each case uses a fresh client, so one failure cannot affect the next. Two cases spoil the
// client's settings; the refusal is armed on the service instead and applies to one connect, which
// is why the final client gets through.
TEST_F(Connection, FailedConnectsEndInDisconnectedWithTheirCause) {
  struct Case {
    const char* what;
    std::function<void(NetworkSettings&)> setup;
    DisconnectCause cause;
  } cases[] = {
      {"refused by the service", [&](NetworkSettings&) { service_->FailNextConnect(DisconnectCause::CONNECT_REFUSED); },
       DisconnectCause::CONNECT_REFUSED},
      {"wrong address", [](NetworkSettings& s) { s.serverAddress = "inproc://nowhere"; },
       DisconnectCause::SERVER_UNREACHABLE},
      {"no application id", [](NetworkSettings& s) { s.applicationId = ""; },
       DisconnectCause::INVALID_APPLICATION},
  };
  for (const Case& c : cases) {
    NetworkSettings settings = TestSettings("secret-app-id");
    c.setup(settings);
    App& a = AddApp(c.what, settings);
    // Even an unreachable address or an empty application id gives OK here: the cause is reported
    // later, through OnDisconnected.
    ASSERT_EQ(a.client->Connect("1.0"), OpResult::OK) << c.what;
    Step(3);
    EXPECT_EQ(a.TakeEvents(), Events{std::string("disconnected ") + DisconnectCauseName(c.cause)}) << c.what;
    EXPECT_EQ(a.client->State(), ClientState::DISCONNECTED) << c.what;
    // The application id must stay out of the logs, also on the failure paths where printing the
    // settings would be tempting.
    EXPECT_FALSE(a.log.Contains("secret-app-id")) << c.what;
  }
  // The next connect after a failed one works.
  App& ok = AddApp("Ok", TestSettings("secret-app-id"));
  Connect(ok);
  EXPECT_FALSE(serviceLog_.Contains("secret-app-id"));
  EXPECT_TRUE(serviceLog_.Contains("refused by test control"));
}

// A service that accepts only the listed application id, unlike the default harness, where ids
// such as \"secret-app-id\" connect without being registered.
struct ClosedService : NetHarness {
  ClosedService() : NetHarness(ServiceSettings{{}, {"good-id"}, 1}) {}
};

TEST_F(ClosedService, UnknownApplicationIdsAreRefused) {
  App& bad = AddApp("Bad", TestSettings("other-id"));
  App& good = AddApp("Good", TestSettings("good-id"));
  ASSERT_EQ(bad.client->Connect("1.0"), OpResult::OK);
  Connect(good);
  Step(2);
  EXPECT_EQ(bad.TakeEvents(), Events{"disconnected INVALID_APPLICATION"});
  EXPECT_FALSE(serviceLog_.Contains("other-id"));
}

// Cuts the link under a player that owns an object and checks both sides: the loser gets two
// callbacks in a fixed order, and the other member sees the player and its object go.
TEST_F(Connection, LossOfAnEstablishedConnectionReportsFailedThenDisconnected) {
  App& a = AddApp("Ann");
  App& b = AddApp("Bo");
  CreateRoom(a);
  JoinRandom(b);
  ASSERT_TRUE(b.client->Instantiate("Car", {}, {}).result == OpResult::OK);
  Step(2);
  ASSERT_EQ(a.factory.live.size(), 1u);
  a.TakeEvents();
  b.TakeEvents();
  b.timeline.clear();

  b.link->Sever(DisconnectCause::TIMEOUT);
  Step(3);
  EXPECT_EQ(b.TakeEvents(), (Events{"connectionFailed TIMEOUT", "disconnected TIMEOUT"}));
  // The timeline holds factory calls and callbacks in one sequence, so its first entry shows which
  // came first. View ids start at actor * 1000 + 1, which makes 2001 the first view of player 2.
  EXPECT_EQ(b.timeline.front(), "destroy 2001");  // own objects go before the callbacks
  EXPECT_FALSE(b.client->IsConnected());
  EXPECT_TRUE(b.factory.live.empty());
  EXPECT_EQ(a.TakeEvents(), Events{"playerDisconnected 2"});
  EXPECT_TRUE(a.factory.live.empty());
}

// A listener that reconnects from OnConnectionFailed must wait for OnDisconnected.
TEST_F(Connection, ConnectIsRefusedBetweenConnectionFailedAndDisconnected) {
  App& a = AddApp("Ann");
  struct Reconnect : NetworkCallbacks {
    NetworkClient* client = nullptr;
    std::vector<OpResult> results;
    void OnConnectionFailed(DisconnectCause) override { results.push_back(client->Connect("1.0")); }
    void OnDisconnected(DisconnectCause) override { results.push_back(client->Connect("1.0")); }
  } reconnect;
  // The same Connect call is made from both callbacks. The first gets BUSY because the lost
  // connection is not finished until OnDisconnected; the second gets OK and leads back to the
  // master server.
  reconnect.client = a.client.get();
  a.client->AddListener(&reconnect);
  Connect(a);
  a.link->Sever(DisconnectCause::SERVER_CLOSED);
  Step();
  EXPECT_EQ(reconnect.results, (std::vector<OpResult>{OpResult::BUSY, OpResult::OK}));
  Step(3);
  EXPECT_EQ(a.client->State(), ClientState::ON_MASTER);
  // The listener is local to this test while the client belongs to the fixture, so it must be
  // unregistered before it goes out of scope.
  a.client->RemoveListener(&reconnect);
}

// ---- rooms --------------------------------------------------------------------------

using Rooms = NetHarness;

TEST_F(Rooms, CreateIsRefusedOnceByTheTestControlThenSucceeds) {
  App& a = AddApp("Ann");
  Connect(a);
  a.TakeEvents();
  service_->RefuseNextCreate();
  ASSERT_EQ(a.client->CreateRoom("", FreeRide(1, "Town")), OpResult::OK);
  // Refused by the client while the first request is unanswered. It never reaches the service, so
  // only one createFailed arrives and the single armed refusal is used by the first request.
  EXPECT_EQ(a.client->CreateRoom("", FreeRide(1, "Town")), OpResult::BUSY);
  Step(2);
  EXPECT_EQ(a.TakeEvents(), Events{"createFailed REFUSED"});
  EXPECT_EQ(a.client->State(), ClientState::ON_MASTER);

  std::string name = CreateRoom(a, FreeRide(1, "Town"));
  EXPECT_EQ(a.TakeEvents(), Events{"joined"});
  std::optional<Room> room = a.client->CurrentRoom();
  ASSERT_TRUE(room);
  EXPECT_FALSE(name.empty());
  EXPECT_EQ(room->maxPlayers, 5);
  EXPECT_EQ(room->lobbyProperties, (std::vector<std::string>{"room_type", "room_map"}));
  EXPECT_EQ(room->properties, Expect(1, "Town"));
  EXPECT_EQ(room->playerCount, 1);
  EXPECT_TRUE(a.client->IsMasterClient());
  EXPECT_EQ(a.client->LocalPlayer().actorNumber, 1);
  EXPECT_EQ(a.client->CreateRoom("", {}), OpResult::ALREADY_IN_ROOM);

  // Names given by the service are unique; a taken name is refused.
  App& b = AddApp("Bo");
  // The helper asks for no particular name, so the service picks one, and it must not repeat the
  // name it gave to the first room.
  EXPECT_NE(CreateRoom(b), name);
  App& c = AddApp("Cy");
  Connect(c);
  c.TakeEvents();
  // The client cannot know which names are taken, so the request is accepted and ROOM_EXISTS
  // arrives with a later step.
  ASSERT_EQ(c.client->CreateRoom(name, {}), OpResult::OK);
  Step(2);
  EXPECT_EQ(c.TakeEvents(), Events{"createFailed ROOM_EXISTS"});
}

// Rooms that differ by a property, its type, its lobby visibility, the size, or that are
// full, closed or hidden are never joined; the one matching room always is.
TEST_F(Rooms, RandomJoinTakesOnlyAMatchingVisibleOpenRoomWithSpace) {
  // Every decoy needs its own peer, since a peer is in one room at a time. Scripted peers act on
  // the service directly, so the rooms exist without stepping.
  auto decoy = [&](const std::string& who, RoomOptions options) {
    ScriptedPeer& p = service_->AddScriptedPeer("test-app", "1.0", who);
    EXPECT_NE(p.CreateRoom(options), "") << who;
  };
  decoy("otherMap", FreeRide(1, "Desert"));
  decoy("otherType", FreeRide(2, "Town"));
  decoy("otherSize", FreeRide(1, "Town", 4));
  RoomOptions closed = FreeRide(1, "Town");
  closed.open = false;
  decoy("closed", closed);
  RoomOptions hidden = FreeRide(1, "Town");
  hidden.visible = false;
  decoy("hidden", hidden);
  RoomOptions floatType = FreeRide(1, "Town");
  // Equal in value to the int32 1 being asked for, but a float, so the room must not match.
  floatType.customProperties["room_type"] = NetValue(1.0f);
  decoy("floatType", floatType);
  RoomOptions unlisted = FreeRide(1, "Town");
  // The room still has room_type = 1; only its lobby listing leaves the property out, and that
  // alone must hide it from a filter on it.
  unlisted.lobbyProperties = {"room_map"};
  decoy("unlisted", unlisted);
  // A size of 1 is used up by the creator. This keeps the room out of the last join as well, where
  // no size is asked for and only the lack of space rules it out.
  decoy("full", FreeRide(1, "Town", 1));
  ScriptedPeer& otherVersion = service_->AddScriptedPeer("test-app", "2.0", "otherVersion");
  otherVersion.CreateRoom(FreeRide(1, "Town"));
  ScriptedPeer& otherLobby = service_->AddScriptedPeer("test-app", "1.0", "otherLobby");
  otherLobby.CreateRoom(FreeRide(1, "Town"), "", Lobby{"racing", LobbyKind::DEFAULT});

  App& host = AddApp("Host");
  std::string target = CreateRoom(host, FreeRide(1, "Town"));
  // The host plus four joiners make 5 of 5. Each join is checked by room name, so landing in any
  // decoy fails at once.
  for (int i = 0; i < 4; ++i) {
    App& joiner = AddApp("J" + std::to_string(i));
    JoinRandom(joiner, Expect(1, "Town"), 5);
    ASSERT_TRUE(joiner.client->InRoom()) << i;
    EXPECT_EQ(joiner.client->CurrentRoom()->name, target);
  }
  // The room is now full (5 of 5): the next one finds nothing.
  App& late = AddApp("Late");
  JoinRandom(late, Expect(1, "Town"), 5);
  EXPECT_EQ(late.TakeEvents(), (Events{"connected", "joinRandomFailed NO_MATCH_FOUND"}));
  // Without a size filter the otherSize room matches.
  JoinRandom(late, Expect(1, "Town"), 0);
  ASSERT_TRUE(late.client->InRoom());
  EXPECT_EQ(late.client->CurrentRoom()->maxPlayers, 4);
}

// Contrasts the two match modes on the same pair of rooms. A maximum of 0 sets no limit here, so
// neither room fills up and changes the choice.
TEST_F(Rooms, RandomModeSpreadsJoinersAcrossMatchingRoomsAndFillRoomTakesTheOldest) {
  ScriptedPeer& a = service_->AddScriptedPeer("test-app", "1.0", "a");
  ScriptedPeer& b = service_->AddScriptedPeer("test-app", "1.0", "b");
  std::string first = a.CreateRoom(FreeRide(1, "Town", 0));
  std::string second = b.CreateRoom(FreeRide(1, "Town", 0));
  std::map<std::string, int> hits;
  for (int i = 0; i < 60; ++i) {
    ScriptedPeer& p = service_->AddScriptedPeer("test-app", "1.0", "p" + std::to_string(i));
    ASSERT_TRUE(p.JoinRandom(Expect(1, "Town")));
    ++hits[p.RoomName()];
  }
  // An even spread gives about 30 of 60 per room. The bound of 15 is nearly four standard
  // deviations lower, so a fair random choice hardly ever fails it, while one fixed room would.
  EXPECT_GE(hits[first], 15);
  EXPECT_GE(hits[second], 15);
  for (int i = 0; i < 3; ++i) {
    ScriptedPeer& p = service_->AddScriptedPeer("test-app", "1.0", "f" + std::to_string(i));
    // By now both rooms hold many players; the oldest is still taken each time, so the choice
    // follows creation order and not chance.
    ASSERT_TRUE(p.JoinRandom(Expect(1, "Town"), 0, MatchMode::FILL_ROOM));
    EXPECT_EQ(p.RoomName(), first);
  }
}

TEST_F(Rooms, LeaveGivesLeftRoomThenConnectedToMasterAndNoLobby) {
  App& a = AddApp("Ann");
  App& b = AddApp("Bo");
  CreateRoom(a);
  JoinRandom(b);
  Step();
  a.TakeEvents();
  b.TakeEvents();
  ASSERT_EQ(b.client->LeaveRoom(), OpResult::OK);
  EXPECT_FALSE(b.client->InRoom());
  // Leaving has two stages: the client is out of the room at once, but takes no new request until
  // the service has put it back on the master server.
  EXPECT_EQ(b.client->JoinRandomRoom({}, 0), OpResult::BUSY);
  Step(3);
  // Returning to the master server fires OnConnectedToMaster again, so listeners that start
  // matchmaking there also run after each leave.
  EXPECT_EQ(b.TakeEvents(), (Events{"left", "connected"}));
  EXPECT_EQ(b.client->State(), ClientState::ON_MASTER);
  EXPECT_EQ(a.TakeEvents(), Events{"playerDisconnected 2"});
  EXPECT_EQ(a.client->CurrentRoom()->playerCount, 1);

  a.client->LeaveRoom();
  Step(3);
  EXPECT_TRUE(service_->Rooms().empty());  // an empty room goes
}

TEST_F(Rooms, TheMasterClientIsReelectedInJoinOrderWhenItLeaves) {
  App& a = AddApp("Ann");
  App& b = AddApp("Bo");
  App& c = AddApp("Cy");
  CreateRoom(a);
  JoinRandom(b);
  JoinRandom(c);
  Step();
  EXPECT_TRUE(a.client->IsMasterClient());
  EXPECT_FALSE(b.client->IsMasterClient());
  // Clears the events of joining, so that the lists compared below hold only what the master's
  // departure causes.
  b.TakeEvents();
  c.TakeEvents();
  a.client->LeaveRoom();
  Step(3);
  // The departure is reported before the new master. Actor 2 is the earliest remaining joiner, and
  // both members must agree on it, as must the service's own record.
  EXPECT_EQ(b.TakeEvents(), (Events{"playerDisconnected 1", "master 2"}));
  EXPECT_EQ(c.TakeEvents(), (Events{"playerDisconnected 1", "master 2"}));
  EXPECT_TRUE(b.client->IsMasterClient());
  EXPECT_EQ(c.client->CurrentRoom()->masterActor, 2);
  EXPECT_TRUE(c.client->FindPlayer(2)->isMasterClient);
  EXPECT_EQ(service_->Rooms().at(0).masterActor, 2);
  // A non-master leaving changes nothing.
  c.client->LeaveRoom();
  Step(3);
  EXPECT_EQ(b.TakeEvents(), Events{"playerDisconnected 3"});
}

// Requests made from callbacks, the way the matchmaker chains them: join on
// connected-to-master, create when the random join fails.
TEST_F(Rooms, RequestsFromInsideCallbacksAreAnsweredOnLaterPumps) {
  // Runs a whole matchmaking chain from callbacks: connect, a random join that finds nothing, then
  // a create. Requests made during dispatch must be accepted, because the client has already left
  // the pending state when it calls the listener.
  App& a = AddApp("Ann");
  struct Matchmaker : NetworkCallbacks {
    NetworkClient* client = nullptr;
    std::vector<std::string> log;
    void OnConnectedToMaster() override {
      log.push_back("connected");
      EXPECT_EQ(client->JoinRandomRoom(Expect(1, "Town"), 5), OpResult::OK);
    }
    void OnJoinRandomFailed(ErrorCode, const std::string&) override {
      log.push_back("joinFailed");
      EXPECT_EQ(client->CreateRoom("", FreeRide(1, "Town")), OpResult::OK);
    }
    void OnJoinedRoom() override {
      log.push_back("joined");
      client->RemoveListener(this);  // safe during dispatch
    }
  } matchmaker;
  matchmaker.client = a.client.get();
  a.client->AddListener(&matchmaker);
  ASSERT_EQ(a.client->Connect("1.0"), OpResult::OK);
  ASSERT_TRUE(StepUntil([&] { return a.client->InRoom(); }));
  EXPECT_EQ(matchmaker.log, (std::vector<std::string>{"connected", "joinFailed", "joined"}));
  // The app's own recorder is still registered and gets every event, including \"joined\",
  // although the matchmaker removed itself in the middle of that dispatch.
  EXPECT_EQ(a.TakeEvents(), (Events{"connected", "joinRandomFailed NO_MATCH_FOUND", "joined"}));
}

TEST_F(Rooms, DisconnectInARoomDestroysLocalObjectsAndReportsOnlyDisconnected) {
  App& a = AddApp("Ann");
  App& b = AddApp("Bo");
  CreateRoom(a);
  JoinRandom(b);
  ASSERT_EQ(a.client->Instantiate("Car", {}, {}).result, OpResult::OK);
  Step(2);
  a.TakeEvents();
  b.TakeEvents();
  ASSERT_EQ(a.client->Disconnect(), OpResult::OK);
  // Local copies are destroyed inside Disconnect, before any step, so no networked object is left
  // over while the callback is still waiting.
  EXPECT_TRUE(a.factory.live.empty());
  EXPECT_FALSE(a.client->InRoom());
  // The client counts as disconnected from the moment of the first call, even though its callback
  // has not been delivered yet.
  EXPECT_EQ(a.client->Disconnect(), OpResult::NOT_CONNECTED);
  Step(3);
  // No \"left\" event precedes it: code that cleans up after a room must also handle
  // OnDisconnected.
  EXPECT_EQ(a.TakeEvents(), Events{"disconnected NONE"});
  EXPECT_EQ(b.TakeEvents(), (Events{"playerDisconnected 1", "master 2"}));
  EXPECT_TRUE(b.factory.live.empty());
}

// ---- player and room properties -------------------------------------------------------

using Properties = NetHarness;

TEST_F(Properties, ChangesMergeAndNullDeletesAKeyEverywhere) {
  App& a = AddApp("Ann");
  App& b = AddApp("Bo");
  CreateRoom(a, FreeRide(1, "Town"));
  JoinRandom(b);
  // The first call stores nickname and player_car. The second removes player_car with a null and
  // adds car_color, leaving nickname and car_color; a key that is not mentioned keeps its value.
  ASSERT_EQ(a.client->SetLocalPlayerProperties(
                {{"nickname", NetValue("Ann")}, {"player_car", NetValue("van")}}),
            OpResult::OK);
  ASSERT_EQ(a.client->SetLocalPlayerProperties(
                {{"player_car", NetValue()}, {"car_color", NetValue(int32_t{4})}}),
            OpResult::OK);
  PropertyTable expected{{"nickname", NetValue("Ann")}, {"car_color", NetValue(int32_t{4})}};
  EXPECT_EQ(a.client->LocalPlayer().properties, expected);  // applied locally at once
  b.TakeEvents();
  Step(2);
  EXPECT_EQ(b.TakeEvents(), (Events{"playerProps 1", "playerProps 1"}));
  // The callback receives the change itself, null included, so a listener can see that a key was
  // deleted. The stored table, checked next, no longer has that key.
  EXPECT_EQ(b.recorder.lastChanged,
            (PropertyTable{{"player_car", NetValue()}, {"car_color", NetValue(int32_t{4})}}));
  EXPECT_EQ(b.client->FindPlayer(1)->properties, expected);

  EXPECT_EQ(a.client->SetRoomProperties({{"room_map", NetValue("Desert")}}), OpResult::OK);
  Step(2);
  EXPECT_EQ(b.TakeEvents(), Events{"roomProps"});
  EXPECT_EQ(*FindProperty(b.client->CurrentRoom()->properties, "room_map"), NetValue("Desert"));
  // The lobby sees the change: a join for the new map lands in this room.
  App& c = AddApp("Cy");
  JoinRandom(c, Expect(1, "Desert"));
  ASSERT_TRUE(c.client->InRoom());
  EXPECT_EQ(c.client->CurrentRoom()->name, a.client->CurrentRoom()->name);
}

// Sets one property before connecting and one on the master server; both have to reach other
// players in a room entered afterwards.
TEST_F(Properties, PropertiesSetBeforeJoiningTravelIntoEveryRoom) {
  App& a = AddApp("Ann");
  ASSERT_EQ(a.client->SetLocalPlayerProperties({{"nickname", NetValue("Ann")}}), OpResult::OK);
  Connect(a);
  ASSERT_EQ(a.client->SetLocalPlayerProperties({{"player_car", NetValue("van")}}), OpResult::OK);
  PropertyTable expected{{"nickname", NetValue("Ann")}, {"player_car", NetValue("van")}};
  // The second round repeats this in a new room without setting anything, which shows that leaving
  // a room does not clear the player's properties.
  for (int round = 0; round < 2; ++round) {
    CreateRoom(a, FreeRide(1, "Town"));
    EXPECT_EQ(a.client->LocalPlayer().properties, expected);
    App& b = AddApp("B" + std::to_string(round));
    JoinRandom(b, Expect(1, "Town"));
    ASSERT_TRUE(b.client->InRoom());
    EXPECT_EQ(b.client->FindPlayer(a.client->LocalPlayer().actorNumber)->properties, expected);
    EXPECT_EQ(b.client->FindPlayer(a.client->LocalPlayer().actorNumber)->name, "Ann");
    a.client->LeaveRoom();
    b.client->LeaveRoom();
    Step(3);
  }
}

// The game connects before the player types a name: a name set while connected must reach
// the players of a room joined later and those of the room the player is in.
TEST_F(Properties, ANameSetWhileConnectedReachesTheRoomsOtherPlayers) {
  App& a = AddApp("");
  App& b = AddApp("Bo");
  Connect(a);
  ASSERT_EQ(a.client->SetLocalPlayerName("Ann"), OpResult::OK);  // on the master server
  CreateRoom(a);
  JoinRandom(b);
  ASSERT_TRUE(b.client->InRoom());
  EXPECT_EQ(b.client->FindPlayer(1)->name, "Ann");
  EXPECT_EQ(a.client->FindPlayer(2)->name, "Bo");

  // The two escaped bytes are one accented letter in UTF-8. Text outside ASCII is allowed and must
  // arrive byte for byte; the length limit is likewise counted in bytes.
  ASSERT_EQ(b.client->SetLocalPlayerName("Bob \xC3\xA9"), OpResult::OK);  // in the room
  EXPECT_EQ(b.client->LocalPlayer().name, "Bob \xC3\xA9");
  Step(2);
  EXPECT_EQ(a.client->FindPlayer(2)->name, "Bob \xC3\xA9");
  App& c = AddApp("Cy");
  JoinRandom(c);
  EXPECT_EQ(c.client->FindPlayer(2)->name, "Bob \xC3\xA9");

  // Names too long or with control characters (they would reach other players' logs).
  for (const std::string& bad : {std::string(MAX_PLAYER_NAME_BYTES + 1, 'x'), std::string("Eve\nRoom service: "),
                                 std::string("tab\tname"), std::string(1, '\x7F')}) {
    EXPECT_EQ(b.client->SetLocalPlayerName(bad), OpResult::INVALID_ARGUMENT);
  }
  // Exactly the limit is accepted, while one byte more was refused above.
  EXPECT_EQ(b.client->SetLocalPlayerName(std::string(MAX_PLAYER_NAME_BYTES, 'x')), OpResult::OK);
  Step(2);
  EXPECT_EQ(a.client->FindPlayer(2)->name, std::string(MAX_PLAYER_NAME_BYTES, 'x'));

  // A peer sending one anyway is refused by the service, which keeps the old name.
  ScriptedPeer& eve = service_->AddScriptedPeer("test-app", "1.0", "Eve");
  ASSERT_TRUE(eve.JoinRoom(a.client->CurrentRoom()->name));
  // A scripted peer skips the client's own check, so these two names reach the service: one with a
  // line break, one a byte too long.
  eve.SetName("Eve\nforged line");
  eve.SetName(std::string(MAX_PLAYER_NAME_BYTES + 1, 'e'));
  Step(2);
  EXPECT_EQ(a.client->FindPlayer(eve.ActorNumber())->name, "Eve");
  EXPECT_EQ(serviceLog_.Count("name change of"), 2u);
  const auto& inbox = eve.Inbox();
  // The service also answers the sender: each refused change brings back an event with the name
  // that still holds, so a client that already applied its new name is put right. Two refusals
  // give two corrections.
  auto corrected = std::count_if(inbox.begin(), inbox.end(), [](const ServerMessage& m) {
    const auto* e = std::get_if<PlayerNameEvent>(&m);
    return e && e->name == "Eve";
  });
  EXPECT_EQ(corrected, 2);
}

TEST_F(Properties, TheBudgetIsKeptLocallyAndByTheService) {
  NetworkSettings small = TestSettings();
  // Lowers the budget on the client only. The 3000-byte value is therefore refused before it is
  // sent, and nothing is stored.
  small.limits.maxPlayerPropertyBytes = 2000;
  App& a = AddApp("Ann", small);
  CreateRoom(a);
  EXPECT_EQ(a.client->SetLocalPlayerProperties({{"tuning_state_part0", NetValue(std::string(3000, 'x'))}}),
            OpResult::OVER_BUDGET);
  EXPECT_EQ(a.client->SetLocalPlayerProperties({{"", NetValue(1.0f)}}), OpResult::INVALID_ARGUMENT);
  EXPECT_TRUE(a.client->LocalPlayer().properties.empty());

  // A client whose budget is larger than the service's is corrected by the service.
  ServiceSettings tight;
  // Here the service has the smaller budget. It needs a hub of its own with a different address,
  // as the fixture's service is already running with the default limits.
  tight.limits.maxPlayerPropertyBytes = 2000;
  Log log;
  InProcessHub hub("inproc://tight");
  RoomService service(log, hub, tight);
  NetworkSettings loose = TestSettings();
  loose.serverAddress = "inproc://tight";
  Log clientLog;
  NetworkClient client(clientLog, hub.CreateClientTransport(), loose);
  client.SetLocalPlayerProperties({{"nickname", NetValue("Ann")}});
  client.Connect("1.0");
  // Pumping the client and then the service carries requests one way and answers the other.
  // Several rounds are needed because an answer is only seen on the client's next pump.
  for (int i = 0; i < 3; ++i) {
    client.Pump(0);
    service.Pump();
  }
  ASSERT_EQ(client.State(), ClientState::ON_MASTER);
  // OK because the value fits the client's own, larger budget. It is then applied locally until
  // the service's refusal undoes it, leaving only the nickname.
  ASSERT_EQ(client.SetLocalPlayerProperties({{"big", NetValue(std::string(3000, 'x'))}}), OpResult::OK);
  for (int i = 0; i < 3; ++i) {
    client.Pump(0);
    service.Pump();
  }
  EXPECT_EQ(client.LocalPlayer().properties, (PropertyTable{{"nickname", NetValue("Ann")}}));
  EXPECT_TRUE(log.Contains("over the budget"));
  EXPECT_TRUE(clientLog.Contains("refused an operation"));
}

// ---- networked objects ----------------------------------------------------------------

using Objects = NetHarness;

TEST_F(Objects, LateJoinersGetBufferedInstantiationsInCreationOrder) {
  App& a = AddApp("Ann");
  CreateRoom(a);
  InstantiateResult car = a.client->Instantiate("Car", Vector3(1, 2, 3), Quaternion::Identity(), 0,
                                                {NetValue("red")});
  InstantiateResult truck = a.client->Instantiate("Truck", Vector3(4, 5, 6), Quaternion::Identity());
  InstantiateResult car2 = a.client->Instantiate("Car", {}, {});
  ASSERT_EQ(car.result, OpResult::OK);
  EXPECT_EQ(car.viewIds, (std::vector<int32_t>{1001}));
  // A Truck has two views and takes two consecutive ids, so the next Car gets 1004 rather than
  // 1003.
  EXPECT_EQ(truck.viewIds, (std::vector<int32_t>{1002, 1003}));
  EXPECT_EQ(car2.FirstViewId(), 1004);
  // The creator's copies exist at once.
  ASSERT_GE(a.timeline.size(), 3u);
  // Compares only the last three entries, since creating the room has already added to the
  // timeline. A create entry shows the object's first view id.
  EXPECT_EQ(std::vector<std::string>(a.timeline.end() - 3, a.timeline.end()),
            (std::vector<std::string>{"create Car 1001 local", "create Truck 1002 local",
                                      "create Car 1004 local"}));
  EXPECT_TRUE(a.client->IsViewMine(1003));

  Step(2);
  App& b = AddApp("Bo");
  JoinRandom(b);
  ASSERT_EQ(b.factory.created.size(), 3u);
  // Ids are compared in creation order: the late joiner must get the same ids as the creator,
  // since later records and destroys refer to objects by them.
  EXPECT_EQ(b.factory.created[0].viewIds, car.viewIds);
  EXPECT_EQ(b.factory.created[1].viewIds, truck.viewIds);
  EXPECT_EQ(b.factory.created[2].viewIds, car2.viewIds);
  const InstantiationInfo& first = b.factory.created[0];
  EXPECT_EQ(first.resourceName, "Car");
  EXPECT_EQ(first.position, Vector3(1, 2, 3));
  EXPECT_EQ(first.data, (std::vector<NetValue>{NetValue("red")}));
  EXPECT_EQ(first.sender.actorNumber, 1);
  EXPECT_EQ(first.sender.name, "Ann");
  EXPECT_FALSE(first.senderIsLocal);
  // 1003 is the truck's second view, so ownership has to be known for each of an object's views
  // and not only the first.
  EXPECT_EQ(b.client->ViewOwner(1003), 1);
  EXPECT_FALSE(b.client->IsViewMine(1003));
}

// A player's properties reach others before that player's instantiations: in a live room
// and for a late joiner.
TEST_F(Objects, PropertiesArriveBeforeTheOwnersInstantiations) {
  // Checks one ordering rule on two paths: live, where the events are relayed one after the other,
  // and on joining, where the service replays the room's state.
  App& a = AddApp("Ann");
  App& b = AddApp("Bo");
  CreateRoom(a);
  JoinRandom(b);
  Step();
  b.timeline.clear();
  a.client->SetLocalPlayerProperties({{"nickname", NetValue("Ann")}});
  a.client->Instantiate("Car", {}, {});
  Step(2);
  EXPECT_EQ(b.timeline, (std::vector<std::string>{"playerProps 1", "create Car 1001 remote"}));
  EXPECT_EQ(*FindProperty(b.factory.created.at(0).sender.properties, "nickname"), NetValue("Ann"));

  App& c = AddApp("Cy");
  JoinRandom(c);
  ASSERT_EQ(c.factory.created.size(), 1u);
  // Read from the sender as it was when the factory ran: a factory can use the owner's properties
  // while it creates the object.
  EXPECT_EQ(*FindProperty(c.factory.created[0].sender.properties, "nickname"), NetValue("Ann"));
}

TEST_F(Objects, AnOwnersObjectsAreDestroyedEverywhereWhenItLeaves) {
  App& a = AddApp("Ann");
  App& b = AddApp("Bo");
  CreateRoom(a);
  JoinRandom(b);
  // Ids in play: Ann's Car is 1001, Bo's Truck takes 2001 and 2002, and Bo's Car 2003.
  a.client->Instantiate("Car", {}, {});
  b.client->Instantiate("Truck", {}, {});
  b.client->Instantiate("Car", {}, {});
  Step(2);
  ASSERT_EQ(a.factory.live.size(), 3u);
  a.timeline.clear();
  b.client->LeaveRoom();
  EXPECT_TRUE(b.factory.live.empty());  // the leaver's copies go at once
  Step(3);
  // One destroy per object, named by its first view, so 2002 does not appear. The objects go
  // before the callback, which therefore finds them already removed.
  EXPECT_EQ(a.timeline, (std::vector<std::string>{"destroy 2001", "destroy 2003", "playerDisconnected 2"}));
  EXPECT_EQ(a.factory.live.size(), 1u);
  EXPECT_EQ(service_->Rooms().at(0).bufferedObjects, 1u);
  App& c = AddApp("Cy");
  JoinRandom(c);
  ASSERT_EQ(c.factory.created.size(), 1u);
  EXPECT_EQ(c.factory.created[0].viewIds.front(), 1001);
}

TEST_F(Objects, UnknownResourceNamesCreateNothingAndAreLogged) {
  App& a = AddApp("Ann");
  App& b = AddApp("Bo");
  CreateRoom(a);
  JoinRandom(b);
  Step();
  // Unknown to the local factory: refused at once.
  EXPECT_EQ(a.client->Instantiate("Nothing", {}, {}).result, OpResult::UNKNOWN_RESOURCE);
  EXPECT_TRUE(a.log.Contains("Nothing: not a networked template"));
  // Known locally but not a networked template of the service: created, then taken back.
  InstantiateResult ghost = a.client->Instantiate("Ghost", {}, {});
  // The local factory knows the name, so the copy is made at once and the call returns OK. The
  // refusal comes later and removes that copy again, so OK does not mean the service has accepted
  // the object.
  ASSERT_EQ(ghost.result, OpResult::OK);
  EXPECT_EQ(a.factory.live.size(), 1u);
  Step(3);
  EXPECT_TRUE(a.factory.live.empty());
  EXPECT_TRUE(serviceLog_.Contains("\"Ghost\" by player 1 (Ann) refused: unknown resource"));
  EXPECT_TRUE(a.log.Contains("refused networked object Ghost"));
  // From a scripted peer as well.
  ScriptedPeer& p = service_->AddScriptedPeer("test-app", "1.0", "Pat");
  ASSERT_TRUE(p.JoinRoom(a.client->CurrentRoom()->name));
  // For a scripted peer a refused object gives 0 instead of a view id, so callers have to check
  // for it.
  EXPECT_EQ(p.Instantiate("Ghost"), 0);
  Step(2);
  EXPECT_TRUE(b.factory.created.empty());
  // Without a factory nothing can be created.
  a.client->SetFactory(nullptr);
  EXPECT_EQ(a.client->Instantiate("Car", {}, {}).result, OpResult::NO_FACTORY);
}

TEST_F(Objects, ViewIdsOfAnotherPlayerAreRefused) {
  App& a = AddApp("Ann");
  CreateRoom(a);
  ASSERT_EQ(a.client->Instantiate("Car", {}, {}).result, OpResult::OK);
  Step(2);
  // A hand-made peer (actor 2) claims view 1001, which is Ann's.
  auto link = hub_.CreateClientTransport();
  ASSERT_TRUE(link->Open(hub_.Address()));
  // Encodes messages by hand and skips the checks in NetworkClient, which would hand out its own
  // ids. Only this way can a wrong id reach the service.
  auto send = [&](const ClientMessage& m) {
    link->Send(Channel::RELIABLE, EncodeClientMessage(m, CodecLimits{}).bytes);
  };
  // The order matters: the service ignores operations before the connect, and objects need a room.
  // The messages may be sent together because the reliable channel keeps their order.
  send(ConnectOp{PROTOCOL_VERSION, "test-app", "1.0", "Mal", {}});
  send(JoinRoomOp{a.client->CurrentRoom()->name});
  send(InstantiateOp{"Car", {}, {}, 0, {1001}, {}});
  send(InstantiateOp{"Car", {}, {}, 0, {2001, 2002}, {}});  // its own ids, but Car has one view
  Step(3);
  EXPECT_EQ(serviceLog_.Count("view ids not the owner's or in use"), 2u);
  // Only Ann's Car is kept. A refused object must not stay in the buffer, or every later joiner
  // would be given it.
  EXPECT_EQ(service_->Rooms().at(0).bufferedObjects, 1u);
  link->Close();
}

TEST_F(Objects, AScriptedPeerJoinsPublishesInstantiatesStreamsAndLeaves) {
  App& a = AddApp("Ann");
  CreateRoom(a, FreeRide(1, "Town"));
  a.TakeEvents();
  a.timeline.clear();
  // Shows that a scripted peer is a full member to real clients. Its calls take effect in the
  // service immediately and return their result, while Ann sees them only after stepping.
  ScriptedPeer& pat = service_->AddScriptedPeer("test-app", "1.0", "Pat");
  ASSERT_TRUE(pat.JoinRandom(Expect(1, "Town"), 5));
  EXPECT_EQ(pat.ActorNumber(), 2);
  pat.SetProperties({{"nickname", NetValue("Pat")}});
  int32_t view = pat.Instantiate("Truck", Vector3(1, 0, 0));
  EXPECT_EQ(view, 2001);
  Step(2);
  EXPECT_EQ(a.timeline, (std::vector<std::string>{"playerConnected 2", "playerProps 2",
                                                  "create Truck 2001 remote"}));
  EXPECT_EQ(a.client->FindPlayer(2)->name, "Pat");
  struct Reader : StreamObserver {
    std::vector<NetValue> got;
    void OnStream(Stream& s, const StreamInfo&) override { got.push_back(s.ReceiveNext()); }
  } reader;
  a.client->AddStreamObserver(2002, &reader);  // the truck's second view
  pat.Stream(2002, {NetValue(int32_t{42})});
  Step();
  EXPECT_EQ(reader.got, std::vector<NetValue>{NetValue(int32_t{42})});
  // What the service told the peer: connected, then the join with Ann's record first.
  ASSERT_GE(pat.Inbox().size(), 4u);
  EXPECT_TRUE(std::holds_alternative<ConnectedToMasterEvent>(pat.Inbox()[0]));
  EXPECT_EQ(std::get<RoomPlayerEvent>(pat.Inbox()[1]).player.name, "Ann");
  EXPECT_EQ(std::get<RoomPlayerEvent>(pat.Inbox()[2]).player.name, "Pat");
  EXPECT_EQ(std::get<JoinedRoomEvent>(pat.Inbox()[3]).localActor, 2);

  a.timeline.clear();
  pat.Leave();
  Step();
  // Leaving destroys the peer's object before reporting the player gone, the same order as for a
  // real client.
  EXPECT_EQ(a.timeline, (std::vector<std::string>{"destroy 2001", "playerDisconnected 2"}));
  EXPECT_EQ(pat.RoomName(), "");
  a.TakeEvents();
  ASSERT_TRUE(pat.JoinRoom(a.client->CurrentRoom()->name));
  pat.Disconnect();
  pat.SetProperties({{"after", NetValue(true)}});  // harmless once gone
  Step();
  // The returning peer is actor 3, not 2: numbers are not reused in a room, so ids from its first
  // stay cannot clash with new ones. The property set after disconnecting causes no event.
  EXPECT_EQ(a.TakeEvents(), (Events{"playerConnected 3", "playerDisconnected 3"}));
}

// ---- streams --------------------------------------------------------------------------

// Writes a car-like record on the owner; records what it reads elsewhere.
struct CarState : StreamObserver {
  float steer = 0;
  Vector3 position;
  Quaternion rotation;
  std::vector<float> readSteer;
  int writes = 0;
  // One method serves both directions, and IsWriting tells them apart. Values must be received in
  // the order they were sent: steer, position, rotation. A copy keeps each steer value it reads
  // but only the latest position and rotation.
  void OnStream(Stream& s, const StreamInfo& info) override {
    if (s.IsWriting()) {
      ++writes;
      s.SendNext(steer);
      s.SendNext(position);
      s.SendNext(rotation);
    } else {
      EXPECT_FALSE(info.senderIsLocal);
      readSteer.push_back(s.ReceiveFloat());
      position = s.ReceiveVector3();
      rotation = s.ReceiveQuaternion();
    }
  }
};

using Streams = NetHarness;

TEST_F(Streams, TheOwnersRecordsReachTheOtherCopiesAtTheStreamRate) {
  App& a = AddApp("Ann");
  App& b = AddApp("Bo");
  CreateRoom(a);
  JoinRandom(b);
  int32_t view = a.client->Instantiate("Car", {}, {}).FirstViewId();
  CarState owner, copy;
  // Lets the object reach the other client first, so that the view exists on both sides when the
  // observers are added.
  Step(2);
  a.client->AddStreamObserver(view, &owner);
  b.client->AddStreamObserver(view, &copy);
  owner.steer = 0.5f;
  owner.position = Vector3(10, 0, 5);
  owner.rotation = Quaternion(0, 0.7071f, 0, 0.7071f);
  Step(3, 0.05);  // 20 pumps a second against a rate of 10: the second pump sends
  EXPECT_EQ(copy.readSteer, std::vector<float>{0.5f});
  EXPECT_EQ(copy.position, Vector3(10, 0, 5));
  EXPECT_EQ(copy.rotation.y, 0.7071f);
  Step(4);
  EXPECT_GE(copy.readSteer.size(), 4u);
  // Only the owner writes: the copy's observer is only ever read into.
  EXPECT_EQ(copy.writes, 0);
  EXPECT_GE(owner.writes, 5);
  EXPECT_EQ(service_->Stats().streamRecordsDropped, 0u);
  // Lost stream records do not stop operations.
  hub_.SetStreamLoss(1.0);
  Step();  // what was already in flight still lands
  size_t before = copy.readSteer.size();
  a.client->SetLocalPlayerProperties({{"nickname", NetValue("Ann")}});
  Step(4);
  EXPECT_EQ(copy.readSteer.size(), before);
  EXPECT_EQ(*FindProperty(b.client->FindPlayer(1)->properties, "nickname"), NetValue("Ann"));
}

// Scripted peers let the test choose sequence numbers itself, so that late, repeated and foreign
// records can be produced on demand.
TEST_F(Streams, RecordsFromNonOwnersAndOlderRecordsAreDropped) {
  App& a = AddApp("Ann");
  CreateRoom(a);
  ScriptedPeer& owner = service_->AddScriptedPeer("test-app", "1.0", "Own");
  ScriptedPeer& other = service_->AddScriptedPeer("test-app", "1.0", "Oth");
  std::string room = a.client->CurrentRoom()->name;
  ASSERT_TRUE(owner.JoinRoom(room));
  ASSERT_TRUE(other.JoinRoom(room));
  int32_t view = owner.Instantiate("Car");
  ASSERT_NE(view, 0);
  Step(2);
  CarState copy;
  a.client->AddStreamObserver(view, &copy);
  auto record = [](float steer) {
    return std::vector<NetValue>{NetValue(steer), NetValue(Vector3()), NetValue(Quaternion())};
  };
  // With 5 accepted, 66 is dropped for its sender, 3 for being older and 55 for repeating number
  // 5; the last one, 6, is newer and passes. That makes three dropped and two relayed.
  owner.StreamWithSequence(view, 5, record(5));
  other.StreamWithSequence(view, 6, record(66));  // not the owner
  owner.StreamWithSequence(view, 3, record(3));   // older than the last
  owner.StreamWithSequence(view, 5, record(55));  // not newer
  owner.StreamWithSequence(view, 6, record(6));
  Step(2);
  EXPECT_EQ(copy.readSteer, (std::vector<float>{5, 6}));
  EXPECT_EQ(service_->Stats().streamRecordsDropped, 3u);
  // Counts records, not deliveries: each of the two went to both other members and still adds one.
  EXPECT_EQ(service_->Stats().streamRecordsRelayed, 2u);
  // The other scripted peer got the relays too, the owner did not.
  auto relays = [](const ScriptedPeer& p) {
    return std::count_if(p.Inbox().begin(), p.Inbox().end(),
                         [](const ServerMessage& m) { return std::holds_alternative<StreamRelayEvent>(m); });
  };
  EXPECT_EQ(relays(other), 2);
  EXPECT_EQ(relays(owner), 0);
  // A record that does not fit the observers is logged once, and never crashes.
  owner.StreamWithSequence(view, 7, {NetValue("junk")});
  owner.StreamWithSequence(view, 8, {});
  Step(2);
  EXPECT_EQ(a.log.Count("does not match its observers"), 1u);
  // Reading a value that is missing or of the wrong type gives 0, so an observer goes on with
  // defaults instead of stopping.
  EXPECT_EQ(copy.readSteer.back(), 0);
}

// Each view of a multi-view object numbers its records on its own; the service orders them
// per view, so the second view's first record is not taken for an old one of the first.
TEST_F(Streams, EachViewOfAnObjectIsSequencedOnItsOwn) {
  App& a = AddApp("Ann");
  CreateRoom(a);
  ScriptedPeer& owner = service_->AddScriptedPeer("test-app", "1.0", "Own");
  ASSERT_TRUE(owner.JoinRoom(a.client->CurrentRoom()->name));
  int32_t truck = owner.Instantiate("Truck");
  ASSERT_NE(truck, 0);
  Step(2);
  CarState cab, trailer;
  a.client->AddStreamObserver(truck, &cab);
  a.client->AddStreamObserver(truck + 1, &trailer);
  auto record = [](float steer) {
    return std::vector<NetValue>{NetValue(steer), NetValue(Vector3()), NetValue(Quaternion())};
  };
  // Sends number 1 on both views, then 2 on both. With a single counter per object, the trailer's
  // 1 and 2 would look like repeats of the cab's and be dropped.
  for (uint32_t sequence = 1; sequence <= 2; ++sequence) {
    owner.StreamWithSequence(truck, sequence, record(static_cast<float>(sequence)));
    owner.StreamWithSequence(truck + 1, sequence, record(10.0f * sequence));
  }
  // The trailer has already reached 2, so 1 is old for this view. It accounts for the one dropped
  // record.
  owner.StreamWithSequence(truck + 1, 1, record(-1));  // older on its own view
  Step(2);
  EXPECT_EQ(cab.readSteer, (std::vector<float>{1, 2}));
  EXPECT_EQ(trailer.readSteer, (std::vector<float>{10, 20}));
  EXPECT_EQ(service_->Stats().streamRecordsDropped, 1u);
}

// Scene views (ids below the first actor's range) are objects of every client's scene: the
// room's current master writes them, the others read its records.
TEST_F(Streams, SceneViewsStreamFromTheRoomsMasterOnly) {
  // Player views begin at 1001, so an id of 1 can only be a scene view.
  constexpr int32_t SUN = 1;
  App& a = AddApp("Ann");
  App& b = AddApp("Bo");
  CarState sunA, sunB;
  a.client->AddStreamObserver(SUN, &sunA);  // registered outside a room, as a scene does
  b.client->AddStreamObserver(SUN, &sunB);
  Step(3);
  EXPECT_EQ(sunA.writes, 0) << "nobody writes a scene view outside a room";
  CreateRoom(a);
  JoinRandom(b);
  EXPECT_EQ(a.client->ViewOwner(SUN), 1);
  EXPECT_TRUE(a.client->IsViewMine(SUN));
  EXPECT_FALSE(b.client->IsViewMine(SUN));
  sunA.steer = 0.25f;
  Step(4);
  ASSERT_FALSE(sunB.readSteer.empty());
  EXPECT_EQ(sunB.readSteer.back(), 0.25f);
  EXPECT_EQ(sunB.writes, 0);
  EXPECT_TRUE(sunA.readSteer.empty());

  // Another member writing the scene view is refused by the service.
  ScriptedPeer& eve = service_->AddScriptedPeer("test-app", "1.0", "Eve");
  ASSERT_TRUE(eve.JoinRoom(a.client->CurrentRoom()->name));
  // While the master is writing, the count of records heard would keep growing and hide whether
  // Eve's got through. The steps that follow let records already on their way land before the
  // counts are taken.
  a.client->RemoveStreamObserver(SUN, &sunA);  // the master goes quiet for a moment
  Step(2);
  uint64_t dropped = service_->Stats().streamRecordsDropped;
  size_t heard = sunB.readSteer.size();
  // The huge sequence number is newer than anything sent so far, so the record can only be refused
  // because of its sender. It also must not be remembered, or the next master's low numbers would
  // look old.
  eve.StreamWithSequence(SUN, 1000000, {NetValue(9.0f), NetValue(Vector3()), NetValue(Quaternion())});
  EXPECT_EQ(service_->Stats().streamRecordsDropped, dropped + 1);
  Step(2);
  EXPECT_EQ(sunB.readSteer.size(), heard) << "the non-master's record reached a client";
  a.client->AddStreamObserver(SUN, &sunA);

  // The master leaves: the next in join order drives the scene view, numbering afresh.
  ASSERT_EQ(a.client->LeaveRoom(), OpResult::OK);
  // A value not used before, so finding it later on the old master's copy proves that it came from
  // Bo.
  sunB.steer = 0.75f;
  int written = sunB.writes;
  Step(4);
  EXPECT_GT(sunB.writes, written);
  EXPECT_TRUE(b.client->IsViewMine(SUN));
  // Counts scene-view records by sender. Eve's inbox can also hold records from the first master,
  // so only those from actor 2 show that the service accepts the new one.
  auto relayedFrom = [](const ScriptedPeer& p, int32_t actor) {
    return std::count_if(p.Inbox().begin(), p.Inbox().end(), [&](const ServerMessage& m) {
      const auto* r = std::get_if<StreamRelayEvent>(&m);
      return r && r->viewId == 1 && r->senderActor == actor;
    });
  };
  EXPECT_GT(relayedFrom(eve, 2), 0);
  // The registration outlived the room: back in as a member, the old master reads.
  JoinRandom(a);
  ASSERT_TRUE(a.client->InRoom());
  // Taken after rejoining, so any further write would mean that the old master still treats the
  // view as its own.
  int wroteAsMaster = sunA.writes;
  Step(4);
  ASSERT_FALSE(sunA.readSteer.empty());
  EXPECT_EQ(sunA.readSteer.back(), 0.75f);
  EXPECT_EQ(sunA.writes, wroteAsMaster);
}

// ---- malformed traffic ------------------------------------------------------------------

using Malformed = NetHarness;

// Sends bad input from a raw link and then uses a normal client, to show that the service neither
// stops nor blocks others.
TEST_F(Malformed, GarbageFromAPeerIsLoggedAndTheServiceCarriesOn) {
  App& a = AddApp("Ann");
  auto raw = hub_.CreateClientTransport();
  ASSERT_TRUE(raw->Open(hub_.Address()));
  Bytes junk{3, 0, 0, 0, 0xEE, 1, 2};
  raw->Send(Channel::RELIABLE, junk);
  raw->Send(Channel::RELIABLE, Bytes{});
  // Operations before Connect are ignored.
  raw->Send(Channel::RELIABLE, EncodeClientMessage(LeaveRoomOp{}, CodecLimits{}).bytes);
  Step(2);
  // The junk and the empty frame count as malformed. LeaveRoom does not: it decodes properly and
  // is ignored only because it comes before Connect.
  EXPECT_EQ(service_->Stats().malformedFrames, 2u);
  EXPECT_TRUE(serviceLog_.Contains("malformed message on link"));
  EXPECT_TRUE(serviceLog_.Contains("LeaveRoom before Connect ignored"));
  CreateRoom(a);
  EXPECT_TRUE(a.client->InRoom());
}

// Runs a client against a bare hub without a service, so the test can put any bytes on the link in
// the service's place.
TEST(MalformedFromService, GarbageFromTheServiceIsLoggedAndDropped) {
  InProcessHub hub;
  Log log;
  NetworkClient client(log, hub.CreateClientTransport(), TestSettings());
  std::vector<std::string> timeline;
  Recorder recorder(timeline);
  client.AddListener(&recorder);
  client.Connect("1.0");
  std::vector<ServerTransportEvent> got;
  // The client's connect shows up here as a link event, and its link id is needed to send anything
  // back.
  hub.Poll(got);
  ASSERT_FALSE(got.empty());
  LinkId link = got[0].link;
  hub.Send(link, Channel::RELIABLE, Bytes{1, 0, 0, 0, 99});
  // A valid message at the wrong time: the client is still connecting, so it is logged and
  // skipped, without a \"left\" callback.
  hub.Send(link, Channel::RELIABLE, EncodeServerMessage(LeftRoomEvent{}, CodecLimits{}).bytes);
  hub.Send(link, Channel::RELIABLE, EncodeServerMessage(ConnectedToMasterEvent{}, CodecLimits{}).bytes);
  client.Pump(0);
  EXPECT_TRUE(log.Contains("malformed message from the service dropped: unknown message kind 99"));
  EXPECT_TRUE(log.Contains("unexpected LeftRoom in state CONNECTING"));
  // All three messages are handled in one pump. The two bad ones neither end the connection nor
  // hold back the valid one behind them.
  EXPECT_EQ(recorder.events, Events{"connected"});
  // The recorder was declared after the client and is destroyed first, so it is unregistered while
  // it still exists.
  client.RemoveListener(&recorder);
}

}  // namespace
}  // namespace td::net::testing
