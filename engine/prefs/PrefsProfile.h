// SPDX-License-Identifier: MIT
#pragma once
// Files of a profile's preference database and how an unusable one is kept.
//
// The database is "<profile>/prefs.sqlite3", with SQLite's companions beside it
// ("-wal", "-shm", and "-journal" for a file last used in rollback mode). A database that
// cannot be opened or is not ours is never overwritten: it is renamed, with its companions,
// to "prefs.sqlite3.corrupt-<UTC yyyyMMddTHHmmssZ>" (plus "-1", "-2", ... when that name is
// taken), so the player's data can still be recovered by hand.

#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace td {

inline constexpr const char* PREFS_DATABASE_FILE = "prefs.sqlite3";
inline constexpr std::array<const char*, 3> PREFS_COMPANION_SUFFIXES = {"-wal", "-shm", "-journal"};

// "20240102T030405Z" for the given UTC time (seconds resolution).
std::string UtcStamp(std::chrono::system_clock::time_point utc);

// True when the database file or any of its companions exists.
bool AnyProfileFileExists(const std::filesystem::path& database);

// Renames the database and whichever companions exist to the first free
// "<database>.corrupt-<stamp>[-n]" name (companions keep their suffix after it). Returns the
// new database path, or nullopt with error set. On a failure after the database itself moved,
// a companion may be left behind; the caller must then not create a fresh database there,
// since SQLite would replay a stale log into it.
std::optional<std::filesystem::path> MoveProfileAside(const std::filesystem::path& database,
                                                      std::chrono::system_clock::time_point utc,
                                                      std::string& error);

}  // namespace td
