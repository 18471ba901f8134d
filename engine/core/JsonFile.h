#pragma once
// Reads a whole file as JSON. Outside input: never throws. A fault is reported by kind,
// with the line and column of a syntax error and the parser's reason, so each reader can
// word its own log line. Nothing of the file's text is repeated: settings files hold
// identifiers that must never reach a log.

#include <cstddef>
#include <filesystem>
#include <string>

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
};

}  // namespace td
