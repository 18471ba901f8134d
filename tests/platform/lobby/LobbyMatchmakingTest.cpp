// SPDX-License-Identifier: MIT
// Clients matching through the lobby across two room servers (each the room service behind
// UDP on loopback, listed by a publisher as towndrive-server lists itself) on a redis-server
// the test starts: a join moves to the server holding a matching room without a second
// OnConnectedToMaster, a full room is not offered, and a create goes to the less-loaded server.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "platform/lobby/LobbyPublisher.h"
#include "platform/lobby/RedisLobby.h"
#include "platform/network/NetworkClient.h"
#include "platform/network/RoomService.h"
#include "platform/network/UdpTransport.h"
#include "tests/support/RedisProcess.h"

namespace td::lobby {
namespace {

using Clock = std::chrono::steady_clock;

const net::PropertyTable FREE_RIDE{{"room_type", int32_t{1}}, {"room_map", "Level1"}};

struct Server {
  Log log;
  net::UdpServerTransport udp;
  net::RoomService service{log, udp};
  std::unique_ptr<LobbyPublisher> publisher;
  std::string address;  // HOST:PORT

  void Start(const LobbyAddress& lobby) {
    ASSERT_TRUE(udp.Listen("127.0.0.1", 0, 16));
    address = "127.0.0.1:" + std::to_string(udp.Port());
    publisher = std::make_unique<LobbyPublisher>(std::make_unique<RedisLobby>(lobby, nullptr),
                                                 net::ListedServer{address, 0, 0, 16, "test"}, 60'000);
    std::string error;
    ASSERT_TRUE(publisher->Start(error)) << error;
  }
  void Pump() {
    service.Pump();
    publisher->Update(static_cast<uint32_t>(udp.LinkCount()), ListedRooms(service.Rooms()));
  }
};

struct Player : net::NetworkCallbacks {
  Log log;
  std::unique_ptr<net::NetworkClient> client;
  int connectedToMaster = 0, joined = 0, joinFailed = 0;
  void OnConnectedToMaster() override { ++connectedToMaster; }
  void OnJoinedRoom() override { ++joined; }
  void OnJoinRandomFailed(net::ErrorCode, const std::string&) override { ++joinFailed; }
};

class LobbyMatchmakingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(redis_.Started()) << redis_.Error();
    a_.Start(redis_.Address());
    b_.Start(redis_.Address());
  }
  // A player pointed at that server, through the lobby unless told otherwise.
  std::unique_ptr<Player> Join(const Server& server, bool viaLobby = true) {
    auto p = std::make_unique<Player>();
    net::NetworkSettings settings;
    settings.applicationId = "test";
    settings.serverAddress = "udp://" + server.address;
    p->client = std::make_unique<net::NetworkClient>(p->log, std::make_unique<net::UdpTransport>(), settings);
    if (viaLobby)
      p->client->UseDirectory(&directory_, [](const std::string&) { return std::make_unique<net::UdpTransport>(); });
    p->client->AddListener(p.get());
    p->client->Connect("1.0");
    players_.push_back(p.get());
    return p;
  }
  bool PumpUntil(const std::function<bool()>& condition) {
    auto end = Clock::now() + std::chrono::seconds(5);
    while (!condition()) {
      if (Clock::now() > end) return false;
      a_.Pump();
      b_.Pump();
      for (Player* p : players_) p->client->Pump(0.01);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  bool Lists(const Server& server, uint32_t players) {
    std::string error;
    auto servers = directory_.LiveServers(error);
    if (!servers) return false;
    for (const net::ListedServer& s : *servers)
      if (s.address == server.address && s.players == players) return true;
    return false;
  }

  test::RedisProcess redis_;
  Log lobbyLog_;
  RedisLobby directory_{redis_.Address(), &lobbyLog_};
  Server a_, b_;
  std::vector<Player*> players_;
};

TEST_F(LobbyMatchmakingTest, JoinsFollowTheRoomAFullRoomIsNotOfferedAndCreatesGoToTheLessLoaded) {
  std::unique_ptr<Player> host = Join(a_, false);
  ASSERT_TRUE(PumpUntil([&] { return host->connectedToMaster == 1; }));
  net::RoomOptions options;
  options.maxPlayers = 2;
  options.customProperties = FREE_RIDE;
  options.lobbyProperties = {"room_type", "room_map"};
  ASSERT_EQ(host->client->CreateRoom("", options), net::OpResult::OK);
  ASSERT_TRUE(PumpUntil([&] { return host->joined == 1; }));

  // Pointed at b, which holds nothing: the lobby sends the join to a.
  std::unique_ptr<Player> second = Join(b_);
  ASSERT_TRUE(PumpUntil([&] { return second->connectedToMaster == 1; }));
  EXPECT_EQ(second->client->ServerAddressInUse(), "udp://" + b_.address);
  ASSERT_EQ(second->client->JoinRandomRoom(FREE_RIDE, 2), net::OpResult::OK);
  ASSERT_TRUE(PumpUntil([&] { return second->joined == 1; })) << second->log.Contains("places");
  EXPECT_EQ(second->client->ServerAddressInUse(), "udp://" + a_.address);
  EXPECT_EQ(second->connectedToMaster, 1) << "the move showed as a new connection";
  EXPECT_EQ(second->client->Players().size(), 2u);

  // The room is full now. A third player on b is offered nothing on a: its join fails on b,
  // and its create stays on b, the less loaded.
  std::unique_ptr<Player> third = Join(b_);
  ASSERT_TRUE(PumpUntil([&] { return third->connectedToMaster == 1 && Lists(a_, 2) && Lists(b_, 1); }));
  ASSERT_EQ(third->client->JoinRandomRoom(FREE_RIDE, 2), net::OpResult::OK);
  ASSERT_TRUE(PumpUntil([&] { return third->joinFailed == 1; }));
  ASSERT_EQ(third->client->CreateRoom("", options), net::OpResult::OK);
  ASSERT_TRUE(PumpUntil([&] { return third->joined == 1; }));
  EXPECT_EQ(third->client->ServerAddressInUse(), "udp://" + b_.address);
  EXPECT_FALSE(third->log.Contains("the lobby places this room request")) << "it went to a";
  EXPECT_EQ(b_.service.Rooms().size(), 1u);

  // A fourth on a, which now holds three players against b's one, creates on b.
  std::unique_ptr<Player> fourth = Join(a_);
  ASSERT_TRUE(PumpUntil([&] { return fourth->connectedToMaster == 1 && Lists(a_, 3) && Lists(b_, 1); }));
  ASSERT_EQ(fourth->client->CreateRoom("", options), net::OpResult::OK);
  ASSERT_TRUE(PumpUntil([&] { return fourth->joined == 1; }));
  EXPECT_EQ(fourth->client->ServerAddressInUse(), "udp://" + b_.address);
  EXPECT_EQ(b_.service.Rooms().size(), 2u);
}

}  // namespace
}  // namespace td::lobby
