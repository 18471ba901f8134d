// SPDX-License-Identifier: MIT
#include "platform/network/InProcessTransport.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <random>
#include <vector>

namespace td::net {
namespace detail {

struct QueuedFrame {
  uint64_t readyAt = 0;  // poll count of the receiver at which the frame becomes visible
  LinkId link = 0;
  ServerTransportEvent::Kind kind = ServerTransportEvent::Kind::MESSAGE;
  Channel channel = Channel::RELIABLE;
  Bytes bytes;
  DisconnectCause cause = DisconnectCause::NONE;
};

// A frame on its way to a client, kept to 16 bytes since a relay writes one per recipient:
// a shared frame is named by its slot in the hub's table of shared frames, a frame sent to
// this link alone waits in the link's `unicast` queue (in the same order).
struct ClientFrame {
  enum class Kind : uint8_t { SHARED, UNICAST, CLOSED };  // CLOSED: a report, not a frame
  uint64_t readyAt = 0;  // the client's poll count at which the frame becomes visible
  uint32_t slot = 0;     // SHARED: the frame's slot
  Kind kind = Kind::SHARED;
  Channel channel = Channel::RELIABLE;
  DisconnectCause cause = DisconnectCause::NONE;
};
static_assert(sizeof(ClientFrame) <= 16);

// One frame sent to many links, held once for all of them until the last has taken it
// (or lost it): the count is a plain one, as everything here runs on one thread.
struct SharedSlot {
  std::shared_ptr<const Bytes> frame;
  uint32_t pending = 0;  // queued deliveries
};

// A queue drained from the front: one block of storage, kept across polls, instead of the
// chunks a deque allocates and frees as frames pass through.
template <class T>
class FrameQueue {
 public:
  bool empty() const { return head_ == items_.size(); }
  T& front() { return items_[head_]; }
  void pop_front() {
    if (++head_ == items_.size()) clear();
  }
  void push_back(T frame) {
    if (head_ > 0 && items_.size() == items_.capacity()) {
      items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
      head_ = 0;
    }
    items_.push_back(std::move(frame));
  }
  void clear() {
    items_.clear();
    head_ = 0;
  }
  template <class Predicate>
  void erase_if(Predicate p) {
    items_.erase(std::remove_if(items_.begin() + static_cast<std::ptrdiff_t>(head_), items_.end(), p), items_.end());
    if (empty()) clear();
  }

 private:
  std::vector<T> items_;
  size_t head_ = 0;
};

// What a send touches comes first, within one cache line.
struct alignas(64) LinkState {
  FrameQueue<ClientFrame> toClient;
  uint64_t clientPolls = 0;
  uint64_t lastReadyToClient = 0;
  bool clientClosed = false;   // the client end closed or was severed: nothing more to it
  bool serviceClosed = false;  // the service closed it: the client's frames are dropped
  bool severed = false;        // lost; only the CLOSED report is still to come
  FrameQueue<Bytes> unicast;   // the payloads of toClient's unicast frames, in order

  bool Sendable() const { return !serviceClosed && !clientClosed && !severed; }
};

struct HubState {
  std::string address;
  bool alive = true;
  uint64_t delay = 0;
  double streamLoss = 0;
  std::mt19937_64 random;
  LinkId nextLink = 1;
  // By link id: ids count up from 1 and are never reused, so a link is found by indexing.
  std::vector<std::unique_ptr<LinkState>> links;
  FrameQueue<QueuedFrame> toService;
  uint64_t servicePolls = 0;
  uint64_t lastReadyToService = 0;

  std::vector<SharedSlot> shared;
  std::vector<uint32_t> freeSlots;

  LinkState* Find(LinkId id) { return id < links.size() ? links[id].get() : nullptr; }
  void Add(LinkId id) {
    if (links.size() <= id) links.resize(id + 1);
    links[id] = std::make_unique<LinkState>();
  }
  void Erase(LinkId id) {
    if (LinkState* link = Find(id)) {
      DropToClient(*link);
      links[id].reset();
    }
  }
  uint32_t AddShared(const std::shared_ptr<const Bytes>& frame) {
    if (freeSlots.empty()) {
      shared.push_back({frame, 0});
      return static_cast<uint32_t>(shared.size() - 1);
    }
    uint32_t slot = freeSlots.back();
    freeSlots.pop_back();
    shared[slot].frame = frame;
    return slot;
  }
  // One delivery of the slot's frame is done; the last frees the slot.
  void Release(uint32_t slot) {
    SharedSlot& s = shared[slot];
    if (--s.pending > 0) return;
    s.frame.reset();
    freeSlots.push_back(slot);
  }
  // The frames still on their way to the link are lost.
  void DropToClient(LinkState& link) {
    while (!link.toClient.empty()) {
      if (link.toClient.front().kind == ClientFrame::Kind::SHARED) Release(link.toClient.front().slot);
      link.toClient.pop_front();
    }
    link.unicast.clear();
  }
  bool Lose(Channel channel) {
    if (channel != Channel::UNRELIABLE_SEQUENCED || streamLoss <= 0) return false;
    return std::uniform_real_distribution<double>(0, 1)(random) < streamLoss;
  }
  void PushToService(QueuedFrame frame) {
    frame.readyAt = std::max(servicePolls + 1 + delay, lastReadyToService);
    lastReadyToService = frame.readyAt;
    toService.push_back(std::move(frame));
  }
  void PushToClient(LinkState& link, ClientFrame frame) {
    frame.readyAt = std::max(link.clientPolls + 1 + delay, link.lastReadyToClient);
    link.lastReadyToClient = frame.readyAt;
    link.toClient.push_back(std::move(frame));
  }
};

}  // namespace detail

using detail::HubState;
using detail::LinkState;
using detail::ClientFrame;
using detail::QueuedFrame;
using Kind = ServerTransportEvent::Kind;

InProcessHub::InProcessHub(std::string address, uint64_t seed)
    : state_(std::make_shared<HubState>()) {
  state_->address = std::move(address);
  state_->random.seed(seed);
}

InProcessHub::~InProcessHub() { state_->alive = false; }

const std::string& InProcessHub::Address() const { return state_->address; }

std::unique_ptr<InProcessTransport> InProcessHub::CreateClientTransport() {
  return std::make_unique<InProcessTransport>(state_);
}

void InProcessHub::SetDelayFrames(int frames) {
  state_->delay = frames > 0 ? static_cast<uint64_t>(frames) : 0;
}

void InProcessHub::SetStreamLoss(double probability) {
  state_->streamLoss = std::clamp(probability, 0.0, 1.0);
}

void InProcessHub::Poll(std::vector<ServerTransportEvent>& out) {
  HubState& s = *state_;
  ++s.servicePolls;
  while (!s.toService.empty() && s.toService.front().readyAt <= s.servicePolls) {
    QueuedFrame frame = std::move(s.toService.front());
    s.toService.pop_front();
    LinkState* link = s.Find(frame.link);
    if (!link || link->serviceClosed) continue;
    if (frame.kind == Kind::CLOSED) {
      link->serviceClosed = true;
      if (link->clientClosed) s.Erase(frame.link);
    }
    out.push_back({frame.kind, frame.link, frame.channel, std::move(frame.bytes), frame.cause});
  }
}

void InProcessHub::Send(LinkId link, Channel channel, std::span<const uint8_t> frame) {
  HubState& s = *state_;
  LinkState* to = s.Find(link);
  if (!to || !to->Sendable() || s.Lose(channel)) return;
  to->unicast.push_back(Bytes(frame.begin(), frame.end()));
  s.PushToClient(*to, {0, 0, ClientFrame::Kind::UNICAST, channel, DisconnectCause::NONE});
}

void InProcessHub::SendShared(std::span<const LinkId> links, Channel channel,
                              const std::shared_ptr<const Bytes>& frame) {
  if (!frame) return;
  HubState& s = *state_;
  std::optional<uint32_t> slot;
  uint32_t deliveries = 0;
  const bool mayLose = channel == Channel::UNRELIABLE_SEQUENCED && s.streamLoss > 0;
  for (LinkId link : links) {
    LinkState* to = s.Find(link);
    if (!to || !to->Sendable() || (mayLose && s.Lose(channel))) continue;
    if (!slot) slot = s.AddShared(frame);
    s.PushToClient(*to, {0, *slot, ClientFrame::Kind::SHARED, channel, DisconnectCause::NONE});
    ++deliveries;
  }
  if (slot) s.shared[*slot].pending = deliveries;
}

void InProcessHub::CloseLink(LinkId link, DisconnectCause cause) {
  HubState& s = *state_;
  LinkState* to = s.Find(link);
  if (!to || to->serviceClosed) return;
  to->serviceClosed = true;
  if (to->severed) return;  // the client already has its loss report queued
  if (to->clientClosed) {
    s.Erase(link);
    return;
  }
  s.PushToClient(*to, {0, 0, ClientFrame::Kind::CLOSED, Channel::RELIABLE, cause});
}

InProcessTransport::InProcessTransport(std::shared_ptr<HubState> state)
    : state_(std::move(state)) {}

InProcessTransport::~InProcessTransport() { Close(); }

bool InProcessTransport::Open(std::string_view address) {
  HubState& s = *state_;
  if (LinkState* open = s.Find(link_); open && !open->clientClosed) return false;  // still open
  if (!s.alive || address != s.address) return false;
  link_ = s.nextLink++;
  s.Add(link_);
  s.PushToService({0, link_, Kind::OPENED, Channel::RELIABLE, {}, DisconnectCause::NONE});
  return true;
}

void InProcessTransport::Send(Channel channel, std::span<const uint8_t> frame) {
  HubState& s = *state_;
  LinkState* link = s.Find(link_);
  if (!link || !link->Sendable() || s.Lose(channel)) return;
  s.PushToService({0, link_, Kind::MESSAGE, channel, Bytes(frame.begin(), frame.end()),
                   DisconnectCause::NONE});
}

void InProcessTransport::Poll(std::vector<TransportEvent>& out) {
  HubState& s = *state_;
  LinkState* found = s.Find(link_);
  if (!found) return;
  LinkState& link = *found;
  if (link.clientClosed) return;
  if (!s.alive) {
    link.clientClosed = true;
    s.DropToClient(link);
    out.push_back({TransportEvent::Kind::CLOSED, Channel::RELIABLE, {},
                   DisconnectCause::SERVER_CLOSED, nullptr});
    return;
  }
  ++link.clientPolls;
  while (!link.toClient.empty() && link.toClient.front().readyAt <= link.clientPolls) {
    const ClientFrame frame = link.toClient.front();
    link.toClient.pop_front();
    switch (frame.kind) {
      case ClientFrame::Kind::CLOSED:
        link.clientClosed = true;
        s.DropToClient(link);
        out.push_back({TransportEvent::Kind::CLOSED, Channel::RELIABLE, {}, frame.cause, nullptr});
        if (link.serviceClosed) s.Erase(link_);
        return;
      case ClientFrame::Kind::UNICAST:
        out.push_back({TransportEvent::Kind::MESSAGE, frame.channel, std::move(link.unicast.front()),
                       DisconnectCause::NONE, nullptr});
        link.unicast.pop_front();
        break;
      case ClientFrame::Kind::SHARED:
        out.push_back({TransportEvent::Kind::MESSAGE, frame.channel, {}, DisconnectCause::NONE,
                       s.shared[frame.slot].frame});
        s.Release(frame.slot);
        break;
    }
  }
}

void InProcessTransport::Close() {
  HubState& s = *state_;
  LinkState* link = s.Find(link_);
  if (!link || link->clientClosed) return;
  link->clientClosed = true;
  s.DropToClient(*link);
  if (link->serviceClosed) {
    s.Erase(link_);
    return;
  }
  s.PushToService({0, link_, Kind::CLOSED, Channel::RELIABLE, {}, DisconnectCause::NONE});
}

void InProcessTransport::Sever(DisconnectCause cause) {
  HubState& s = *state_;
  LinkState* found = s.Find(link_);
  if (!found || found->clientClosed || found->severed) return;
  LinkState& link = *found;
  link.severed = true;
  // Lose what is in flight in both directions, then report the loss to both ends.
  s.DropToClient(link);
  s.toService.erase_if([&](const QueuedFrame& f) { return f.link == link_; });
  link.toClient.push_back({link.clientPolls + 1, 0, ClientFrame::Kind::CLOSED, Channel::RELIABLE, cause});
  link.lastReadyToClient = link.clientPolls + 1;
  if (!link.serviceClosed) {
    s.PushToService({0, link_, Kind::CLOSED, Channel::RELIABLE, {}, DisconnectCause::TIMEOUT});
  }
}

}  // namespace td::net
