// SPDX-License-Identifier: MIT
// The matchmaker over the in-process room service: its event and log sequences, room
// selection, room switching, failures, the room holder and the settings asset.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Event.h"
#include "game/Multiplayer/MultiplayerSettings.h"
#include "game/Multiplayer/MultiplayerRegistration.h"
#include "game/Multiplayer/PhotonMatchmaker.h"
#include "game/Multiplayer/PhotonMatchmakerBehaviour.h"
#include "platform/network/LocalRoomServer.h"
#include "platform/network/Network.h"
#include "platform/network/NetworkService.h"
#include "tests/support/AppsInTurn.h"

namespace game {
namespace {

using td::net::DisconnectCause;
using td::net::NetValue;
using td::net::PropertyTable;
using Strings = std::vector<std::string>;

constexpr const char* APP_ID = "towndrive-local";  // content/Network/NetworkSettings.json
constexpr const char* EMPTY_STATE = "Failed to join room. Empty temp state! Exit matchmaker.";

// Records every event with its argument, and how long the log was when it came.
class RecordingMatchmaker : public PhotonMatchmakerBehaviour {
  TD_TYPE(RecordingMatchmaker, PhotonMatchmakerBehaviour)

 public:
  static void Register(td::TypeBuilder<RecordingMatchmaker>&) {}
  using PhotonMatchmakerBehaviour::OnMatchmakerEvent;
  // The variant holds one alternative at a time, so at most one suffix is added: "PLAYER_CONNECTED
  // Bob" or "CONNECTION_LOST TIMEOUT", and the bare event name for other arguments. The using line
  // above keeps the base's other overloads visible, which this override would otherwise hide.
  void OnMatchmakerEvent(MatchmakerEventType e, const MatchmakerEventArg& arg) override {
    std::string text = MatchmakerEventTypeName(e);
    if (auto* player = std::get_if<td::net::Player>(&arg)) text += " " + player->name;
    if (auto* cause = std::get_if<DisconnectCause>(&arg)) text += std::string(" ") + td::net::DisconnectCauseName(*cause);
    events.push_back(text);
    // The size marks a place in the log: if it is 7, entries 0 to 6 were logged before the event
    // and entry 7 onwards after it.
    logSizeAtEvent.push_back(GetApplication().GetLog().Entries().size());
  }
  // Returns the events and leaves the list empty, so the next check sees only what came since.
  // logSizeAtEvent keeps its entries, so a test that pairs the two by index must clear it as well.
  Strings TakeEvents() { return std::exchange(events, {}); }
  Strings events;
  std::vector<size_t> logSizeAtEvent;
};

// The matchmaker's own lines, in the order logged.
Strings MatchmakerLines(td::Application& app) {
  static const char* const prefixes[] = {"Room joined", "Left room", "Connected to master", "Connection fail",
                                         "Disconnected", "Failed to", "Joining race", "Creating race",
                                         "Player connected", "Player disconnected"};
  Strings out;
  for (const td::LogEntry& e : app.GetLog().Entries()) {
    for (const char* p : prefixes) {
      // rfind with position 0 can match only at the start, which makes this a prefix test. The
      // break keeps a message from being added twice if two prefixes fit it.
      if (e.message.rfind(p, 0) == 0) {
        out.push_back(e.message);
        break;
      }
    }
  }
  return out;
}

class Matchmaking : public ::testing::Test {
 protected:
  // A game application with a matchmaker, on this test's server.
  RecordingMatchmaker& AddGame(const std::string& player) {
    // Held by pointer so that the application stays where it is when the vector grows; references
    // returned for earlier games remain valid when a test adds another.
    apps_.push_back(std::make_unique<td::Application>());
    td::Application& app = *apps_.back();
    RegisterMultiplayer(app);
    auto& network = app.GetService<td::net::NetworkService>();
    // The games of a test share one server, which is how they can meet in a room. EXPECT is used
    // because ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(network.UseServer(server_));
    EXPECT_EQ(network.Client().SetLocalPlayerName(player), td::net::OpResult::OK);
    return *app.CreateGameObject("MAIN")->AddComponent<RecordingMatchmaker>();
  }
  static td::net::NetworkClient& ClientOf(RecordingMatchmaker& m) {
    return m.GetApplication().GetService<td::net::NetworkService>().Client();
  }

  void Step(int frames = 1) { td::test::StepInTurn(apps_, 0.05, frames); }
  // Stops waiting once done() holds and gives up after maxFrames; the default of 30 frames at 0.05
  // s is 1.5 s of game time. The result must be checked, or a timeout passes unnoticed.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 30) {
    return td::test::StepInTurnUntil(apps_, 0.05, done, maxFrames);
  }
  // Connects with the settings' version and waits for the nickname point.
  void Connect(RecordingMatchmaker& m) {
    // Instance() takes no application, so the scope settles which game's settings are read when a
    // test holds several.
    td::Application::Scope scope(m.GetApplication());
    auto settings = MultiplayerSettings::Instance();
    ASSERT_TRUE(settings);
    m.Connect(settings->version);
    // With no request pending, a connection gives two events, CONNECTED and FAIL_TO_JOIN_ROOM. The
    // wait counts everything in the list, so events must be empty on entry or it ends too early. A
    // failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(StepUntil([&] { return m.events.size() >= 2; }));
  }
  // Connects and joins the free ride of `map` with the settings' room size.
  void JoinFreeRideOf(RecordingMatchmaker& m, const std::string& map) {
    // A first call therefore also records the two connection events ahead of ROOM_JOINED; tests
    // that compare later events take these out first.
    if (!ClientOf(m).IsConnected()) Connect(m);
    m.JoinRace(RoomType::FREE_RIDE, map, 5);
    ASSERT_TRUE(StepUntil([&] { return ClientOf(m).InRoom(); }));
  }
  // The peer uses the app id and version that the games connect with, so that it can find their
  // rooms and they can find its own.
  td::net::ScriptedPeer& Peer(const std::string& name) {
    return server_->Service().AddScriptedPeer(APP_ID, "1.0", name);
  }

  // Declared before apps_, so the applications are destroyed first and this reference to the
  // server is let go after them.
  std::shared_ptr<td::net::LocalRoomServer> server_ = std::make_shared<td::net::LocalRoomServer>();
  std::vector<std::unique_ptr<td::Application>> apps_;
};

// ---- sequences --------------------------------------------------------------------------

TEST_F(Matchmaking, TheFirstConnectionRaisesConnectedThenFailToJoinRoom) {
  RecordingMatchmaker& m = AddGame("Ann");
  Connect(m);
  // CONNECTED makes the matchmaker look for a pending request. There is none, so it reports the
  // failed join at once, yet the connection itself stays up and ready.
  EXPECT_EQ(m.TakeEvents(), (Strings{"CONNECTED", "FAIL_TO_JOIN_ROOM"}));
  EXPECT_EQ(MatchmakerLines(m.GetApplication()), (Strings{"Connected to master", EMPTY_STATE}));
  EXPECT_EQ(m.tempRoomType, RoomType::UNDEFINED);
  EXPECT_EQ(m.tempRoomMap, "map_undefined");
  EXPECT_EQ(m.tempMaxPlayers, 0);
  EXPECT_TRUE(ClientOf(m).IsConnectedAndReady());
}

TEST_F(Matchmaking, AJoinWithNoMatchingRoomCreatesOneWithTheRequestsOptions) {
  RecordingMatchmaker& m = AddGame("Ann");
  Connect(m);
  m.TakeEvents();
  // Only the lines of the join are wanted, so the connection's own lines are dropped first.
  m.GetApplication().GetLog().Clear();
  m.JoinRace(RoomType::FREE_RIDE, "Town", 5);
  EXPECT_EQ(m.tempRoomType, RoomType::FREE_RIDE);  // pending while the join is under way
  ASSERT_TRUE(StepUntil([&] { return ClientOf(m).InRoom(); }));
  // One more frame gives any stray event the chance to show up after ROOM_JOINED.
  Step();
  EXPECT_EQ(m.TakeEvents(), Strings{"ROOM_JOINED"});  // the failed join is not seen
  // The log shows the path the events hide: the random join finds nothing, and the same type and
  // map are then used to create the room.
  EXPECT_EQ(MatchmakerLines(m.GetApplication()),
            (Strings{"Joining race FREE_RIDE map Town", "Failed to join room. FREE_RIDE map Town",
                     "Creating race FREE_RIDE map Town", "Room joined"}));
  std::optional<td::net::Room> room = ClientOf(m).CurrentRoom();
  ASSERT_TRUE(room);
  // The type travels as an int32, 1 for FREE_RIDE. The width matters: PhotonRoomHolder does not
  // accept an int64 of the same value as a type.
  EXPECT_EQ(room->properties,
            (PropertyTable{{"room_type", NetValue(int32_t{1})}, {"room_map", NetValue("Town")}}));
  // Both keys are made known to the lobby, which is what lets a random join filter on them.
  EXPECT_EQ(room->lobbyProperties, (Strings{"room_type", "room_map"}));
  EXPECT_EQ(room->maxPlayers, 5);
  EXPECT_TRUE(room->visible && room->open);
  // The request is cleared once it has been served, back to the same values as before any request.
  EXPECT_EQ(m.tempRoomType, RoomType::UNDEFINED);
  EXPECT_EQ(m.tempRoomMap, "map_undefined");
  EXPECT_EQ(m.tempMaxPlayers, 0);

  // The room lives in the matchmaker's lobby and is found by its properties and size.
  td::net::ScriptedPeer& other = Peer("Pat");
  // Both calls ask for the same properties and size. The one that names no lobby finds nothing;
  // the one that names the matchmaker's lobby finds the room.
  EXPECT_FALSE(other.JoinRandom(PhotonMatchmaker::GenerateRoomProperties(RoomType::FREE_RIDE, "Town"), 5));
  EXPECT_TRUE(other.JoinRandom(PhotonMatchmaker::GenerateRoomProperties(RoomType::FREE_RIDE, "Town"), 5,
                               td::net::MatchMode::RANDOM, PhotonMatchmaker::Lobby()));
  EXPECT_EQ(other.RoomName(), room->name);
}

TEST_F(Matchmaking, AJoinWhileInARoomLeavesItAndJoinsAfterConnected) {
  RecordingMatchmaker& m = AddGame("Ann");
  JoinFreeRideOf(m, "Town");
  td::net::ScriptedPeer& host = Peer("Host");
  // With a matching room already hosted, the switch has to end in a join and not in a new room.
  std::string desert =
      host.CreateRoom(PhotonMatchmaker::GenerateRoomOptions(RoomType::FREE_RIDE, "Desert", 5), "", PhotonMatchmaker::Lobby());
  ASSERT_NE(desert, "");
  m.TakeEvents();
  m.GetApplication().GetLog().Clear();

  m.JoinRace(RoomType::FREE_RIDE, "Desert", 5);
  // The list is read and not taken here, so SWITCH_ROOM_STARTED appears again at the head of the
  // full sequence below.
  EXPECT_EQ(m.events, Strings{"SWITCH_ROOM_STARTED"});  // at once, before anything is answered
  EXPECT_FALSE(ClientOf(m).InRoom());
  ASSERT_TRUE(StepUntil([&] { return ClientOf(m).InRoom(); }));
  EXPECT_EQ(m.TakeEvents(), (Strings{"SWITCH_ROOM_STARTED", "CONNECTED", "ROOM_JOINED"}));
  // "Joining race" is logged twice: first when the request is made, then again after the room is
  // left and the master server is reached, where the kept request is carried out.
  EXPECT_EQ(MatchmakerLines(m.GetApplication()),
            (Strings{"Joining race FREE_RIDE map Desert", "Left room", "Connected to master",
                     "Joining race FREE_RIDE map Desert", "Room joined"}));
  EXPECT_EQ(ClientOf(m).CurrentRoom()->name, desert);
  EXPECT_EQ(server_->Service().Rooms().size(), 1u);  // the Town room went with its last player
}

TEST_F(Matchmaking, ARefusedCreateRaisesFailToCreateRoomAndLeavesNothingPending) {
  RecordingMatchmaker& m = AddGame("Ann");
  Connect(m);
  m.TakeEvents();
  // Only the next create is refused. No room exists, so the first JoinRace falls through to that
  // create and fails, while the second attempt below succeeds.
  server_->Service().RefuseNextCreate();
  m.JoinRace(RoomType::FREE_RIDE, "Town", 5);
  ASSERT_TRUE(StepUntil([&] { return !m.events.empty(); }));
  // Two further frames would reveal a retry or a second event after the failure.
  Step(2);
  EXPECT_EQ(m.TakeEvents(), Strings{"FAIL_TO_CREATE_ROOM"});
  EXPECT_EQ(MatchmakerLines(m.GetApplication()).back(), "Failed to create room. Exit matchmaker.");
  EXPECT_EQ(m.tempRoomType, RoomType::UNDEFINED);
  EXPECT_FALSE(ClientOf(m).InRoom());
  // From the nickname entry the player tries again.
  m.JoinRace(RoomType::FREE_RIDE, "Town", 5);
  ASSERT_TRUE(StepUntil([&] { return ClientOf(m).InRoom(); }));
  EXPECT_EQ(m.TakeEvents(), Strings{"ROOM_JOINED"});
}

TEST_F(Matchmaking, ALostConnectionRaisesConnectionLostThenLogsThenDisconnected) {
  RecordingMatchmaker& m = AddGame("Ann");
  JoinFreeRideOf(m, "Town");
  m.TakeEvents();
  m.logSizeAtEvent.clear();
  td::Log& log = m.GetApplication().GetLog();
  // The search below begins here, so lines logged while connecting and joining cannot be mistaken
  // for those of the lost connection.
  size_t start = log.Entries().size();
  // Cuts the link from below instead of calling Disconnect(), so the client learns of a loss with
  // a cause.
  m.GetApplication().GetService<td::net::NetworkService>().Link()->Sever(DisconnectCause::TIMEOUT);
  ASSERT_TRUE(StepUntil([&] { return m.events.size() >= 2; }));
  EXPECT_EQ(m.events, (Strings{"CONNECTION_LOST TIMEOUT", "DISCONNECTED"}));
  // The cause is logged after the event was raised and before the disconnection.
  std::vector<td::LogEntry> entries = log.Entries();
  // Zero stands for "not found". It cannot be a real hit, because joining the room has already put
  // lines in the log and the search starts after them.
  size_t failLine = 0, disconnectedLine = 0;
  for (size_t i = start; i < entries.size(); ++i) {
    if (entries[i].message == "Connection fail TIMEOUT") failLine = i;
    if (entries[i].message == "Disconnected") disconnectedLine = i;
  }
  ASSERT_NE(failLine, 0u);
  // If the log held 9 entries when CONNECTION_LOST was raised, the cause must be at index 9 or
  // later. "Disconnected" must come after the cause, yet below the size noted when DISCONNECTED
  // was raised. The indices fit because logSizeAtEvent was cleared together with the events.
  EXPECT_GE(failLine, m.logSizeAtEvent[0]);
  EXPECT_LT(failLine, disconnectedLine);
  EXPECT_LT(disconnectedLine, m.logSizeAtEvent[1]);
  // A disconnection asked for gives DISCONNECTED alone.
  m.TakeEvents();
  Connect(m);
  m.TakeEvents();
  m.Disconnect();
  Step(2);
  EXPECT_EQ(m.TakeEvents(), Strings{"DISCONNECTED"});
}

TEST_F(Matchmaking, OtherPlayersEnteringAndLeavingAreReportedWithTheirNames) {
  RecordingMatchmaker& m = AddGame("Ann");
  JoinFreeRideOf(m, "Town");
  m.TakeEvents();
  td::net::ScriptedPeer& bob = Peer("Bob");
  ASSERT_TRUE(bob.JoinRoom(ClientOf(m).CurrentRoom()->name));
  // Bob's arrival is given time to reach Ann before he leaves, so that the two reports stay
  // separate and in order.
  Step(2);
  bob.Leave();
  Step(2);
  EXPECT_EQ(m.TakeEvents(), (Strings{"PLAYER_CONNECTED Bob", "PLAYER_DISCONNECTED Bob"}));
  Strings lines = MatchmakerLines(m.GetApplication());
  // Only the last two lines are compared, since the log still holds those of Ann's own connection
  // and join.
  EXPECT_EQ(Strings(lines.end() - 2, lines.end()), (Strings{"Player connected Bob", "Player disconnected Bob"}));
}

// ---- room selection ---------------------------------------------------------------------

TEST_F(Matchmaking, RoomsOfAnotherMapTypeOrSizeAndFullOrClosedRoomsAreNeverJoined) {
  // Each decoy stands in the matchmaker's own lobby, so a wrong lobby cannot be the reason it is
  // passed over.
  auto decoy = [&](const std::string& who, td::net::RoomOptions options) {
    std::string name = Peer(who).CreateRoom(options, "", PhotonMatchmaker::Lobby());
    EXPECT_NE(name, "") << who;
    return name;
  };
  // Each room differs from Ann's request in a single point: map, type, size, being closed or being
  // full. The size must match exactly, so a room for 4 is passed over although it has free places.
  Strings decoys;
  decoys.push_back(decoy("otherMap", PhotonMatchmaker::GenerateRoomOptions(RoomType::FREE_RIDE, "Desert", 5)));
  decoys.push_back(decoy("otherType", PhotonMatchmaker::GenerateRoomOptions(RoomType::SPRINT_RACE, "Town", 5)));
  decoys.push_back(decoy("otherSize", PhotonMatchmaker::GenerateRoomOptions(RoomType::FREE_RIDE, "Town", 4)));
  td::net::RoomOptions closed = PhotonMatchmaker::GenerateRoomOptions(RoomType::FREE_RIDE, "Town", 5);
  closed.open = false;
  decoys.push_back(decoy("closed", closed));
  std::string full = decoy("full", PhotonMatchmaker::GenerateRoomOptions(RoomType::FREE_RIDE, "Town", 5));
  // The creator and four more players make 5 of 5.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(Peer("fill" + std::to_string(i)).JoinRoom(full));
  decoys.push_back(full);

  RecordingMatchmaker& ann = AddGame("Ann");
  JoinFreeRideOf(ann, "Town");
  std::string own = ClientOf(ann).CurrentRoom()->name;
  EXPECT_EQ(std::find(decoys.begin(), decoys.end(), own), decoys.end());
  // Ann is alone, so she is in a room made for her and not in one of the hosts' rooms.
  EXPECT_EQ(ClientOf(ann).CurrentRoom()->playerCount, 1);
  EXPECT_TRUE(ann.GetApplication().GetLog().Contains("Creating race FREE_RIDE map Town"));

  // The one matching room is what the next player joins.
  RecordingMatchmaker& bo = AddGame("Bo");
  JoinFreeRideOf(bo, "Town");
  EXPECT_EQ(ClientOf(bo).CurrentRoom()->name, own);
  EXPECT_FALSE(bo.GetApplication().GetLog().Contains("Creating race"));
}

TEST_F(Matchmaking, TwoGamesInOneProcessEndUpInTheSameFreeRideRoom) {
  RecordingMatchmaker& ann = AddGame("Ann");
  RecordingMatchmaker& bo = AddGame("Bo");
  Connect(ann);
  Connect(bo);
  EXPECT_EQ(ann.TakeEvents(), (Strings{"CONNECTED", "FAIL_TO_JOIN_ROOM"}));
  EXPECT_EQ(bo.TakeEvents(), (Strings{"CONNECTED", "FAIL_TO_JOIN_ROOM"}));
  std::string scene = "Level1";
  ann.JoinRace(RoomType::FREE_RIDE, scene, 5);
  // Ann must be in her room before Bo asks; if both asked at once, neither might find a room and
  // each could create one.
  ASSERT_TRUE(StepUntil([&] { return ClientOf(ann).InRoom(); }));
  bo.JoinRace(RoomType::FREE_RIDE, scene, 5);
  // Being in the room is Bo's side only. Ann hears of him through an event of her own, so the wait
  // covers that as well.
  ASSERT_TRUE(StepUntil([&] { return ClientOf(bo).InRoom() && ann.events.size() >= 2; }));
  EXPECT_EQ(ClientOf(bo).CurrentRoom()->name, ClientOf(ann).CurrentRoom()->name);
  EXPECT_EQ(ann.TakeEvents(), (Strings{"ROOM_JOINED", "PLAYER_CONNECTED Bo"}));
  EXPECT_EQ(bo.TakeEvents(), Strings{"ROOM_JOINED"});
  // Room() and Player() are static and take no application; the scope makes them answer for Bo's
  // game.
  td::Application::Scope scope(bo.GetApplication());
  ASSERT_TRUE(PhotonMatchmaker::Room());
  EXPECT_EQ(PhotonMatchmaker::Room()->PhotonRoom()->playerCount, 2);
  EXPECT_EQ(PhotonMatchmaker::Player()->name, "Bo");
}

// A request made before the connection is up waits for it.
TEST_F(Matchmaking, ARequestBeforeConnectingIsJoinedOnConnected) {
  RecordingMatchmaker& m = AddGame("Ann");
  ASSERT_TRUE(td::CallByName(&m, "JoinFreeRide", td::Value("ignored")));
  // The text argument has no effect on the request: the map stays undefined and the size comes
  // from FREE_RIDE_PLAYERS_COUNT.
  EXPECT_EQ(m.tempRoomMap, "map_undefined");
  EXPECT_EQ(m.tempMaxPlayers, PhotonMatchmaker::FREE_RIDE_PLAYERS_COUNT);
  m.Connect("1.0");
  ASSERT_TRUE(StepUntil([&] { return ClientOf(m).InRoom(); }));
  // No second request is made after Connect. Because one is pending, CONNECTED is followed by a
  // join here, where the first connection without a request ends in FAIL_TO_JOIN_ROOM.
  EXPECT_EQ(m.TakeEvents(), (Strings{"CONNECTED", "ROOM_JOINED"}));
  EXPECT_EQ(ClientOf(m).CurrentRoom()->maxPlayers, 20);
}

TEST_F(Matchmaking, TextRequestsAreParsedStrictly) {
  RecordingMatchmaker& m = AddGame("Ann");
  // The texts cover an empty request, a missing size, an unknown type name, a size too big for a
  // byte, a size that is no number, an undefined type number, a negative size and an empty type.
  for (const char* bad : {"", "FREE_RIDE|Town", "NOPE|Town|5", "FREE_RIDE|Town|256", "1|Town|x", "9|Town|5",
                          "FREE_RIDE|Town|-1", "|Town|5"}) {
    // True means only that the method was found and called; the rejection shows in the request
    // staying undefined.
    EXPECT_TRUE(td::CallByName(&m, "JoinRace", td::Value(bad))) << bad;
    EXPECT_TRUE(td::CallByName(&m, "CreateRace", td::Value(bad))) << bad;
    EXPECT_EQ(m.tempRoomType, RoomType::UNDEFINED) << bad;
  }
  // One line for each of the eight bad texts; the CreateRace calls are not counted under this
  // prefix.
  EXPECT_EQ(m.GetApplication().GetLog().Count("Matchmaker: JoinRace needs"), 8u);
  // The type ends at the first bar and the size begins after the last, so a map name may contain
  // bars itself: "2|Old|Town|8" gives type 2, map "Old|Town" and size 8. The type may be a number
  // as well as a name.
  ASSERT_TRUE(td::CallByName(&m, "JoinRace", td::Value("2|Old|Town|8")));
  EXPECT_EQ(m.tempRoomType, RoomType::SPRINT_RACE);
  EXPECT_EQ(m.tempRoomMap, "Old|Town");
  EXPECT_EQ(m.tempMaxPlayers, 8);
}

// ---- room holder --------------------------------------------------------------------------

TEST(PhotonRoomHolder, ReadsDefaultsForMissingOrMistypedPropertiesAndComputesFull) {
  auto room = [](PropertyTable properties, uint8_t max, int count) {
    td::net::Room r;
    r.name = "r1";
    r.properties = std::move(properties);
    r.maxPlayers = max;
    r.playerCount = count;
    return r;
  };
  // A room is full when its count reaches its limit: 5 of 5 is full, 4 of 5 is not, and a limit of
  // 0 means no limit, so it is not full. The mistyped row has the right keys but an int64 type and
  // a number for the map, and both fall back to the defaults. An unknown type such as 42 is kept
  // as it is.
  struct Case {
    const char* what;
    std::optional<td::net::Room> room;
    RoomType type;
    std::string map;
    bool full;
  } cases[] = {
      {"no room", std::nullopt, RoomType::UNDEFINED, "map_undefined", false},
      {"no properties, full", room({}, 5, 5), RoomType::UNDEFINED, "map_undefined", true},
      {"mistyped", room({{"room_type", NetValue(int64_t{1})}, {"room_map", NetValue(int32_t{3})}}, 5, 4),
       RoomType::UNDEFINED, "map_undefined", false},
      {"free ride", room(PhotonMatchmaker::GenerateRoomProperties(RoomType::FREE_RIDE, "Town"), 5, 2),
       RoomType::FREE_RIDE, "Town", false},
      {"no limit", room({{"room_type", NetValue(int32_t{42})}}, 0, 1), static_cast<RoomType>(42), "map_undefined",
       false},
  };
  for (const Case& c : cases) {
    PhotonRoomHolder h = PhotonRoomHolder::With(c.room);
    EXPECT_EQ(h.Type(), c.type) << c.what;
    // Type() reads the room's properties, while the field holds the value to be written. The two
    // agree until a setter is called.
    EXPECT_EQ(h.type, c.type) << c.what;
    EXPECT_EQ(h.Map(), c.map) << c.what;
    EXPECT_EQ(h.Full(), c.full) << c.what;
  }
  EXPECT_EQ(PhotonRoomHolder::With(std::nullopt).ToString(), "PhotonRoom=none, Type=UNDEFINED, Map=map_undefined");
  // Rows are picked by position, so a row inserted before these shifts what is compared. A type
  // without a name is printed as its number, and a limit of 0 as "any".
  EXPECT_EQ(PhotonRoomHolder::With(cases[3].room).ToString(), "PhotonRoom='r1' 2/5 players, Type=FREE_RIDE, Map=Town");
  EXPECT_EQ(PhotonRoomHolder::With(cases[4].room).ToString(), "PhotonRoom='r1' 1/any players, Type=42, Map=map_undefined");
  // The setters change only what Save will write.
  PhotonRoomHolder h = PhotonRoomHolder::With(cases[3].room);
  h.SetType(RoomType::LAP_RACE);
  h.SetMap("Desert");
  EXPECT_EQ(h.Type(), RoomType::FREE_RIDE);
  EXPECT_EQ(h.Map(), "Town");
  // ToString() prints the edited values, unlike Type() and Map(), which still give what the room
  // holds.
  EXPECT_EQ(h.ToString(), "PhotonRoom='r1' 2/5 players, Type=LAP_RACE, Map=Desert");
}

TEST_F(Matchmaking, SavingAHolderWritesTheCurrentRoomOnly) {
  RecordingMatchmaker& m = AddGame("Ann");
  td::Application::Scope scope(m.GetApplication());
  EXPECT_FALSE(PhotonMatchmaker::Room());  // not in a room
  td::net::Room stale;
  stale.name = "elsewhere";
  // With no room joined, saving a holder writes nothing and only logs a line naming the holder's
  // room.
  PhotonRoomHolder::With(stale).Save();
  EXPECT_TRUE(m.GetApplication().GetLog().Contains("room properties not saved: not in room 'elsewhere'"));

  JoinFreeRideOf(m, "Town");
  // The static calls below go by the current application, so it is set again after the join has
  // stepped the games.
  td::Application::Scope again(m.GetApplication());
  PhotonRoomHolder holder = *PhotonMatchmaker::Room();
  holder.SetMap("Desert");
  // The holder that Save() returns already reads the new map, before any frame has run.
  EXPECT_EQ(holder.Save().Map(), "Desert");
  EXPECT_EQ(*td::net::FindProperty(td::net::Network::CurrentRoom()->properties, "room_map"), NetValue("Desert"));
  // Lets the change reach the server, where another player's search must now match the room under
  // its new map.
  Step(2);
  td::net::ScriptedPeer& other = Peer("Pat");
  EXPECT_TRUE(other.JoinRandom(PhotonMatchmaker::GenerateRoomProperties(RoomType::FREE_RIDE, "Desert"), 5,
                               td::net::MatchMode::RANDOM, PhotonMatchmaker::Lobby()));
}

// ---- settings asset -------------------------------------------------------------------------

TEST(MultiplayerSettings, TheShippedAssetLoads) {
  td::Application app;
  auto settings = MultiplayerSettings::Instance();
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->version, "1.0");
  EXPECT_EQ(settings->maxPlayersInRoom, 5);
  EXPECT_EQ(settings->maxRemoteDecalSide, 512);
  // The same pointer comes back, so a settings object that loaded well is kept and not read again.
  EXPECT_EQ(MultiplayerSettings::Instance().get(), settings.get());
}

TEST(MultiplayerSettings, AnUnusableAssetGivesNothingUntilAGoodOneIsInPlace) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("td-multiplayer-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                               "-" + std::to_string(reinterpret_cast<uintptr_t>(&dir)));
  std::filesystem::create_directories(dir / "Content");
  // Opening the stream replaces the old text, and the temporary is closed at the end of the
  // statement, so the file is complete before the next Instance() reads it.
  auto write = [&](const std::string& text) { std::ofstream(dir / "Content" / "Multiplayer.json") << text; };
  struct Case {
    const char* text;
    const char* logged;  // "" when nothing is logged
  } cases[] = {
      {R"({"type": "MultiplayerSettings", "maxPlayersInRoom": 300})", "\"maxPlayersInRoom\" must be an integer"},
      {R"({"type": "MultiplayerSettings", "version": 5})", ""},  // the invalid asset is logged once only
      {R"({"type": "MultiplayerSettings", "maxRemoteDecalSide": 0})", ""},
      {R"({"type": "AdsSettingsV2", "version": "1.0"})", ""},
      {R"({"type": "MultiplayerSettings", )", "is malformed"},
  };
  td::ApplicationOptions options;
  options.contentDir = dir;
  td::Application app(options);
  EXPECT_FALSE(MultiplayerSettings::Instance());  // no file yet
  // The rows run in order on one application. The later invalid rows log nothing only because the
  // first has already been reported, so that row must stay first.
  for (const Case& c : cases) {
    write(c.text);
    EXPECT_FALSE(MultiplayerSettings::Instance()) << c.text;
    if (*c.logged) {
      EXPECT_TRUE(app.GetLog().Contains(c.logged)) << c.text;
    }
  }
  // Four rows are well-formed JSON but not valid settings, and they share this single line. The
  // cut-off text of the last row is reported as malformed instead.
  EXPECT_EQ(app.GetLog().Count("is not a valid MultiplayerSettings"), 1u);
  write(R"({"type": "MultiplayerSettings", "maxPlayersInRoom": 8})");
  // The earlier failures are not remembered as a final answer: the same application picks up the
  // good file as soon as it is in place.
  auto settings = MultiplayerSettings::Instance();
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->version, "1.0");  // left out: the default
  EXPECT_EQ(settings->maxPlayersInRoom, 8);
  EXPECT_EQ(settings->maxRemoteDecalSide, MultiplayerSettings::DEFAULT_MAX_REMOTE_DECAL_SIDE);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game
