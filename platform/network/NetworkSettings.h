// SPDX-License-Identifier: MIT
#pragma once
// The client's stored connection settings, read from a settings asset under content/
// (Network/NetworkSettings.json). The application id is sent to the service and never
// written to any log.

#include <optional>
#include <string>
#include <string_view>

#include "platform/network/Codec.h"

namespace td::net {

struct NetworkSettings {
  std::string applicationId;
  std::string serverAddress;  // "scheme://name"; the scheme picks the transport (TransportFactory.h)
  // "redis://HOST:PORT[/DB]" of a lobby shared by several servers; empty: none, connect to
  // serverAddress only (ServerDirectory.h).
  std::string lobbyAddress;
  // Stream records each owned view sends per second; clamped to 1..60.
  int streamRate = 10;
  // A link silent this long is lost (transports that reach another process); 500..60000.
  uint32_t connectionTimeoutMs = 5000;
  CodecLimits limits;
  // Read by towndrive-server only, for what one peer may cost it (RoomService.h,
  // UdpTransport.h): networked objects per player and per room, how long a link may stay
  // without an accepted Connect, and links from one IP address at once.
  uint32_t maxObjectsPerPlayer = 32;
  uint32_t maxObjectsPerRoom = 256;
  uint32_t connectWithinMs = 5000;  // 500..60000
  uint32_t maxLinksPerAddress = 16;
};

struct SettingsResult {
  std::optional<NetworkSettings> settings;
  std::string error;  // why the text was refused; never contains the application id
};

// Fields: "applicationId" and "serverAddress" (non-empty strings, required), "lobbyAddress"
// (a string, optional), "streamRate",
// "connectionTimeoutMs", "maxMessageBytes", "maxPlayerPropertyBytes", "maxRoomPropertyBytes", "maxObjectsPerPlayer",
// "maxObjectsPerRoom", "connectWithinMs", "maxLinksPerAddress" (positive integers, optional; out-of-range values are clamped and the clamp is reported in `warning`).
// Unknown fields are ignored. Never throws.
SettingsResult ParseNetworkSettings(std::string_view json, std::string* warning = nullptr);
SettingsResult LoadNetworkSettings(const std::string& path, std::string* warning = nullptr);

// content/Network/NetworkSettings.json of this build.
std::string DefaultNetworkSettingsPath();

}  // namespace td::net
