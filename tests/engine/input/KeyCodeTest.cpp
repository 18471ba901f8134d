// SPDX-License-Identifier: MIT
#include "engine/input/KeyCode.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace td {
namespace {

// Checks the two lookups between key codes and their names against fixed pairs and against each
// other. Names are read without regard to case but must otherwise match in full, and an unknown
// name gives an empty optional. The last test walks every code below KEY_CODE_COUNT, so a key
// added without a unique name that reads back fails there.
TEST(KeyCodeTest, NamesReadIgnoringCase) {
  struct Case {
    const char* name;
    KeyCode key;
  };
  const Case cases[] = {
      {"Escape", KeyCode::Escape},   {"escape", KeyCode::Escape},     {"W", KeyCode::W},
      {"w", KeyCode::W},             {"UpArrow", KeyCode::UpArrow},   {"UPARROW", KeyCode::UpArrow},
      {"Space", KeyCode::Space},     {"Alpha1", KeyCode::Alpha1},     {"alpha0", KeyCode::Alpha0},
      {"Return", KeyCode::Return},   {"F12", KeyCode::F12},           {"f1", KeyCode::F1},
      {"Mouse2", KeyCode::Mouse2},   {"LeftControl", KeyCode::LeftControl},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KeyCodeFromName(c.name), c.key);
  }
}

TEST(KeyCodeTest, UnknownNamesGiveNothing) {
  // Near misses: spaces are not trimmed, a prefix such as "Esc" is not completed, and a bare "1"
  // does not stand for Alpha1.
  for (const char* name : {"", "Esc", " Escape", "Escape ", "Alpha10", "F13", "Mouse3", "None", "1"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(KeyCodeFromName(name), std::nullopt);
  }
  // The explicit length keeps the zero byte in the view. Without it the view would end after "W"
  // and match.
  EXPECT_EQ(KeyCodeFromName(std::string_view("W\0", 2)), std::nullopt);
}

TEST(KeyCodeTest, EveryKeyHasAUniqueNameThatReadsBack) {
  std::set<std::string> seen;
  // Relies on the codes running from 0 without gaps.
  for (std::size_t i = 0; i < KEY_CODE_COUNT; ++i) {
    const auto key = static_cast<KeyCode>(i);
    const std::string_view name = KeyCodeName(key);
    ASSERT_FALSE(name.empty()) << i;
    EXPECT_TRUE(seen.insert(std::string(name)).second) << name;
    EXPECT_EQ(KeyCodeFromName(name), key) << name;
  }
  // Codes past the end give an empty name.
  EXPECT_EQ(KeyCodeName(static_cast<KeyCode>(KEY_CODE_COUNT)), "");
  EXPECT_EQ(KeyCodeName(static_cast<KeyCode>(255)), "");
}

}  // namespace
}  // namespace td
