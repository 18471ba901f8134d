// SPDX-License-Identifier: MIT
#pragma once
// The profile backend: one SQLite database per profile, in WAL mode.
//
// Table: prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID.
//   kind 1 = int: value is the INTEGER.
//   kind 2 = float: value is the INTEGER 0..2^32-1 holding the float's bits, so every float
//            (-0, infinities, any NaN payload) reads back bit-exact; SQLite would turn a NaN
//            REAL into NULL. A REAL written by another tool is read too.
//   kind 3 = string: value is the TEXT (UTF-8 bytes as given; a BLOB is read too).
// Rows with another kind, a NULL or mismatched value, or a non-text key are skipped when
// loading, with a Warning line, and left in the file.
//
// Durability: every write is one autocommit transaction. synchronous=NORMAL: a commit appends
// to the log without an fsync, so a killed process loses nothing whose write had returned
// (the log is in the OS page cache and is recovered by the next open); a power loss may drop
// the last commits but never corrupts the file. FULL would add an fsync to every write, which
// on phone storage is a stall of milliseconds per call.

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/PrefsBackend.h"
#include "engine/prefs/PrefsStore.h"

namespace td {

class Log;

struct LoadedPrefs {
  // Null when the profile could not be used at all; the caller keeps the values in memory.
  std::unique_ptr<PrefsBackend> backend;
  std::vector<std::pair<std::string, PrefValue>> values;
  // Keys of rows that were skipped because they could not be read.
  std::vector<std::string> unreadableKeys;
};

// Opens profileDir/prefs.sqlite3 as described in PrefsProfile.h and PrefsStore::OpenProfile.
LoadedPrefs OpenSqlitePrefs(const std::filesystem::path& profileDir, Log& log, const PrefsProfileOptions& options);

}  // namespace td
