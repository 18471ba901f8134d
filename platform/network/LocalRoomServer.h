// SPDX-License-Identifier: MIT
#pragma once
// A room service running inside this process, with its in-process hub and its own log:
// what the game's applications connect to in tests, in the single-process harness and in
// headless runs. A settings file naming Address() reaches it.
//
// Pumping: the service has no thread of its own. Every NetworkService attached to a server
// pumps it at the start of its application's frame, just before its own client, so with
// several applications stepped in turn the service runs once per application frame and a
// request sent in one frame is answered on the sender's next frame. Pumping more often is
// harmless (each pump handles what has arrived since the last one).
//
// There is no process-wide server: applications share one only when each is given it.
// Single-threaded, like the rest of the networking layer.

#include <memory>
#include <string>

#include "engine/log/Log.h"
#include "platform/network/InProcessTransport.h"
#include "platform/network/RoomService.h"

namespace td::net {

class LocalRoomServer {
 public:
  explicit LocalRoomServer(ServiceSettings settings = {},
                           std::string address = IN_PROCESS_DEFAULT_ADDRESS);
  LocalRoomServer(const LocalRoomServer&) = delete;
  LocalRoomServer& operator=(const LocalRoomServer&) = delete;

  const std::string& Address() const { return hub_.Address(); }
  InProcessHub& Hub() { return hub_; }
  RoomService& Service() { return service_; }
  Log& GetLog() { return log_; }

  // Networked templates the service accepts (see RoomService::RegisterTemplate).
  void RegisterTemplate(const std::string& resourceName, int viewCount = 1) {
    service_.RegisterTemplate(resourceName, viewCount);
  }
  void Pump() { service_.Pump(); }

 private:
  // Declaration order is destruction order reversed: the service closes its links through
  // the hub and logs, so both must outlive it.
  Log log_;
  InProcessHub hub_;
  RoomService service_;
};

}  // namespace td::net
