// SPDX-License-Identifier: MIT
#pragma once
// Links between clients and the room service. A transport moves whole frames made by the
// codec; it knows nothing of their content. Two channels: operations and events travel
// reliably and in order, state streams unreliably (a lost record is not resent; the codec's
// sequence numbers let the receiver drop a record older than one it already has).
//
// The in-process transport (InProcessTransport.h) serves tests and the single-process
// harness; a UDP transport would implement the same two interfaces. The scheme of the
// server address picks which one a client gets (TransportFactory.h).

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/network/NetTypes.h"
#include "platform/network/NetValue.h"

namespace td::net {

enum class Channel : uint8_t {
  RELIABLE = 0,              // ordered, never lost, never duplicated
  UNRELIABLE_SEQUENCED = 1,  // may be lost; never duplicated
};

struct TransportEvent {
  enum class Kind : uint8_t { MESSAGE, CLOSED };
  Kind kind = Kind::MESSAGE;
  Channel channel = Channel::RELIABLE;
  Bytes bytes;                                     // MESSAGE: one frame (unless shared)
  DisconnectCause cause = DisconnectCause::NONE;  // CLOSED: why the link ended
  // MESSAGE: the frame when the service sent one frame to many (ServerTransport::SendShared)
  // and the transport hands it on without a copy; `bytes` is empty then.
  std::shared_ptr<const Bytes> shared;
  // The frame, whichever way it came.
  std::span<const uint8_t> Frame() const { return shared ? std::span<const uint8_t>(*shared) : bytes; }
};

// The client end of a link. Not thread-safe: everything runs on the engine's main thread.
class Transport {
 public:
  virtual ~Transport() = default;
  // Starts a link to the service at address. Frames sent before the link is up are held
  // and sent once it is. Returns false when the address cannot be reached at all (no event
  // follows then); a later failure arrives as a CLOSED event.
  virtual bool Open(std::string_view address) = 0;
  virtual void Send(Channel channel, std::span<const uint8_t> frame) = 0;
  // Appends what arrived since the last poll. After CLOSED no further event comes.
  virtual void Poll(std::vector<TransportEvent>& out) = 0;
  // Ends the link from this side; the peer sees CLOSED with cause NONE. No local event.
  virtual void Close() = 0;
};

using LinkId = uint64_t;

struct ServerTransportEvent {
  enum class Kind : uint8_t { OPENED, MESSAGE, CLOSED };
  Kind kind = Kind::MESSAGE;
  LinkId link = 0;
  Channel channel = Channel::RELIABLE;
  Bytes bytes;
  DisconnectCause cause = DisconnectCause::NONE;
};

// The service end: many links, each named by an id that is never reused.
class ServerTransport {
 public:
  virtual ~ServerTransport() = default;
  virtual void Poll(std::vector<ServerTransportEvent>& out) = 0;
  // Sending on a closed or unknown link does nothing.
  virtual void Send(LinkId link, Channel channel, std::span<const uint8_t> frame) = 0;
  // The same frame for many links (a relay to a room), in one call: a transport that can
  // hand one immutable frame to every recipient overrides this; the others send a copy
  // each. Links that are closed or unknown are skipped.
  virtual void SendShared(std::span<const LinkId> links, Channel channel, const std::shared_ptr<const Bytes>& frame) {
    if (!frame) return;
    for (LinkId link : links) Send(link, channel, *frame);
  }
  void SendShared(LinkId link, Channel channel, const std::shared_ptr<const Bytes>& frame) {
    SendShared(std::span<const LinkId>(&link, 1), channel, frame);
  }
  // Closes a link after the frames already sent on it; the client sees CLOSED(cause).
  // No OPENED/CLOSED event is reported back to the service for a link it closed.
  virtual void CloseLink(LinkId link, DisconnectCause cause) = 0;
};

}  // namespace td::net
