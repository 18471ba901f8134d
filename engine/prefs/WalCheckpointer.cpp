// SPDX-License-Identifier: MIT
#include "engine/prefs/WalCheckpointer.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <system_error>

#include "engine/log/Log.h"

namespace td {

namespace {

using namespace std::chrono_literals;

// The writer counts as quiet after this long without a commit: the gap between two frames'
// writes, in which a short checkpoint pass can finish.
constexpr auto QUIET = 2ms;
// How long a pass waits for such a gap before it copies on regardless.
constexpr auto MAX_QUIET_WAIT = 20ms;
// The longest a writer waits for a catch-up (a few pages and two syncs) before it goes on.
constexpr auto MAX_YIELD = 100ms;
constexpr int BUSY_TIMEOUT_MS = 1000;

int WaitInShortSteps(void*, int count) {
  constexpr auto STEP = std::chrono::microseconds(50);
  if (count >= BUSY_TIMEOUT_MS * 1000 / STEP.count()) return 0;
  std::this_thread::sleep_for(STEP);
  return 1;
}

}  // namespace

std::unique_ptr<WalCheckpointer> WalCheckpointer::Start(const std::filesystem::path& database, int thresholdPages,
                                                        int limitPages, Log& log) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc == SQLITE_OK) {
    // Short steps, as the writer's: under steady writes the write lock is free only in the
    // gaps between commits, and SQLite's own handler sleeps far past them.
    sqlite3_busy_handler(db, &WaitInShortSteps, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The checkpoint's fsyncs, and the log header's at a restart, follow this connection's mode.
    rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;", nullptr, nullptr, nullptr);
  }
  int userVersion = 0;
  if (rc == SQLITE_OK) {
    sqlite3_stmt* read = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &read, nullptr);
    if (rc == SQLITE_OK && sqlite3_step(read) == SQLITE_ROW) userVersion = sqlite3_column_int(read, 0);
    sqlite3_finalize(read);
  }
  if (rc != SQLITE_OK) {
    log.Warning("PrefsStore: no background checkpoints for " + database.string() + " (" +
                (db ? sqlite3_errmsg(db) : "out of memory") + "); its log grows until the store closes");
    sqlite3_close(db);
    return nullptr;
  }
  thresholdPages = thresholdPages < 1 ? 1 : thresholdPages;
  limitPages = limitPages < thresholdPages ? thresholdPages : limitPages;
  std::unique_ptr<WalCheckpointer> checkpointer(new WalCheckpointer(db, thresholdPages, limitPages, log));
  checkpointer->restartSql_ = "PRAGMA user_version=" + std::to_string(userVersion);
  try {
    checkpointer->thread_ = std::thread([raw = checkpointer.get()] { raw->Run(); });
  } catch (const std::system_error& e) {
    log.Warning(std::string("PrefsStore: no background checkpoints (") + e.what() +
                "); the log grows until the store closes");
    return nullptr;
  }
  return checkpointer;
}

WalCheckpointer::WalCheckpointer(sqlite3* db, int thresholdPages, int limitPages, Log& log)
    : db_(db), thresholdPages_(thresholdPages), limitPages_(limitPages), log_(log) {}

WalCheckpointer::~WalCheckpointer() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
  sqlite3_close(db_);
}

void WalCheckpointer::NoteLogPages(int pages) {
  commits_.fetch_add(1, std::memory_order_relaxed);
  logPages_.store(pages, std::memory_order_relaxed);
  if (catchingUp_.load(std::memory_order_relaxed)) YieldToCatchUp();
  if (pages >= thresholdPages_ && !requested_.load(std::memory_order_relaxed)) Wake();
}

void WalCheckpointer::YieldToCatchUp() {
  std::unique_lock lock(mutex_);
  if (!catchingUp_.load(std::memory_order_relaxed) || yieldedGeneration_ == catchUpGeneration_) return;
  yieldedGeneration_ = catchUpGeneration_;
  caughtUp_.wait_for(lock, MAX_YIELD, [this] { return !catchingUp_.load(std::memory_order_relaxed); });
}

void WalCheckpointer::Request() { Wake(); }

void WalCheckpointer::Wake() {
  {
    // Set under the lock so the thread cannot miss it between its check and its wait.
    std::lock_guard lock(mutex_);
    requested_.store(true, std::memory_order_relaxed);
  }
  wake_.notify_one();
}

void WalCheckpointer::Run() {
  int lastError = SQLITE_OK;
  std::unique_lock lock(mutex_);
  while (!stop_) {
    wake_.wait(lock, [this] { return stop_ || requested_.load(std::memory_order_relaxed); });
    if (stop_) break;
    requested_.store(false, std::memory_order_relaxed);
    lock.unlock();

    // The first pass copies the bulk even while the writer goes on. The log can only restart
    // once a pass finishes with no commit during it, so the last pass waits for a quiet moment.
    int previousLog = -1;
    int previousCopied = -1;
    bool finished = false;
    while (!finished) {
      int logFrames = 0;
      int copied = 0;
      const long commitsBefore = commits_.load(std::memory_order_relaxed);
      const int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
      if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
        if (rc != lastError) {
          log_.Warning(std::string("PrefsStore: background checkpoint failed: ") + sqlite3_errmsg(db_));
        }
        lastError = rc;
        break;
      }
      lastError = SQLITE_OK;
      const bool complete = rc == SQLITE_OK && copied >= logFrames;
      if (complete && commits_.load(std::memory_order_relaxed) == commitsBefore) {
        if (logFrames > 0) RestartLog();
        finished = true;
      } else {
        // Nothing moved since the last pass: a foreign reader holds the log. Leave it until
        // the next request.
        finished = logFrames == previousLog && copied == previousCopied;
      }
      previousLog = logFrames;
      previousCopied = copied;
      if (finished) break;
      // The log is past its limit: this pass copied the bulk, so what came during it is
      // short enough to copy under the write lock, without waiting for a pause. The log's
      // length now, not at the pass's start, so that the catch-up follows the pass that
      // crossed the limit.
      if (std::max(logFrames, logPages_.load(std::memory_order_relaxed)) >= limitPages_) {
        CatchUp();
        break;
      }
      if (WaitForQuiet() == Wait::STOPPING) break;
    }
    lock.lock();
  }
}

void WalCheckpointer::RestartLog() {
  // Writing the unchanged user version is the smallest write there is: one page.
  const int rc = sqlite3_exec(db_, restartSql_.c_str(), nullptr, nullptr, nullptr);
  // Busy means the writer came first; it restarts the log itself this time.
  if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY && !restartFailed_) {
    log_.Warning(std::string("PrefsStore: background log restart failed: ") + sqlite3_errmsg(db_));
    restartFailed_ = true;
  }
}

WalCheckpointer::Wait WalCheckpointer::WaitForQuiet() {
  std::unique_lock lock(mutex_);
  const auto giveUp = std::chrono::steady_clock::now() + MAX_QUIET_WAIT;
  for (;;) {
    const long before = commits_.load(std::memory_order_relaxed);
    if (wake_.wait_for(lock, QUIET, [this] { return stop_; })) return Wait::STOPPING;
    if (commits_.load(std::memory_order_relaxed) == before) return Wait::QUIET;
    // A log past its limit is not left to grow while waiting for a pause that may not come.
    if (logPages_.load(std::memory_order_relaxed) >= limitPages_) return Wait::BUSY;
    if (std::chrono::steady_clock::now() >= giveUp) return Wait::BUSY;
  }
}

bool WalCheckpointer::CatchUp() {
  int logFrames = 0;
  int copied = 0;
  // FULL waits for a gap between the writer's commits (the writer leaves one: its next commit
  // waits in NoteLogPages while catchingUp_ is set), then holds it off while it copies the
  // rest; the log is then wholly in the database and starts over at the next write (ours,
  // when it comes before the writer's). RESTART would also wait for the writer's read lock,
  // which the writer holds while it waits for ours.
  {
    std::lock_guard lock(mutex_);
    ++catchUpGeneration_;
    catchingUp_.store(true, std::memory_order_relaxed);
  }
  const int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_FULL, &logFrames, &copied);
  if (rc == SQLITE_OK) RestartLog();
  {
    std::lock_guard lock(mutex_);
    catchingUp_.store(false, std::memory_order_relaxed);
  }
  caughtUp_.notify_all();
  if (rc == SQLITE_OK) return true;
  if ((rc & 0xff) != SQLITE_BUSY && !catchUpFailed_) {
    log_.Warning(std::string("PrefsStore: catching up with a long log failed: ") + sqlite3_errmsg(db_));
    catchUpFailed_ = true;
  }
  return false;
}

}  // namespace td
