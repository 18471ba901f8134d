// SPDX-License-Identifier: MIT
#pragma once
// "Did you mean" for names a scenario writer typed: the known name closest to the one
// given, when it is close enough to be a slip of the keyboard.

#include <string>
#include <string_view>
#include <vector>

namespace td::scenario {

// The closest of `known` (edit distance, case ignored), or "" when none is within a third
// of the given name's length (at least 1, at most 3 edits).
std::string ClosestName(std::string_view given, const std::vector<std::string>& known);
// " (did you mean \"Menu\"?)", or "" when no known name is close.
std::string DidYouMean(std::string_view given, const std::vector<std::string>& known);
// DidYouMean, or when no known name is close the whole list, so the writer need not look it
// up: " (the scene table: Init, Menu, ...)" for listName "the scene table".
std::string DidYouMeanOrList(std::string_view given, const std::vector<std::string>& known, std::string_view listName);

}  // namespace td::scenario
