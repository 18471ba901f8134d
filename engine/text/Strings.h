// SPDX-License-Identifier: MIT
#pragma once
// Small ASCII string helpers (locale-independent). Text is UTF-8; only ASCII letters
// change case and only ASCII whitespace is trimmed, other bytes pass through.

#include <string>
#include <string_view>
#include <vector>

#include "engine/text/Utf.h"

namespace td {

std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);
// Strips ASCII whitespace (space, \t, \n, \v, \f, \r).
std::string_view TrimView(std::string_view text);
std::string Trim(std::string_view text);
std::string TrimStart(std::string_view text);
std::string TrimEnd(std::string_view text);
// Splits at every separator; empty fields are kept ("a,,b" -> "a", "", "b"; "" -> one
// empty field).
std::vector<std::string> Split(std::string_view text, char separator);
std::string Join(const std::vector<std::string>& parts, std::string_view separator);
bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);
bool Contains(std::string_view text, std::string_view part);
bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b);
// Replaces every non-overlapping occurrence, left to right; an empty `from` changes
// nothing.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// Outside text (a peer's, a file's) made safe for one log line: in double quotes, cut to
// `limit` bytes with "..." before the closing quote when longer, control characters (newlines,
// escape codes) shown as '?', so a line can neither flood the log nor forge another.
inline constexpr size_t LOG_TEXT_LIMIT = 80;
std::string QuotedForLog(std::string_view text, size_t limit = LOG_TEXT_LIMIT);
// The same without the quotes.
std::string PrintableForLog(std::string_view text, size_t limit = LOG_TEXT_LIMIT);

}  // namespace td
