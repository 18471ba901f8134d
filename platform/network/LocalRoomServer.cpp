// SPDX-License-Identifier: MIT
#include "platform/network/LocalRoomServer.h"

namespace td::net {

// The hub is built first, so settings.seed is read before settings is moved into the service.
LocalRoomServer::LocalRoomServer(ServiceSettings settings, std::string address)
    : hub_(std::move(address), settings.seed), service_(log_, hub_, std::move(settings)) {}

}  // namespace td::net
