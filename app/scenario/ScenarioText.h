// SPDX-License-Identifier: MIT
#pragma once
// Texts of values, preferences and scenes for step summaries and failure messages.

#include <string>
#include <string_view>

#include "app/scenario/Scenario.h"

namespace td {
class Application;
}

namespace td::scenario {

// "\"text\"", control characters shown as '?', cut after 200 characters.
std::string Quote(std::string_view s);
// 1, 0.5, true, "text", object "Name", nothing.
std::string DescribeValue(const Value& v);
// int 3, float 0.5, string "x".
std::string DescribePref(const PrefValue& v);
// "Menu", or build index 2.
std::string DescribeSceneRef(const SceneRef& s);
// "\"Menu\" (build index 1)": the active scene.
std::string DescribeActiveScene(const Application& app);

}  // namespace td::scenario
