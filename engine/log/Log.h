// SPDX-License-Identifier: MIT
#pragma once
// The engine log: one line per call, with a level. Each Application owns one; modules
// that live below the application (the preference store, web client, ...) are handed a
// reference. Messages are kept as written: the game's log formats are the message text.

#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace td {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* LogLevelName(LogLevel level);

struct LogEntry {
  LogLevel level;
  std::string message;
};

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  Log() = default;
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  // Writes one line. Embedded newlines are kept inside the one entry. Thread-safe, so a
  // background worker (the store's checkpointer, say) may report.
  void Write(LogLevel level, std::string_view message);
  void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
  void Info(std::string_view message) { Write(LogLevel::Info, message); }
  void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  void Error(std::string_view message) { Write(LogLevel::Error, message); }

  // Sinks receive every line at or above the minimum level; returns an id for RemoveSink.
  int AddSink(Sink sink, LogLevel minimum = LogLevel::Debug);
  void RemoveSink(int id);

  // Echo to a stream ("[Info] message"), off by default. The stream is not owned.
  void SetEcho(std::FILE* stream, LogLevel minimum = LogLevel::Info);

  // Every line is kept in memory (tests and the scenario runner read it), up to a cap
  // after which the oldest half is dropped.
  std::vector<LogEntry> Entries() const;
  bool Contains(std::string_view text) const;
  size_t Count(std::string_view text) const;
  void Clear();
  void SetKeepLimit(size_t lines);

 private:
  struct SinkSlot {
    int id;
    LogLevel minimum;
    Sink sink;
  };
  mutable std::recursive_mutex mutex_;
  std::vector<LogEntry> entries_;
  size_t keepLimit_ = 200000;
  std::vector<SinkSlot> sinks_;
  int nextSinkId_ = 1;
  std::FILE* echo_ = nullptr;
  LogLevel echoMinimum_ = LogLevel::Info;
};

}  // namespace td
