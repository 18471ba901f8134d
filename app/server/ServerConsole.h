// SPDX-License-Identifier: MIT
#pragma once
// The operator's console of towndrive-server: commands read line by line from a file
// descriptor (stdin), without ever blocking the serving loop. The end of the input (stdin
// from /dev/null under a service manager) only ends the console, never the server.
//
//   status       peers, rooms and the figures since the start
//   rooms        each room with its players
//   kick NAME    close the links of the players with that name
//   quit         stop as SIGTERM does
//   help         the commands

#include <optional>
#include <string>
#include <vector>

namespace td::server {

struct ConsoleCommand {
  enum class Kind { STATUS, ROOMS, KICK, QUIT, HELP, REFUSED };
  Kind kind = Kind::REFUSED;
  std::string argument;  // KICK's name; REFUSED's reason
};

// One line as a command; nothing for a blank line.
std::optional<ConsoleCommand> ParseConsoleLine(const std::string& line);
std::string ConsoleHelpText();

class ServerConsole {
 public:
  explicit ServerConsole(int fd) : fd_(fd) {}
  // The complete lines that arrived since the last call (a long line is cut at 1024 bytes);
  // never waits.
  std::vector<std::string> ReadLines();
  bool Open() const { return fd_ >= 0; }

 private:
  int fd_;
  std::string pending_;
};

}  // namespace td::server
