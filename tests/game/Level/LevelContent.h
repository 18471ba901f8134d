// SPDX-License-Identifier: MIT
#pragma once
// Test helpers for a level's outside world: a one-shot local web server and a copy of the
// game's content with the connection check pointed at it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace game::test {

// Answers one HTTP request on 127.0.0.1 with the given status line.
class OneShotHttpServer {
 public:
  explicit OneShotHttpServer(const char* status) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(fd_, 1);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this, response = std::string("HTTP/1.1 ") + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"] {
      int client = accept(fd_, nullptr, nullptr);
      if (client < 0) return;
      char buffer[2048];
      (void)recv(client, buffer, sizeof buffer, 0);
      (void)send(client, response.data(), response.size(), 0);
      close(client);
    });
  }
  ~OneShotHttpServer() {
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/generate_204"; }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

// The game's content with the connection check pointed at `address`.
class ContentCopy {
 public:
  explicit ContentCopy(const std::string& address)
      : dir_(std::filesystem::temp_directory_path() /
             ("td-level-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++))) {
    std::filesystem::copy(TOWNDRIVE_CONTENT_DIR, dir_, std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(dir_ / "Level");
    std::ofstream(dir_ / "Level" / "ConnectionCheck.json")
        << R"({"type": "ConnectionCheckSettings", "address": ")" << address << R"(", "timeoutSeconds": 5})";
  }
  ~ContentCopy() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string Dir() const { return dir_.string(); }

 private:
  static inline int counter_ = 0;
  std::filesystem::path dir_;
};

}  // namespace game::test
