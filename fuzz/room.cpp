// SPDX-License-Identifier: MIT
// The room arena (RoomArena.h) over the in-process transport: the attacker's frames reach
// the service exactly as sent, one pump later.

#include "fuzz/RoomArena.h"
#include "platform/network/InProcessTransport.h"
#include "platform/network/LocalRoomServer.h"

namespace {

using namespace td::net;

class InProcessNet : public td::fuzz::ArenaNet {
 public:
  InProcessNet() : server_(td::fuzz::ArenaSettings(), "inproc://fuzz-room") {}
  RoomService& Service() override { return server_.Service(); }
  td::Log& GetLog() override { return server_.GetLog(); }
  std::unique_ptr<Transport> OpenLink() override {
    std::unique_ptr<InProcessTransport> link = server_.Hub().CreateClientTransport();
    link->Open(server_.Address());
    return link;
  }
  void Pump() override { server_.Pump(); }

 private:
  LocalRoomServer server_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  InProcessNet net;
  td::fuzz::Play(net, data, size);
  return 0;
}
