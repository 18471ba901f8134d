// SPDX-License-Identifier: MIT
#include "app/cli/SharedOptions.h"

#include "engine/text/Numbers.h"
#include "platform/lobby/LobbyAddress.h"
#include "platform/network/UdpTransport.h"

namespace td::cli {

// Builds table entries whose handlers check a value and write it straight into the caller's
// variables. Those are captured by reference or pointer, so they must live as long as the table
// may be parsed. A refused value returns its reason before anything is stored, leaving the
// variable as it was.
void AddProfileOption(OptionTable& table, std::string help, bool& memory, std::optional<std::filesystem::path>& dir) {
  table.Add("profile", "DIR|memory", std::move(help), [&memory, &dir](const std::string& v) -> std::string {
    if (v.empty()) return "--profile needs a folder or 'memory'";
    if (v == "memory") memory = true;
    else dir = v;
    return "";
  });
}

void AddSeedOption(OptionTable& table, uint64_t& seed, bool* given) {
  // The default in the help is read from `seed` now, so the caller must set it before this call.
  table.Add("seed", "N", "random seed (default " + std::to_string(seed) + ")",
            [&seed, given](const std::string& v) -> std::string {
              int64_t n = 0;
              if (!ParseInt64(v, n)) return "--seed needs an integer, not '" + v + "'";
              // Negative seeds wrap modulo 2^64: "-1" becomes 18446744073709551615.
              seed = static_cast<uint64_t>(n);
              if (given) *given = true;
              return "";
            });
}

void AddFileOption(OptionTable& table, std::string name, std::string help, std::optional<std::filesystem::path>& file) {
  // `name` is copied, not moved, because the lambda in the same call needs it too and argument
  // evaluation order is unspecified.
  table.Add(name, "FILE", std::move(help), [name, &file](const std::string& v) -> std::string {
    if (v.empty()) return "--" + name + " needs a file";
    file = v;
    return "";
  });
}

void AddServerOption(OptionTable& table, std::string help, std::optional<std::string>& address) {
  table.Add("server", "HOST:PORT", std::move(help), [&address](const std::string& v) -> std::string {
    // Parsing serves only as a check here; the text itself is kept.
    if (!net::ParseUdpEndpoint(v)) return "--server needs HOST:PORT, not '" + v.substr(0, 80) + "'";
    address = v;
    return "";
  });
}

void AddLobbyOption(OptionTable& table, std::string help, std::optional<std::string>& address) {
  table.Add("lobby", "redis://HOST:PORT[/DB]", std::move(help), [&address](const std::string& v) -> std::string {
    std::string why;
    if (!lobby::ParseLobbyAddress(v, why)) return "--lobby: " + why;
    address = v;
    return "";
  });
}

}  // namespace td::cli
