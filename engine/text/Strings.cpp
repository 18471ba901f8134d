// SPDX-License-Identifier: MIT
#include "engine/text/Strings.h"

namespace td {

namespace {
// Implements the string helpers on single bytes, with IsSpace, Lower and Upper as the only
// character rules. The trimming functions move indexes inward and cut once, while splitting and
// replacing walk the text with find from a moving start. Apart from TrimView, which returns a view
// into the caller's characters, the functions that produce text return new strings.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
// Bytes of multi-byte UTF-8 characters are outside A-Z and a-z, so they come back unchanged.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

std::string ToLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Lower(c);
  return out;
}

std::string ToUpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Upper(c);
  return out;
}

// The result points into the text passed in and must not outlive it; text made of whitespace alone
// gives an empty view.
std::string_view TrimView(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsSpace(text[begin])) ++begin;
  while (end > begin && IsSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::string Trim(std::string_view text) { return std::string(TrimView(text)); }

std::string TrimStart(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size() && IsSpace(text[begin])) ++begin;
  return std::string(text.substr(begin));
}

std::string TrimEnd(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && IsSpace(text[end - 1])) --end;
  return std::string(text.substr(0, end));
}

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.emplace_back(text.substr(start));
      return parts;
    }
    parts.emplace_back(text.substr(start, at - start));
    // After a separator at the very end, start equals the text size; find then fails and substr
    // adds the empty last field, so "a," gives "a" and "".
    start = at + 1;
  }
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += separator;
    out += parts[i];
  }
  return out;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }
bool EndsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }
bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  // An empty search text would match at start every time without advancing, and the loop would not
  // end.
  if (from.empty()) return std::string(text);
  std::string out;
  size_t start = 0;
  while (true) {
    size_t at = text.find(from, start);
    if (at == std::string_view::npos) break;
    out.append(text.substr(start, at - start));
    out.append(to);
    // The search goes on in the source behind the match, so inserted text is not searched again:
    // "aaa" with "aa" replaced by "b" gives "ba".
    start = at + from.size();
  }
  out.append(text.substr(start));
  return out;
}

std::string PrintableForLog(std::string_view text, size_t limit) {
  std::string out;
  // The unsigned type matters: as negative chars, UTF-8 bytes from 0x80 up would pass the < 0x20
  // test and turn into '?'.
  for (unsigned char c : text.substr(0, limit)) out += (c < 0x20 || c == 0x7F) ? '?' : static_cast<char>(c);
  if (text.size() > limit) out += "...";
  return out;
}

std::string QuotedForLog(std::string_view text, size_t limit) { return '"' + PrintableForLog(text, limit) + '"'; }

}  // namespace td
