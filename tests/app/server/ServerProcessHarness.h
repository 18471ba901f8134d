// SPDX-License-Identifier: MIT
#pragma once
// towndrive-server and its clients as separate processes on 127.0.0.1: the server is the
// built executable on a free port, each client a forked process of the test. Every wait
// is bounded.

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

namespace td::server::testing {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline constexpr const char* APP_ID = "towndrive-test";
inline constexpr uint32_t MAX_MESSAGE_BYTES = 131072;

inline std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Waits for the child to end; kills it at the deadline. Its exit code, or -1 when it had
// to be killed or did not exit normally.
inline int WaitExit(pid_t pid, std::chrono::milliseconds limit, const std::function<void()>& meanwhile = {}) {
  auto deadline = Clock::now() + limit;
  for (;;) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done < 0) return -1;
    if (Clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    if (meanwhile) meanwhile();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Runs body in a forked process; its return value is the process's exit code.
inline pid_t ForkProcess(const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  return pid;
}

// The counters of every "Figures:" line of a log, summed: "malformed", "oversized",
// "streams", "slow peers", "full".
inline std::map<std::string, uint64_t> RefusedFigures(const std::string& log) {
  std::map<std::string, uint64_t> sums;
  static const std::regex field("(malformed|oversized|streams|slow peers|full) ([0-9]+)");
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    size_t at = line.find("refused: ");
    if (line.find("Figures: ") == std::string::npos || at == std::string::npos) continue;
    std::string tail = line.substr(at);
    for (std::sregex_iterator it(tail.begin(), tail.end(), field), end; it != end; ++it)
      sums[(*it)[1]] += std::stoull((*it)[2]);
  }
  return sums;
}

class ServerProcess {
 public:
  // With `console`, the server's stdin is a pipe the test writes commands into (Say) and its
  // stdout, where the answers go, a file (ConsoleText).
  explicit ServerProcess(const std::string& name, uint32_t timeoutMs, bool console = false) {
    dir_ = fs::temp_directory_path() / ("towndrive-server-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(dir_ / "settings.json") << "{\"applicationId\": \"" << APP_ID
                                          << "\", \"serverAddress\": \"udp://127.0.0.1:1\", \"connectionTimeoutMs\": "
                                          << timeoutMs << ", \"maxMessageBytes\": " << MAX_MESSAGE_BYTES << "}";
    const std::string settings = (dir_ / "settings.json").string(), log = LogPath().string();
    int pipeFds[2] = {-1, -1};
    if (console && pipe(pipeFds) != 0) ADD_FAILURE() << "no pipe for the console";
    pid_ = fork();
    if (pid_ == 0) {
      if (console) {
        dup2(pipeFds[0], STDIN_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        if (FILE* out = std::freopen((dir_ / "console.txt").c_str(), "w", stdout)) std::setvbuf(out, nullptr, _IOLBF, 0);
      }
      // Under the address sanitizer freed memory is held back for a while, which would read
      // as growth in the memory figures; a small hold keeps them about live memory.
      const char* asan = getenv("ASAN_OPTIONS");
      std::string options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "quarantine_size_mb=1";
      setenv("ASAN_OPTIONS", options.c_str(), 1);
      execl(TOWNDRIVE_SERVER, "towndrive-server", "--port", "0", "--bind", "127.0.0.1", "--settings",
            settings.c_str(), "--log", log.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    if (console) {
      close(pipeFds[0]);
      console_ = pipeFds[1];
    }
    // The log names the port it took.
    static const std::regex listening("Listening on udp://127\\.0\\.0\\.1:([0-9]+)");
    auto deadline = Clock::now() + std::chrono::seconds(10);
    std::smatch m;
    while (Clock::now() < deadline) {
      std::string text = Log();
      if (std::regex_search(text, m, listening)) {
        port_ = static_cast<uint16_t>(std::stoi(m[1]));
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_NE(port_, 0) << "the server did not start:\n" << Log();
  }
  ~ServerProcess() {
    if (console_ >= 0) close(console_);
    if (pid_ > 0) Kill();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  uint16_t Port() const { return port_; }
  // One console line (a newline is added).
  void Say(const std::string& line) {
    const std::string text = line + "\n";
    EXPECT_EQ(write(console_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  std::string ConsoleText() const { return ReadText(dir_ / "console.txt"); }
  // Waits until the console's output holds `text`; false at the deadline.
  bool ConsoleShows(const std::string& text) const {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
      if (ConsoleText().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  // Waits for the server to exit by itself; the exit code (-1 when it had to be killed).
  int WaitForExit() {
    int code = WaitExit(pid_, std::chrono::seconds(10));
    pid_ = -1;
    return code;
  }
  std::string Address() const { return "udp://127.0.0.1:" + std::to_string(port_); }
  fs::path LogPath() const { return dir_ / "server.log"; }
  std::string Log() const { return ReadText(LogPath()); }

  // SIGTERM, as an operator stops it; the exit code (-1 when it had to be killed).
  int Stop() {
    kill(pid_, SIGTERM);
    int code = WaitExit(pid_, std::chrono::seconds(10));
    pid_ = -1;
    return code;
  }
  void Kill() {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  // A kB figure of /proc/PID/status ("VmRSS", "VmHWM"), or -1.
  long MemoryKb(const std::string& field) const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(in, line);)
      if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    return -1;
  }

 private:
  fs::path dir_;
  pid_t pid_ = -1;
  uint16_t port_ = 0;
  int console_ = -1;
};

}  // namespace td::server::testing
