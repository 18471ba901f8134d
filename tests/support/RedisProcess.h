// SPDX-License-Identifier: MIT
#pragma once
// A redis-server of the test's own on a free loopback port, without persistence, stopped
// (SIGKILL) when the object goes or the test process dies. Started() is false, with the
// reason in Error(), when the binary is missing or never answered.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/lobby/RedisConnection.h"

namespace td::test {

class RedisProcess {
 public:
  RedisProcess() {
    port_ = FreePort();
    std::string port = std::to_string(port_);
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);  // gone with the test, even when it crashes
      int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
      std::vector<const char*> argv{"redis-server", "--port", port.c_str(), "--bind", "127.0.0.1", "--save", "",
                                    "--appendonly", "no", "--loglevel", "warning", nullptr};
      execvp(argv[0], const_cast<char* const*>(argv.data()));
      _exit(127);
    }
    lobby::RedisConnection probe(Address(), 200);
    for (int i = 0; i < 100; ++i) {
      std::vector<lobby::RedisReply> replies;
      std::string error;
      if (probe.Run({{"PING"}}, replies, error) && replies[0].text == "PONG") {
        started_ = true;
        return;
      }
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        error_ = "redis-server did not run (scripts/packages.txt installs it)";
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    error_ = "redis-server did not answer on port " + port;
  }
  ~RedisProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  RedisProcess(const RedisProcess&) = delete;
  RedisProcess& operator=(const RedisProcess&) = delete;

  bool Started() const { return started_; }
  const std::string& Error() const { return error_; }
  uint16_t Port() const { return port_; }
  lobby::LobbyAddress Address() const { return lobby::LobbyAddress{"127.0.0.1", port_, 0}; }
  std::string Url() const { return "redis://127.0.0.1:" + std::to_string(port_); }

  // A port nobody listens on now (taken from the kernel, then let go).
  static uint16_t FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
  }

 private:
  uint16_t port_ = 0;
  pid_t pid_ = -1;
  bool started_ = false;
  std::string error_;
};

}  // namespace td::test
