// SPDX-License-Identifier: MIT
// The room arena (RoomArena.h) over UDP on 127.0.0.1: the attacker is a real ENet client
// of the transport's service end, so its frames also meet the size check, the per-address
// limit and ENet's own handling of closes and reconnects before the service sees them.
// A pump waits (a bounded time) until every frame the attacker sent has arrived or been
// dropped, so one input plays the same way each time.

#include <chrono>
#include <cstdlib>

#include "fuzz/RoomArena.h"
#include "platform/network/UdpTransport.h"

namespace {

using namespace td::net;
using Clock = std::chrono::steady_clock;

// Counts what a link sent, so a pump knows how much the service must have seen. ENet
// moves only while the client is polled, so the net polls it while waiting and keeps what
// arrived for the arena's own poll.
class CountedLink : public Transport {
 public:
  CountedLink(UdpOptions options, uint64_t& sent) : inner_(options), sent_(sent) {}
  bool Open(std::string_view address) override { return inner_.Open(address); }
  void Send(Channel channel, std::span<const uint8_t> frame) override {
    ++sent_;
    inner_.Send(channel, frame);
  }
  void Poll(std::vector<TransportEvent>& out) override {
    Service();
    for (TransportEvent& e : held_) out.push_back(std::move(e));
    held_.clear();
  }
  void Close() override { inner_.Close(); }
  void Service() { inner_.Poll(held_); }

 private:
  UdpTransport inner_;
  uint64_t& sent_;
  std::vector<TransportEvent> held_;
};

class UdpNet : public td::fuzz::ArenaNet {
 public:
  UdpNet() : udp_(Options()), service_(log_, udp_, td::fuzz::ArenaSettings()) {
    if (!udp_.Listen("127.0.0.1", 0, 8)) std::abort();
  }
  ~UdpNet() override { udp_.Shutdown(); }
  RoomService& Service() override { return service_; }
  td::Log& GetLog() override { return log_; }
  // The arena owns the link and drops the one before, which ends it as a vanishing
  // client would; the net keeps a pointer to poll the newest while waiting.
  std::unique_ptr<Transport> OpenLink() override {
    Settle();
    auto link = std::make_unique<CountedLink>(Options(), sent_);
    link->Open("udp://127.0.0.1:" + std::to_string(udp_.Port()));
    current_ = link.get();
    return link;
  }
  void Pump() override {
    Settle();
    service_.Pump();
  }

 private:
  static UdpOptions Options() {
    UdpOptions o;
    o.maxMessageBytes = td::fuzz::ArenaSettings().limits.maxMessageBytes;
    o.timeoutMs = 1000;
    o.maxLinksPerAddress = 4;
    return o;
  }
  uint64_t Arrived() const { return udp_.Stats().framesIn + udp_.Stats().oversizedDropped; }
  // Until the service end has taken in (or dropped as oversized) every frame sent, or
  // nothing more came for a while: frames sent on a link the service had closed never
  // arrive, and are not waited for again.
  void Settle() {
    const auto deadline = Clock::now() + std::chrono::milliseconds(300);
    auto lastArrival = Clock::now();
    uint64_t arrived = Arrived();
    while (arrived < sent_ && Clock::now() < deadline && Clock::now() - lastArrival < std::chrono::milliseconds(20)) {
      udp_.Wait(1);
      service_.Pump();
      if (current_) current_->Service();
      if (Arrived() != arrived) {
        arrived = Arrived();
        lastArrival = Clock::now();
      }
    }
    sent_ = arrived;
  }

  td::Log log_;
  UdpServerTransport udp_;
  RoomService service_;
  uint64_t sent_ = 0;
  CountedLink* current_ = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UdpNet net;
  td::fuzz::Play(net, data, size);
  return 0;
}
