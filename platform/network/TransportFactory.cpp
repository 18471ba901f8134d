// SPDX-License-Identifier: MIT
#include "platform/network/TransportFactory.h"

#include "engine/text/Strings.h"
#include "platform/network/RoomServerRegistry.h"

namespace td::net {
namespace {

// Turns address text into a transport that is not yet opened. CreateTransport has
// ParseServerAddress split and check the text, then branches on the scheme. Refusals come back as
// an error string with a null transport, never as an exception thrown here.
bool IsSchemeChar(char c, bool first) {
  if (c >= 'a' && c <= 'z') return true;
  if (first) return false;
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

bool IsNameChar(char c) {
  // Unsigned, so bytes from 0x80 up pass as name characters where char is signed.
  auto u = static_cast<unsigned char>(c);
  return u > 0x20 && u != 0x7f;
}

}  // namespace

AddressResult ParseServerAddress(std::string_view text) {
  AddressResult result;
  if (text.empty()) {
    result.error = "the server address is empty";
    return result;
  }
  size_t separator = text.find("://");
  if (separator == std::string_view::npos) {
    result.error = "the server address " + QuotedForLog(text) + " has no scheme (expected scheme://name)";
    return result;
  }
  std::string_view scheme = text.substr(0, separator);
  std::string_view name = text.substr(separator + 3);
  bool schemeOk = !scheme.empty();
  for (size_t i = 0; i < scheme.size() && schemeOk; ++i) schemeOk = IsSchemeChar(scheme[i], i == 0);
  if (!schemeOk) {
    result.error = "the server address " + QuotedForLog(text) + " has a malformed scheme";
    return result;
  }
  bool nameOk = !name.empty();
  for (size_t i = 0; i < name.size() && nameOk; ++i) nameOk = IsNameChar(name[i]);
  if (!nameOk) {
    result.error = "the server address " + QuotedForLog(text) + " names no server";
    return result;
  }
  result.address = ServerAddress{std::string(scheme), std::string(name)};
  return result;
}

TransportEndpoint CreateTransport(std::string_view address, RoomServerRegistry& servers,
                                  const UdpOptions& options) {
  TransportEndpoint endpoint;
  AddressResult parsed = ParseServerAddress(address);
  if (!parsed.address) {
    endpoint.error = parsed.error;
    return endpoint;
  }
  const ServerAddress& a = *parsed.address;
  if (a.scheme == IN_PROCESS_SCHEME) {
    endpoint.localServer = servers.FindOrCreate(a.name);
    std::unique_ptr<InProcessTransport> transport = endpoint.localServer->Hub().CreateClientTransport();
    // Taken before the move; it points at the object endpoint.transport owns and is valid no
    // longer than that.
    endpoint.inProcessLink = transport.get();
    endpoint.transport = std::move(transport);
    return endpoint;
  }
  if (a.scheme == UDP_SCHEME) {
    // Parsed just to refuse a bad address early with a reason. The result is dropped, because the
    // transport parses the address again in Open.
    if (!ParseUdpEndpoint(a.name)) {
      endpoint.error = "the server address " + QuotedForLog(address) + " is not udp://HOST:PORT";
      return endpoint;
    }
    endpoint.transport = std::make_unique<UdpTransport>(options);
    return endpoint;
  }
  // Transports for other schemes go here.
  endpoint.error = "no transport for the scheme \"" + a.scheme + "\" of the server address " + QuotedForLog(address);
  return endpoint;
}

}  // namespace td::net
