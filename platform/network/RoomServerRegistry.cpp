// SPDX-License-Identifier: MIT
#include "platform/network/RoomServerRegistry.h"

#include "platform/network/TransportFactory.h"

namespace td::net {

bool RoomServerRegistry::Register(std::shared_ptr<LocalRoomServer> server) {
  if (!server) return false;
  // The key comes from the server's own address, so it cannot be registered under a different
  // name.
  AddressResult address = ParseServerAddress(server->Address());
  if (!address.address || address.address->scheme != IN_PROCESS_SCHEME) return false;
  servers_[address.address->name] = std::move(server);
  return true;
}

std::shared_ptr<LocalRoomServer> RoomServerRegistry::Find(std::string_view name) const {
  // The map's std::less<> comparator allows a lookup by string_view without building a string.
  auto it = servers_.find(name);
  return it == servers_.end() ? nullptr : it->second;
}

// A server made here is stored, so later calls with that name share it, and Register can still
// replace it.
std::shared_ptr<LocalRoomServer> RoomServerRegistry::FindOrCreate(std::string_view name) {
  auto it = servers_.find(name);
  if (it != servers_.end()) return it->second;
  auto server = std::make_shared<LocalRoomServer>(ServiceSettings{},
                                                  std::string(IN_PROCESS_SCHEME) + "://" + std::string(name));
  servers_.emplace(std::string(name), server);
  return server;
}

}  // namespace td::net
