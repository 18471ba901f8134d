// SPDX-License-Identifier: MIT
// The UDP transport on 127.0.0.1: both channels, the causes a client sees when a link
// ends, and the limits that keep a peer from costing the service unbounded memory.

#include "platform/network/UdpTransport.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace td::net {
namespace {

using Clock = std::chrono::steady_clock;

// A service on the loopback address with the clients that connect to it, both built from the same
// options. Events pile up in the two containers until the test clears them, so the finders look at
// everything since the start and return the first match.
struct Loopback {
  explicit Loopback(UdpOptions options = {}, size_t maxPeers = 8) : options(options), server(options) {
    std::string error;
    // Port 0 lets the system choose a free port, which Address() then reads back.
    EXPECT_TRUE(server.Listen("127.0.0.1", 0, maxPeers, &error)) << error;
  }
  std::string Address() const { return "udp://127.0.0.1:" + std::to_string(server.Port()); }
  std::unique_ptr<UdpTransport> Connect() {
    // Returns before the link is up. A test that needs the link pumps until the service reports
    // OPENED.
    auto client = std::make_unique<UdpTransport>(options);
    EXPECT_TRUE(client->Open(Address()));
    return client;
  }
  // Polls the service and the clients until done() or the deadline; what arrived is kept.
  bool PumpUntil(const std::function<bool()>& done, std::vector<UdpTransport*> clients,
                 std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
    auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
      server.Wait(1);
      server.Poll(serverEvents);
      // Only the clients passed in are polled. A test leaves one out when it is closed or is meant
      // to look stalled.
      for (UdpTransport* c : clients) c->Poll(clientEvents[c]);
      // Asked after polling, so at least one round runs even if the condition held before.
      if (done()) return true;
    }
    return false;
  }
  // The pointer leads into serverEvents, and a later poll may move that vector's contents. Copy
  // what is needed, such as the link id, before pumping again.
  const ServerTransportEvent* ServerFind(ServerTransportEvent::Kind kind) const {
    for (const auto& e : serverEvents)
      if (e.kind == kind) return &e;
    return nullptr;
  }
  const TransportEvent* Closed(UdpTransport* c) {
    // The lookup adds an empty list for a client that was not polled yet, so this method cannot be
    // const.
    for (const auto& e : clientEvents[c])
      if (e.kind == TransportEvent::Kind::CLOSED) return &e;
    return nullptr;
  }

  UdpOptions options;
  UdpServerTransport server;
  std::vector<ServerTransportEvent> serverEvents;
  std::map<UdpTransport*, std::vector<TransportEvent>> clientEvents;
};

// Every byte equals the tag, so comparing whole frames reveals a wrong length as well as mixed up
// pieces.
Bytes Frame(uint8_t tag, size_t size = 8) { return Bytes(size, tag); }

TEST(UdpTransport, FramesCrossBothWaysAndReliableOnesKeepTheirOrder) {
  Loopback net;
  auto client = net.Connect();
  // Sent before the link is up: held and sent once it is.
  for (uint8_t i = 0; i < 50; ++i) client->Send(Channel::RELIABLE, Frame(i, 100 + i));
  client->Send(Channel::UNRELIABLE_SEQUENCED, Frame(200));
  // Adds one for each event that is a message, leaving out OPENED.
  auto messages = [&] {
    size_t n = 0;
    for (const auto& e : net.serverEvents) n += e.kind == ServerTransportEvent::Kind::MESSAGE;
    return n;
  };
  // 50 reliable frames and one on the other channel.
  ASSERT_TRUE(net.PumpUntil([&] { return messages() == 51; }, {client.get()}));
  const ServerTransportEvent* opened = net.ServerFind(ServerTransportEvent::Kind::OPENED);
  ASSERT_NE(opened, nullptr);
  uint8_t expected = 0;
  // Tag and size both follow the index: frame 0 has 100 bytes, frame 49 has 149. The unreliable
  // frame is skipped, as its place among the others is not fixed.
  for (const auto& e : net.serverEvents) {
    if (e.kind != ServerTransportEvent::Kind::MESSAGE || e.channel != Channel::RELIABLE) continue;
    EXPECT_EQ(e.link, opened->link);
    ASSERT_EQ(e.bytes, Frame(expected, 100 + expected));
    ++expected;
  }
  // Also catches a loop that matched nothing, which would leave this at 0.
  EXPECT_EQ(expected, 50);
  // A frame larger than one datagram still arrives whole, on the channel it was sent on.
  net.server.Send(opened->link, Channel::UNRELIABLE_SEQUENCED, Frame(7, 4000));
  // 100000 bytes exceed the 65507 that a UDP datagram can carry over IPv4, so this frame has to
  // travel in pieces.
  net.server.Send(opened->link, Channel::RELIABLE, Frame(8, 100000));
  ASSERT_TRUE(net.PumpUntil([&] { return net.clientEvents[client.get()].size() == 2; }, {client.get()}));
  for (const auto& e : net.clientEvents[client.get()]) {
    EXPECT_EQ(e.kind, TransportEvent::Kind::MESSAGE);
    // The two may arrive in either order, so the channel decides which content is expected.
    EXPECT_EQ(e.bytes, e.channel == Channel::RELIABLE ? Frame(8, 100000) : Frame(7, 4000));
  }
}

TEST(UdpTransport, AnEndedLinkNamesItsCauseOnBothSides) {
  UdpOptions quick;
  // Shorter than the 3000 ms PumpUntil waits by default, so a link that times out does so within
  // one wait.
  quick.timeoutMs = 500;
  struct Case {
    const char* what;
    std::function<void(Loopback&, LinkId, std::unique_ptr<UdpTransport>&)> end;
    DisconnectCause clientSees;  // NONE: the client ended it and sees nothing
    DisconnectCause serviceSees;
  };
  const Case cases[] = {
      {"the client closes", [](Loopback&, LinkId, auto& c) { c->Close(); }, DisconnectCause::NONE,
       DisconnectCause::NONE},
      {"the service closes", [](Loopback& n, LinkId l, auto&) { n.server.CloseLink(l, DisconnectCause::SERVER_CLOSED); },
       DisconnectCause::SERVER_CLOSED, DisconnectCause::NONE},
      {"the service shuts down", [](Loopback& n, LinkId, auto&) { n.server.Shutdown(); },
       DisconnectCause::SERVER_CLOSED, DisconnectCause::NONE},
  };
  // Each case gets its own service and client, so no events carry over.
  for (const Case& c : cases) {
    Loopback net(quick);
    auto client = net.Connect();
    ASSERT_TRUE(net.PumpUntil([&] { return net.ServerFind(ServerTransportEvent::Kind::OPENED); }, {client.get()}))
        << c.what;
    // Copied out, because pumping may move the events.
    LinkId link = net.ServerFind(ServerTransportEvent::Kind::OPENED)->link;
    c.end(net, link, client);
    // The expected cause also chooses which side to watch. When the client ended the link, only
    // the service is polled and must report it.
    if (c.clientSees == DisconnectCause::NONE) {
      ASSERT_TRUE(net.PumpUntil([&] { return net.ServerFind(ServerTransportEvent::Kind::CLOSED); }, {})) << c.what;
      EXPECT_EQ(net.ServerFind(ServerTransportEvent::Kind::CLOSED)->cause, c.serviceSees) << c.what;
      continue;
    }
    // Here the service ended the link, so the client must be told why.
    ASSERT_TRUE(net.PumpUntil([&] { return net.Closed(client.get()); }, {client.get()})) << c.what;
    EXPECT_EQ(net.Closed(client.get())->cause, c.clientSees) << c.what;
    EXPECT_EQ(net.ServerFind(ServerTransportEvent::Kind::CLOSED), nullptr) << c.what;  // it closed the link itself
  }
}

TEST(UdpTransport, AGoneOrFullServiceEndsTheLinkWithinTheTimeOut) {
  UdpOptions quick;
  quick.timeoutMs = 500;
  // Polls only the client, since in some cases no service is left to pump. After 10 seconds it
  // gives up with NONE, which no caller expects.
  auto waitClosed = [](UdpTransport& client) -> std::pair<DisconnectCause, Clock::duration> {
    auto start = Clock::now();
    std::vector<TransportEvent> events;
    while (Clock::now() - start < std::chrono::seconds(10)) {
      client.Poll(events);
      for (const auto& e : events)
        if (e.kind == TransportEvent::Kind::CLOSED) return {e.cause, Clock::now() - start};
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return {DisconnectCause::NONE, Clock::now() - start};
  };
  {  // the service vanishes without a word, as a killed process would
    auto net = std::make_unique<Loopback>(quick);
    auto client = net->Connect();
    ASSERT_TRUE(net->PumpUntil([&] { return net->ServerFind(ServerTransportEvent::Kind::OPENED); }, {client.get()}));
    // The client is owned outside the Loopback and stays alive to notice the silence.
    net.reset();
    auto [cause, took] = waitClosed(*client);
    // A link that was up and went silent ends with TIMEOUT; one that never came up, as in the next
    // block, ends with SERVER_UNREACHABLE.
    EXPECT_EQ(cause, DisconnectCause::TIMEOUT);
    // Four times the time-out, 2000 ms, bounds how long the client may take to notice.
    EXPECT_LT(took, std::chrono::milliseconds(quick.timeoutMs * 4));
  }
  {  // nobody listens at all
    // Taken from a service that is destroyed at the end of its own block, so nothing in this test
    // listens there any more.
    uint16_t port;
    { Loopback gone(quick); port = gone.server.Port(); }
    UdpTransport client(quick);
    ASSERT_TRUE(client.Open("udp://127.0.0.1:" + std::to_string(port)));
    EXPECT_EQ(waitClosed(client).first, DisconnectCause::SERVER_UNREACHABLE);
  }
  {  // the service is full
    // Room for one peer, which the first client takes before the second tries.
    Loopback net(quick, 1);
    auto first = net.Connect();
    ASSERT_TRUE(net.PumpUntil([&] { return net.ServerFind(ServerTransportEvent::Kind::OPENED); }, {first.get()}));
    auto second = net.Connect();
    ASSERT_TRUE(net.PumpUntil([&] { return net.Closed(second.get()); }, {first.get(), second.get()}));
    EXPECT_EQ(net.Closed(second.get())->cause, DisconnectCause::CONNECT_REFUSED);
    // The refusal is counted and takes no place: the first link remains the only one.
    EXPECT_EQ(net.server.Stats().refusedConnections, 1u);
    EXPECT_EQ(net.server.LinkCount(), 1u);
  }
  {  // one address has its most links; a link that goes frees its place
    UdpOptions perAddress = quick;
    // Two links per address with room for eight peers, so it is the address limit that refuses the
    // third client. All clients here share the loopback address.
    perAddress.maxLinksPerAddress = 2;
    Loopback net(perAddress, 8);
    auto a = net.Connect();
    auto b = net.Connect();
    auto opened = [&] {
      return std::count_if(net.serverEvents.begin(), net.serverEvents.end(),
                           [](const auto& e) { return e.kind == ServerTransportEvent::Kind::OPENED; });
    };
    ASSERT_TRUE(net.PumpUntil([&] { return opened() == 2; }, {a.get(), b.get()}));
    auto c = net.Connect();
    ASSERT_TRUE(net.PumpUntil([&] { return net.Closed(c.get()); }, {a.get(), b.get(), c.get()}));
    EXPECT_EQ(net.Closed(c.get())->cause, DisconnectCause::CONNECT_REFUSED);
    EXPECT_EQ(net.server.Stats().refusedPerAddress, 1u);
    // The two kinds of refusal are counted apart; this one is not due to a full service.
    EXPECT_EQ(net.server.Stats().refusedConnections, 0u);
    a->Close();
    // Wait until the service has seen the close. Until then a still counts toward its address, and
    // d could be refused like c.
    ASSERT_TRUE(net.PumpUntil([&] { return net.ServerFind(ServerTransportEvent::Kind::CLOSED); }, {b.get()}));
    auto d = net.Connect();
    // Counts every link opened since the start, a, b and d, while LinkCount below covers only the
    // two still alive.
    ASSERT_TRUE(net.PumpUntil([&] { return opened() == 3; }, {b.get(), d.get()}));
    EXPECT_EQ(net.server.LinkCount(), 2u);
  }
}

TEST(UdpTransport, OversizedFramesAndStrayDatagramsAreDroppedAndTheLinkGoesOn) {
  UdpOptions small;
  small.maxMessageBytes = 2048;
  Loopback net(small);
  auto client = net.Connect();
  ASSERT_TRUE(net.PumpUntil([&] { return net.ServerFind(ServerTransportEvent::Kind::OPENED); }, {client.get()}));
  // Garbage straight at the port: not a datagram of the protocol at all.
  int raw = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(raw, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(net.server.Port());
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const char junk[] = "\xff\xff\x00garbage that is no frame";
  // sizeof rather than strlen: the text has a zero as its third byte, where strlen would stop
  // after two.
  for (int i = 0; i < 20; ++i) sendto(raw, junk, sizeof junk, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  close(raw);
  client->Send(Channel::RELIABLE, Frame(1, 3000));   // above the limit, below what is reassembled
  client->Send(Channel::RELIABLE, Frame(2, 2048));   // exactly the limit
  auto got = [&] {
    for (const auto& e : net.serverEvents)
      if (e.kind == ServerTransportEvent::Kind::MESSAGE && e.bytes == Frame(2, 2048)) return true;
    return false;
  };
  // Reliable frames are handled in order, so once the second has arrived the first has been dealt
  // with, and the counters below can be read.
  ASSERT_TRUE(net.PumpUntil(got, {client.get()}));
  // Only the 3000 byte frame counts as oversized. The one of exactly 2048 bytes passes, so the
  // limit is inclusive.
  EXPECT_EQ(net.server.Stats().oversizedDropped, 1u);
  for (const auto& e : net.serverEvents) EXPECT_NE(e.bytes, Frame(1, 3000));
  EXPECT_EQ(net.ServerFind(ServerTransportEvent::Kind::CLOSED), nullptr);
}

TEST(UdpTransport, APeerThatStopsReadingIsClosedBeforeItsQueuePassesTheBound) {
  UdpOptions bounded;
  // 262144 bytes, the payload of 256 frames of 1024. The 2000 rounds below could send about 2 MB
  // to each link, far beyond the bound.
  bounded.maxQueuedBytes = 256 * 1024;
  Loopback net(bounded);
  auto reader = net.Connect();
  auto stalled = net.Connect();
  ASSERT_TRUE(net.PumpUntil([&] { return net.server.LinkCount() == 2; }, {reader.get(), stalled.get()}));
  // Kept in the order of opening. The check below takes links[1] for the stalled client, which
  // connected second.
  std::vector<LinkId> links;
  for (const auto& e : net.serverEvents)
    if (e.kind == ServerTransportEvent::Kind::OPENED) links.push_back(e.link);
  // From here on `stalled` is never polled again; `reader` keeps up.
  bool closed = false;
  // Ends at the first close; the cap only keeps a service that never closes the link from looping
  // for ever.
  for (int round = 0; round < 2000 && !closed; ++round) {
    for (LinkId l : links) net.server.Send(l, Channel::RELIABLE, Frame(3, 1024));
    net.server.Wait(0);
    net.server.Poll(net.serverEvents);
    // Reading every round keeps this client's queue short, so sending the same amount to both must
    // cost only the stalled one its link.
    reader->Poll(net.clientEvents[reader.get()]);
    for (const auto& e : net.serverEvents)
      if (e.kind == ServerTransportEvent::Kind::CLOSED) {
        EXPECT_EQ(e.link, links[1]);
        // The same cause as for a silent peer. The slowLinksClosed counter below tells that the
        // queue was the reason.
        EXPECT_EQ(e.cause, DisconnectCause::TIMEOUT);
        closed = true;
      }
  }
  ASSERT_TRUE(closed);
  EXPECT_EQ(net.server.Stats().slowLinksClosed, 1u);
  EXPECT_EQ(net.server.LinkCount(), 1u);
  // The client that kept reading must not notice anything.
  EXPECT_EQ(net.Closed(reader.get()), nullptr);
}

}  // namespace
}  // namespace td::net
