// SPDX-License-Identifier: MIT
#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 (a port the system picks) for the web client tests.
// One thread accepts; each connection is answered on its own thread and closed.
//
// Canned paths:
//   /hello       200 "hello world"
//   /missing     404 "not here" (any unknown path answers the same)
//   /slow        200 "slow body" after SLOW_SECONDS
//   /redirect    302 to /hello
//   /loop        302 to itself (never ends)
//   /to-file     302 to a file:// URL
//   /big         200 with BIG_BYTES bytes and a Content-Length
//   /big-stream  200 with BIG_BYTES bytes and no length (ends when the connection closes)

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace td::test {

class TestHttpServer {
 public:
  static constexpr double SLOW_SECONDS = 1.5;
  static constexpr std::size_t BIG_BYTES = 5000;

  TestHttpServer();
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  bool Started() const { return listenFd_ >= 0; }
  int Port() const { return port_; }
  std::string Url(std::string_view path) const;
  // Requests whose head was read completely.
  int RequestCount() const { return requests_.load(); }

  // A port on 127.0.0.1 that was just free and has nothing listening on it.
  static int ClosedPort();

 private:
  void AcceptLoop();
  void Serve(int fd);

  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::thread acceptThread_;
  std::mutex workersMutex_;
  std::vector<std::thread> workers_;
};

}  // namespace td::test
