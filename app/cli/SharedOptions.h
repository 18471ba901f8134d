// SPDX-License-Identifier: MIT
#pragma once
// Option entries more than one executable takes, each written once: the profile folder, the
// seed, a file to read or write, a server's address, a fleet's lobby.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/cli/OptionTable.h"

namespace td::cli {

// --profile DIR|memory: `memory` sets `memory`, anything else names the folder.
void AddProfileOption(OptionTable& table, std::string help, bool& memory, std::optional<std::filesystem::path>& dir);
// --seed N (any 64-bit integer); `given`, when not null, turns true once it is.
void AddSeedOption(OptionTable& table, uint64_t& seed, bool* given = nullptr);
// --NAME FILE: refuses an empty value ("--log needs a file").
void AddFileOption(OptionTable& table, std::string name, std::string help, std::optional<std::filesystem::path>& file);
// --server HOST:PORT of a towndrive-server.
void AddServerOption(OptionTable& table, std::string help, std::optional<std::string>& address);
// --lobby redis://HOST:PORT[/DB] of a server fleet's lobby.
void AddLobbyOption(OptionTable& table, std::string help, std::optional<std::string>& address);

}  // namespace td::cli
