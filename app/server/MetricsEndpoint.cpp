// SPDX-License-Identifier: MIT
#include "app/server/MetricsEndpoint.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace td::server {
namespace {

// Answers HTTP requests over non-blocking sockets, a little at each call. Listen opens the port;
// each Poll then accepts new connections and passes its clients to Serve, which gathers the
// request, builds the response once and sends as much as the socket takes. Unfinished work stays
// in the Client entry for the next Poll, and the entry is closed and erased when Serve returns
// false or its deadline has passed. AppendMetric stands apart and formats text that a body()
// callback can return.
bool MakeNonBlocking(int fd) {
  int flags = fcntl(fd, F_GETFL, 0);
  return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

std::string Response(const char* status, const char* type, const std::string& body) {
  return std::string("HTTP/1.0 ") + status + "\r\nContent-Type: " + type +
         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace

void AppendMetric(std::string& out, const std::string& name, const char* type, const std::string& help,
                  uint64_t value) {
  out += "# HELP " + name + " " + help + "\n# TYPE " + name + " " + type + "\n" + name + " " +
         std::to_string(value) + "\n";
}

MetricsEndpoint::~MetricsEndpoint() {
  for (Client& c : clients_) close(c.fd);
  if (listener_ >= 0) close(listener_);
}

bool MetricsEndpoint::Listen(const std::string& host, uint16_t port, std::string& error) {
  addrinfo hints{};
  // IPv4 only, which the sockaddr_in read back below relies on.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE;
  addrinfo* found = nullptr;
  std::string service = std::to_string(port);
  if (int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0 || !found) {
    error = "the metrics address " + host + " cannot be resolved: " + gai_strerror(rc);
    return false;
  }
  int fd = socket(found->ai_family, found->ai_socktype, 0);
  int yes = 1;
  // SO_REUSEADDR must be set before bind; it lets a restarted server take the port while old
  // connections linger in TIME_WAIT.
  bool ok = fd >= 0 && setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) == 0 &&
            bind(fd, found->ai_addr, found->ai_addrlen) == 0 && listen(fd, 16) == 0 && MakeNonBlocking(fd);
  freeaddrinfo(found);
  if (!ok) {
    error = "cannot listen for metrics on " + host + ":" + service + ": " + std::strerror(errno);
    if (fd >= 0) close(fd);
    return false;
  }
  sockaddr_in bound{};
  socklen_t length = sizeof bound;
  // With port 0 the system picks the port, so the real one is read back for Port().
  getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
  port_ = ntohs(bound.sin_port);
  listener_ = fd;
  return true;
}

void MetricsEndpoint::Poll(const std::function<std::string()>& body) {
  if (listener_ < 0) return;
  // When the table is full, further connections wait in the listen backlog until a slot is free.
  while (clients_.size() < MAX_CLIENTS) {
    int fd = accept(listener_, nullptr, nullptr);
    if (fd < 0) break;
    if (!MakeNonBlocking(fd)) {
      close(fd);
      continue;
    }
    // The deadline runs from the accept and covers the whole exchange: 2.0 * 1000 gives 2000 ms,
    // and progress does not extend it.
    clients_.push_back(Client{fd, Clock::now() + std::chrono::milliseconds(static_cast<int>(DEADLINE_SECONDS * 1000)),
                              {}, {}, 0});
  }
  const auto now = Clock::now();
  for (size_t i = 0; i < clients_.size();) {
    Client& c = clients_[i];
    if (now > c.deadline || !Serve(c, body)) {
      close(c.fd);
      // Erasing moves the next client into slot i, so i advances only when the client is kept.
      clients_.erase(clients_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

bool MetricsEndpoint::Serve(Client& c, const std::function<std::string()>& body) {
  // A response that is already set means the request was read in full, so a later call goes
  // straight to sending the rest.
  if (c.response.empty()) {
    char buffer[1024];
    for (;;) {
      ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
      if (n > 0) {
        c.request.append(buffer, static_cast<size_t>(n));
        if (c.request.size() > MAX_REQUEST_BYTES) return false;
        continue;
      }
      if (n == 0) return false;  // closed before the request was whole
      if (errno == EAGAIN || errno == EWOULDBLOCK) break;
      return false;
    }
    size_t end = c.request.find("\r\n\r\n");
    if (end == std::string::npos) end = c.request.find("\n\n");
    if (end == std::string::npos) return true;  // more to come
    std::string line = c.request.substr(0, c.request.find_first_of("\r\n"));
    // The space after the path keeps "/metricsx" from matching; the second form is a request line
    // without a protocol version.
    if (line.rfind("GET /metrics ", 0) == 0 || line == "GET /metrics") {
      c.response = Response("200 OK", "text/plain; version=0.0.4; charset=utf-8", body());
    } else {
      c.response = Response("404 Not Found", "text/plain; charset=utf-8", "only /metrics is served\n");
    }
  }
  while (c.sent < c.response.size()) {
    // MSG_NOSIGNAL makes a connection closed by the peer an error return instead of a SIGPIPE,
    // which by default ends the process.
    ssize_t n = send(c.fd, c.response.data() + c.sent, c.response.size() - c.sent, MSG_NOSIGNAL);
    if (n > 0) {
      c.sent += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    return false;
  }
  return false;  // answered: HTTP/1.0 closes
}

}  // namespace td::server
