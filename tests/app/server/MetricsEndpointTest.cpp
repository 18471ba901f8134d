// SPDX-License-Identifier: MIT
// The figures endpoint: answers a scrape in the Prometheus text format, refuses other paths,
// and a scraper that connects and says nothing neither blocks the loop nor stays for ever.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>

#include "app/server/MetricsEndpoint.h"

namespace td::server {
namespace {

using Clock = std::chrono::steady_clock;

int ConnectTo(uint16_t port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  return fd;
}

// Sends the request and polls the endpoint until the answer is complete (the server closes).
std::string Scrape(MetricsEndpoint& endpoint, const std::string& request) {
  int fd = ConnectTo(endpoint.Port());
  send(fd, request.data(), request.size(), 0);
  std::string answer;
  auto end = Clock::now() + std::chrono::seconds(5);
  timeval tick{0, 10'000};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tick, sizeof tick);
  while (Clock::now() < end) {
    endpoint.Poll([] {
      std::string body;
      AppendMetric(body, "towndrive_server_peers", "gauge", "Links open now.", 3);
      return body;
    });
    char buffer[4096];
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n > 0) answer.append(buffer, static_cast<size_t>(n));
    if (n == 0) break;
  }
  close(fd);
  return answer;
}

TEST(MetricsEndpoint, AnswersAScrapeInTheTextFormatAndOnlyAtItsPath) {
  MetricsEndpoint endpoint;
  std::string error;
  ASSERT_TRUE(endpoint.Listen("127.0.0.1", 0, error)) << error;
  std::string answer = Scrape(endpoint, "GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_EQ(answer.rfind("HTTP/1.0 200 OK\r\n", 0), 0u) << answer;
  EXPECT_NE(answer.find("Content-Type: text/plain; version=0.0.4"), std::string::npos);
  EXPECT_NE(answer.find("\r\n\r\n# HELP towndrive_server_peers Links open now.\n"
                        "# TYPE towndrive_server_peers gauge\ntowndrive_server_peers 3\n"),
            std::string::npos)
      << answer;
  EXPECT_EQ(Scrape(endpoint, "GET / HTTP/1.0\r\n\r\n").rfind("HTTP/1.0 404", 0), 0u);
}

TEST(MetricsEndpoint, ASilentScraperHoldsUpNobodyAndIsDropped) {
  MetricsEndpoint endpoint;
  std::string error;
  ASSERT_TRUE(endpoint.Listen("127.0.0.1", 0, error)) << error;
  int silent = ConnectTo(endpoint.Port());
  // Another scraper is answered while the silent one still holds its connection.
  EXPECT_NE(Scrape(endpoint, "GET /metrics HTTP/1.0\r\n\r\n").find("towndrive_server_peers 3"), std::string::npos);
  timeval tick{0, 10'000};
  setsockopt(silent, SOL_SOCKET, SO_RCVTIMEO, &tick, sizeof tick);
  char byte = 0;
  ssize_t got = -1;
  auto end = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < end && got != 0) {
    endpoint.Poll([] { return std::string(); });
    got = recv(silent, &byte, 1, 0);
  }
  close(silent);
  EXPECT_EQ(got, 0) << "the silent scraper was never dropped";
}

}  // namespace
}  // namespace td::server
