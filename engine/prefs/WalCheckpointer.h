// SPDX-License-Identifier: MIT
#pragma once
// Background checkpointer for a WAL-mode database: a thread with its own connection that
// copies the write-ahead log into the database with PASSIVE checkpoints, which never wait for
// and never block the writer. The writer's own automatic checkpoint is off, because an inline
// checkpoint (page copies plus an fsync) would stall the write that triggered it for
// milliseconds.
//
// The log can start over from its beginning only after a checkpoint has caught up with no
// commit during it, so the last pass of each checkpoint waits for a pause in the writes (the
// game writes in bursts within frames). Left to itself, SQLite restarts the log in the next
// write, which then pays an fsync of the new log header (rarely 0.2 ms, at times 20-40 ms). So
// right after a complete pass this thread makes a one-page write of its own, which restarts
// the log here; the writer pays only if it writes in that instant (it then waits for the lock).
// Under writes without pauses the log cannot restart that way. Once it holds limitPages pages,
// a pass that finds no pause ends with a FULL checkpoint: it takes the write lock between two
// of the writer's commits, copies what the last passive pass left (a few pages) and restarts
// the log. A writer that commits back to back leaves no gap that the checkpoint's polling
// would find, so the writer's next commit waits for that pass (once per catch-up, at most
// MAX_YIELD); the writer waits for that pass only.

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace td {

class Log;

class WalCheckpointer {
 public:
  // Opens its connection to an existing WAL database and starts the thread. Returns null, with
  // a Warning line, when the connection cannot be opened (the writer then works on, and the
  // log grows until the store closes).
  static std::unique_ptr<WalCheckpointer> Start(const std::filesystem::path& database, int thresholdPages,
                                                int limitPages, Log& log);

  // Stops the thread (an ongoing checkpoint finishes first) and closes the connection.
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  // Called on the writer's thread after each commit (outside the write lock) with the pages
  // now in the log. Cheap: it takes a lock only when it wakes the thread or waits for a
  // catch-up under way.
  void NoteLogPages(int pages);
  // Asks for a checkpoint soon, whatever the log's length.
  void Request();

 private:
  enum class Wait { QUIET, BUSY, STOPPING };

  WalCheckpointer(sqlite3* db, int thresholdPages, int limitPages, Log& log);
  void Run();
  void Wake();
  // Waits until no commit has come for a short while (QUIET), or gives up after a longer
  // while of steady commits (BUSY).
  Wait WaitForQuiet();
  void RestartLog();
  // The FULL checkpoint for a log past its limit; false when it could not finish.
  bool CatchUp();
  // The writer's side of a catch-up: leaves the write lock free until it is done.
  void YieldToCatchUp();

  sqlite3* db_;
  const int thresholdPages_;
  const int limitPages_;
  Log& log_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable caughtUp_;
  bool stop_ = false;
  std::atomic<bool> catchingUp_{false};
  long catchUpGeneration_ = 0;  // under mutex_
  long yieldedGeneration_ = 0;  // under mutex_: the last catch-up the writer waited for
  std::atomic<bool> requested_{false};
  std::atomic<long> commits_{0};
  std::atomic<int> logPages_{0};  // the log's length after the writer's last commit
  std::string restartSql_;
  bool restartFailed_ = false;
  bool catchUpFailed_ = false;
  std::thread thread_;
};

}  // namespace td
