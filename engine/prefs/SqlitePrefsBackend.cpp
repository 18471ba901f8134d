// SPDX-License-Identifier: MIT
#include "engine/prefs/SqlitePrefsBackend.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <system_error>
#include <thread>

#include "engine/log/Log.h"
#include "engine/prefs/PrefsProfile.h"
#include "engine/prefs/WalCheckpointer.h"

namespace td {

namespace fs = std::filesystem;

namespace {

constexpr int KIND_INT = 1;
constexpr int KIND_FLOAT = 2;
constexpr int KIND_STRING = 3;

// How long a connection waits for a lock before it reports the database busy.
constexpr int BUSY_TIMEOUT_MS = 1000;

constexpr const char* SCHEMA_SQL =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* UPSERT_SQL =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* ERASE_SQL = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* ERASE_ALL_SQL = "DELETE FROM prefs";
constexpr const char* LOAD_SQL = "SELECT key, kind, value FROM prefs";

// sqlite3_bind_text binds NULL for a null pointer, which an empty string_view may carry.
const char* NonNull(std::string_view text) { return text.data() ? text.data() : ""; }

// The writer's busy handler. The only lock it meets is the checkpointer's one-page log
// restart, held for one fsync (usually well under a millisecond); SQLite's own handler sleeps
// 1, 2, 5, 10 ms ... and would overshoot that many times over. Waits in short steps instead,
// up to BUSY_TIMEOUT_MS in all.
int WaitInShortSteps(void*, int count) {
  constexpr auto STEP = std::chrono::microseconds(50);
  if (count >= BUSY_TIMEOUT_MS * 1000 / STEP.count()) return 0;
  std::this_thread::sleep_for(STEP);
  return 1;
}

bool IsBusy(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::string MessageOf(sqlite3* db, int rc) { return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc); }

struct Failure {
  int code = SQLITE_OK;
  std::string message;
};

// Steps sql to the end, calling onRow for each row. Returns the SQLite result code.
int ForEachRow(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& onRow) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) onRow(statement);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  sqlite3_finalize(statement);
  return rc;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int bytes = sqlite3_column_bytes(statement, column);
  return text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

std::string ColumnBytes(sqlite3_stmt* statement, int column) {
  const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
  const int bytes = sqlite3_column_bytes(statement, column);
  return data ? std::string(data, static_cast<size_t>(bytes)) : std::string();
}

const char* TypeName(int type) {
  switch (type) {
    case SQLITE_INTEGER: return "INTEGER";
    case SQLITE_FLOAT: return "REAL";
    case SQLITE_TEXT: return "TEXT";
    case SQLITE_BLOB: return "BLOB";
    default: return "NULL";
  }
}

// Reads the value of one stored row into value; false with why set when it cannot be read.
bool ReadValue(sqlite3_stmt* row, PrefValue& value, std::string& why) {
  if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
    why = std::string("its kind is ") + TypeName(sqlite3_column_type(row, 1)) + ", not a number";
    return false;
  }
  const sqlite3_int64 kind = sqlite3_column_int64(row, 1);
  if (kind != KIND_INT && kind != KIND_FLOAT && kind != KIND_STRING) {
    why = "unknown kind " + std::to_string(kind);
    return false;
  }
  const int type = sqlite3_column_type(row, 2);
  if (type == SQLITE_NULL) {
    why = "its value is NULL";
    return false;
  }
  if (kind == KIND_INT && type == SQLITE_INTEGER) {
    const sqlite3_int64 v = sqlite3_column_int64(row, 2);
    if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
      value.emplace<std::int32_t>(static_cast<std::int32_t>(v));
      return true;
    }
  } else if (kind == KIND_FLOAT && type == SQLITE_INTEGER) {
    const sqlite3_int64 bits = sqlite3_column_int64(row, 2);
    if (bits >= 0 && bits <= std::numeric_limits<std::uint32_t>::max()) {
      value.emplace<float>(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
      return true;
    }
  } else if (kind == KIND_FLOAT && type == SQLITE_FLOAT) {
    const double v = sqlite3_column_double(row, 2);
    if (!std::isfinite(v) || std::fabs(v) <= static_cast<double>(FLT_MAX)) {
      value.emplace<float>(static_cast<float>(v));
      return true;
    }
  } else if (kind == KIND_STRING && (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
    value.emplace<std::string>(type == SQLITE_TEXT ? ColumnText(row, 2) : ColumnBytes(row, 2));
    return true;
  }
  const PrefKind prefKind = static_cast<PrefKind>(kind - KIND_INT);
  why = std::string("its ") + TypeName(type) + " value does not fit kind " + PrefKindName(prefKind);
  return false;
}

enum class FileState { MISSING, EMPTY, PREFS, UNUSABLE, BUSY };

// Looks at an existing file through a read-only connection that never checkpoints, so a file
// found unusable is moved aside with exactly the bytes it had.
FileState Inspect(const fs::path& database, std::string& reason) {
  std::error_code ec;
  if (fs::symlink_status(database, ec).type() == fs::file_type::not_found) {
    if (!AnyProfileFileExists(database)) return FileState::MISSING;
    reason = "the database is missing but its journal files remain";
    return FileState::UNUSABLE;
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  FileState state = FileState::PREFS;
  const auto fail = [&](int code) {
    reason = MessageOf(db, code);
    state = IsBusy(code) ? FileState::BUSY : FileState::UNUSABLE;
  };
  if (rc != SQLITE_OK) {
    fail(rc);
    sqlite3_close(db);
    return state;
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);

  std::string firstProblem;
  rc = ForEachRow(db, "PRAGMA quick_check", [&](sqlite3_stmt* row) {
    if (firstProblem.empty()) firstProblem = ColumnText(row, 0);
  });
  long long objects = 0;
  bool prefsTable = false;
  if (rc == SQLITE_OK && firstProblem != "ok") {
    reason = "integrity check failed: " + firstProblem;
    state = FileState::UNUSABLE;
  } else if (rc == SQLITE_OK) {
    rc = ForEachRow(db, "SELECT type, name FROM sqlite_schema", [&](sqlite3_stmt* row) {
      ++objects;
      if (ColumnText(row, 0) == "table" && ColumnText(row, 1) == "prefs") prefsTable = true;
    });
  }
  if (rc == SQLITE_OK && state == FileState::PREFS) {
    if (objects == 0) {
      state = FileState::EMPTY;
    } else if (!prefsTable) {
      reason = "it holds no prefs table (a foreign schema)";
      state = FileState::UNUSABLE;
    } else {
      std::string columns;
      bool keyIsPrimary = false;
      int otherPrimary = 0;
      rc = ForEachRow(db, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* row) {
        const std::string name = ColumnText(row, 1);
        const bool primary = sqlite3_column_int(row, 5) != 0;
        columns += (columns.empty() ? "" : ", ") + name;
        if (name == "key") keyIsPrimary = primary;
        else if (primary) ++otherPrimary;
      });
      if (rc == SQLITE_OK && (columns != "key, kind, value" || !keyIsPrimary || otherPrimary != 0)) {
        reason = "its prefs table has columns (" + columns + "), not (key primary key, kind, value)";
        state = FileState::UNUSABLE;
      }
    }
  }
  if (rc != SQLITE_OK) fail(rc);
  sqlite3_close(db);
  return state;
}

class SqlitePrefsBackend final : public PrefsBackend {
 public:
  SqlitePrefsBackend(fs::path path, Log& log) : path_(std::move(path)), log_(log) {}

  ~SqlitePrefsBackend() override {
    if (db_) sqlite3_wal_hook(db_, nullptr, nullptr);
    checkpointer_.reset();
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    sqlite3_finalize(eraseAll_);
    if (db_ && opened_) {
      sqlite3_exec(db_, "PRAGMA query_only=0", nullptr, nullptr, nullptr);
      // The checkpointer is gone, so nothing else copies the log; leave it empty on disk.
      const int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
      if (rc != SQLITE_OK) {
        log_.Warning("PrefsStore: final checkpoint of " + path_.string() + " failed: " + sqlite3_errmsg(db_) +
                     "; the log is kept and replayed at the next open");
      }
    }
    sqlite3_close_v2(db_);
  }

  // Opens or creates the database and reads every row. On false the object must be destroyed;
  // that never writes to an existing file's log (no checkpoint on close).
  // readOnly: reads an existing file that this process may not write; every write then
  // fails and nothing is ever written to the file or its log.
  bool Open(LoadedPrefs& loaded, std::vector<std::string>& warnings, Failure& failure, bool readOnly = false) {
    readOnly_ = readOnly;
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, failure);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_handler(db_, &WaitInShortSteps, nullptr);
    if (readOnly) return Load(loaded, warnings, failure);
    if (sqlite3_db_readonly(db_, "main") == 1) {
      failure = {SQLITE_READONLY, "the file cannot be written"};
      return false;
    }

    std::string mode;
    rc = ForEachRow(db_, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* row) { mode = ColumnText(row, 0); });
    if (rc != SQLITE_OK) return Fail(rc, failure);
    if (mode != "wal") {
      failure = {SQLITE_ERROR, "the database stays in journal mode '" + mode + "' instead of WAL"};
      return false;
    }
    // The writer never checkpoints (wal_autocheckpoint=0); the checkpointer does. No
    // journal_size_limit: trimming the log file at a restart is an ftruncate under the write
    // lock that was measured to stall writes by 20-170 ms. The file keeps its longest length,
    // is reused from its start, and is emptied when the store closes.
    const std::string setup = std::string("PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0; ") + SCHEMA_SQL;
    rc = sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, failure);
    for (auto [sql, statement] : {std::pair{UPSERT_SQL, &upsert_}, {ERASE_SQL, &erase_}, {ERASE_ALL_SQL, &eraseAll_}}) {
      rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
      if (rc != SQLITE_OK) return Fail(rc, failure);
    }

    if (!Load(loaded, warnings, failure)) return false;
    opened_ = true;
    return true;
  }

  bool Load(LoadedPrefs& loaded, std::vector<std::string>& warnings, Failure& failure) {
    // A read-only file that was never written holds no table yet: it reads as empty.
    if (readOnly_ && !HasPrefsTable()) return true;
    const int rc = ForEachRow(db_, LOAD_SQL, [&](sqlite3_stmt* row) {
      if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
        warnings.push_back("PrefsStore: skipped a stored preference in " + path_.string() + ": its key is " +
                           TypeName(sqlite3_column_type(row, 0)) + ", not text; the row is left in the file");
        return;
      }
      std::string key = ColumnText(row, 0);
      std::string why;
      PrefValue value;
      if (!ReadValue(row, value, why)) {
        warnings.push_back("PrefsStore: skipped stored preference " + QuoteForLog(key) + " in " + path_.string() +
                           ": " + why + "; the row is left in the file");
        loaded.unreadableKeys.push_back(std::move(key));
        return;
      }
      loaded.values.emplace_back(std::move(key), std::move(value));
    });
    if (rc != SQLITE_OK) return Fail(rc, failure);
    return true;
  }

  bool HasPrefsTable() {
    bool found = false;
    ForEachRow(db_, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'",
               [&](sqlite3_stmt*) { found = true; });
    return found;
  }

  void StartCheckpointer(const PrefsProfileOptions& options) {
    if (!options.backgroundCheckpoints || readOnly_) return;
    checkpointer_ = WalCheckpointer::Start(path_, options.checkpointPages, options.logLimitPages, log_);
    if (!checkpointer_) return;
    writerLimitPages_ = 2 * std::max({options.logLimitPages, options.checkpointPages, 1});
    sqlite3_wal_hook(db_, &SqlitePrefsBackend::OnCommit, this);
  }

  bool PutInt(std::string_view key, std::int32_t value, std::string& error) override {
    if (RefuseReadOnly(error)) return false;
    return Upsert(key, KIND_INT, [&] { return sqlite3_bind_int(upsert_, 3, value); }, error);
  }
  bool PutFloat(std::string_view key, float value, std::string& error) override {
    if (RefuseReadOnly(error)) return false;
    const auto bits = static_cast<sqlite3_int64>(std::bit_cast<std::uint32_t>(value));
    return Upsert(key, KIND_FLOAT, [&] { return sqlite3_bind_int64(upsert_, 3, bits); }, error);
  }
  bool PutString(std::string_view key, std::string_view value, std::string& error) override {
    if (RefuseReadOnly(error)) return false;
    return Upsert(key, KIND_STRING, [&] {
      return sqlite3_bind_text64(upsert_, 3, NonNull(value), value.size(), SQLITE_STATIC, SQLITE_UTF8);
    }, error);
  }
  bool PutInts(const std::vector<std::pair<std::string_view, std::int32_t>>& values, std::string& error) override {
    if (RefuseReadOnly(error)) return false;
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
      error = sqlite3_errmsg(db_);
      return false;
    }
    for (const auto& [key, value] : values) {
      if (!PutInt(key, value, error)) {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
      }
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      error = sqlite3_errmsg(db_);
      if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
    return true;
  }
  bool Erase(std::string_view key, std::string& error) override {
    if (RefuseReadOnly(error)) return false;
    const int rc = sqlite3_bind_text64(erase_, 1, NonNull(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    return Execute(erase_, rc, error);
  }
  bool EraseAll(std::string& error) override { return !RefuseReadOnly(error) && Execute(eraseAll_, SQLITE_OK, error); }

  void Flush() override {
    if (checkpointer_) checkpointer_->Request();
  }

  bool IsPersistent() const override { return true; }
  fs::path Path() const override { return path_; }

  bool SetReadOnlyForTesting(bool readOnly) override {
    if (readOnly_) return readOnly;
    return sqlite3_exec(db_, readOnly ? "PRAGMA query_only=1" : "PRAGMA query_only=0", nullptr, nullptr, nullptr) ==
           SQLITE_OK;
  }

 private:
  bool RefuseReadOnly(std::string& error) const {
    if (readOnly_) error = "the profile database is read-only";
    return readOnly_;
  }

  // After each commit, outside the write lock. When the log is twice its limit the
  // checkpointer has fallen behind the writes (a slow disk); the writer then catches up
  // itself, waiting for a pass of the checkpointer that is under way, so the log never grows
  // past that. The write that does it pays for one checkpoint.
  static int OnCommit(void* self, sqlite3* db, const char*, int pages) {
    auto* backend = static_cast<SqlitePrefsBackend*>(self);
    backend->checkpointer_->NoteLogPages(pages);
    if (pages >= backend->writerLimitPages_) {
      // A checkpoint under way in the checkpointer is not waited for by SQLite; wait here.
      for (int attempt = 0; IsBusy(sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_FULL, nullptr, nullptr)) &&
                            WaitInShortSteps(nullptr, attempt);
           ++attempt) {
      }
    }
    return SQLITE_OK;
  }

  bool Fail(int rc, Failure& failure) {
    failure = {rc, MessageOf(db_, rc)};
    return false;
  }

  template <typename BindValue>
  bool Upsert(std::string_view key, int kind, BindValue bindValue, std::string& error) {
    int rc = sqlite3_bind_text64(upsert_, 1, NonNull(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, kind);
    if (rc == SQLITE_OK) rc = bindValue();
    return Execute(upsert_, rc, error);
  }

  // Runs one bound statement as its own transaction. bindResult is the outcome of binding.
  bool Execute(sqlite3_stmt* statement, int bindResult, std::string& error) {
    bool ok = bindResult == SQLITE_OK;
    if (ok) ok = sqlite3_step(statement) == SQLITE_DONE;
    if (!ok) error = sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);  // the bound text was borrowed from the caller
    // An autocommit statement rolls itself back on error; make sure no transaction lingers
    // to swallow the next writes.
    if (!ok && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
  }

  fs::path path_;
  Log& log_;
  sqlite3* db_ = nullptr;
  bool opened_ = false;
  bool readOnly_ = false;
  int writerLimitPages_ = 0;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* eraseAll_ = nullptr;
  std::unique_ptr<WalCheckpointer> checkpointer_;
};

struct Attempt {
  std::unique_ptr<SqlitePrefsBackend> backend;
  LoadedPrefs loaded;
  std::vector<std::string> warnings;
  Failure failure;
};

Attempt TryOpen(const fs::path& database, Log& log, bool readOnly = false) {
  Attempt attempt;
  attempt.backend = std::make_unique<SqlitePrefsBackend>(database, log);
  if (!attempt.backend->Open(attempt.loaded, attempt.warnings, attempt.failure, readOnly)) {
    attempt.backend.reset();
    attempt.loaded = {};
    attempt.warnings.clear();
  }
  return attempt;
}

constexpr const char* MEMORY_ONLY = "; preferences are kept in memory only for this run";

}  // namespace

LoadedPrefs OpenSqlitePrefs(const fs::path& profileDir, Log& log, const PrefsProfileOptions& options) {
  std::error_code ec;
  // Absolute, so SQLite never reads a relative "file:..." name as a URI with options.
  fs::path dir = fs::absolute(profileDir, ec);
  if (ec) dir = profileDir;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir, ec)) {
    log.Error("PrefsStore: cannot create the profile folder " + dir.string() + " (" +
              (ec ? ec.message() : "not a folder") + ")" + MEMORY_ONLY);
    return {};
  }
  const fs::path database = dir / PREFS_DATABASE_FILE;
  const auto now = [&] { return options.utcNow ? options.utcNow() : std::chrono::system_clock::now(); };
  // Moves an unusable file aside; false when it could not be, and nothing may be created there.
  const auto moveAside = [&](const std::string& problem) {
    std::string error;
    const std::optional<fs::path> movedTo = MoveProfileAside(database, now(), error);
    if (!movedTo) {
      log.Error("PrefsStore: profile database " + database.string() + " is unusable (" + problem +
                ") and could not be moved aside (" + error + ")" + MEMORY_ONLY);
      return false;
    }
    log.Error("PrefsStore: profile database " + database.string() + " is unusable (" + problem + "); moved it to " +
              movedTo->string() + " and started a fresh one");
    return true;
  };

  std::string reason;
  FileState state = Inspect(database, reason);
  if (state == FileState::BUSY) {
    log.Error("PrefsStore: profile database " + database.string() + " is in use (" + reason + ")" + MEMORY_ONLY);
    return {};
  }
  if (state == FileState::UNUSABLE) {
    if (!moveAside(reason)) return {};
    state = FileState::MISSING;
  }

  Attempt attempt = TryOpen(database, log);
  const int primary = attempt.failure.code & 0xff;
  if (!attempt.backend && state != FileState::MISSING && (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN)) {
    // A sound file this process may not write (its permissions, a read-only folder or
    // medium): read it as it is rather than move it aside.
    Attempt readOnly = TryOpen(database, log, true);
    if (readOnly.backend) {
      log.Warning("PrefsStore: profile database " + database.string() + " is read-only (" + attempt.failure.message +
                  "); its preferences are read, and no change to them is stored");
      for (const std::string& warning : readOnly.warnings) log.Warning(warning);
      readOnly.loaded.backend = std::move(readOnly.backend);
      return std::move(readOnly.loaded);
    }
  }
  if (!attempt.backend && state != FileState::MISSING) {
    if (IsBusy(attempt.failure.code)) {
      log.Error("PrefsStore: profile database " + database.string() + " is in use (" + attempt.failure.message +
                ")" + MEMORY_ONLY);
      return {};
    }
    if (!moveAside(attempt.failure.message)) return {};
    attempt = TryOpen(database, log);
  }
  if (!attempt.backend) {
    log.Error("PrefsStore: cannot create the profile database " + database.string() + " (" +
              attempt.failure.message + ")" + MEMORY_ONLY);
    return {};
  }
  for (const std::string& warning : attempt.warnings) log.Warning(warning);
  attempt.backend->StartCheckpointer(options);
  attempt.loaded.backend = std::move(attempt.backend);
  return std::move(attempt.loaded);
}

}  // namespace td
