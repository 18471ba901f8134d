// SPDX-License-Identifier: MIT
#include "platform/network/InProcessTransport.h"

#include <gtest/gtest.h>

namespace td::net {
namespace {

// A message of one byte, so that its value alone tells which send it came from.
Bytes B(uint8_t v) { return Bytes{v}; }

// Keeps the first byte of each message and skips other events. It reads bytes, which suits frames
// sent with Send; shared ones are read through Frame() in the tests below. at(0) throws on an
// empty message.
std::vector<uint8_t> Messages(const std::vector<TransportEvent>& events) {
  std::vector<uint8_t> out;
  for (const auto& e : events) {
    if (e.kind == TransportEvent::Kind::MESSAGE) out.push_back(e.bytes.at(0));
  }
  return out;
}

TEST(InProcessTransport, DeliversInOrderAfterTheConfiguredDelay) {
  // The same exchange without delay, with one frame and with several, each on a new hub.
  for (int delay : {0, 1, 3}) {
    InProcessHub hub;
    hub.SetDelayFrames(delay);
    auto client = hub.CreateClientTransport();
    ASSERT_TRUE(client->Open(hub.Address()));
    for (uint8_t i = 1; i <= 3; ++i) client->Send(Channel::RELIABLE, B(i));
    std::vector<ServerTransportEvent> got;
    int polls = 0;
    // The cap of 10 polls ends the loop if something is lost; the count check below then fails.
    while (got.size() < 4 && polls < 10) {  // OPENED + 3 messages
      hub.Poll(got);
      ++polls;
    }
    // A delay is counted in polls of the receiving side: with 3, three polls bring nothing and the
    // fourth brings all four events.
    EXPECT_EQ(polls, delay + 1) << "delay " << delay;
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].kind, ServerTransportEvent::Kind::OPENED);
    for (uint8_t i = 1; i <= 3; ++i) EXPECT_EQ(got[i].bytes, B(i));

    LinkId link = got[0].link;
    hub.Send(link, Channel::RELIABLE, B(7));
    hub.Send(link, Channel::UNRELIABLE_SEQUENCED, B(8));
    std::vector<TransportEvent> back;
    // The way back is delayed by the client's own polls, independent of the hub's.
    for (int i = 0; i < delay; ++i) client->Poll(back);
    EXPECT_TRUE(back.empty());
    client->Poll(back);
    // Both channels come out in the order they were sent.
    EXPECT_EQ(Messages(back), (std::vector<uint8_t>{7, 8}));
  }
}

TEST(InProcessTransport, OneSharedFrameReachesEveryRecipientInOrderWithCopiedOnes) {
  InProcessHub hub;
  std::vector<std::unique_ptr<InProcessTransport>> clients;
  for (int i = 0; i < 3; ++i) {
    clients.push_back(hub.CreateClientTransport());
    ASSERT_TRUE(clients.back()->Open(hub.Address()));
  }
  std::vector<ServerTransportEvent> opened;
  hub.Poll(opened);
  ASSERT_EQ(opened.size(), 3u);
  // The bytes are const because several receivers look at the same object.
  auto frame = std::make_shared<const Bytes>(Bytes{9, 9, 9});
  // The shared frame goes between two copied ones on another channel, so a separate queue for
  // shared frames would show up as a wrong order.
  for (const auto& e : opened) {
    hub.Send(e.link, Channel::RELIABLE, B(1));
    hub.SendShared(e.link, Channel::UNRELIABLE_SEQUENCED, frame);
    hub.Send(e.link, Channel::RELIABLE, B(2));
  }
  hub.SendShared(opened[0].link, Channel::RELIABLE, nullptr);  // nothing to send: nothing sent
  hub.CloseLink(opened[2].link, DisconnectCause::NONE);
  hub.SendShared(opened[2].link, Channel::RELIABLE, frame);  // closed: dropped
  for (auto& client : clients) {
    std::vector<TransportEvent> got;
    client->Poll(got);
    // At least three, not exactly: the third client's link was closed after its sends, so it may
    // see the close as well.
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(Bytes(got[0].Frame().begin(), got[0].Frame().end()), B(1));
    // Compares pointers, not contents: the receiver holds the very object that was sent.
    EXPECT_EQ(got[1].shared, frame) << "handed on, not copied";
    EXPECT_EQ(Bytes(got[1].Frame().begin(), got[1].Frame().end()), *frame);
    EXPECT_EQ(got[1].channel, Channel::UNRELIABLE_SEQUENCED);
    EXPECT_EQ(Bytes(got[2].Frame().begin(), got[2].Frame().end()), B(2));
  }
}

// The hub holds a shared frame once for all its recipients, until the last has taken it or
// lost it: by a poll, by closing, by a sever, or by the service closing the link.
TEST(InProcessTransport, SharedFrameIsHeldUntilItsLastRecipientTakesOrLosesIt) {
  InProcessHub hub;
  // The delay keeps frames queued for one poll, so that their references can be counted while they
  // wait.
  hub.SetDelayFrames(1);
  std::vector<std::unique_ptr<InProcessTransport>> clients;
  for (int i = 0; i < 5; ++i) {
    clients.push_back(hub.CreateClientTransport());
    ASSERT_TRUE(clients.back()->Open(hub.Address()));
  }
  std::vector<ServerTransportEvent> opened;
  while (opened.size() < 5) hub.Poll(opened);
  std::vector<LinkId> links;
  // Links are collected in the order they opened, and the test takes links[i] to belong to
  // clients[i].
  for (const auto& e : opened) links.push_back(e.link);
  links.push_back(9999);  // unknown: skipped
  auto frame = std::make_shared<const Bytes>(Bytes{4, 2});
  hub.SendShared(links, Channel::UNRELIABLE_SEQUENCED, frame);
  auto second = std::make_shared<const Bytes>(Bytes{7});
  // Only clients 0 and 1 get the second frame, so it is let go earlier than the first.
  hub.SendShared(std::span<const LinkId>(links).first(2), Channel::RELIABLE, second);
  // Two owners: the variable here and the hub, whatever the number of recipients.
  EXPECT_EQ(frame.use_count(), 2) << "one reference for all recipients";

  std::vector<TransportEvent> got;
  clients[0]->Poll(got);  // the delay: nothing yet
  EXPECT_TRUE(got.empty());
  clients[0]->Poll(got);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].shared, frame);
  EXPECT_EQ(Bytes(got[1].Frame().begin(), got[1].Frame().end()), Bytes{7});
  // The received events own the frame too; without clearing them the counts below would be too
  // high.
  got.clear();
  // Three ways to lose a queued frame: the client closes, the link is severed, or the service
  // closes it. Only the first two drop it at once.
  clients[1]->Close();
  clients[2]->Sever(DisconnectCause::TIMEOUT);
  hub.CloseLink(links[3], DisconnectCause::NONE);
  // Clients 3 and 4 are still owed the frame, yet the hub holds it just once, which with the
  // variable here makes 2.
  EXPECT_EQ(frame.use_count(), 2) << "two recipients have not polled yet";
  // Client 0 polled it and client 1 closed, so only the variable here is left.
  EXPECT_EQ(second.use_count(), 1) << "both recipients took or lost it";
  clients[3]->Poll(got);  // a link the service closed still gets what was sent before
  clients[3]->Poll(got);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].shared, frame);
  EXPECT_EQ(got[1].kind, TransportEvent::Kind::CLOSED);
  got.clear();
  clients[4]->Poll(got);
  clients[4]->Poll(got);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(Bytes(got[0].Frame().begin(), got[0].Frame().end()), (Bytes{4, 2}));
  got.clear();
  // Client 4 was the last recipient, so the hub has let go of the frame.
  EXPECT_EQ(frame.use_count(), 1);

  // The slot is used again and the next frame still reaches who polls.
  auto third = std::make_shared<const Bytes>(Bytes{3});
  // The list still names closed links and the unknown one; they must not stop delivery to client
  // 0.
  hub.SendShared(links, Channel::RELIABLE, third);
  clients[0]->Poll(got);
  clients[0]->Poll(got);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].shared, third);
}

TEST(InProcessTransport, LossTakesOnlyStreamFrames) {
  InProcessHub hub;
  // A loss of 1.0 drops every frame it applies to, so the result does not depend on chance.
  hub.SetStreamLoss(1.0);
  auto client = hub.CreateClientTransport();
  ASSERT_TRUE(client->Open(hub.Address()));
  client->Send(Channel::UNRELIABLE_SEQUENCED, B(1));
  client->Send(Channel::RELIABLE, B(2));
  std::vector<ServerTransportEvent> got;
  hub.Poll(got);
  // OPENED and the reliable message; the stream frame sent before it is gone.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].bytes, B(2));
}

TEST(InProcessTransport, SeverLosesFramesInFlightAndTellsBothEnds) {
  InProcessHub hub;
  auto client = hub.CreateClientTransport();
  ASSERT_TRUE(client->Open(hub.Address()));
  std::vector<ServerTransportEvent> got;
  hub.Poll(got);
  LinkId link = got.at(0).link;
  got.clear();
  // One frame is under way in each direction when the link is cut, and a third is sent after the
  // cut.
  client->Send(Channel::RELIABLE, B(1));
  hub.Send(link, Channel::RELIABLE, B(2));
  client->Sever(DisconnectCause::TIMEOUT);
  client->Send(Channel::RELIABLE, B(3));

  std::vector<TransportEvent> back;
  client->Poll(back);
  // Only the close: the service's frame B(2) was lost with the link.
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].kind, TransportEvent::Kind::CLOSED);
  EXPECT_EQ(back[0].cause, DisconnectCause::TIMEOUT);
  hub.Poll(got);
  // Likewise on the service's side: neither B(1) nor the later B(3) arrives.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].kind, ServerTransportEvent::Kind::CLOSED);
  back.clear();
  client->Poll(back);
  EXPECT_TRUE(back.empty());  // nothing after CLOSED

  // A new link may be opened on the same transport.
  ASSERT_TRUE(client->Open(hub.Address()));
  // The new link has another id, so an id kept from the severed one does not name it.
  EXPECT_NE(client->Link(), link);
}

TEST(InProcessTransport, ClosesAreReportedOnceAndHubMayGoFirst) {
  // Held by pointer so that the hub can be destroyed below while a transport is still in use.
  auto hub = std::make_unique<InProcessHub>();
  auto a = hub->CreateClientTransport();
  auto b = hub->CreateClientTransport();
  // A refused address leaves the transport closed, so the next Open can succeed.
  EXPECT_FALSE(a->Open("inproc://elsewhere"));
  ASSERT_TRUE(a->Open(hub->Address()));
  ASSERT_TRUE(b->Open(hub->Address()));
  EXPECT_FALSE(a->Open(hub->Address()));  // already open
  std::vector<ServerTransportEvent> got;
  hub->Poll(got);
  ASSERT_EQ(got.size(), 2u);
  // The first event belongs to a, which opened first.
  LinkId linkA = got[0].link;

  hub->Send(linkA, Channel::RELIABLE, B(1));
  hub->CloseLink(linkA, DisconnectCause::INVALID_APPLICATION);
  hub->Send(linkA, Channel::RELIABLE, B(2));  // after the close: dropped
  a->Send(Channel::RELIABLE, B(3));           // the service closed it: dropped
  std::vector<TransportEvent> back;
  a->Poll(back);
  // Unlike a sever, a close by the service lets what was sent before it arrive: B(1), then CLOSED.
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].bytes, B(1));
  EXPECT_EQ(back[1].kind, TransportEvent::Kind::CLOSED);
  EXPECT_EQ(back[1].cause, DisconnectCause::INVALID_APPLICATION);
  got.clear();
  hub->Poll(got);
  EXPECT_TRUE(got.empty());  // no report back for a link the service closed

  b->Close();
  hub->Poll(got);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].kind, ServerTransportEvent::Kind::CLOSED);
  // A client that closes by itself is reported to the service with no cause.
  EXPECT_EQ(got[0].cause, DisconnectCause::NONE);

  auto c = hub->CreateClientTransport();
  ASSERT_TRUE(c->Open(hub->Address()));
  // The hub goes away with the link still open, and the client learns of it as a close by the
  // server.
  hub.reset();
  back.clear();
  c->Poll(back);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].cause, DisconnectCause::SERVER_CLOSED);
  c->Send(Channel::RELIABLE, B(1));  // harmless
  c->Close();
}

}  // namespace
}  // namespace td::net
