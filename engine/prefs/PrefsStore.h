// SPDX-License-Identifier: MIT
#pragma once
// The preference store: a persistent map from a text key to one value of one of three kinds
// (32-bit signed integer, 32-bit float, UTF-8 string). The engine core owns one per
// application and puts the game-facing PlayerPrefs facade on top.
//
// Reads are served from an in-memory cache and never touch the disk. On the profile
// backend every write is its own SQLite transaction, committed before the call returns; the
// cache changes only after the commit, so it never claims a value that is not stored.
//
// Threading: one thread (the main thread) calls a store. The profile backend runs a
// background checkpointer of its own that shares nothing with the caller.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

namespace td {

class Log;
class PrefsBackend;

enum class PrefKind { INT, FLOAT, STRING };

const char* PrefKindName(PrefKind kind);  // "int", "float", "string"

// The variant's index is the PrefKind.
using PrefValue = std::variant<std::int32_t, float, std::string>;

inline PrefKind KindOf(const PrefValue& value) { return static_cast<PrefKind>(value.index()); }

struct PrefEntry {
  std::string key;
  PrefKind kind;
  PrefValue value;
};

struct PrefsProfileOptions {
  // The background checkpointer copies the write-ahead log into the database once the log
  // holds checkpointPages pages (4 KiB each) and starts the log over in the next pause between
  // writes, so the log stays bounded without the writer ever checkpointing itself (see
  // WalCheckpointer.h). Off: the log grows until the store closes (tests, benchmarks).
  //
  // Under writes without pauses the log could never start over; once it holds logLimitPages
  // pages the checkpointer catches up anyway: after copying the bulk alongside the writes, it
  // takes the write lock for the last few pages and restarts the log, so the log stays near
  // that size and a write waits at most for that short pass. Should the checkpointer still fall
  // behind (a slow disk), the write that finds the log at twice the limit catches up itself,
  // so the log never grows past that.
  bool backgroundCheckpoints = true;
  int checkpointPages = 1000;
  int logLimitPages = 4000;
  // UTC wall clock used to name a profile file that is moved aside; the system clock when empty.
  std::function<std::chrono::system_clock::time_point()> utcNow;
};

class PrefsStore {
 public:
  // A store that keeps everything in memory for the life of the object. Never fails.
  static std::unique_ptr<PrefsStore> OpenMemory(Log& log);

  // The player's store in profileDir/prefs.sqlite3; creates the folder if needed. One store per
  // profile at a time: a second store on the same folder would not see the first's writes in
  // its cache. Never returns
  // null: a file that cannot be opened or is not a preference database is moved aside (see
  // PrefsProfile.h) and a fresh one is made; when even that fails the store is in memory only
  // (IsPersistent() is false). Every such event is an Error line in the log.
  static std::unique_ptr<PrefsStore> OpenProfile(const std::filesystem::path& profileDir, Log& log);
  static std::unique_ptr<PrefsStore> OpenProfile(const std::filesystem::path& profileDir, Log& log,
                                                 const PrefsProfileOptions& options);

  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // Stores the value under key, replacing any value of any kind. Returns false when it could
  // not be stored (an Error line names the key and the reason); the previous value then stays.
  // Writing the value a key already holds (same kind, same bits) succeeds without disk work.
  bool SetInt(std::string_view key, std::int32_t value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);

  // Stores every pair in one transaction, so a crash or kill leaves either all of the new
  // values or all of the old ones. False when it could not be stored (nothing changed then).
  bool SetIntsTogether(const std::vector<std::pair<std::string_view, std::int32_t>>& values);

  // The stored value, or def when the key is absent or holds another kind.
  std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const;
  float GetFloat(std::string_view key, float def = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view def = {}) const;

  bool HasKey(std::string_view key) const;
  // Removes the key; true when it is gone afterwards (an absent key is not an error).
  bool DeleteKey(std::string_view key);
  // Removes every key, including stored rows this build could not read.
  bool DeleteAll();
  // Every write is already durable when it returns; this only asks the checkpointer to fold
  // the log into the database soon. Always true.
  bool Save();

  // Every readable key with its kind and value, sorted by key (byte order).
  std::vector<PrefEntry> Entries() const;

  // False for a memory store, including a profile store that fell back to memory.
  bool IsPersistent() const;
  // The database file; empty for a memory store.
  std::filesystem::path DatabasePath() const;

  // Test hook: makes the database refuse writes (SQLite's query_only), so the failure path can
  // be exercised even as root. Returns false when the backend has no such switch (memory).
  bool SetReadOnlyForTesting(bool readOnly);

 private:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
  };
  using Cache = std::unordered_map<std::string, PrefValue, KeyHash, std::equal_to<>>;

  PrefsStore(Log& log, std::unique_ptr<PrefsBackend> backend);
  const PrefValue* Find(std::string_view key) const;
  void Remember(std::string_view key, PrefValue value);

  Log& log_;
  std::unique_ptr<PrefsBackend> backend_;
  Cache cache_;
  // Keys of stored rows that could not be read (unknown kind, NULL value). They stay in the
  // file; a DeleteKey of such a key must still reach the file.
  std::unordered_set<std::string, KeyHash, std::equal_to<>> unreadable_;
};

}  // namespace td
