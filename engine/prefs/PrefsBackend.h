// SPDX-License-Identifier: MIT
#pragma once
// Where a PrefsStore keeps its values. Internal to engine/prefs: the store owns the cache
// and calls a backend only to make a change durable.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace td {

class PrefsBackend {
 public:
  virtual ~PrefsBackend() = default;

  // Each write is durable when it returns true. On false, nothing was changed and error holds
  // the reason (the database's message).
  virtual bool PutInt(std::string_view key, std::int32_t value, std::string& error) = 0;
  virtual bool PutFloat(std::string_view key, float value, std::string& error) = 0;
  virtual bool PutString(std::string_view key, std::string_view value, std::string& error) = 0;
  // Stores every pair in one transaction: all of them are durable, or (on false) none changed.
  virtual bool PutInts(const std::vector<std::pair<std::string_view, std::int32_t>>& values, std::string& error) = 0;
  virtual bool Erase(std::string_view key, std::string& error) = 0;
  virtual bool EraseAll(std::string& error) = 0;
  // A hint that now is a good time for housekeeping; never blocks.
  virtual void Flush() = 0;

  virtual bool IsPersistent() const = 0;
  virtual std::filesystem::path Path() const = 0;
  virtual bool SetReadOnlyForTesting(bool readOnly) = 0;
};

// Text of a key or value for a log line: quoted, control bytes escaped (\n, \xNN) so one
// entry stays one line, cut after maxBytes with "...".
std::string QuoteForLog(std::string_view text, size_t maxBytes = 120);

}  // namespace td
