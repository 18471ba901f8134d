// SPDX-License-Identifier: MIT
#pragma once
// Transport within one process: frame-pumped queues between any number of client
// transports and one service end. A frame sent becomes visible on the receiver's poll
// after the next `delayFrames` polls (delay 0: the receiver's next poll), so several
// applications stepped in turn see each other's traffic one pump later, as over a network.
// Single-threaded like the rest of the networking layer.
//
// Test controls: a delay in frames (both directions), a loss rate for stream frames
// (seeded, both directions) and Sever, which fails one link as a network loss would.
// The hub and its client transports share their state, so either may be destroyed first:
// a client whose hub is gone sees CLOSED(SERVER_CLOSED).

#include <memory>
#include <string>

#include "platform/network/Transport.h"

namespace td::net {

namespace detail {
struct HubState;
}

class InProcessTransport;

inline constexpr const char* IN_PROCESS_DEFAULT_ADDRESS = "inproc://towndrive";

class InProcessHub : public ServerTransport {
 public:
  explicit InProcessHub(std::string address = IN_PROCESS_DEFAULT_ADDRESS, uint64_t seed = 1);
  ~InProcessHub() override;
  InProcessHub(const InProcessHub&) = delete;
  InProcessHub& operator=(const InProcessHub&) = delete;

  const std::string& Address() const;
  // A new unopened client end; it reaches this hub when opened with Address().
  std::unique_ptr<InProcessTransport> CreateClientTransport();

  // Frames in flight keep the delay they were sent with. Negative values count as 0.
  void SetDelayFrames(int frames);
  // Probability in [0, 1] that a frame on the unreliable channel is lost.
  void SetStreamLoss(double probability);

  void Poll(std::vector<ServerTransportEvent>& out) override;
  void Send(LinkId link, Channel channel, std::span<const uint8_t> frame) override;
  // Queues the one frame for each link; the clients' polls hand it on shared.
  void SendShared(std::span<const LinkId> links, Channel channel, const std::shared_ptr<const Bytes>& frame) override;
  using ServerTransport::SendShared;
  void CloseLink(LinkId link, DisconnectCause cause) override;

 private:
  std::shared_ptr<detail::HubState> state_;
};

class InProcessTransport : public Transport {
 public:
  explicit InProcessTransport(std::shared_ptr<detail::HubState> state);
  ~InProcessTransport() override;
  InProcessTransport(const InProcessTransport&) = delete;
  InProcessTransport& operator=(const InProcessTransport&) = delete;

  bool Open(std::string_view address) override;
  void Send(Channel channel, std::span<const uint8_t> frame) override;
  void Poll(std::vector<TransportEvent>& out) override;
  void Close() override;

  // Fails the link as a loss would: frames in flight either way are lost, this end sees
  // CLOSED(cause) on its next poll and the service sees CLOSED(TIMEOUT).
  void Sever(DisconnectCause cause);
  // The current link; 0 until opened. Opening again after a close starts a new link.
  LinkId Link() const { return link_; }

 private:
  std::shared_ptr<detail::HubState> state_;
  LinkId link_ = 0;
};

}  // namespace td::net
