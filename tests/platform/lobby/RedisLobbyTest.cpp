// SPDX-License-Identifier: MIT
// The lobby on a real redis-server the test starts: what a server publishes is what
// matchmaking reads, rooms leave as they close or fill, a server that stops refreshing
// drops out with its rooms, and entries edited by hand are skipped and logged.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/lobby/LobbyEntries.h"
#include "platform/lobby/LobbyPublisher.h"
#include "platform/lobby/RedisLobby.h"
#include "platform/network/NetworkClient.h"
#include "tests/support/RedisProcess.h"

namespace td::lobby {
namespace {

using namespace std::chrono_literals;

// Polls until the condition holds, for at most `limit`.
bool Within(std::chrono::milliseconds limit, const std::function<bool()>& condition) {
  // The steady clock keeps the limit independent of wall-clock changes. The condition is tested
  // before the deadline, so one that already holds succeeds without sleeping.
  auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

net::ListedRoom Room(const char* name, uint32_t players, uint8_t maxPlayers) {
  net::ListedRoom r;
  r.name = name;
  r.gameVersion = "1.0";
  r.properties = {{"room_type", int32_t{1}}, {"room_map", "Level1"}};
  r.maxPlayers = maxPlayers;
  r.playerCount = players;
  return r;
}

// Starts a redis-server for each test. redis_ is declared before reader_ and raw_ because their
// initialisers ask it for its address, and it is destroyed after them. reader_ logs to log_, where
// tests look for skipped entries.
class RedisLobbyTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(redis_.Started()) << redis_.Error(); }

  // A failed read and a server without rooms both give an empty list; a test that must tell them
  // apart calls RoomsOf and checks the optional.
  std::vector<std::string> RoomNames(const std::string& server) {
    std::string error;
    std::vector<std::string> names;
    if (auto rooms = reader_.RoomsOf(server, error))
      for (const net::ListedRoom& r : *rooms) names.push_back(r.name);
    return names;
  }
  // Sends a command straight to Redis, past the lobby's encoders, so a test can plant entries that
  // Publish would not write.
  void Raw(const RedisCommand& command) {
    std::vector<RedisReply> replies;
    std::string error;
    ASSERT_TRUE(raw_.Run({command}, replies, error)) << error;
  }

  test::RedisProcess redis_;
  Log log_;
  RedisLobby reader_{redis_.Address(), &log_};
  RedisConnection raw_{redis_.Address(), 500};
};

TEST_F(RedisLobbyTest, PublishedRoomsAreOfferedUntilTheyFillOrCloseAndAStoppedServerWithdraws) {
  // An expiry far longer than the test: every change below must be written at once.
  LobbyPublisher publisher(std::make_unique<RedisLobby>(redis_.Address(), nullptr),
                           net::ListedServer{"127.0.0.1:5055", 0, 0, 512, "0.1"}, 60'000);
  std::string error;
  ASSERT_TRUE(publisher.Start(error)) << error;
  publisher.Update(3, {Room("open", 2, 5), Room("full", 5, 5)});
  ASSERT_TRUE(Within(2s, [&] { return RoomNames("127.0.0.1:5055").size() == 2; }));

  std::optional<std::vector<net::ListedServer>> servers = reader_.LiveServers(error);
  ASSERT_TRUE(servers) << error;
  ASSERT_EQ(servers->size(), 1u);
  // The player count is the first argument of Update, not the sum over the rooms, which would be 2
  // + 5 = 7. The room count is the length of the list.
  EXPECT_EQ((*servers)[0].players, 3u);
  EXPECT_EQ((*servers)[0].rooms, 2u);
  const net::PropertyTable freeRide{{"room_type", int32_t{1}}, {"room_map", "Level1"}};
  std::optional<std::vector<net::ListedRoom>> rooms = reader_.RoomsOf("127.0.0.1:5055", error);
  ASSERT_TRUE(rooms) << error;
  // A full room stays listed, so matchmaking has to turn it down itself: of the two, only \"open\"
  // with 2 of 5 places taken is offered.
  for (const net::ListedRoom& room : *rooms)
    EXPECT_EQ(net::OffersPlace(room, freeRide, 5, "1.0", {}), room.name == "open") << room.name;

  publisher.Update(2, {Room("full", 5, 5)});
  EXPECT_TRUE(Within(1s, [&] { return RoomNames("127.0.0.1:5055") == std::vector<std::string>{"full"}; }))
      << "a closed room stayed in the lobby";

  publisher.Stop();
  // Read once, without polling: the withdrawal must be complete when Stop returns.
  servers = reader_.LiveServers(error);
  ASSERT_TRUE(servers) << error;
  EXPECT_TRUE(servers->empty());
  EXPECT_TRUE(RoomNames("127.0.0.1:5055").empty());
}

TEST_F(RedisLobbyTest, AServerThatStopsRefreshingDropsOutWithItsRooms) {
  RedisLobby writer(redis_.Address(), nullptr);
  std::string error;
  // Published once with a 300 ms expiry and not refreshed. The next line has to read it within
  // that time, and the wait after it then sees it expire.
  ASSERT_TRUE(writer.Publish({"127.0.0.1:5056", 1, 1, 512, "0.1"}, {Room("r", 1, 5)}, 300, error)) << error;
  ASSERT_EQ(reader_.LiveServers(error)->size(), 1u);
  // Rooms live under a key of their own, so both the server entry and its rooms must be seen to
  // go.
  EXPECT_TRUE(Within(2s, [&] { return reader_.LiveServers(error)->empty() && RoomNames("127.0.0.1:5056").empty(); }));
}

TEST_F(RedisLobbyTest, EntriesEditedByHandAreSkippedAndLogged) {
  RedisLobby writer(redis_.Address(), nullptr);
  std::string error;
  ASSERT_TRUE(writer.Publish({"127.0.0.1:5057", 1, 1, 512, "0.1"}, {Room("good", 1, 5)}, 60'000, error)) << error;
  const std::string prefix(SERVER_KEY_PREFIX);
  // Three bad server entries: text that is not JSON, JSON whose address differs from its key, and
  // a hash where a string is expected.
  Raw({"SET", prefix + "10.0.0.1:1", "{not json"});
  Raw({"SET", prefix + "10.0.0.2:1", R"({"address":"evil.example:1","players":0,"rooms":0,"maxPlayers":9,"version":""})"});
  Raw({"HSET", prefix + "10.0.0.3:1", "address", "10.0.0.3:1"});
  // The odd field sits in the same hash as \"good\", so skipping it must not cost the valid room.
  // The next line is the reverse type error: a string where a hash is expected.
  Raw({"HSET", RoomsKey("127.0.0.1:5057"), "odd", R"({"version":1})"});
  Raw({"SET", RoomsKey("10.0.0.4:1"), "a string"});

  std::optional<std::vector<net::ListedServer>> servers = reader_.LiveServers(error);
  ASSERT_TRUE(servers) << error;
  ASSERT_EQ(servers->size(), 1u);
  EXPECT_EQ((*servers)[0].address, "127.0.0.1:5057");
  EXPECT_EQ(RoomNames("127.0.0.1:5057"), std::vector<std::string>{"good"});
  EXPECT_TRUE(RoomNames("10.0.0.4:1").empty());
  for (const char* skipped : {"10.0.0.1:1\": not a JSON object", "10.0.0.2:1\": \"address\" \"evil.example:1\" is not the one",
                              "10.0.0.3:1\": a hash, not a string", "5057 odd\": \"version\" must be",
                              "rooms:10.0.0.4:1\": not a hash"})
    EXPECT_TRUE(log_.Contains(skipped)) << skipped;
}

TEST(RedisLobbyUnreachable, TheServerCannotRegisterAndAClientFailsToConnect) {
  // A free port with no server started on it, so connecting to Redis fails.
  LobbyAddress nowhere{"127.0.0.1", test::RedisProcess::FreePort(), 0};
  LobbyPublisher publisher(std::make_unique<RedisLobby>(nowhere, nullptr), net::ListedServer{"127.0.0.1:5055", 0, 0, 512, "0.1"}, 3000);
  std::string error;
  EXPECT_FALSE(publisher.Start(error));
  EXPECT_NE(error.find("cannot connect to redis://127.0.0.1:"), std::string::npos) << error;

  struct Seen : net::NetworkCallbacks {
    std::vector<net::DisconnectCause> disconnects;
    void OnDisconnected(net::DisconnectCause cause) override { disconnects.push_back(cause); }
  } seen;
  Log log;
  RedisLobby directory(nowhere, &log);
  net::NetworkSettings settings;
  settings.applicationId = "app";
  settings.serverAddress = "udp://127.0.0.1:5055";
  // No transport is given, and the factory below returns null as well: the lobby read fails before
  // one is needed.
  net::NetworkClient client(log, nullptr, settings);
  client.UseDirectory(&directory, [](const std::string&) { return nullptr; });
  client.AddListener(&seen);
  // Connect only accepts the request. The failure to read the lobby reaches the listener from the
  // single Pump that follows.
  ASSERT_EQ(client.Connect("1.0"), net::OpResult::OK);
  client.Pump(0.016);
  EXPECT_EQ(seen.disconnects, std::vector<net::DisconnectCause>{net::DisconnectCause::SERVER_UNREACHABLE});
  EXPECT_TRUE(log.Contains("cannot read the lobby: cannot connect to redis://127.0.0.1:"));
}

}  // namespace
}  // namespace td::lobby
