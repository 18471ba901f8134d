// SPDX-License-Identifier: MIT
#pragma once
// The server's figures for a monitoring stack: a small HTTP/1.0 responder on a TCP port
// that answers GET /metrics with the Prometheus text format (everything else with 404).
// Polled from the server loop and never blocking: a scraper gets a moment to send its
// request and read the answer (DEADLINE_SECONDS), then its connection is dropped, and at
// most MAX_CLIENTS are served at once, so a slow or hostile scraper cannot hold up the
// game.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace td::server {

class MetricsEndpoint {
 public:
  static constexpr double DEADLINE_SECONDS = 2.0;
  static constexpr size_t MAX_CLIENTS = 16;
  static constexpr size_t MAX_REQUEST_BYTES = 4096;

  MetricsEndpoint() = default;
  ~MetricsEndpoint();
  MetricsEndpoint(const MetricsEndpoint&) = delete;
  MetricsEndpoint& operator=(const MetricsEndpoint&) = delete;

  // Listens on HOST:PORT (port 0: any free one); false and the reason on failure.
  bool Listen(const std::string& host, uint16_t port, std::string& error);
  uint16_t Port() const { return port_; }
  // Accepts, reads and answers what is ready; body() is asked only when a request for
  // /metrics is complete.
  void Poll(const std::function<std::string()>& body);

 private:
  using Clock = std::chrono::steady_clock;
  struct Client {
    int fd = -1;
    Clock::time_point deadline;
    std::string request;
    std::string response;  // set once the request is complete
    size_t sent = 0;
  };
  bool Serve(Client& client, const std::function<std::string()>& body);  // false: done with it

  int listener_ = -1;
  uint16_t port_ = 0;
  std::vector<Client> clients_;
};

// One figure in the text format: "# HELP", "# TYPE" and "name value" lines.
void AppendMetric(std::string& out, const std::string& name, const char* type, const std::string& help,
                  uint64_t value);

}  // namespace td::server
