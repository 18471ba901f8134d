// SPDX-License-Identifier: MIT
// One hostile peer against the room service: what it sends must cost the room's honest
// players and the server's log a bounded amount, however much of it there is.

#include <gtest/gtest.h>

#include "platform/network/Codec.h"
#include "tests/platform/network/NetHarness.h"

namespace td::net::testing {
namespace {

ServiceSettings SmallCaps() {
  ServiceSettings s;
  s.maxObjectsPerPlayer = 3;
  s.maxObjectsPerRoom = 5;
  s.connectWithinSeconds = 4;
  return s;
}

struct HostilePeer : NetHarness {
  HostilePeer() : NetHarness(SmallCaps()) {}

  // A hand-made peer: sends whatever it is given, reads nothing.
  struct Raw {
    std::unique_ptr<InProcessTransport> link;
    void Send(const ClientMessage& m) {
      link->Send(Channel::RELIABLE, EncodeClientMessage(m, CodecLimits{}).bytes);
    }
  };
  Raw Attacker(const std::string& room) {
    Raw raw{hub_.CreateClientTransport()};
    EXPECT_TRUE(raw.link->Open(hub_.Address()));
    raw.Send(ConnectOp{PROTOCOL_VERSION, "test-app", "1.0", "Mal", {}});
    raw.Send(JoinRoomOp{room});
    Step();
    return raw;
  }
  // Instantiations of one-view cars under the attacker's own ids, actor 2 unless told.
  static void Flood(Raw& raw, int count, int32_t actor = 2) {
    for (int i = 1; i <= count; ++i) raw.Send(InstantiateOp{"Car", {}, {}, 0, {actor * VIEW_ID_RANGE + i}, {}});
  }
  size_t RefusalsTo(const ScriptedPeer& p) const {
    size_t n = 0;
    for (const ServerMessage& m : p.Inbox())
      if (auto* r = std::get_if<InstantiateRefusedEvent>(&m)) n += r->code == ErrorCode::OVER_BUDGET;
    return n;
  }
};

TEST_F(HostilePeer, InstantiationsPastThePlayersAndTheRoomsCapAreRefused) {
  App& ann = AddApp("Ann");
  const std::string room = CreateRoom(ann);
  Raw mal = Attacker(room);
  Flood(mal, 900);
  Step(2);
  // Ann builds the attacker's first three cars and nothing more.
  EXPECT_EQ(ann.factory.live.size(), 3u);
  EXPECT_EQ(service_->Rooms().at(0).bufferedObjects, 3u);
  EXPECT_EQ(service_->Stats().objectsRefused, 897u);

  // The room's total holds across players: two more fit, then the room is full.
  ScriptedPeer& pat = service_->AddScriptedPeer("test-app", "1.0", "Pat");
  ASSERT_TRUE(pat.JoinRoom(room));
  EXPECT_NE(pat.Instantiate("Car"), 0);
  EXPECT_NE(pat.Instantiate("Car"), 0);
  EXPECT_EQ(pat.Instantiate("Car"), 0);
  EXPECT_EQ(RefusalsTo(pat), 1u);

  // The attacker's objects go with it, and so does its count: a new player starts afresh.
  mal.link->Close();
  Step(2);
  EXPECT_EQ(ann.factory.live.size(), 2u);
  EXPECT_NE(pat.Instantiate("Car"), 0);
}

TEST_F(HostilePeer, AnHonestClientPastTheCapLogsTheRefusalOnce) {
  App& ann = AddApp("Ann");
  CreateRoom(ann);
  for (int i = 0; i < 6; ++i) ASSERT_EQ(ann.client->Instantiate("Car", {}, {}).result, OpResult::OK);
  Step(3);
  EXPECT_EQ(ann.factory.live.size(), 3u);  // the refused ones are taken back
  EXPECT_EQ(ann.log.Count("refused networked object Car: OVER_BUDGET"), 1u);
}

// Resource names of 400 KB, then a stream of refusals: a few short lines, the rest counted.
TEST_F(HostilePeer, RefusalLinesAreShortAndRateLimitedPerLink) {
  App& ann = AddApp("Ann");
  const std::string room = CreateRoom(ann);
  Raw mal = Attacker(room);
  const std::string huge(400 * 1024, 'A');
  for (int i = 0; i < 3; ++i) mal.Send(InstantiateOp{huge + "\n[Error] forged", {}, {}, 0, {2001}, {}});
  for (int i = 3; i < 1000; ++i) mal.Send(InstantiateOp{"Nothing", {}, {}, 0, {2001}, {}});
  Step(3);
  size_t lines = 0, longest = 0;
  for (const LogEntry& entry : serviceLog_.Entries()) {
    const std::string& line = entry.message;
    if (line.find("link ") == std::string::npos && line.find("player 2") == std::string::npos) continue;
    ++lines;
    longest = std::max(longest, line.size());
  }
  EXPECT_LE(lines, static_cast<size_t>(WARNING_BURST) + 1);
  EXPECT_LT(longest, 400u);
  EXPECT_EQ(serviceLog_.Count("[Error] forged"), 0u);
  EXPECT_EQ(serviceLog_.Count("held back for a while"), 1u);
  EXPECT_EQ(service_->Stats().warningsHeldBack, 1000u - static_cast<uint64_t>(WARNING_BURST));

  // Time refills the budget; the next line says how many were held back.
  service_->Pump(2 * WARNING_REFILL_SECONDS);
  mal.Send(InstantiateOp{"Nothing", {}, {}, 0, {2001}, {}});
  Step();
  EXPECT_TRUE(serviceLog_.Contains("(" + std::to_string(1000 - static_cast<int>(WARNING_BURST)) +
                                   " similar lines held back)"));
  // Another peer has a budget of its own.
  ScriptedPeer& pat = service_->AddScriptedPeer("test-app", "1.0", "Pat");
  ASSERT_TRUE(pat.JoinRoom(room));
  EXPECT_EQ(pat.Instantiate("Nothing"), 0);
  EXPECT_TRUE(serviceLog_.Contains("instantiation of \"Nothing\" by player 3 (Pat) refused"));
}

TEST_F(HostilePeer, ALinkWithoutConnectIsClosedAfterTheDeadline) {
  auto silent = hub_.CreateClientTransport();
  ASSERT_TRUE(silent->Open(hub_.Address()));
  auto late = hub_.CreateClientTransport();
  ASSERT_TRUE(late->Open(hub_.Address()));
  App& ann = AddApp("Ann");
  service_->Pump(0);
  ann.client->Connect("1.0");
  late->Send(Channel::RELIABLE, EncodeClientMessage(LeaveRoomOp{}, CodecLimits{}).bytes);  // not a Connect
  Step(2);
  service_->Pump(3.9);
  EXPECT_EQ(service_->PeerCount(), 3u);
  service_->Pump(4.0);
  EXPECT_EQ(service_->PeerCount(), 1u);  // Ann's Connect was accepted in time
  EXPECT_EQ(service_->Stats().linksWithoutConnect, 2u);
  std::vector<TransportEvent> got;
  silent->Poll(got);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().kind, TransportEvent::Kind::CLOSED);
  EXPECT_EQ(got.back().cause, DisconnectCause::TIMEOUT);
  Step(2);
  EXPECT_EQ(ann.client->State(), ClientState::ON_MASTER);
}

// A room name reaches other players' screens and the server's log: one printable line.
TEST_F(HostilePeer, RoomNamesFollowThePlayerNameRule) {
  ScriptedPeer& pat = service_->AddScriptedPeer("test-app", "1.0", "Pat");
  for (const std::string& name : {std::string("a\nRoom created: \"x\""), std::string("esc\x1b[31m"), std::string(257, 'r')}) {
    SCOPED_TRACE(name.substr(0, 20));
    pat.ClearInbox();
    EXPECT_EQ(pat.CreateRoom({}, name), "");
    ASSERT_FALSE(pat.Inbox().empty());
    auto* failed = std::get_if<CreateFailedEvent>(&pat.Inbox().back());
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->code, ErrorCode::INVALID_ARGUMENT);
  }
  EXPECT_EQ(pat.CreateRoom({}, "Town \xc3\xa9 1"), "Town \xc3\xa9 1");
}

}  // namespace
}  // namespace td::net::testing
