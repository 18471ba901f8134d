// SPDX-License-Identifier: MIT
// The field reader's texts in both wordings: a reader of outside input must name the
// field, what it wanted and, for a value of the right kind out of range, the value; and
// the path of the refused field for readers that place it in the file.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/JsonFields.h"

namespace td::test {
namespace {

using Json = nlohmann::json;
using Wording = JsonFields::Wording;

TEST(JsonFields, RequiredKnownAndRangedFieldsNameWhatIsWrong) {
  struct Case {
    const char* json;
    std::function<bool(JsonFields&)> read;
    const char* expectedFound;  // steps[1]: ... wording
    const char* mustBe;         // settings wording
    const char* field;          // the refused field's path
  };
  const Case cases[] = {
      {R"({"a": 1})", [](JsonFields& f) { return f.Require("b") != nullptr; }, R"(steps[1]: missing field "b")",
       "steps[1].b must be given", "steps[1].b"},
      {R"({"a": 1, "b\n": 2})", [](JsonFields& f) { return f.OnlyFields({"a"}); }, R"(steps[1]: unknown field "b?")",
       R"(unknown field "b?" in steps[1])", "steps[1].b\n"},
      {R"({"n": -1})", [](JsonFields& f) { int n = 0; return f.WholeNumberIn("n", 0, 10, n); },
       "steps[1].n: expected a whole number from 0 to 10, found -1", "steps[1].n must be a whole number from 0 to 10",
       "steps[1].n"},
      {R"({"n": 1.5})", [](JsonFields& f) { int n = 0; return f.WholeNumberIn("n", 0, 10, n); },
       "steps[1].n: expected a whole number, found a number", "steps[1].n must be a whole number from 0 to 10",
       "steps[1].n"},
      {R"({"n": 18446744073709551615})", [](JsonFields& f) { int64_t n = 0; return f.WholeNumberIn<int64_t>("n", 0, 10, n); },
       "steps[1].n: expected a whole number from 0 to 10, found 18446744073709551615",
       "steps[1].n must be a whole number from 0 to 10", "steps[1].n"},
      {R"({"x": 2.5})", [](JsonFields& f) { double x = 0; return f.NumberIn("x", 0, 1, x); },
       "steps[1].x: expected a number from 0 to 1, found 2.5", "steps[1].x must be a number from 0 to 1", "steps[1].x"},
      {R"({"x": "1"})", [](JsonFields& f) { float x = 0; return f.NumberIn("x", 0, 1, x); },
       "steps[1].x: expected a number, found a string", "steps[1].x must be a number from 0 to 1", "steps[1].x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Json j = Json::parse(c.json);
    for (Wording w : {Wording::EXPECTED_FOUND, Wording::MUST_BE}) {
      std::string error, field;
      JsonFields f(j, "steps[1]", error, JsonFields::Options{false, w, &field});
      EXPECT_FALSE(c.read(f));
      EXPECT_EQ(error, w == Wording::EXPECTED_FOUND ? c.expectedFound : c.mustBe);
      EXPECT_EQ(field, c.field);
    }
  }
}

TEST(JsonFields, FieldsInRangeAreReadAndAbsentOnesLeaveTheTarget) {
  Json j = Json::parse(R"({"n": 10, "x": 0.25, "s": "k"})");
  std::string error;
  JsonFields f(j, "", error, JsonFields::Options{false, Wording::EXPECTED_FOUND});
  int n = 0, absent = 7;
  float x = 0;
  // The limits belong to the range, as n = 10 shows. An absent field is no fault here and gives
  // true, leaving the 7 in place; a field that has to be there needs Require.
  EXPECT_TRUE(f.WholeNumberIn("n", 0, 10, n) && f.NumberIn("x", 0, 1, x) && f.WholeNumberIn("none", 0, 1, absent));
  EXPECT_TRUE(f.OnlyFields({"n", "x", "s"}));
  EXPECT_NE(f.Require("s"), nullptr);
  EXPECT_EQ(n, 10);
  EXPECT_FLOAT_EQ(x, 0.25f);
  EXPECT_EQ(absent, 7);
  // Successful reads do not touch the error text.
  EXPECT_EQ(error, "");
}

}  // namespace
}  // namespace td::test
