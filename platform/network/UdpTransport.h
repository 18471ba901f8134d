// SPDX-License-Identifier: MIT
#pragma once
// Transport over UDP (ENet): clients and the room service on different machines.
//
// Channel 0 carries the reliable, ordered frames; channel 1 the unreliable sequenced ones
// (ENet drops a record older than the last one delivered on that channel). A frame is one
// ENet packet, so a frame's bytes arrive whole or not at all.
//
// Limits on what a peer may cost us:
//  - receive: ENet refuses to reassemble anything above twice the codec's largest frame,
//    and a frame above the codec's largest is dropped and counted before anyone decodes it;
//  - send: the bytes queued for each link (sent but not yet acknowledged or put on the
//    wire) are counted; a link over `maxQueuedBytes` is closed with TIMEOUT, so a peer that
//    stops reading costs at most that much memory.
//
// Causes a client sees: SERVER_UNREACHABLE when no service answered the connect within the
// time-out, TIMEOUT when an established link stopped answering, and whatever cause the
// service gave when it closed the link (SERVER_CLOSED when the service stops,
// CONNECT_REFUSED when it is full or the client's address has its most links). Single-threaded; nothing runs between polls.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/network/Transport.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace td::net {

inline constexpr std::string_view UDP_SCHEME = "udp";

struct UdpOptions {
  uint32_t maxMessageBytes = 512 * 1024;      // the codec's largest frame
  uint32_t timeoutMs = 5000;                  // a link silent this long is lost
  size_t maxQueuedBytes = 4 * 1024 * 1024;    // per link, see above
  // Service end: links from one IP address at once; more are closed with CONNECT_REFUSED
  // (and ENet answers no handshake past a few more), so one machine cannot take every slot.
  size_t maxLinksPerAddress = 16;
};

struct UdpEndpoint {
  std::string host;
  uint16_t port = 0;
};

// "HOST:PORT" (a port 1..65535, a host without spaces); nullopt otherwise.
std::optional<UdpEndpoint> ParseUdpEndpoint(std::string_view text);

struct UdpTransportStats {
  uint64_t framesIn = 0, bytesIn = 0, framesOut = 0, bytesOut = 0;
  uint64_t oversizedDropped = 0;   // frames above the largest allowed, never decoded
  uint64_t slowLinksClosed = 0;    // links closed for an over-full send queue
  uint64_t refusedConnections = 0; // the service was full
  uint64_t refusedPerAddress = 0;  // the address had its most links already
};

namespace detail {
struct UdpLinkState;
}

class UdpTransport : public Transport {
 public:
  explicit UdpTransport(UdpOptions options = {});
  ~UdpTransport() override;
  UdpTransport(const UdpTransport&) = delete;
  UdpTransport& operator=(const UdpTransport&) = delete;

  // Accepts "udp://HOST:PORT" or "HOST:PORT". False when it is neither, when the host does
  // not resolve, or when no local socket can be made.
  bool Open(std::string_view address) override;
  void Send(Channel channel, std::span<const uint8_t> frame) override;
  void Poll(std::vector<TransportEvent>& out) override;
  void Close() override;

  const UdpTransportStats& Stats() const { return stats_; }

 private:
  void Finish(std::vector<TransportEvent>& out, DisconnectCause cause);

  UdpOptions options_;
  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
  bool connected_ = false;
  std::deque<std::pair<Channel, Bytes>> pending_;  // sent before the link was up
  std::unique_ptr<detail::UdpLinkState> queue_;
  UdpTransportStats stats_;
};

class UdpServerTransport : public ServerTransport {
 public:
  explicit UdpServerTransport(UdpOptions options = {});
  ~UdpServerTransport() override;
  UdpServerTransport(const UdpServerTransport&) = delete;
  UdpServerTransport& operator=(const UdpServerTransport&) = delete;

  // Listens on bindAddress:port (port 0: any free port, see Port()); at most maxPeers
  // links at once, later ones are closed with CONNECT_REFUSED. False when the socket
  // cannot be bound; `error` says why.
  bool Listen(const std::string& bindAddress, uint16_t port, size_t maxPeers, std::string* error = nullptr);
  uint16_t Port() const { return port_; }
  size_t LinkCount() const { return links_.size(); }

  // Waits up to timeoutMs for traffic (0: does not wait); the next Poll reports it.
  void Wait(uint32_t timeoutMs);
  void Poll(std::vector<ServerTransportEvent>& out) override;
  void Send(LinkId link, Channel channel, std::span<const uint8_t> frame) override;
  void CloseLink(LinkId link, DisconnectCause cause) override;
  // Closes every link with cause and sends the closes out.
  void Shutdown(DisconnectCause cause = DisconnectCause::SERVER_CLOSED);

  const UdpTransportStats& Stats() const { return stats_; }

 private:
  struct Link {
    ENetPeer* peer = nullptr;
    std::unique_ptr<detail::UdpLinkState> queue;
    uint32_t host = 0;  // the peer's IPv4 address
  };
  void Handle(std::vector<ServerTransportEvent>& out, bool wait, uint32_t timeoutMs);
  void Drop(LinkId link);

  UdpOptions options_;
  ENetHost* host_ = nullptr;
  uint16_t port_ = 0;
  size_t maxPeers_ = 0;
  LinkId nextLink_ = 1;
  std::map<LinkId, Link> links_;
  std::map<uint32_t, size_t> linksPerHost_;
  // Queues of closed links that still have packets inside ENet; freed once those are.
  std::vector<std::unique_ptr<detail::UdpLinkState>> draining_;
  std::vector<ServerTransportEvent> early_;  // what Wait saw, reported by the next Poll
  UdpTransportStats stats_;
};

}  // namespace td::net
