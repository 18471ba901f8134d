// SPDX-License-Identifier: MIT
#pragma once
// The in-process room servers one application can reach, by name: the address
// "inproc://NAME" reaches the server registered here under NAME. A per-application service,
// so two applications in one process meet only when both were given the same server
// (Register with one shared LocalRoomServer); a name nobody registered gets a server of
// this application's own on first use.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Service.h"
#include "platform/network/LocalRoomServer.h"

namespace td::net {

class RoomServerRegistry final : public td::Service {
 public:
  // Registers the server under the name in its address, replacing whatever had that name.
  // False (nothing changes) for a null server or one whose address is not "inproc://NAME".
  bool Register(std::shared_ptr<LocalRoomServer> server);
  // The server registered under name, or null.
  std::shared_ptr<LocalRoomServer> Find(std::string_view name) const;
  // The server registered under name; a new one of this application's when there is none.
  std::shared_ptr<LocalRoomServer> FindOrCreate(std::string_view name);

 private:
  std::map<std::string, std::shared_ptr<LocalRoomServer>, std::less<>> servers_;
};

}  // namespace td::net
