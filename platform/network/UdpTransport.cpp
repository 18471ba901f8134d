// SPDX-License-Identifier: MIT
#include "platform/network/UdpTransport.h"

#include <enet/enet.h>

#include <charconv>
#include <mutex>

namespace td::net {

namespace detail {
// The bytes a link's packets hold inside ENet; each packet takes its size off when freed.
struct UdpLinkState {
  // Raised in SendFrame and lowered in OnPacketFreed. ENet packets keep a raw pointer to this
  // struct, so it must outlive the last of them, even when the link itself is already gone.
  size_t queued = 0;
};
}  // namespace detail

namespace {

// Matches the values 0 and 1 of Channel, which SendFrame casts directly to ENet channel ids.
constexpr size_t CHANNELS = 2;
// Disconnect data: a cause given by the other side is sent with this mark, so a plain 0
// (what ENet reports for a time-out) is never mistaken for one.
constexpr enet_uint32 CAUSE_MARK = 0x100;

// ENet's setup is process-wide, while clients and servers may be constructed in any number and
// order; both constructors come through here.
void InitializeOnce() {
  static std::once_flag once;
  std::call_once(once, [] { enet_initialize(); });
}

void OnPacketFreed(ENetPacket* packet) {
  auto* state = static_cast<detail::UdpLinkState*>(packet->userData);
  if (state) state->queued -= packet->dataLength;
}

// Sends one frame on peer, charging its bytes to state. False when ENet refused it.
bool SendFrame(ENetPeer* peer, detail::UdpLinkState& state, Channel channel, std::span<const uint8_t> frame) {
  enet_uint32 flags = channel == Channel::RELIABLE ? ENET_PACKET_FLAG_RELIABLE : 0;
  ENetPacket* packet = enet_packet_create(frame.data(), frame.size(), flags);
  if (!packet) return false;
  packet->userData = &state;
  packet->freeCallback = OnPacketFreed;
  // Charged before the send, because destroying a refused packet runs OnPacketFreed, which takes
  // the same bytes off again. A refused 300-byte frame thus leaves the count as it was.
  state.queued += frame.size();
  if (enet_peer_send(peer, static_cast<enet_uint8>(channel), packet) != 0) {
    enet_packet_destroy(packet);
    return false;
  }
  return true;
}

// Data of 0 yields `unmarked`; 0x105 yields cause 5 if that is below DISCONNECT_CAUSE_COUNT. The
// range check keeps a number sent by the peer from becoming an enum value that does not exist.
DisconnectCause CauseFromData(enet_uint32 data, DisconnectCause unmarked) {
  if ((data & CAUSE_MARK) == 0) return unmarked;
  enet_uint32 cause = data & 0xff;
  return cause < DISCONNECT_CAUSE_COUNT ? static_cast<DisconnectCause>(cause) : DisconnectCause::SERVER_CLOSED;
}

enet_uint32 DataFromCause(DisconnectCause cause) { return CAUSE_MARK | static_cast<enet_uint32>(cause); }

Channel ChannelOf(enet_uint8 id) { return id == 0 ? Channel::RELIABLE : Channel::UNRELIABLE_SEQUENCED; }

// A message between the limit and twice the limit still arrives whole, so the receive code can
// count it in oversizedDropped.
void ApplyLimits(ENetHost* host, const UdpOptions& options) {
  // Nothing larger than twice the largest frame is even reassembled.
  host->maximumPacketSize = static_cast<size_t>(options.maxMessageBytes) * 2;
  // With a limit of 1,000 bytes the packet size is 2,000 and this stays at the 1 MiB floor; with
  // 300,000 it becomes 1,200,000.
  host->maximumWaitingData = std::max<size_t>(host->maximumPacketSize * 2, 1 << 20);
}

void ApplyTimeout(ENetPeer* peer, uint32_t timeoutMs) {
  // The floor also keeps 0 from reaching ENet, which would take it as a request for its own
  // defaults.
  timeoutMs = std::max<uint32_t>(timeoutMs, 100);
  // limit 0 keeps ENet's retry count; minimum and maximum bound the silence in milliseconds.
  enet_peer_timeout(peer, 0, timeoutMs, timeoutMs);
}

}  // namespace

std::optional<UdpEndpoint> ParseUdpEndpoint(std::string_view text) {
  // Splitting at the last colon lets the host hold colons: "::1:7000" gives "::1" and 7000.
  size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  std::string_view host = text.substr(0, colon);
  std::string_view port = text.substr(colon + 1);
  for (char c : host) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f || c == '/') return std::nullopt;
  }
  unsigned value = 0;
  auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
  // from_chars stops at the first non-digit, so the end check is what refuses "70x"; an empty port
  // fails with ec, and 70000 fails the range test.
  if (ec != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535) return std::nullopt;
  return UdpEndpoint{std::string(host), static_cast<uint16_t>(value)};
}

// ---- client ----------------------------------------------------------------------------

UdpTransport::UdpTransport(UdpOptions options)
    : options_(options), queue_(std::make_unique<detail::UdpLinkState>()) {
  InitializeOnce();
}

// Close must run in the body: destroying the host frees packets, whose callback writes to queue_,
// and members are still alive at this point.
UdpTransport::~UdpTransport() { Close(); }

// True means that a connection attempt has started, not that the server answered; the outcome
// shows up in Poll. Calling it again drops the earlier link and its held frames without a CLOSED
// event.
bool UdpTransport::Open(std::string_view address) {
  Close();
  std::string_view rest = address;
  std::string prefix = std::string(UDP_SCHEME) + "://";
  if (rest.substr(0, prefix.size()) == prefix) rest.remove_prefix(prefix.size());
  std::optional<UdpEndpoint> endpoint = ParseUdpEndpoint(rest);
  if (!endpoint) return false;
  ENetAddress target{};
  // Looks the name up through the system resolver, which can block the calling thread.
  if (enet_address_set_host(&target, endpoint->host.c_str()) != 0) return false;
  target.port = endpoint->port;
  // A null address makes a client host with no fixed port; it has one peer and no bandwidth
  // limits.
  host_ = enet_host_create(nullptr, 1, CHANNELS, 0, 0);
  if (!host_) return false;
  ApplyLimits(host_, options_);
  peer_ = enet_host_connect(host_, &target, CHANNELS, 0);
  if (!peer_) {
    enet_host_destroy(host_);
    host_ = nullptr;
    return false;
  }
  ApplyTimeout(peer_, options_.timeoutMs);
  // Sends the connect request now instead of at the first Poll.
  enet_host_flush(host_);
  return true;
}

void UdpTransport::Send(Channel channel, std::span<const uint8_t> frame) {
  // Before Open, and after Close or a CLOSED event, frames are dropped silently.
  if (!host_) return;
  if (!connected_) {
    // Copied, because the span belongs to the caller and may not outlive this call.
    pending_.emplace_back(channel, Bytes(frame.begin(), frame.end()));
    return;
  }
  if (SendFrame(peer_, *queue_, channel, frame)) {
    ++stats_.framesOut;
    stats_.bytesOut += frame.size();
  }
  enet_host_flush(host_);
}

// Ends the link from inside Poll. The peer lives in the host's memory, so both pointers are
// cleared together; a null host_ then turns later Send, Poll and Close calls into no-ops, which
// keeps CLOSED the last event of a link.
void UdpTransport::Finish(std::vector<TransportEvent>& out, DisconnectCause cause) {
  TransportEvent event;
  event.kind = TransportEvent::Kind::CLOSED;
  event.cause = cause;
  out.push_back(std::move(event));
  pending_.clear();
  peer_ = nullptr;
  connected_ = false;
  enet_host_destroy(host_);
  host_ = nullptr;
}

void UdpTransport::Poll(std::vector<TransportEvent>& out) {
  ENetEvent event;
  while (host_ && enet_host_service(host_, &event, 0) > 0) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        // Set before the loop: otherwise Send would append to pending_ while it is being iterated.
        connected_ = true;
        for (auto& [channel, frame] : pending_) Send(channel, frame);
        pending_.clear();
        break;
      case ENET_EVENT_TYPE_RECEIVE: {
        size_t size = event.packet->dataLength;
        if (size > options_.maxMessageBytes) {
          ++stats_.oversizedDropped;
        } else {
          ++stats_.framesIn;
          stats_.bytesIn += size;
          TransportEvent message;
          message.channel = ChannelOf(event.channelID);
          // The bytes are copied out because the packet is destroyed below, for dropped messages
          // as well.
          message.bytes.assign(event.packet->data, event.packet->data + size);
          out.push_back(std::move(message));
        }
        enet_packet_destroy(event.packet);
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT:
        // A marked cause from the server wins. Without one, silence after a connection is a
        // TIMEOUT, and silence before it means SERVER_UNREACHABLE. connected_ is read here before
        // Finish resets it.
        Finish(out, CauseFromData(event.data, connected_ ? DisconnectCause::TIMEOUT
                                                         : DisconnectCause::SERVER_UNREACHABLE));
        return;
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
}

void UdpTransport::Close() {
  if (!host_) return;
  // Notifies the peer at once, discarding frames still queued, and raises no local event. The
  // marked NONE keeps the other side from reading it as a time-out.
  if (peer_) enet_peer_disconnect_now(peer_, DataFromCause(DisconnectCause::NONE));
  enet_host_flush(host_);
  enet_host_destroy(host_);
  host_ = nullptr;
  peer_ = nullptr;
  connected_ = false;
  pending_.clear();
}

// ---- service ---------------------------------------------------------------------------

UdpServerTransport::UdpServerTransport(UdpOptions options) : options_(options) { InitializeOnce(); }

UdpServerTransport::~UdpServerTransport() {
  // Destroying the host frees its packets, which still point at the link states.
  if (host_) enet_host_destroy(host_);
}

// Binds the port once; a second call is refused while the host exists. `error` may be null, and is
// written only on failure.
bool UdpServerTransport::Listen(const std::string& bindAddress, uint16_t port, size_t maxPeers, std::string* error) {
  if (host_) {
    if (error) *error = "already listening";
    return false;
  }
  ENetAddress address{};
  if (bindAddress.empty() || bindAddress == "0.0.0.0") {
    address.host = ENET_HOST_ANY;
  } else if (enet_address_set_host_ip(&address, bindAddress.c_str()) != 0) {
    if (error) *error = "the bind address \"" + bindAddress.substr(0, 80) + "\" is not an IPv4 address";
    return false;
  }
  address.port = port;
  // At least one link is allowed. With 100, ENet gets 108 slots, of which at most 100 become
  // links.
  maxPeers_ = std::max<size_t>(maxPeers, 1);
  // A few slots beyond the limit, so a connect over it is answered with a refusal
  // instead of going unanswered.
  host_ = enet_host_create(&address, std::min<size_t>(maxPeers_ + 8, ENET_PROTOCOL_MAXIMUM_PEER_ID), CHANNELS, 0, 0);
  if (!host_) {
    if (error) *error = "cannot bind UDP port " + std::to_string(port) + " on " + bindAddress;
    return false;
  }
  ApplyLimits(host_, options_);
  // A backstop behind the per-address check below: handshakes past it go unanswered.
  host_->duplicatePeers = std::min<size_t>(std::max<size_t>(options_.maxLinksPerAddress, 1) + 8, ENET_PROTOCOL_MAXIMUM_PEER_ID);
  // Read back from the host, since binding port 0 lets the system choose one.
  port_ = host_->address.port;
  return true;
}

// Sleeps until traffic brings an event or the time runs out. Queued frames are flushed first so
// they do not sit through the sleep, and events that arrive are kept in early_ for the next Poll.
void UdpServerTransport::Wait(uint32_t timeoutMs) {
  if (!host_) return;
  enet_host_flush(host_);
  Handle(early_, true, timeoutMs);
}

void UdpServerTransport::Poll(std::vector<ServerTransportEvent>& out) {
  // Older events go out first, so an OPENED caught by Wait precedes the messages that Poll reads
  // afterwards.
  for (ServerTransportEvent& event : early_) out.push_back(std::move(event));
  early_.clear();
  if (host_) Handle(out, false, 0);
  // A state is released once its count is 0; sooner, a packet freed later would write through a
  // dangling pointer.
  std::erase_if(draining_, [](const auto& state) { return state->queued == 0; });
}

void UdpServerTransport::Handle(std::vector<ServerTransportEvent>& out, bool wait, uint32_t timeoutMs) {
  ENetEvent event;
  int got = enet_host_service(host_, &event, wait ? timeoutMs : 0);
  while (got > 0) {
    // The peer's user pointer holds the link id itself, not an address. Null reads as 0, meaning
    // that the peer has no link.
    auto link = static_cast<LinkId>(reinterpret_cast<uintptr_t>(event.peer->data));
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        // Only the IP address counts, not the port, so clients behind one shared address use up
        // the same allowance.
        const uint32_t host = event.peer->address.host;
        const bool full = links_.size() >= maxPeers_;
        const auto known = linksPerHost_.find(host);
        if (full || (known != linksPerHost_.end() && known->second >= options_.maxLinksPerAddress)) {
          // When both limits are hit, the refusal is counted under refusedConnections alone.
          ++(full ? stats_.refusedConnections : stats_.refusedPerAddress);
          // With no id, this peer's later DISCONNECT event is ignored, so the service gets no
          // CLOSED for a link it never saw OPENED.
          event.peer->data = nullptr;
          enet_peer_disconnect(event.peer, DataFromCause(DisconnectCause::CONNECT_REFUSED));
          break;
        } else {
          LinkId id = nextLink_++;
          event.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
          ApplyTimeout(event.peer, options_.timeoutMs);
          // The state is allocated separately so that its address holds when the map changes or
          // Drop moves it to draining_.
          links_[id] = Link{event.peer, std::make_unique<detail::UdpLinkState>(), host};
          ++linksPerHost_[host];
          ServerTransportEvent opened;
          opened.kind = ServerTransportEvent::Kind::OPENED;
          opened.link = id;
          out.push_back(std::move(opened));
        }
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE: {
        size_t size = event.packet->dataLength;
        // A peer that was refused, or whose link was dropped, can still deliver frames; they are
        // discarded, but their packet must be destroyed all the same.
        if (link != 0 && links_.count(link)) {
          if (size > options_.maxMessageBytes) {
            ++stats_.oversizedDropped;
          } else {
            ++stats_.framesIn;
            stats_.bytesIn += size;
            ServerTransportEvent message;
            message.link = link;
            message.channel = ChannelOf(event.channelID);
            message.bytes.assign(event.packet->data, event.packet->data + size);
            out.push_back(std::move(message));
          }
        }
        enet_packet_destroy(event.packet);
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT:
        if (link != 0 && links_.count(link)) {
          Drop(link);
          ServerTransportEvent closed;
          closed.kind = ServerTransportEvent::Kind::CLOSED;
          closed.link = link;
          closed.cause = CauseFromData(event.data, DisconnectCause::TIMEOUT);
          out.push_back(std::move(closed));
        }
        event.peer->data = nullptr;
        break;
      case ENET_EVENT_TYPE_NONE:
        break;
    }
    // Takes events ENet has already gathered, then polls the socket without waiting. Thus only the
    // first call above can block, and the loop drains everything that is ready.
    got = enet_host_check_events(host_, &event);
    if (got <= 0) got = enet_host_service(host_, &event, 0);
  }
}

// Forgets a link without telling the peer; callers start the ENet disconnect themselves. Clearing
// the peer's data silences its remaining events, and erasing a zero count keeps linksPerHost_ from
// growing with every address seen.
void UdpServerTransport::Drop(LinkId link) {
  auto it = links_.find(link);
  if (it == links_.end()) return;
  it->second.peer->data = nullptr;
  if (auto count = linksPerHost_.find(it->second.host); count != linksPerHost_.end() && --count->second == 0)
    linksPerHost_.erase(count);
  // Say 500 bytes are still queued: the state moves to draining_ until ENet frees those packets.
  if (it->second.queue->queued > 0) draining_.push_back(std::move(it->second.queue));
  links_.erase(it);
}

void UdpServerTransport::Send(LinkId link, Channel channel, std::span<const uint8_t> frame) {
  auto it = links_.find(link);
  if (it == links_.end()) return;
  Link& l = it->second;
  if (SendFrame(l.peer, *l.queue, channel, frame)) {
    ++stats_.framesOut;
    stats_.bytesOut += frame.size();
  }
  // Tested after queueing, so the frame that crosses the limit closes the link: at a limit of
  // 1,000, a 200-byte frame on top of 900 does. Reliable frames count until they are acknowledged,
  // as ENet keeps them for resending.
  if (l.queue->queued > options_.maxQueuedBytes) {
    // The peer is not keeping up: its queue is dropped with the link.
    ++stats_.slowLinksClosed;
    enet_peer_disconnect(l.peer, DataFromCause(DisconnectCause::TIMEOUT));
    // Destroys the Link, so `l` must not be used past here.
    Drop(link);
    ServerTransportEvent closed;
    closed.kind = ServerTransportEvent::Kind::CLOSED;
    closed.link = link;
    closed.cause = DisconnectCause::TIMEOUT;
    // Send has no event list to fill, so the CLOSED waits in early_ for the next Poll. Drop has
    // already cut the peer off, which rules out a second CLOSED from ENet.
    early_.push_back(std::move(closed));
  }
}

void UdpServerTransport::CloseLink(LinkId link, DisconnectCause cause) {
  auto it = links_.find(link);
  if (it == links_.end()) return;
  // Unlike the plain disconnect in Send, this lets queued frames go out first. Their bytes are
  // often still counted when Drop runs, which is why draining_ exists.
  enet_peer_disconnect_later(it->second.peer, DataFromCause(cause));
  Drop(link);
}

void UdpServerTransport::Shutdown(DisconnectCause cause) {
  if (!host_) return;
  // Ids are collected first because CloseLink erases from links_, which would invalidate the
  // iteration.
  std::vector<LinkId> ids;
  for (const auto& [id, link] : links_) ids.push_back(id);
  for (LinkId id : ids) CloseLink(id, cause);
  // host_ stays open, so further Wait or Poll calls can carry on delivering what is queued until
  // the destructor runs.
  enet_host_flush(host_);
}

}  // namespace td::net
