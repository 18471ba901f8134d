// SPDX-License-Identifier: MIT
#include "engine/log/Log.h"

#include <algorithm>

namespace td {

// Keeps recent messages in memory, echoes them to an optional stream and hands them to registered
// sinks. One mutex guards the entries, the sink list and the settings; Write releases it before it
// calls the sinks.
const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "Debug";
    case LogLevel::Info: return "Info";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
  std::vector<SinkSlot> sinks;
  {
    std::lock_guard lock(mutex_);
    if (entries_.size() >= keepLimit_) {
      // Dropping the older half at once spares an erase on every write: at a limit of 100, the
      // list goes from 100 to 50 and then to 51 with the new entry.
      entries_.erase(entries_.begin(), entries_.begin() + static_cast<long>(entries_.size() / 2));
    }
    entries_.push_back({level, std::string(message)});
    if (echo_ && level >= echoMinimum_) {
      // A string_view need not end in a null character, hence the explicit length.
      std::fprintf(echo_, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
      std::fflush(echo_);
    }
    // Delivery uses this copy, so a sink added or removed by another sink takes effect from the
    // next message.
    sinks = sinks_;
  }
  // Sinks run outside the lock so that a sink may write to the log or remove itself.
  for (auto& s : sinks) {
    if (level >= s.minimum) s.sink(level, message);
  }
}

int Log::AddSink(Sink sink, LogLevel minimum) {
  std::lock_guard lock(mutex_);
  int id = nextSinkId_++;
  sinks_.push_back({id, minimum, std::move(sink)});
  return id;
}

void Log::RemoveSink(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(sinks_, [id](const SinkSlot& s) { return s.id == id; });
}

void Log::SetEcho(std::FILE* stream, LogLevel minimum) {
  std::lock_guard lock(mutex_);
  echo_ = stream;
  echoMinimum_ = minimum;
}

std::vector<LogEntry> Log::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

bool Log::Contains(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const LogEntry& e) { return e.message.find(text) != std::string::npos; });
}

size_t Log::Count(std::string_view text) const {
  std::lock_guard lock(mutex_);
  // Counts entries, not occurrences: a message containing the text twice adds 1.
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.message.find(text) != std::string::npos;
  }));
}

void Log::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

void Log::SetKeepLimit(size_t lines) {
  std::lock_guard lock(mutex_);
  // At least 2, because half of a single entry rounds down to 0 and Write would drop nothing.
  keepLimit_ = std::max<size_t>(lines, 2);
}

}  // namespace td
