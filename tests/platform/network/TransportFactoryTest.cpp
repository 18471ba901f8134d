// SPDX-License-Identifier: MIT
// The server address picks the transport: in-process names reach the application's own
// registry of servers; anything else is refused with a reason, never a crash.

#include "platform/network/TransportFactory.h"

#include <gtest/gtest.h>

#include "platform/network/RoomServerRegistry.h"

namespace td::net {
namespace {

TEST(TransportFactory, TheSchemeOfTheAddressPicksTheTransportOrARefusal) {
  struct Case {
    const char* address;
    const char* serverName;  // null: refused; "": a server outside the process
    const char* reason;      // part of the refusal
  };
  const Case cases[] = {
      {"inproc://towndrive", "towndrive", ""},
      {"inproc://room-2.test", "room-2.test", ""},
      {"", nullptr, "empty"},
      {"towndrive", nullptr, "no scheme"},
      {"inproc:/towndrive", nullptr, "no scheme"},
      {"://towndrive", nullptr, "malformed scheme"},
      {"INPROC://towndrive", nullptr, "malformed scheme"},
      {"1nproc://towndrive", nullptr, "malformed scheme"},
      {"inproc://", nullptr, "names no server"},
      {"inproc://two words", nullptr, "names no server"},
      {"tcp://127.0.0.1:5055", nullptr, "no transport for the scheme \"tcp\""},
      {"ftp://towndrive", nullptr, "no transport for the scheme \"ftp\""},
      {"udp://towndrive", nullptr, "is not udp://HOST:PORT"},
      {"udp://127.0.0.1:0", nullptr, "is not udp://HOST:PORT"},
      {"udp://127.0.0.1:70000", nullptr, "is not udp://HOST:PORT"},
      {"udp://:5055", nullptr, "is not udp://HOST:PORT"},
      {"udp://127.0.0.1:5055", "", ""},
      {"udp://localhost:5055", "", ""},
  };
  for (const Case& c : cases) {
    RoomServerRegistry servers;
    TransportEndpoint endpoint = CreateTransport(c.address, servers);
    if (!c.serverName) {
      EXPECT_EQ(endpoint.transport, nullptr) << c.address;
      EXPECT_EQ(endpoint.localServer, nullptr) << c.address;
      EXPECT_NE(endpoint.error.find(c.reason), std::string::npos) << c.address << ": " << endpoint.error;
      continue;
    }
    ASSERT_NE(endpoint.transport, nullptr) << c.address << ": " << endpoint.error;
    if (*c.serverName == '\0') {  // a server in another process: nothing local to pump
      EXPECT_EQ(endpoint.localServer, nullptr) << c.address;
      EXPECT_EQ(endpoint.inProcessLink, nullptr) << c.address;
      EXPECT_NE(dynamic_cast<UdpTransport*>(endpoint.transport.get()), nullptr) << c.address;
      continue;
    }
    EXPECT_EQ(endpoint.localServer, servers.Find(c.serverName)) << c.address;
    EXPECT_EQ(endpoint.inProcessLink, endpoint.transport.get()) << c.address;
    // The link reaches that server under the very address the settings name.
    ASSERT_TRUE(endpoint.transport->Open(c.address)) << c.address;
    std::vector<ServerTransportEvent> events;
    endpoint.localServer->Hub().Poll(events);
    ASSERT_EQ(events.size(), 1u) << c.address;
    EXPECT_EQ(events[0].kind, ServerTransportEvent::Kind::OPENED) << c.address;
  }
}

TEST(TransportFactory, ANameReachesTheServerRegisteredUnderItAndOnlyThatRegistrysOne) {
  RoomServerRegistry mine;
  RoomServerRegistry theirs;
  auto given = std::make_shared<LocalRoomServer>(ServiceSettings{}, "inproc://towndrive");
  ASSERT_TRUE(mine.Register(given));
  EXPECT_EQ(CreateTransport("inproc://towndrive", mine).localServer, given);
  EXPECT_EQ(CreateTransport("inproc://towndrive", mine).localServer, given);  // again the same

  // Another registry knows nothing of it: the name gets a server of its own, kept for later.
  std::shared_ptr<LocalRoomServer> own = CreateTransport("inproc://towndrive", theirs).localServer;
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, given);
  EXPECT_EQ(CreateTransport("inproc://towndrive", theirs).localServer, own);

  // Only servers with an in-process address can be registered.
  EXPECT_FALSE(mine.Register(nullptr));
  EXPECT_FALSE(mine.Register(std::make_shared<LocalRoomServer>(ServiceSettings{}, "tcp://towndrive")));
  EXPECT_FALSE(mine.Register(std::make_shared<LocalRoomServer>(ServiceSettings{}, "inproc://")));
  EXPECT_EQ(mine.Find("towndrive"), given);
}

}  // namespace
}  // namespace td::net
