// SPDX-License-Identifier: MIT
#include "engine/core/JsonFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

namespace td {
namespace {

using Json = nlohmann::json;

// Finds where a document the parser refused went wrong. The parser reports most faults
// with their byte, but a number too large for a double only as a range error; a pass that
// builds nothing gives its byte too.
class FaultFinder final : public nlohmann::json_sax<Json> {
 public:
  size_t byte = 0;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string&, const Json::exception&) override {
    byte = position;
    return false;
  }
};

// The parser's message without its own position (ours counts columns from 1) and without
// the text it read last, which is a piece of the file.
std::string ReasonOf(std::string message) {
  if (message.rfind("[json.exception.", 0) == 0) {
    if (auto colon = message.find(": "); colon != std::string::npos) message.erase(0, colon + 2);
  }
  if (auto quoted = message.find("; last read: "); quoted != std::string::npos) message.erase(quoted);
  return message;
}

// The position of byte `byte` of `text`.
JsonFile::TextPosition PositionOf(std::string_view text, size_t byte) {
  JsonFile::TextPosition at;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++at.line;
      at.column = 1;
    } else {
      ++at.column;
    }
  }
  return at;
}

// A key's text with its quotes, decoded when it holds escapes, so "a" and "\u0061" are one.
std::string KeyText(std::string_view quoted) {
  const std::string_view raw = quoted.substr(1, quoted.size() - 2);
  if (raw.find('\\') == std::string_view::npos) return std::string(raw);
  try {
    return Json::parse(quoted).get<std::string>();
  } catch (const Json::exception&) {
    return std::string(raw);
  }
}

// Walks a document's text along a field path without building it. Every step checks the
// bounds: the text may be anything.
class FieldScanner {
 public:
  explicit FieldScanner(std::string_view text) : s_(text) {}

  size_t At() const { return i_; }

  // From the start of an object to the start of the value of member `key`.
  bool Member(std::string_view key) {
    Space();
    if (!Take('{')) return false;
    for (;;) {
      Space();
      if (i_ >= s_.size() || s_[i_] != '"') return false;
      const size_t start = i_;
      if (!SkipString()) return false;
      const bool match = KeyIs(s_.substr(start, i_ - start), key);
      Space();
      if (!Take(':')) return false;
      Space();
      if (match) return true;
      if (!SkipValue()) return false;
      Space();
      if (!Take(',')) return false;
    }
  }

  // From the start of a list to the start of its element `index`.
  bool Element(size_t index) {
    Space();
    if (!Take('[')) return false;
    for (size_t k = 0;; ++k) {
      Space();
      if (i_ >= s_.size() || s_[i_] == ']') return false;
      if (k == index) return true;
      if (!SkipValue()) return false;
      Space();
      if (!Take(',')) return false;
    }
  }

 private:
  void Space() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
  }
  bool Take(char c) {
    if (i_ >= s_.size() || s_[i_] != c) return false;
    ++i_;
    return true;
  }
  // From an opening quote to just past the closing one.
  bool SkipString() {
    for (++i_; i_ < s_.size(); ++i_) {
      if (s_[i_] == '\\') ++i_;
      else if (s_[i_] == '"') {
        ++i_;
        return true;
      }
    }
    return false;
  }
  bool SkipValue() {
    if (i_ >= s_.size()) return false;
    if (s_[i_] == '"') return SkipString();
    if (s_[i_] == '{' || s_[i_] == '[') {
      size_t depth = 0;
      while (i_ < s_.size()) {
        const char c = s_[i_];
        if (c == '"') {
          if (!SkipString()) return false;
          continue;
        }
        ++i_;
        if (c == '{' || c == '[') ++depth;
        else if ((c == '}' || c == ']') && --depth == 0) return true;
      }
      return false;
    }
    const size_t start = i_;
    while (i_ < s_.size() && std::string_view(",]} \t\r\n").find(s_[i_]) == std::string_view::npos) ++i_;
    return i_ > start;
  }
  // `quoted` is a key with its quotes.
  static bool KeyIs(std::string_view quoted, std::string_view key) { return KeyText(quoted) == key; }

  std::string_view s_;
  size_t i_ = 0;
};

}  // namespace

std::optional<JsonFile::DuplicateKey> JsonFile::FindDuplicateKey(std::string_view text) {
  // One frame per open object or list; a list's frame has no keys and never expects one.
  struct Frame {
    bool object = false;
    bool expectKey = false;
    std::vector<std::string> keys;
  };
  std::vector<Frame> open;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '{' || c == '[') {
      open.push_back(Frame{c == '{', c == '{', {}});
    } else if (c == '}' || c == ']') {
      if (!open.empty()) open.pop_back();
    } else if (c == ',') {
      if (!open.empty() && open.back().object) open.back().expectKey = true;
    } else if (c == '"') {
      const size_t start = i;
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\') ++i;
      }
      if (i >= text.size()) return std::nullopt;  // not a document the parser accepted
      if (open.empty() || !open.back().expectKey) continue;
      Frame& frame = open.back();
      frame.expectKey = false;
      std::string key = KeyText(text.substr(start, i + 1 - start));
      if (std::find(frame.keys.begin(), frame.keys.end(), key) != frame.keys.end()) {
        return DuplicateKey{std::move(key), PositionOf(text, start)};
      }
      frame.keys.push_back(std::move(key));
    }
  }
  return std::nullopt;
}

// The key's name is the file's structure, not one of its values; cut in case it is long.
std::string JsonFile::DuplicateKey::Reason() const {
  constexpr size_t LIMIT = 40;
  return "the key \"" + key.substr(0, LIMIT) + (key.size() > LIMIT ? "..." : "") + "\" appears twice in one object";
}

std::optional<JsonFile::TextPosition> JsonFile::FindField(std::string_view text, std::string_view field) {
  FieldScanner scan(text);
  std::optional<TextPosition> found;
  size_t i = 0;
  while (i < field.size()) {
    bool stepped = false;
    if (field[i] == '[') {
      const size_t close = field.find(']', i);
      if (close == std::string_view::npos) break;
      size_t index = 0;
      bool digits = close > i + 1;
      for (size_t k = i + 1; k < close && digits; ++k) {
        digits = field[k] >= '0' && field[k] <= '9' && index < (SIZE_MAX - 9) / 10;
        index = index * 10 + static_cast<size_t>(field[k] - '0');
      }
      stepped = digits && scan.Element(index);
      i = close + 1;
    } else {
      if (field[i] == '.') ++i;
      const size_t end = std::min(field.find_first_of(".[", i), field.size());
      stepped = end > i && scan.Member(field.substr(i, end - i));
      i = end;
    }
    if (!stepped) break;
    found = PositionOf(text, scan.At());
  }
  return found;
}

std::string JsonFile::Position() const {
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

JsonFile JsonFile::Read(const std::filesystem::path& file) {
  errno = 0;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    JsonFile missing;
    missing.reason = errno != 0 ? std::strerror(errno) : "cannot be opened";
    return missing;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  return Parse(buffer.str());
}

JsonFile JsonFile::Parse(const std::string& text) {
  JsonFile result;
  size_t byte = 0;
  try {
    result.value = Json::parse(text);
    std::optional<DuplicateKey> twice = FindDuplicateKey(text);
    if (!twice) {
      result.status = Status::OK;
      return result;
    }
    result.value = Json();
    result.status = Status::MALFORMED;
    result.reason = twice->Reason();
    result.line = twice->at.line;
    result.column = twice->at.column;
    return result;
  } catch (const Json::parse_error& e) {
    result.reason = ReasonOf(e.what());
    byte = e.byte;
  } catch (const Json::exception& e) {
    result.reason = "a number too large to hold";
    FaultFinder finder;
    Json::sax_parse(text, &finder);
    byte = finder.byte;
  }
  result.status = Status::MALFORMED;
  // The parser counts bytes from 1 up to and including the one it stopped at.
  if (byte > 0) --byte;
  const TextPosition at = PositionOf(text, byte);
  result.line = at.line;
  result.column = at.column;
  return result;
}

}  // namespace td
