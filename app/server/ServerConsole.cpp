// SPDX-License-Identifier: MIT
#include "app/server/ServerConsole.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>

namespace td::server {
namespace {

// Reads operator commands from a descriptor without waiting and turns each line into a
// ConsoleCommand. ReadLines gathers bytes in pending_ across calls and returns whole lines; the
// caller hands each to ParseConsoleLine, which yields a kind with its argument, or REFUSED with a
// reason to print. Once the input ends, fd_ is -1 and later calls return nothing. This limit caps
// pending_: bytes beyond it are dropped up to the next line feed.
constexpr size_t MAX_LINE = 1024;

}  // namespace

std::string ConsoleHelpText() {
  return "commands: status (peers, rooms, figures), rooms (each room and its players), kick NAME (close the "
         "links of the players with that name), quit (stop as SIGTERM does), help";
}

std::optional<ConsoleCommand> ParseConsoleLine(const std::string& line) {
  std::istringstream words(line);
  std::string verb;
  if (!(words >> verb)) return std::nullopt;
  std::string rest;
  // Takes the whole remainder, so a name may contain spaces: "kick Red Fox " gives "Red Fox" once
  // the end is trimmed.
  std::getline(words >> std::ws, rest);
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.pop_back();
  ConsoleCommand c;
  if (verb == "kick") {
    if (rest.empty()) return ConsoleCommand{ConsoleCommand::Kind::REFUSED, "kick needs a player's name"};
    return ConsoleCommand{ConsoleCommand::Kind::KICK, rest};
  }
  const std::pair<const char*, ConsoleCommand::Kind> plain[] = {{"status", ConsoleCommand::Kind::STATUS},
                                                                {"rooms", ConsoleCommand::Kind::ROOMS},
                                                                {"quit", ConsoleCommand::Kind::QUIT},
                                                                {"help", ConsoleCommand::Kind::HELP}};
  for (const auto& [name, kind] : plain) {
    if (verb != name) continue;
    if (!rest.empty()) return ConsoleCommand{ConsoleCommand::Kind::REFUSED, verb + " takes nothing after it"};
    return ConsoleCommand{kind, ""};
  }
  // The echo is cut to 40 bytes and anything outside printable ASCII becomes '?', so control
  // characters are not sent back to the terminal.
  std::string shown = verb.substr(0, 40);
  for (char& ch : shown)
    if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) >= 0x7f) ch = '?';
  return ConsoleCommand{ConsoleCommand::Kind::REFUSED, "unknown command '" + shown + "'; " + ConsoleHelpText()};
}

std::vector<std::string> ServerConsole::ReadLines() {
  std::vector<std::string> lines;
  while (fd_ >= 0) {
    pollfd p{fd_, POLLIN, 0};
    // The zero timeout makes poll return at once. POLLHUP counts as readable so that read gets to
    // report the end of a closed pipe.
    if (poll(&p, 1, 0) <= 0 || !(p.revents & (POLLIN | POLLHUP))) break;
    char buffer[512];
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    // EIO: a background job of an interactive shell reading its terminal (SIGTTIN is
    // ignored so the server is not stopped); the console waits for the foreground.
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EIO)) break;
    if (n <= 0) {
      // A last line without a line feed is still delivered.
      if (!pending_.empty()) lines.push_back(std::move(pending_));
      pending_.clear();
      fd_ = -1;  // the end of the input ends only the console
      break;
    }
    for (ssize_t i = 0; i < n; ++i) {
      if (buffer[i] == '\n') {
        lines.push_back(std::move(pending_));
        // A moved-from string has an unspecified value, so it is cleared before the next line is
        // gathered.
        pending_.clear();
      } else if (pending_.size() < MAX_LINE) {
        pending_ += buffer[i];
      }
    }
  }
  return lines;
}

}  // namespace td::server
