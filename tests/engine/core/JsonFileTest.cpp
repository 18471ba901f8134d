// SPDX-License-Identifier: MIT
// Placing a field in a document's text: the loader names the line and column of a field
// the content refused, so the place must be the field's own, whatever the spacing, the
// strings and the nesting before it, and nothing when the text does not hold it.

#include <gtest/gtest.h>

#include "engine/core/JsonFile.h"

namespace td::test {
namespace {

TEST(JsonFile, FindFieldPlacesTheValueOfAFieldPathInTheText) {
  const std::string text =
      "{\"type\": \"TownLayout\",\n"
      "  \"note\": \"a ] and a \\\" and { in a string\",\n"
      "  \"roads\": [\n"
      "    {\"centre\": [0, 0, 0], \"size\": [1, 2, 3]},\n"
      "    {\"centre\": [0, 0, 0],   \"size\": [10, 0.5]}\n"
      "  ],\n"
      "  \"tab\\tkey\": {\"inner\": {\"deep\": true}},\n"
      "  \"last\": 7}";
  struct Case {
    const char* field;
    size_t line, column;  // 0: not found
  } cases[] = {
      {"roads", 3, 12},
      {"roads[1].size", 5, 37},
      {"roads[0].size", 4, 35},
      {"roads[1].missing", 5, 5},  // placed at its object
      {"roads[7]", 3, 12},         // at the list
      {"tab\tkey.inner.deep", 7, 34},
      {"last", 8, 11},
      {"nothing", 0, 0},
      {"", 0, 0},
      {"roads[x]", 3, 12},
      {"roads[1", 3, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const auto at = JsonFile::FindField(text, c.field);
    if (c.line == 0) {
      EXPECT_FALSE(at);
      continue;
    }
    ASSERT_TRUE(at);
    EXPECT_EQ(at->line, c.line);
    EXPECT_EQ(at->column, c.column);
  }
  // Text that is not JSON where the path leads: placed no further than the last sound
  // step, and never read past its end (the sanitizer build watches).
  for (const std::string broken : {"{\"roads\": [", "{\"roads\"", "{\"roads\": [{\"size\": \"open", "[1, 2", "\""}) {
    SCOPED_TRACE(broken);
    const auto at = JsonFile::FindField(broken, "roads[0].size");
    if (at) {
      EXPECT_LE(at->column, broken.size() + 1);
    }
  }
}

// The parser keeps the last of two equal keys; the reader refuses the document instead and
// places the second one, in any object of the document, spelled with escapes or not.
TEST(JsonFile, AKeyTwiceInOneObjectIsRefusedWithItsPosition) {
  struct Case {
    const char* text;
    const char* key;  // nullptr: accepted
    size_t line, column;
  } cases[] = {
      {"{\"a\": 1, \"b\": 2}", nullptr, 0, 0},
      {"{\"a\": {\"a\": 1}, \"b\": [{\"a\": 1}, {\"a\": 2}]}", nullptr, 0, 0},  // other objects
      {"{\"a\": \"\\\"a\\\", \\\"a\\\"\"}", nullptr, 0, 0},                            // keys inside a string
      {"{\"a\": 1,\n \"a\": 2}", "a", 2, 2},
      {"[{\"x\": [{\"k\": 1, \"k\": 2}]}]", "k", 1, 18},
      {"{\"a\": 1, \"\\u0061\": 2}", "a", 1, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const JsonFile parsed = JsonFile::Parse(c.text);
    if (!c.key) {
      EXPECT_TRUE(parsed) << parsed.reason;
      continue;
    }
    ASSERT_EQ(parsed.status, JsonFile::Status::MALFORMED);
    EXPECT_EQ(parsed.reason, std::string("the key \"") + c.key + "\" appears twice in one object");
    EXPECT_EQ(parsed.Position(), "line " + std::to_string(c.line) + ", column " + std::to_string(c.column));
  }
}

}  // namespace
}  // namespace td::test
