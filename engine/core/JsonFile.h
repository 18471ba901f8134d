// SPDX-License-Identifier: MIT
#pragma once
// Reads a whole file as JSON. Outside input: never throws. A fault is reported by kind,
// with the line and column of a syntax error and the parser's reason, so each reader can
// word its own log line. Nothing of the file's text is repeated: settings files hold
// identifiers that must never reach a log.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace td {

struct JsonFile {
  enum class Status { OK, MISSING, MALFORMED };

  Status status = Status::MISSING;
  nlohmann::json value;  // the document when OK
  // MALFORMED: where the parser stopped (1-based) and why ("syntax error while parsing
  // object key - unexpected ','; expected string literal"). MISSING: the system's reason
  // the file could not be read ("No such file or directory", "Permission denied").
  size_t line = 0;
  size_t column = 0;
  std::string reason;

  explicit operator bool() const { return status == Status::OK; }
  // "line 2, column 16"
  std::string Position() const;

  static JsonFile Read(const std::filesystem::path& file);
  // The same for text in memory (MISSING is never the answer).
  static JsonFile Parse(const std::string& text);

  // Where a field's value begins in a document: `field` is named the way error texts name
  // it ("roads[1].size", "groundSize"). Gives the line and column (1-based) of the deepest
  // part of the path the text holds, so a missing key is placed at its object; nothing
  // when the text holds not even the first part, or is not JSON there.
  struct TextPosition {
    size_t line = 1;
    size_t column = 1;
  };
  static std::optional<TextPosition> FindField(std::string_view text, std::string_view field);

  // The first key that appears twice in one object of a document the parser accepted
  // (the parser itself keeps the last one silently), with the position of its second
  // appearance; nothing when every object's keys differ. Parse and Read refuse such a
  // document as MALFORMED with this position.
  struct DuplicateKey {
    std::string key;
    TextPosition at;
    // "the key \"steps\" appears twice in one object", the key cut short when long.
    std::string Reason() const;
  };
  static std::optional<DuplicateKey> FindDuplicateKey(std::string_view text);
};

}  // namespace td
