// SPDX-License-Identifier: MIT
#pragma once
// Where a client's transport comes from: the scheme of the server address picks it.
//
//   inproc://NAME   the in-process transport of the LocalRoomServer registered under NAME in
//                   the application's RoomServerRegistry (one of its own when none was)
//   udp://HOST:PORT a UDP link to a room server in another process (UdpTransport.h)
//
// An address is "scheme://name": a scheme of lower-case letters, digits, '+', '-' or '.'
// starting with a letter, and a non-empty name without spaces or control characters.
// Anything else, and any scheme without a transport here, is refused with a reason that
// the caller logs; the client then fails to connect the ordinary way. A transport for
// another scheme (a socket one) is added in CreateTransport and nowhere else.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/network/InProcessTransport.h"
#include "platform/network/LocalRoomServer.h"
#include "platform/network/Transport.h"
#include "platform/network/UdpTransport.h"

namespace td::net {

class RoomServerRegistry;

inline constexpr std::string_view IN_PROCESS_SCHEME = "inproc";

struct ServerAddress {
  std::string scheme;
  std::string name;  // everything after "://"
};

struct AddressResult {
  std::optional<ServerAddress> address;
  std::string error;  // why the text is not an address
};

AddressResult ParseServerAddress(std::string_view text);

// A client's end of a link, ready to be opened with the address it was made for.
struct TransportEndpoint {
  std::unique_ptr<Transport> transport;  // null when refused
  // The in-process server behind the link, which the owner pumps each frame; null for
  // transports that reach a server outside the process.
  std::shared_ptr<LocalRoomServer> localServer;
  InProcessTransport* inProcessLink = nullptr;  // the transport, when it is an in-process one
  std::string error;                            // why no transport was made
};

// options apply to transports that reach a server outside the process.
TransportEndpoint CreateTransport(std::string_view address, RoomServerRegistry& servers,
                                  const UdpOptions& options = {});

}  // namespace td::net
