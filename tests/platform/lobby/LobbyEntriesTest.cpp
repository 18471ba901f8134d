// SPDX-License-Identifier: MIT
// What the lobby holds was written by other processes or by hand: entries read back exactly
// as written, and anything else is refused with its reason, never half-trusted.

#include <gtest/gtest.h>

#include "platform/lobby/LobbyAddress.h"
#include "platform/lobby/LobbyEntries.h"

namespace td::lobby {
namespace {

// Feeds text to the lobby's parsers and checks both outcomes: a value with the expected fields, or
// an empty result with an error that contains a given phrase. Addresses run from a table; server
// and room entries are first encoded and decoded back, then handed in as literal JSON that must be
// refused. FreeRide supplies the room for the round trip and for the OffersPlace checks that
// follow it. Phrases are matched as substrings, so rewording an error message fails these tests.
TEST(LobbyAddress, TakesHostPortAndDatabaseAndRefusesTheRest) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    uint16_t port;
    int database;
  };
  // Ports run from 1 to 65535, so 0 and 65536 probe both ends. Leaving out /DB gives database 0,
  // but a bare slash or a DB that is no number is refused rather than read as 0.
  const Case cases[] = {
      {"redis://127.0.0.1:6379", true, "127.0.0.1", 6379, 0},
      {"redis://lobby.fleet-1:7000/3", true, "lobby.fleet-1", 7000, 3},
      {"redis://127.0.0.1", false, "", 0, 0},
      {"redis://:6379", false, "", 0, 0},
      {"redis://h:0", false, "", 0, 0},
      {"redis://h:65536", false, "", 0, 0},
      {"redis://h:6379/", false, "", 0, 0},
      {"redis://h:6379/x", false, "", 0, 0},
      {"redis://h o:6379", false, "", 0, 0},
      {"udp://h:6379", false, "", 0, 0},
  };
  for (const Case& c : cases) {
    std::string error;
    std::optional<LobbyAddress> a = ParseLobbyAddress(c.text, error);
    // Must be an ASSERT: the reads of a-> below need a value whenever the case expects one.
    ASSERT_EQ(a.has_value(), c.ok) << c.text;
    if (!c.ok) {
      EXPECT_NE(error.find("is not redis://HOST:PORT[/DB]"), std::string::npos) << error;
      continue;
    }
    EXPECT_EQ(a->host, c.host);
    EXPECT_EQ(a->port, c.port);
    EXPECT_EQ(a->database, c.database);
  }
}

net::ListedRoom FreeRide() {
  net::ListedRoom r;
  r.name = "room-1";
  r.gameVersion = "1.0";
  // Mixes value types on purpose. 1 << 40 does not fit in 32 bits, so an encoding that narrowed
  // int64 would change it.
  r.properties = {{"room_type", int32_t{1}}, {"room_map", "Level1"}, {"ranked", true}, {"seed", int64_t{1} << 40}};
  r.maxPlayers = 5;
  r.playerCount = 2;
  return r;
}

TEST(LobbyEntries, ReadBackExactlyWhatWasWrittenTypesIncluded) {
  net::ListedServer s{"10.0.0.7:5055", 12, 3, 512, "0.1"};
  std::string error;
  std::optional<net::ListedServer> server = DecodeServer(ServerKey(s.address), EncodeServer(s), error);
  ASSERT_TRUE(server) << error;
  EXPECT_EQ(server->address, s.address);
  EXPECT_EQ(server->players, 12u);
  EXPECT_EQ(server->rooms, 3u);
  EXPECT_EQ(server->maxPlayers, 512u);

  net::ListedRoom written = FreeRide();
  std::optional<net::ListedRoom> room = DecodeRoom(written.name, EncodeRoom(written), error);
  ASSERT_TRUE(room) << error;
  EXPECT_EQ(room->properties, written.properties);  // type-strict: int32 stays int32
  EXPECT_EQ(room->playerCount, 2u);
  EXPECT_EQ(room->maxPlayers, 5);
  EXPECT_TRUE(net::OffersPlace(*room, {{"room_type", int32_t{1}}, {"room_map", "Level1"}}, 5, "1.0", {}));
  // The number is the same but the type is not: int64 1 does not match the room's int32 1.
  EXPECT_FALSE(net::OffersPlace(*room, {{"room_type", int64_t{1}}}, 0, "1.0", {}));
}

TEST(LobbyEntries, HandEditedEntriesAreRefusedWithTheirReason) {
  const std::string key = ServerKey("10.0.0.7:5055");
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case servers[] = {
      {"not json", "not a JSON object"},
      {"[1]", "not a JSON object"},
      {R"({"address":"10.0.0.7:5055","players":-1,"rooms":0,"maxPlayers":1,"version":""})", "\"players\" must be"},
      {R"({"address":"10.0.0.7:5055","players":"1","rooms":0,"maxPlayers":1,"version":""})", "\"players\" must be"},
      {R"({"address":"10.0.0.7:5055","players":1,"rooms":0,"maxPlayers":1})", "\"version\" must be"},
      {R"({"address":"10.0.0.7:5055 ; rm","players":1,"rooms":0,"maxPlayers":1,"version":""})", "is not HOST:PORT"},
      {R"({"address":"10.0.0.8:5055","players":1,"rooms":0,"maxPlayers":1,"version":""})", "not the one its key names"},
  };
  for (const Case& c : servers) {
    std::string error;
    EXPECT_FALSE(DecodeServer(key, c.text, error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
  }
  struct RoomCase {
    std::string text;
    const char* reason;
  };
  // Valid fields without braces or properties, so a case can close it as it is or append its own
  // bad properties.
  const std::string good = R"("version":"1.0","lobby":"","lobbyKind":0,"maxPlayers":5,"players":1,"open":true,"visible":true)";
  // The last value, 4294967296, is 2^32: cut to 32 bits it would become 0, so the decoder has to
  // check the range instead of casting.
  const RoomCase rooms[] = {
      {"{}", "\"version\" must be"},
      {R"({"version":"1.0","lobby":"","lobbyKind":7,"maxPlayers":5,"players":1,"open":true,"visible":true,"properties":{}})",
       "\"lobbyKind\" must be"},
      {R"({"version":"1.0","lobby":"","lobbyKind":0,"maxPlayers":300,"players":1,"open":true,"visible":true,"properties":{}})",
       "\"maxPlayers\" must be"},
      {R"({"version":"1.0","lobby":"","lobbyKind":0,"maxPlayers":5,"players":1,"open":1,"visible":true,"properties":{}})",
       "\"open\" must be"},
      {"{" + good + "}", "\"properties\" must be an object"},
      {"{" + good + R"(,"properties":{"room_type":1}})", "is not one typed value"},
      {"{" + good + R"(,"properties":{"room_type":{"int32":4294967296}}})",
       "is not one typed value"},
  };
  for (const RoomCase& c : rooms) {
    std::string error;
    EXPECT_FALSE(DecodeRoom("room-1", c.text, error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
  }
}

}  // namespace
}  // namespace td::lobby
