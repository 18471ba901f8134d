// SPDX-License-Identifier: MIT
#include "app/scenario/Suggestions.h"

#include <algorithm>
#include <cctype>

#include "engine/text/Strings.h"

namespace td::scenario {
namespace {

// Finds the known name nearest to a mistyped one and phrases it as a hint. DidYouMeanOrList builds
// on DidYouMean, which builds on ClosestName, which scores each candidate with EditDistance; an
// empty string handed back up means no match. EditDistance is the Levenshtein distance worked out
// in a single row instead of a full table.
size_t EditDistance(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      // Before the write row[j] is still the previous row's value, row[j - 1] is already this
      // row's, and diagonal is the previous row's at j - 1.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string ClosestName(std::string_view given, const std::vector<std::string>& known) {
  // 4 letters allow 1 edit, 7 allow 2, and 20 are held at 3.
  const size_t limit = std::clamp<size_t>(given.size() / 3, 1, 3);
  std::string best;
  size_t bestDistance = limit + 1;
  for (const std::string& name : known) {
    const size_t d = EditDistance(given, name);
    // Strictly less, so the earliest of equally close names wins.
    if (d < bestDistance) {
      bestDistance = d;
      best = name;
    }
  }
  return best;
}

std::string DidYouMean(std::string_view given, const std::vector<std::string>& known) {
  const std::string best = ClosestName(given, known);
  return best.empty() ? "" : " (did you mean \"" + best + "\"?)";
}

std::string DidYouMeanOrList(std::string_view given, const std::vector<std::string>& known, std::string_view listName) {
  if (std::string hint = DidYouMean(given, known); !hint.empty()) return hint;
  const std::string list = Join(known, ", ");
  return " (" + std::string(listName) + ": " + (list.empty() ? "empty" : list) + ")";
}

}  // namespace td::scenario
