// SPDX-License-Identifier: MIT
#include "TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace td::test {
namespace {

// Returns a socket that is bound but not yet listening, or -1. The caller owns the descriptor and
// must close it.
int BindLoopback() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port, which LocalPort reads back.
  address.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Returns 0 on failure. The port is stored in network byte order, hence ntohs.
int LocalPort(int fd) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  return ntohs(address.sin_port);
}

void SendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    // send may take just part of the data, so the loop continues with the rest. Without
    // MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE and by default end the test
    // process.
    const ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent <= 0) return;  // the client went away (an aborted or timed-out request)
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
}

// extraHeaders must end each of its lines with CRLF, since the blank line that closes the head
// follows it directly. Without a length, the client finds the end of the body by the connection
// closing.
std::string Response(int status, std::string_view reason, std::string_view body,
                     std::string_view extraHeaders = {}, bool withLength = true) {
  std::string out = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) + "\r\n";
  out += "Content-Type: text/plain\r\nConnection: close\r\n";
  if (withLength) out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  out += extraHeaders;
  out += "\r\n";
  out += body;
  return out;
}

std::string Redirect(std::string_view location) {
  return Response(302, "Found", "", "Location: " + std::string(location) + "\r\n");
}

}  // namespace

TestHttpServer::TestHttpServer() {
  listenFd_ = BindLoopback();
  if (listenFd_ < 0) return;
  if (::listen(listenFd_, 16) != 0) {
    ::close(listenFd_);
    listenFd_ = -1;
    return;
  }
  port_ = LocalPort(listenFd_);
  // Started last, once listenFd_ and port_ are set. If binding or listening failed, no thread runs
  // and listenFd_ is -1.
  acceptThread_ = std::thread([this] { AcceptLoop(); });
}

TestHttpServer::~TestHttpServer() {
  stop_ = true;
  // Joined before the workers are collected, so no new worker can be added after the swap. The
  // listening socket is closed last, when no thread polls it any more.
  if (acceptThread_.joinable()) acceptThread_.join();
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(workersMutex_);
    workers.swap(workers_);
  }
  for (auto& worker : workers) worker.join();
  if (listenFd_ >= 0) ::close(listenFd_);
}

std::string TestHttpServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

// Binding without listening yields a port number that was just free, so a connection to it is
// normally refused. Returns 0 if no socket could be bound.
int TestHttpServer::ClosedPort() {
  const int fd = BindLoopback();
  if (fd < 0) return 0;
  const int port = LocalPort(fd);
  ::close(fd);
  return port;
}

void TestHttpServer::AcceptLoop() {
  while (!stop_) {
    pollfd waiting{listenFd_, POLLIN, 0};
    // The 20 ms timeout bounds how long a stop request goes unnoticed.
    if (::poll(&waiting, 1, 20) <= 0) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard lock(workersMutex_);
    // One thread per connection, so a slow response does not hold up others. The thread owns fd
    // and closes it on whichever path Serve returns.
    workers_.emplace_back([this, fd] {
      Serve(fd);
      ::close(fd);
    });
  }
}

void TestHttpServer::Serve(int fd) {
  // Read the request head, waiting at most two seconds in total.
  std::string head;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // A blank line ends the head. The size is tested before each read of up to 2048 bytes, so the
  // head can slightly exceed 16384.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
    if (stop_ || std::chrono::steady_clock::now() > deadline) return;
    pollfd waiting{fd, POLLIN, 0};
    if (::poll(&waiting, 1, 20) <= 0) continue;
    char buffer[2048];
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) return;
    head.append(buffer, static_cast<std::size_t>(got));
  }
  // For "GET /hello HTTP/1.1" the spaces are at 3 and 10, so the path is the 6 characters from
  // index 4.
  const std::size_t pathStart = head.find(' ');
  const std::size_t pathEnd = head.find(' ', pathStart + 1);
  if (pathStart == std::string::npos || pathEnd == std::string::npos) return;
  const std::string path = head.substr(pathStart + 1, pathEnd - pathStart - 1);
  // Counted before the response is chosen, so unknown paths and each followed redirect count as
  // well.
  ++requests_;

  std::string response;
  if (path == "/hello") {
    response = Response(200, "OK", "hello world");
  } else if (path == "/slow") {
    const auto ready = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(static_cast<int>(SLOW_SECONDS * 1000));
    // Sleeps in 10 ms slices so that the destructor need not wait out the whole delay.
    while (std::chrono::steady_clock::now() < ready) {
      if (stop_) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    response = Response(200, "OK", "slow body");
  } else if (path == "/redirect") {
    response = Redirect("/hello");
  } else if (path == "/loop") {
    response = Redirect("/loop");
  } else if (path == "/to-file") {
    response = Redirect("file:///etc/hostname");
  } else if (path == "/big") {
    response = Response(200, "OK", std::string(BIG_BYTES, 'x'));
  } else if (path == "/big-stream") {
    // The same body as /big but with no Content-Length, so the client learns its size only as the
    // bytes arrive.
    response = Response(200, "OK", std::string(BIG_BYTES, 'x'), {}, false);
  } else {
    response = Response(404, "Not Found", "not here");
  }
  SendAll(fd, response);
  ::shutdown(fd, SHUT_WR);
}

}  // namespace td::test
