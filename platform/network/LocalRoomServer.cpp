#include "platform/network/LocalRoomServer.h"

namespace td::net {

namespace {
std::shared_ptr<LocalRoomServer>& DefaultSlot() {
  static std::shared_ptr<LocalRoomServer> server;
  return server;
}
}  // namespace

LocalRoomServer::LocalRoomServer(ServiceSettings settings, std::string address)
    : hub_(std::move(address), settings.seed), service_(log_, hub_, std::move(settings)) {}

std::shared_ptr<LocalRoomServer> LocalRoomServer::ProcessDefault() {
  std::shared_ptr<LocalRoomServer>& slot = DefaultSlot();
  if (!slot) slot = std::make_shared<LocalRoomServer>();
  return slot;
}

void LocalRoomServer::ResetProcessDefault() { DefaultSlot() = std::make_shared<LocalRoomServer>(); }

}  // namespace td::net
