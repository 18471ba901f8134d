// SPDX-License-Identifier: MIT
#include "app/scenario/ScenarioParser.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/scenario/ScenarioText.h"
#include "app/scenario/Suggestions.h"
#include "engine/automation/InputDriver.h"
#include "engine/core/DateTime.h"
#include "engine/core/JsonFile.h"
#include "engine/core/JsonFields.h"
#include "engine/text/Numbers.h"

namespace td::scenario {

using namespace actions;

namespace {

using Json = nlohmann::json;

// The range of "advance_clock_seconds" starts at 0, so a script can move the clock forward by up
// to this much in one step but not back; going back takes "set_clock".
constexpr double MAX_CLOCK_ADVANCE_SECONDS = 1e10;  // about 317 years
// Bounds screen coordinates on both sides of zero, so a point off the screen still parses. Pinch
// distances use it as their upper limit, starting from 0.
constexpr double MAX_TAP_PIXELS = 1e6;
// Applies per coordinate to "place" and to a peer's "drive". With "by" it bounds the offset, not
// the point the car ends at.
constexpr double MAX_PLACE_METRES = 1e6;

// The fields of one object of a scenario (a step, or a step's body), with its position in
// every error: "steps[2].call.method: expected a string, found a number".
class Fields : public JsonFields {
 public:
  // `error` is held by reference and handed on to the Fields built for nested objects, so a
  // failure at whatever depth lands in the one string that ParseScenario returns.
  Fields(const Json& object, std::string where, std::string& error)
      : JsonFields(object, std::move(where), error, Options{false, Wording::EXPECTED_FOUND}) {}

  using JsonFields::Error;

  // Records "<this object>: <what>" and returns false.
  bool FailHere(const std::string& what) {
    // For faults of the object as a whole, such as two fields that exclude each other, where
    // naming a single field would mislead. Returning false lets a parser write `return
    // FailHere(...)`.
    Error() = Here() + ": " + what;
    return false;
  }
  // Records "<field>: <what>" and returns false.
  bool FailAt(const char* key, const std::string& what) {
    // For a value of the right JSON type whose content is refused, for example an unknown key name
    // or a malformed time.
    Error() = PathOf(key) + ": " + what;
    return false;
  }

  // A string that must be given; empty only when `allowEmpty`.
  bool RequiredString(const char* key, std::string& out, bool allowEmpty = false) {
    // Require runs first because NonEmptyString lets an absent field through; without it a missing
    // field would leave `out` as it was and count as success.
    return Require(key) && NonEmptyString(key, out, allowEmpty);
  }
  // An absent field passes and leaves `out` alone. The Find test below is what separates "not
  // given" (accepted) from "given as an empty string" (refused unless `allowEmpty`).
  bool NonEmptyString(const char* key, std::string& out, bool allowEmpty = false) {
    if (!String(key, out)) return false;
    if (!allowEmpty && Find(key) && out.empty()) return FailAt(key, "expected a non-empty string");
    return true;
  }

  // A field that is itself an object, read by `read` with the field's position.
  template <class Read>
  bool Object(const char* key, Read read) {
    // The key must be present, since the result is dereferenced unchecked. Step bodies meet this
    // because ParseStep or ParseExpect has already found the key; ParsePeer calls Find before it
    // descends.
    const Json* v = Find(key);
    if (!v->is_object()) return Fail(key, "an object");
    // The nested position is the parent's path plus the key: inside "steps[2]" the field "call"
    // gives "steps[2].call", and its own fields extend that again.
    Fields body(*v, PathOf(key), Error());
    return read(body);
  }

  // An argument or expected value: a number, a string or a boolean.
  bool Argument(const char* key, Value& out) {
    // The key must be present: callers go through Require or OptionalArgument first.
    const Json* v = Find(key);
    if (v->is_boolean()) {
      out = Value(v->get<bool>());
    } else if (v->is_string()) {
      out = Value(v->get<std::string>());
    } else if (v->is_number_integer()) {
      // Integers are tested before numbers in general, because nlohmann's is_number() is true for
      // both. So 3 is kept as an int64_t while 3.0 becomes a double.
      int64_t n = 0;
      // The parser holds large positive integers as unsigned 64-bit values. Checking the range
      // refuses 9223372036854775808, one past the int64_t maximum, instead of letting it wrap to a
      // negative number.
      if (!WholeNumberIn(key, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), n)) return false;
      out = Value(n);
    } else if (v->is_number()) {
      out = Value(v->get<double>());
    } else {
      return Fail(key, "a number, a string or a boolean");
    }
    return true;
  }
  // An absent field leaves `out` empty, so a call without an argument stays distinct from one
  // given 0, false or an empty string.
  bool OptionalArgument(const char* key, std::optional<Value>& out) {
    if (!Find(key)) return true;
    Value v;
    if (!Argument(key, v)) return false;
    out = v;
    return true;
  }

  // Fills one half of the SceneRef: a string sets `name`, an integer sets `buildIndex`, and the
  // other half keeps its default. CheckSceneNames looks at `name` first, so the two must not both
  // be set with different meanings.
  bool Scene(const char* key, SceneRef& out) {
    const Json* v = Find(key);
    if (v->is_string()) {
      std::string name;
      if (!NonEmptyString(key, name)) return false;
      out.name = name;
      return true;
    }
    // Negative indexes are refused here; whether the index exists is left to CheckSceneNames,
    // which has the scene table. A number written 2.0 is not an integer to nlohmann and falls
    // through to the type error.
    if (v->is_number_integer()) return WholeNumberIn(key, 0, std::numeric_limits<int32_t>::max(), out.buildIndex);
    return Fail(key, "a scene name or build index");
  }

  // The name is resolved while parsing, so a misspelled key stops the script before its first
  // frame rather than in the middle of a run.
  bool KeyName(const char* key, KeyCode& out) {
    std::string name;
    if (!NonEmptyString(key, name)) return false;
    auto code = KeyCodeFromName(name);
    if (!code) return FailAt(key, "unknown key " + Quote(name) + " (key names are like Escape, W, Alpha1, UpArrow)");
    out = *code;
    return true;
  }

  // A component type, and the object it must be on when "object" is given.
  bool Target(std::string& component, std::string& object) {
    // "object" may be left out but not given as an empty string, so an empty `object` afterwards
    // means just one thing: the script named none.
    return RequiredString("component", component) && NonEmptyString("object", object);
  }

  bool Tolerance(double& out) {
    // The default goes in first because NumberIn leaves `out` untouched when the field is absent.
    // The expectation structs give their `tolerance` no initial value, so this assignment is what
    // defines it.
    out = DEFAULT_TOLERANCE;
    return NumberIn("tolerance", 0, std::numeric_limits<double>::max(), out);
  }

  // Exactly one of "int", "float", "string" (and "absent" when allowed).
  bool PrefChoice(bool allowAbsent, std::optional<PrefValue>& value, bool& absent) {
    // Counts fields by presence, not by value, so {"int": 0} counts as one choice and {"int": 1,
    // "string": "a"} as two, which is refused.
    int count = 0;
    for (const char* k : {"int", "float", "string", "absent"}) count += Find(k) ? 1 : 0;
    const char* choices = allowAbsent ? "one of \"int\", \"float\", \"string\" or \"absent\""
                                      : "one of \"int\", \"float\" or \"string\"";
    // With `allowAbsent` false, "absent" is refused even when it is the single choice. Success
    // then means one of the three value branches ran, which ParseSetPref depends on when it
    // dereferences the result.
    if (count != 1 || (!allowAbsent && Find("absent"))) return FailHere(std::string("expected exactly ") + choices);
    if (Find("int")) {
      int32_t n = 0;
      if (!WholeNumberIn("int", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), n)) return false;
      value = PrefValue(n);
    } else if (Find("float")) {
      float f = 0;
      // The limit is a float's own maximum, held as a double: 1e39 is a valid double but would not
      // fit in the float that is stored, so it is refused here.
      const double limit = std::numeric_limits<float>::max();
      if (!NumberIn("float", -limit, limit, f)) return false;
      value = PrefValue(f);
    } else if (Find("string")) {
      std::string s;
      // Plain String, not NonEmptyString: an empty string is a legitimate preference value.
      if (!String("string", s)) return false;
      value = PrefValue(s);
    } else {
      // `value` stays empty on this path; the caller reads `absent` instead.
      return Bool("absent", absent);
    }
    return true;
  }
};

// ---------------------------------------------------------------- expectations

using ExpectParse = bool (*)(Fields& body, Expectation& out, std::string& summary);

// Ties the field that identifies an expectation to its parser. A parser returns false with the
// error already recorded through `body`, and fills `out` and `summary` just before it returns
// true.
struct ExpectKind {
  const char* key;
  ExpectParse parse;
};

bool ParseExpectScene(Fields& body, Expectation& out, std::string& summary) {
  ExpectScene e;
  // OnlyFields goes first here and in the other parsers, so a misspelled field is reported as such
  // rather than as the absence of the right one.
  if (!body.OnlyFields({"scene"}) || !body.Scene("scene", e.scene)) return false;
  summary = "scene " + DescribeSceneRef(e.scene);
  out = e;
  return true;
}

bool ParseExpectPref(Fields& body, Expectation& out, std::string& summary) {
  ExpectPref e;
  // The key may be an empty string, unlike most names in a scenario. PrefChoice gets true because
  // an expectation may also state that the preference does not exist.
  if (!body.OnlyFields({"pref", "int", "float", "string", "absent", "tolerance"}) ||
      !body.NonEmptyString("pref", e.key, true) || !body.PrefChoice(true, e.value, e.absent) || !body.Tolerance(e.tolerance))
    return false;
  summary = "pref " + Quote(e.key);
  out = e;
  return true;
}

// One body serves "log_contains" and "log_lacks". The template argument picks the field to read
// and is stored as `contains`, so both become the same ExpectLog type.
template <bool CONTAINS>
bool ParseExpectLog(Fields& body, Expectation& out, std::string& summary) {
  const char* key = CONTAINS ? "log_contains" : "log_lacks";
  ExpectLog e{"", CONTAINS};
  if (!body.OnlyFields({key}) || !body.NonEmptyString(key, e.text)) return false;
  summary = std::string(CONTAINS ? "log contains " : "log lacks ") + Quote(e.text);
  out = e;
  return true;
}

bool ParseExpectProperty(Fields& body, Expectation& out, std::string& summary) {
  ExpectProperty e;
  // "equals" passes Require before Argument, which dereferences the field without a check of its
  // own.
  if (!body.OnlyFields({"component", "object", "property", "equals", "tolerance"}) || !body.Target(e.component, e.object) ||
      !body.RequiredString("property", e.property) || !body.Require("equals") || !body.Argument("equals", e.equals) ||
      !body.Tolerance(e.tolerance))
    return false;
  summary = e.component + "." + e.property + " == " + DescribeValue(e.equals);
  out = e;
  return true;
}

bool ParseExpectActive(Fields& body, Expectation& out, std::string& summary) {
  ExpectActive e;
  if (!body.OnlyFields({"active", "equals"}) || !body.NonEmptyString("active", e.path)) return false;
  // Replaces the message Require recorded with one that says which values the field takes.
  // "equals" has no default: {"active": "Canvas/Menu"} alone is refused rather than read as true.
  if (!body.Require("equals")) return body.FailHere("missing field \"equals\" (true or false)");
  if (!body.Bool("equals", e.active)) return false;
  summary = Quote(e.path) + (e.active ? " active" : " inactive");
  out = e;
  return true;
}

bool ParseExpectShared(Fields& body, Expectation& out, std::string& summary) {
  ExpectShared e;
  // The body is an object of its own, so the fields are checked at two levels. "text_contains"
  // must be there but may be empty.
  if (!body.OnlyFields({"shared"}) || !body.Object("shared", [&](Fields& shared) {
        return shared.OnlyFields({"text_contains"}) && shared.RequiredString("text_contains", e.textContains, true);
      }))
    return false;
  summary = "shared text containing " + Quote(e.textContains);
  out = e;
  return true;
}

bool ParseExpectMaterial(Fields& body, Expectation& out, std::string& summary) {
  ExpectMaterial e;
  // ExpectMaterial does not initialise `slot`, and WholeNumberIn keeps the value when the field is
  // left out, so this line makes slot 0 the default.
  e.slot = 0;
  if (!body.OnlyFields({"material", "slot", "property", "equals", "tolerance"}) ||
      !body.NonEmptyString("material", e.path) || !body.RequiredString("property", e.property) ||
      !body.WholeNumberIn("slot", 0, 1 << 20, e.slot) || !body.Tolerance(e.tolerance))
    return false;
  // The number of values tells the kinds apart: one for a float, two for a texture's size, four
  // for a colour. A colour without alpha, such as [1, 0, 0], has three and is refused.
  const Json* equals = body.Require("equals");
  if (!equals) return false;
  const char* shape = "a number (a float), [w, h] (a texture's size) or [r, g, b, a] (a colour)";
  if (equals->is_number()) {
    e.equals.push_back(equals->get<double>());
  } else if (equals->is_array() && (equals->size() == 2 || equals->size() == 4)) {
    for (const Json& n : *equals) {
      // A failure part way through the list leaves some numbers in `e`, but `e` is local and is
      // copied to `out` on success alone.
      if (!n.is_number() || !std::isfinite(n.get<double>())) return body.Fail("equals", shape);
      e.equals.push_back(n.get<double>());
    }
  } else {
    return body.Fail("equals", shape);
  }
  // Covers the single-number form; list elements were tested in the loop. Index 0 exists on both
  // paths, because a list gets here with two or four elements.
  if (!std::isfinite(e.equals[0])) return body.Fail("equals", shape);
  summary = Quote(e.path) + " material " + std::to_string(e.slot) + " " + Quote(e.property);
  out = e;
  return true;
}

bool ParseExpectOpponent(Fields& body, Expectation& out, std::string& summary) {
  ExpectOpponent e;
  // The nickname may be empty but must be a string. "exists" then selects between two forms that
  // cannot be mixed.
  if (!body.OnlyFields({"opponent", "component", "property", "equals", "tolerance", "exists"}) ||
      !body.NonEmptyString("opponent", e.nickname, true) || !body.Tolerance(e.tolerance))
    return false;
  // Tests presence, not value, because "exists": false is a real expectation: that the player has
  // no car.
  if (body.Find("exists")) {
    bool exists = true;
    if (!body.Bool("exists", exists)) return false;
    if (body.Find("component") || body.Find("property") || body.Find("equals"))
      return body.FailHere("\"exists\" stands alone: no \"component\", \"property\" or \"equals\" beside it");
    e.exists = exists;
    summary = "opponent " + Quote(e.nickname) + (exists ? " has a car" : " has no car");
  } else {
    // Without "exists" all three of these are needed. As `e.exists` stays empty, it also tells the
    // reader of the parsed form which of the two checks was asked for.
    if (!body.RequiredString("component", e.component) || !body.RequiredString("property", e.property) ||
        !body.Require("equals") || !body.Argument("equals", e.equals))
      return false;
    summary = "opponent " + Quote(e.nickname) + " " + e.component + "." + e.property + " == " + DescribeValue(e.equals);
  }
  out = e;
  return true;
}

bool ParseExpectSound(Fields& body, Expectation& out, std::string& summary) {
  ExpectSound e;
  if (!body.OnlyFields({"sound", "audible", "started"}) || !body.NonEmptyString("sound", e.clip)) return false;
  const bool audible = body.Find("audible") != nullptr, started = body.Find("started") != nullptr;
  // Equal flags mean both fields were given or neither was, so this one comparison refuses both
  // cases.
  if (audible == started) return body.FailHere("give exactly one of \"audible\" (true or false) or \"started\" (a count)");
  if (audible) {
    bool value = false;
    if (!body.Bool("audible", value)) return false;
    e.audible = value;
    summary = "sound " + Quote(e.clip) + (value ? " audible" : " silent");
  } else {
    int count = 0;
    // Zero is in range, so a script can expect that a clip was not started at all.
    if (!body.Int("started", 0, 1 << 20, count)) return false;
    e.started = count;
    summary = "sound " + Quote(e.clip) + " started " + std::to_string(count) + " time(s)";
  }
  out = e;
  return true;
}

// ParseExpect scans the whole table, so the order matters just for the list of choices in its
// error. A key added here must not be a field of another expectation, or that one would match
// twice; "component" inside "opponent" is the case ParseExpect handles specially.
const ExpectKind EXPECT_KINDS[] = {
    {"scene", ParseExpectScene},         {"pref", ParseExpectPref},         {"log_contains", ParseExpectLog<true>},
    {"log_lacks", ParseExpectLog<false>}, {"component", ParseExpectProperty}, {"active", ParseExpectActive},
    {"shared", ParseExpectShared},       {"material", ParseExpectMaterial}, {"opponent", ParseExpectOpponent},
    {"sound", ParseExpectSound},
};

// "\"a\", \"b\" or \"c\"" of a table's keys.
template <class Table>
std::string KeyChoices(const Table& table) {
  // Works on a table of entries with a `key` member. The first entry is tested before the last, so
  // a table with a single entry comes out without a separator.
  std::string out;
  const size_t n = std::size(table);
  for (size_t i = 0; i < n; ++i) out += (i == 0 ? "" : i + 1 == n ? " or " : ", ") + Quote(table[i].key);
  return out;
}

// ---------------------------------------------------------------- steps

// A step's own object; its body is the field named by the step key.
struct StepFields {
  // Fields beside the step key, such as "timeout_seconds" of "until_scene" or "seconds" of
  // "hold_key", are read from this object. Fields inside a body are read from the Fields that
  // Object passes to its callback.
  Fields& step;
  const char* key;
};

using StepParse = bool (*)(StepFields& s, ScenarioStep& out);

// One row of the step language. ParseStep finds the row by `key`, checks the field names against
// it, then calls `parse`, which can therefore count on the key being present.
struct StepKind {
  const char* key;
  // Must name each extra field that `parse` reads beside the key; ParseStep refuses an unlisted
  // one before `parse` runs. An initializer_list does not own its elements, so rows belong in the
  // static table: one built in a function and returned would point at a dead array.
  std::initializer_list<std::string_view> fields;  // beside the step key and "comment"
  StepParse parse;
};

// The value of the step key is itself the number, as in {"run_seconds": 2.5}. No Require is
// needed, since ParseStep chose this parser by finding that key.
bool ParseRunSeconds(StepFields& s, ScenarioStep& out) {
  RunSeconds a{};
  if (!s.step.NumberIn(s.key, 0, MAX_SCENARIO_SECONDS, a.seconds)) return false;
  out.summary = "run " + FormatDoubleGeneral(a.seconds) + " s";
  out.action = a;
  return true;
}

bool ParseRunFrames(StepFields& s, ScenarioStep& out) {
  RunFrames a{};
  // Zero frames is accepted, and the summary then uses the plural: "run 0 frames".
  if (!s.step.WholeNumberIn(s.key, int64_t{0}, MAX_SCENARIO_FRAMES, a.frames)) return false;
  out.summary = "run " + std::to_string(a.frames) + (a.frames == 1 ? " frame" : " frames");
  out.action = a;
  return true;
}

bool ParseUntilScene(StepFields& s, ScenarioStep& out) {
  // The timeout is set before reading, and an absent "timeout_seconds" leaves it there.
  UntilScene a{{}, DEFAULT_UNTIL_TIMEOUT_SECONDS};
  if (!s.step.Scene(s.key, a.scene) || !s.step.NumberIn("timeout_seconds", 0, MAX_SCENARIO_SECONDS, a.timeoutSeconds))
    return false;
  out.summary = "until scene " + DescribeSceneRef(a.scene);
  out.action = a;
  return true;
}

bool ParseUntilLog(StepFields& s, ScenarioStep& out) {
  // This limit is in real seconds and has its own default and maximum, because the step waits for
  // another process at the pace of the wall clock, not for game time.
  UntilLog a{{}, DEFAULT_UNTIL_LOG_REAL_SECONDS};
  if (!s.step.NonEmptyString(s.key, a.text) ||
      !s.step.NumberIn("timeout_real_seconds", 0, MAX_UNTIL_LOG_REAL_SECONDS, a.timeoutRealSeconds))
    return false;
  out.summary = "until the log contains " + Quote(a.text);
  out.action = a;
  return true;
}

bool ParseCall(StepFields& s, ScenarioStep& out) {
  Call a;
  // The callback fills `a` by reference. Object runs it before returning, so the captured locals
  // are still alive. The other parsers with a body follow the same pattern.
  if (!s.step.Object(s.key, [&](Fields& body) {
        return body.OnlyFields({"component", "method", "arg", "object"}) && body.Target(a.component, a.object) &&
               body.RequiredString("method", a.method) && body.OptionalArgument("arg", a.arg);
      }))
    return false;
  // The argument is shown just when one was given: "call X.Y" without it, "call X.Y(3)" with the
  // integer 3.
  out.summary = "call " + a.component + "." + a.method + (a.arg ? "(" + DescribeValue(*a.arg) + ")" : "");
  out.action = a;
  return true;
}

bool ParseSend(StepFields& s, ScenarioStep& out) {
  Send a;
  if (!s.step.Object(s.key, [&](Fields& body) {
        // Here "object" is required, since the object is what receives the message. In "call" it
        // is optional and narrows down the component.
        return body.OnlyFields({"object", "message", "arg"}) && body.RequiredString("object", a.object) &&
               body.RequiredString("message", a.message) && body.OptionalArgument("arg", a.arg);
      }))
    return false;
  out.summary = "send " + a.message + " to " + Quote(a.object);
  out.action = a;
  return true;
}

bool ParseKey(StepFields& s, ScenarioStep& out) {
  Key a{};
  if (!s.step.KeyName(s.key, a.key)) return false;
  out.summary = "key " + std::string(KeyCodeName(a.key));
  out.action = a;
  return true;
}

bool ParseHoldKey(StepFields& s, ScenarioStep& out) {
  HoldKey a{};
  // "seconds" needs Require: NumberIn accepts a missing field and would leave the zero from `a{}`,
  // a hold of no length that nobody wrote.
  if (!s.step.KeyName(s.key, a.key) || !s.step.Require("seconds") ||
      !s.step.NumberIn("seconds", 0, MAX_SCENARIO_SECONDS, a.seconds))
    return false;
  out.summary = "hold " + std::string(KeyCodeName(a.key)) + " " + FormatDoubleGeneral(a.seconds) + " s";
  out.action = a;
  return true;
}

// A screen point [x, y] in `owner`'s field `key`; its coordinates read as the fields
// "key[0]" and "key[1]" of that object, so errors name them.
bool ScreenPoint(Fields& owner, const char* key, float& x, float& y) {
  // Used both for a step's own value ("tap") and for a field inside a body ("from", "to",
  // "center", "at"); `owner` is the object that holds the field.
  const Json* body = owner.Find(key);
  if (!body || !body->is_array() || body->size() != 2) return owner.FailAt(key, "expected [x, y] in screen pixels");
  const std::string k = key;
  // nlohmann turns a list of pairs that begin with strings into an object. The made-up field names
  // give the usual range check a path to report: for "from" inside "steps[3].drag", a bad x is
  // reported at "steps[3].drag.from[0]".
  Json point = {{k + "[0]", (*body)[0]}, {k + "[1]", (*body)[1]}};
  // Takes the position and the error string of `owner`, so the result reads as if the element had
  // been checked in place.
  Fields coordinates(point, owner.Where(), owner.Error());
  return coordinates.NumberIn((k + "[0]").c_str(), -MAX_TAP_PIXELS, MAX_TAP_PIXELS, x) &&
         coordinates.NumberIn((k + "[1]").c_str(), -MAX_TAP_PIXELS, MAX_TAP_PIXELS, y);
}

bool ParseTap(StepFields& s, ScenarioStep& out) {
  Tap a{};
  // The step's value is the point itself, {"tap": [x, y]}, so the step object is the owner and the
  // error path is "steps[i].tap[0]".
  if (!ScreenPoint(s.step, s.key, a.x, a.y)) return false;
  out.summary = "tap " + FormatFloatGeneral(a.x) + ", " + FormatFloatGeneral(a.y);
  out.action = a;
  return true;
}

// Shared by drag and pinch. The duration must be written out, though 0 is allowed; there is no
// default for a gesture.
bool GestureSeconds(Fields& body, double& seconds) {
  return body.Require("seconds") && body.NumberIn("seconds", 0, MAX_SCENARIO_SECONDS, seconds);
}

bool ParseDrag(StepFields& s, ScenarioStep& out) {
  Drag a{};
  // The && chain stops at the first fault, so the error kept is the first one in the order from,
  // to, seconds. Require before ScreenPoint reports a missing point as missing rather than as
  // badly shaped.
  if (!s.step.Object(s.key, [&](Fields& body) {
        return body.OnlyFields({"from", "to", "seconds"}) && body.Require("from") &&
               ScreenPoint(body, "from", a.fromX, a.fromY) && body.Require("to") &&
               ScreenPoint(body, "to", a.toX, a.toY) && GestureSeconds(body, a.seconds);
      }))
    return false;
  out.summary = "drag " + FormatFloatGeneral(a.fromX) + ", " + FormatFloatGeneral(a.fromY) + " to " +
                FormatFloatGeneral(a.toX) + ", " + FormatFloatGeneral(a.toY);
  out.action = a;
  return true;
}

bool ParsePinch(StepFields& s, ScenarioStep& out) {
  Pinch a{};
  // The two distances are independent: a larger "to_distance" spreads the fingers, a smaller one
  // closes them. Neither may be negative.
  if (!s.step.Object(s.key, [&](Fields& body) {
        return body.OnlyFields({"center", "from_distance", "to_distance", "seconds"}) && body.Require("center") &&
               ScreenPoint(body, "center", a.centerX, a.centerY) && body.Require("from_distance") &&
               body.NumberIn("from_distance", 0, MAX_TAP_PIXELS, a.fromDistance) && body.Require("to_distance") &&
               body.NumberIn("to_distance", 0, MAX_TAP_PIXELS, a.toDistance) && GestureSeconds(body, a.seconds);
      }))
    return false;
  out.summary = "pinch " + FormatFloatGeneral(a.fromDistance) + " to " + FormatFloatGeneral(a.toDistance) + " px";
  out.action = a;
  return true;
}

bool ParsePlace(StepFields& s, ScenarioStep& out) {
  // Value initialisation makes the yaw 0, which stands when the script leaves "yaw" out.
  PlaceObject a{};
  if (!s.step.Object(s.key, [&](Fields& body) {
        if (!body.OnlyFields({"object", "position", "yaw"}) || !body.Require("object") ||
            !body.NonEmptyString("object", a.object) || !body.Require("position"))
          return false;
        // Dereferenced without a test because Require("position") has just succeeded.
        const Json& position = *body.Find("position");
        if (!position.is_array() || position.size() != 3) return body.FailAt("position", "expected [x, y, z] in metres");
        // The coordinates read as the fields "position[0]" .. "position[2]" of the body.
        Json xyz = {{"position[0]", position[0]}, {"position[1]", position[1]}, {"position[2]", position[2]}};
        // This object holds nothing but the three coordinates, so "yaw" further down has to be
        // read from `body`.
        Fields coordinates(xyz, body.Where(), body.Error());
        return coordinates.NumberIn("position[0]", -MAX_PLACE_METRES, MAX_PLACE_METRES, a.position.x) &&
               coordinates.NumberIn("position[1]", -MAX_PLACE_METRES, MAX_PLACE_METRES, a.position.y) &&
               coordinates.NumberIn("position[2]", -MAX_PLACE_METRES, MAX_PLACE_METRES, a.position.z) &&
               body.NumberIn("yaw", -360, 360, a.yaw);
      }))
    return false;
  out.summary = "place " + Quote(a.object) + " at " + FormatFloatGeneral(a.position.x) + ", " +
                FormatFloatGeneral(a.position.y) + ", " + FormatFloatGeneral(a.position.z);
  out.action = a;
  return true;
}

bool ParsePress(StepFields& s, ScenarioStep& out) {
  Press a;
  // Checks just that the path is a non-empty string; whether such an object exists depends on the
  // scene at that moment and cannot be known while parsing.
  if (!s.step.NonEmptyString(s.key, a.path)) return false;
  out.summary = "press " + Quote(a.path);
  out.action = a;
  return true;
}

bool ParseSetClock(StepFields& s, ScenarioStep& out) {
  SetClock a{};
  if (!s.step.NonEmptyString(s.key, a.text)) return false;
  // Converted while parsing, so a bad time is refused before the run. The original text is kept
  // beside the ticks and is what the summary shows.
  auto ticks = ParseIso8601(a.text);
  if (!ticks) return s.step.FailAt(s.key, "expected a UTC time like \"2026-01-01T00:00:00Z\", found " + Quote(a.text));
  a.ticks = *ticks;
  out.summary = "set clock " + a.text;
  out.action = a;
  return true;
}

bool ParseAdvanceClock(StepFields& s, ScenarioStep& out) {
  AdvanceClock a{};
  // Zero is allowed and negative values are not.
  if (!s.step.NumberIn(s.key, 0, MAX_CLOCK_ADVANCE_SECONDS, a.seconds)) return false;
  out.summary = "advance clock " + FormatDoubleGeneral(a.seconds) + " s";
  out.action = a;
  return true;
}

bool ParseSetPref(StepFields& s, ScenarioStep& out) {
  SetPref a;
  if (!s.step.Object(s.key, [&](Fields& body) {
        std::optional<PrefValue> value;
        bool absent = false;
        // PrefChoice is called with false, as a step sets a preference to a value and has no form
        // for removing one.
        if (!body.OnlyFields({"key", "int", "float", "string"}) || !body.RequiredString("key", a.key) ||
            !body.PrefChoice(false, value, absent))
          return false;
        // `value` holds something here: with `allowAbsent` false, PrefChoice returns true only
        // after one of its int, float or string branches assigned it.
        a.value = *value;
        return true;
      }))
    return false;
  out.summary = "set pref " + Quote(a.key) + " = " + DescribePref(a.value);
  out.action = a;
  return true;
}

bool ParseAdNetwork(StepFields& s, ScenarioStep& out) {
  AdNetwork a;
  if (!s.step.Object(s.key, [&](Fields& body) {
        if (!body.OnlyFields({"name", "ready", "next_result"}) || !body.RequiredString("name", a.name)) return false;
        // The comparison is exact, capitals included: "unityads" is refused.
        if (a.name != "UnityAds" && a.name != "AdColony" && a.name != "Chartboost")
          return body.FailAt("name", "expected \"UnityAds\", \"AdColony\" or \"Chartboost\", found " + Quote(a.name));
        // `ready` is optional so that "not mentioned" stays distinct from false. {"name":
        // "AdColony", "ready": false} gives the summary "ad network AdColony not ready"; without
        // "ready" the words are left out.
        if (body.Find("ready")) {
          bool ready = false;
          if (!body.Bool("ready", ready)) return false;
          a.ready = ready;
        }
        if (body.Find("next_result")) {
          std::string result;
          if (!body.NonEmptyString("next_result", result)) return false;
          // An unknown word comes back as an empty optional. It is tested at once, because later
          // an empty `nextResult` means the script said nothing about it.
          a.nextResult = ads::ParseShowResult(result);
          if (!a.nextResult)
            return body.FailAt("next_result", "expected \"Finished\", \"Skipped\" or \"Failed\", found " + Quote(result));
        }
        return true;
      }))
    return false;
  out.summary = "ad network " + a.name + (a.ready ? (*a.ready ? " ready" : " not ready") : "") +
                (a.nextResult ? std::string(" next ") + ads::ShowResultName(*a.nextResult) : "");
  out.action = a;
  return true;
}

// A point [x, y, z] in metres in `owner`'s field `key`, read as "key[0]" .. "key[2]".
bool MetresPoint(Fields& owner, const char* key, Vector3& out) {
  // Also copes with a missing field, reporting the expected shape. The elements are renamed as in
  // ScreenPoint, so a bad height inside "steps[4].peer.drive" is reported at
  // "steps[4].peer.drive.to[1]".
  const Json* v = owner.Find(key);
  if (!v || !v->is_array() || v->size() != 3) return owner.FailAt(key, "expected [x, y, z] in metres");
  const std::string k = key;
  Json xyz = {{k + "[0]", (*v)[0]}, {k + "[1]", (*v)[1]}, {k + "[2]", (*v)[2]}};
  Fields coordinates(xyz, owner.Where(), owner.Error());
  return coordinates.NumberIn((k + "[0]").c_str(), -MAX_PLACE_METRES, MAX_PLACE_METRES, out.x) &&
         coordinates.NumberIn((k + "[1]").c_str(), -MAX_PLACE_METRES, MAX_PLACE_METRES, out.y) &&
         coordinates.NumberIn((k + "[2]").c_str(), -MAX_PLACE_METRES, MAX_PLACE_METRES, out.z);
}

bool ParsePeer(StepFields& s, ScenarioStep& out) {
  Peer a;
  // Set by whichever act is parsed and joined to the peer's name at the end, as in "peer ann
  // leaves".
  std::string what;
  if (!s.step.Object(s.key, [&](Fields& body) {
        if (!body.OnlyFields({"name", "join", "drive", "leave"}) || !body.RequiredString("name", a.name)) return false;
        // Acts are counted by presence first, so the branches below can test them one after
        // another without one hiding another.
        int acts = 0;
        for (const char* k : {"join", "drive", "leave"}) acts += body.Find(k) ? 1 : 0;
        if (acts != 1) return body.FailHere("expected exactly one of \"join\", \"drive\" or \"leave\"");
        if (body.Find("join")) {
          PeerJoin j;
          what = "joins";
          a.what = j;
          return body.Object("join", [&](Fields& join) {
            // "car" and "nickname" must be given and not empty. "tuning_state" may be left out or
            // empty; both leave an empty string.
            if (!join.OnlyFields({"car", "nickname", "tuning_state"}) || !join.RequiredString("car", j.car) ||
                !join.RequiredString("nickname", j.nickname) || !join.String("tuning_state", j.tuningState))
              return false;
            what = "joins as " + Quote(j.nickname) + " in " + j.car;
            a.what = j;
            return true;
          });
        }
        if (body.Find("drive")) {
          PeerDrive d{{}, false, 0};
          return body.Object("drive", [&](Fields& drive) {
            if (!drive.OnlyFields({"to", "by", "seconds"})) return false;
            // Pointers turned into flags: equal flags mean both or neither, which is refused as
            // for "sound".
            const bool to = drive.Find("to"), by = drive.Find("by");
            if (to == by) return drive.FailHere("expected exactly one of \"to\" or \"by\"");
            // Records how to read `target`. {"by": [0, 0, 10], "seconds": 5} stores 0, 0, 10 as an
            // offset from where the car stands; with "to" the same numbers are a position.
            d.relative = by;
            if (!MetresPoint(drive, to ? "to" : "by", d.target) || !drive.Require("seconds") ||
                !drive.NumberIn("seconds", 0, MAX_SCENARIO_SECONDS, d.seconds))
              return false;
            what = std::string("drives ") + (to ? "to " : "by ") + FormatFloatGeneral(d.target.x) + ", " +
                   FormatFloatGeneral(d.target.y) + ", " + FormatFloatGeneral(d.target.z);
            a.what = d;
            return true;
          });
        }
        bool leave = false;
        if (!body.Bool("leave", leave)) return false;
        // "leave" has no details, so its value is just a marker. False would be an act that does
        // nothing, and is refused instead of ignored.
        if (!leave) return body.FailAt("leave", "expected true");
        what = "leaves";
        a.what = PeerLeave{};
        return true;
      }))
    return false;
  out.summary = "peer " + a.name + " " + what;
  out.action = a;
  return true;
}

// One body for "key_down" and "key_up". Each is a single edge, so a script that presses a key this
// way needs a second step to release it; "hold_key" covers both with a duration.
template <bool DOWN>
bool ParseKeyEdge(StepFields& s, ScenarioStep& out) {
  KeyCode key{};
  if (!s.step.KeyName(s.key, key)) return false;
  out.summary = std::string(DOWN ? "key down " : "key up ") + std::string(KeyCodeName(key));
  // An ordinary `if` is enough: both branches compile for either value of DOWN, because Action can
  // hold KeyDown and KeyUp.
  if (DOWN) out.action = KeyDown{key};
  else out.action = KeyUp{key};
  return true;
}

bool ParsePointer(StepFields& s, ScenarioStep& out) {
  Pointer a{};
  if (!s.step.Object(s.key, [&](Fields& body) {
        if (!body.OnlyFields({"at", "down"}) || !body.Require("at") || !ScreenPoint(body, "at", a.x, a.y)) return false;
        // Without "down" the step gives a position alone. `a.down` stays empty, which is not the
        // same as false, a released button.
        if (!body.Find("down")) return true;
        bool down = false;
        if (!body.Bool("down", down)) return false;
        a.down = down;
        return true;
      }))
    return false;
  out.summary = "pointer at " + FormatFloatGeneral(a.x) + ", " + FormatFloatGeneral(a.y) +
                (a.down ? (*a.down ? " down" : " up") : "");
  out.action = a;
  return true;
}

bool ParseTouch(StepFields& s, ScenarioStep& out) {
  TouchAt a{};
  std::string phase;
  if (!s.step.Object(s.key, [&](Fields& body) {
        // Fingers are numbered 0 to 9. The step is judged by itself: whether "moved" follows a
        // "began" of the same finger is not looked at here.
        if (!body.OnlyFields({"finger", "at", "phase"}) || !body.Require("finger") ||
            !body.WholeNumberIn("finger", 0, 9, a.finger) || !body.Require("at") || !ScreenPoint(body, "at", a.x, a.y) ||
            !body.RequiredString("phase", phase))
          return false;
        // The words must match in lower case. `phase` lives outside the callback because the
        // summary repeats the word as it was written.
        if (phase == "began") a.phase = TouchEdge::BEGAN;
        else if (phase == "moved") a.phase = TouchEdge::MOVED;
        else if (phase == "ended") a.phase = TouchEdge::ENDED;
        else return body.FailAt("phase", "expected \"began\", \"moved\" or \"ended\", found " + Quote(phase));
        return true;
      }))
    return false;
  out.summary = "touch " + std::to_string(a.finger) + " " + phase + " at " + FormatFloatGeneral(a.x) + ", " +
                FormatFloatGeneral(a.y);
  out.action = a;
  return true;
}

// Limits width and height separately, each from 1, so a size of zero is refused.
constexpr int MAX_SCREEN_SIDE = 16384;

bool ParseScreenSize(StepFields& s, ScenarioStep& out) {
  ScreenSize a{};
  // Not null, because ParseStep picked this parser by finding the key.
  const Json* size = s.step.Find(s.key);
  if (!size->is_array() || size->size() != 2) return s.step.FailAt(s.key, "expected [width, height] in pixels");
  // The names are written out rather than built from `s.key`, so they must change together with
  // the "screen_size" row of STEP_KINDS or errors will name a field that does not exist.
  Json wh = {{"screen_size[0]", (*size)[0]}, {"screen_size[1]", (*size)[1]}};
  Fields sides(wh, s.step.Where(), s.step.Error());
  if (!sides.WholeNumberIn("screen_size[0]", 1, MAX_SCREEN_SIDE, a.width) ||
      !sides.WholeNumberIn("screen_size[1]", 1, MAX_SCREEN_SIDE, a.height))
    return false;
  out.summary = "screen size " + std::to_string(a.width) + " x " + std::to_string(a.height);
  out.action = a;
  return true;
}

bool ParseScreenshot(StepFields& s, ScenarioStep& out) {
  Screenshot a;
  if (!s.step.NonEmptyString(s.key, a.name)) return false;
  // The file name rules are checked now, so a script does not play for minutes before failing on a
  // name that cannot be written.
  if (std::string why = ScreenshotNameFault(a.name); !why.empty())
    return s.step.FailAt(s.key, why + ", found " + Quote(a.name));
  out.summary = "screenshot " + a.name;
  out.action = a;
  return true;
}

bool ParseExpect(StepFields& s, ScenarioStep& out) {
  Expect a;
  std::string summary;
  if (!s.step.Object(s.key, [&](Fields& body) {
        // After the loop `kind` is the last match, which is usable just when the count is 1. A
        // body without a known key counts 0 and gets the same error as one with two.
        const ExpectKind* kind = nullptr;
        int kinds = 0;
        // An opponent's component is named by "component" too: "opponent" decides.
        const bool opponent = body.Find("opponent") != nullptr;
        // {"opponent": "A", "component": "Car", ...} would match two rows; skipping the others
        // leaves one. A stray field such as "sound" beside "opponent" is skipped here too, and is
        // then refused by OnlyFields in ParseExpectOpponent.
        for (const ExpectKind& k : EXPECT_KINDS) {
          if (!body.Find(k.key) || (opponent && std::string_view(k.key) != "opponent")) continue;
          ++kinds;
          kind = &k;
        }
        if (kinds != 1) return body.FailHere("expected exactly one of " + KeyChoices(EXPECT_KINDS));
        return kind->parse(body, a.what, summary);
      }))
    return false;
  out.summary = "expect " + summary;
  out.action = a;
  return true;
}

// A new step needs a type in Action, a parser and a row here. No step key may double as another
// row's extra field: ParseStep would then find two step keys in one step. The order of the rows
// shows in error messages.
const StepKind STEP_KINDS[] = {
    {"run_seconds", {}, ParseRunSeconds},
    {"run_frames", {}, ParseRunFrames},
    {"until_scene", {"timeout_seconds"}, ParseUntilScene},
    {"until_log", {"timeout_real_seconds"}, ParseUntilLog},
    {"call", {}, ParseCall},
    {"send", {}, ParseSend},
    {"key", {}, ParseKey},
    {"hold_key", {"seconds"}, ParseHoldKey},
    {"tap", {}, ParseTap},
    {"drag", {}, ParseDrag},
    {"pinch", {}, ParsePinch},
    {"set_clock", {}, ParseSetClock},
    {"advance_clock_seconds", {}, ParseAdvanceClock},
    {"set_pref", {}, ParseSetPref},
    {"expect", {}, ParseExpect},
    {"press", {}, ParsePress},
    {"place", {}, ParsePlace},
    {"ad_network", {}, ParseAdNetwork},
    {"peer", {}, ParsePeer},
    {"key_down", {}, ParseKeyEdge<true>},
    {"key_up", {}, ParseKeyEdge<false>},
    {"pointer", {}, ParsePointer},
    {"touch", {}, ParseTouch},
    {"screen_size", {}, ParseScreenSize},
    {"screenshot", {}, ParseScreenshot},
};

// Built from the table, so the list in the "unknown step" error follows STEP_KINDS without upkeep.
std::string KnownStepKeys() {
  std::string out;
  for (const StepKind& k : STEP_KINDS) out += (out.empty() ? "" : ", ") + std::string(k.key);
  return out;
}

// Works in a fixed order: find the one step key, read the comment, refuse unlisted fields, then
// let the row's parser read the values. Parsers rely on the earlier stages and do not repeat them.
bool ParseStep(const Json& j, const std::string& where, std::string& error, ScenarioStep& out) {
  Fields step(j, where, error);
  // `step` is built before this test so that it can report the position, but no field is looked up
  // until `j` is known to be an object.
  if (!j.is_object()) return step.FailHere(std::string("expected a step object, found ") + JsonFields::TypeName(j));
  const StepKind* kind = nullptr;
  for (const StepKind& k : STEP_KINDS) {
    if (!step.Find(k.key)) continue;
    // The loop goes on after the first match to catch a second one. The two keys are named in
    // table order, which need not be the order in the file.
    if (kind)
      return step.FailHere(std::string("a step has one step key; found both \"") + kind->key + "\" and \"" + k.key + "\"");
    kind = &k;
  }
  if (!kind) {
    // Without a known step key, the first field other than "comment" is taken for a misspelled
    // one. nlohmann's default object iterates in sorted order, so among several fields the
    // alphabetically first is reported.
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "comment") {
        std::vector<std::string> known;
        for (const StepKind& k : STEP_KINDS) known.emplace_back(k.key);
        return step.FailHere("unknown step " + Quote(it.key()) + DidYouMean(it.key(), known) +
                             " (known steps: " + KnownStepKeys() + ")");
      }
    // Reached for {} and for a step that holds nothing but a comment.
    return step.FailHere("empty step");
  }
  if (!step.String("comment", out.comment)) return false;
  // string_views are enough here, because the names are literals in STEP_KINDS and outlive the
  // call.
  std::vector<std::string_view> allowed{kind->key, "comment"};
  allowed.insert(allowed.end(), kind->fields.begin(), kind->fields.end());
  if (!step.OnlyFieldsIn(allowed)) return false;
  // Other code compares this text: main.cpp looks for "screenshot" to decide whether the run needs
  // a drawing front end. Renaming a step key means changing such places too.
  out.kind = kind->key;
  StepFields fields{step, kind->key};
  return kind->parse(fields, out);
}

std::string SyntaxError(std::string_view text, const Json::parse_error& e) {
  size_t line = 1, column = 1;
  // The second condition is needed because an error at the end of input can lie one past the last
  // character.
  for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  // nlohmann's message starts with an exception id and a position of its own; cutting after the
  // first ": " drops them, so the position is not given twice. A message without that separator is
  // kept whole.
  std::string what = e.what();
  if (size_t colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
  return "not valid JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
}

}  // namespace

// Returns the first fault as text, or an empty string for a usable name. The name is later joined
// to the screenshots folder, so the rules keep it a single plain file name on whatever platform
// the script runs.
std::string ScreenshotNameFault(std::string_view name) {
  if (name.empty()) return "expected a file name";
  // size() counts bytes, so letters outside ASCII use up the limit faster.
  if (name.size() > MAX_SCREENSHOT_NAME) return "a screenshot name has at most " + std::to_string(MAX_SCREENSHOT_NAME) + " characters";
  for (char c : name) {
    // Backslash and colon are refused on all platforms, though they separate folders and drives
    // just on Windows, so a script is accepted or refused alike everywhere.
    if (c == '/' || c == '\\' || c == ':') return "a screenshot name is a file name inside the screenshots folder, without folders";
    // The cast matters where char is signed: the bytes of a UTF-8 letter would be negative there,
    // fall below 0x20 and be taken for control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "a screenshot name has no control characters";
  }
  // Two dots in a row are refused anywhere in the name, so "a..png" fails as well.
  if (name == "." || name == ".." || name.find("..") != std::string_view::npos)
    return "a screenshot name stays inside the screenshots folder (no \"..\")";
  // This also refuses a bare ".png", so a name that passes the ending test below has something in
  // front of the dot.
  if (name.front() == '.') return "a screenshot name does not begin with \".\"";
  // Short names are taken whole, because size() - 4 would wrap around for them. Lower-casing lets
  // "Shot.PNG" through; the name itself is not changed.
  std::string lower(name.size() < 4 ? name : name.substr(name.size() - 4));
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower != ".png") return "a screenshot name ends in \".png\"";
  return "";
}

// Yields either a scenario or an error: it stops at the first fault, and `result.scenario` is set
// on the last line alone, so a half-read script does not get out.
ScenarioParse ParseScenario(std::string_view text) {
  ScenarioParse result;
  Json doc;
  try {
    doc = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    // parse_error derives from Json::exception, so its handler has to come first; it is the one
    // that carries a byte position.
    result.error = SyntaxError(text, e);
    return result;
  } catch (const Json::exception&) {
    // A number beyond a double's range: the parser names no byte, the file reader finds it.
    const td::JsonFile where = td::JsonFile::Parse(std::string(text));
    result.error = "not valid JSON at " + where.Position() + ": " + where.reason;
    return result;
  }
  // The parser keeps the last of two equal keys; a scenario that says a thing twice is
  // refused instead, so no step list or field is dropped unseen.
  if (const auto twice = td::JsonFile::FindDuplicateKey(text)) {
    result.error = "not valid JSON at line " + std::to_string(twice->at.line) + ", column " +
                   std::to_string(twice->at.column) + ": " + twice->Reason();
    return result;
  }
  Scenario s;
  // Points into `doc`, which has to stay alive until the loop is done. It starts at the document
  // itself, the form in which the file is just a list of steps.
  const Json* steps = &doc;
  if (doc.is_object()) {
    // Two views of the same object that differ in how they name it in errors. Both write to
    // `result.error`.
    Fields top(doc, "scenario", result.error);
    Fields named(doc, "", result.error);  // "description: ..." rather than "scenario.description"
    // The assignment inside the condition is deliberate: Require gives null when "steps" is
    // missing, which ends the parse, and otherwise moves `steps` from the document to the list.
    if (!top.OnlyFields({"description", "seed", "frame_seconds", "steps"}) ||
        !named.String("description", s.description) || !(steps = top.Require("steps")))
      return result;
    // An absent seed or frame time stays empty, and main.cpp then keeps the value from its
    // options.
    if (named.Find("seed")) {
      int64_t seed = 0;
      // The upper limit is that of int64_t, half the range of the uint64_t it is stored in. With
      // negatives refused, the cast keeps the number as it is.
      if (!named.WholeNumberIn("seed", int64_t{0}, std::numeric_limits<int64_t>::max(), seed)) return result;
      s.seed = static_cast<uint64_t>(seed);
    }
    if (named.Find("frame_seconds")) {
      double frame = 0;
      // Uses InputDriver's own limits, so a scenario cannot ask for a frame time outside the range
      // the driver declares.
      if (!named.NumberIn("frame_seconds", InputDriver::MIN_FRAME_SECONDS, InputDriver::MAX_FRAME_SECONDS, frame)) return result;
      s.frameSeconds = frame;
    }
  }
  // Catches a "steps" field of the wrong type and also a whole document that is neither an object
  // nor a list, such as a bare number.
  if (!steps->is_array()) {
    result.error = std::string("steps: expected a list of steps, found ") + JsonFields::TypeName(*steps);
    return result;
  }
  // Positions count from 0, so "steps[0]" is the first step. An empty list is accepted and gives a
  // scenario without steps.
  for (size_t i = 0; i < steps->size(); ++i) {
    ScenarioStep step;
    if (!ParseStep((*steps)[i], "steps[" + std::to_string(i) + "]", result.error, step)) return result;
    s.steps.push_back(std::move(step));
  }
  result.scenario = std::move(s);
  return result;
}

namespace {
// The system's reason for the last failed file operation.
std::string SystemReason() { return errno != 0 ? std::strerror(errno) : "unknown reason"; }
}  // namespace

// Adds the file's name to errors from ParseScenario, which knows just the text. Callers put their
// own words in front, as main.cpp does with "scenario ".
ScenarioParse LoadScenarioFile(const std::filesystem::path& file) {
  std::error_code ec;
  // Asked before opening, because on some systems a folder opens like a file and fails on reading.
  // With `ec` a failed query does not throw; it counts as "not a folder", and opening the file
  // then reports the problem.
  if (std::filesystem::is_directory(file, ec)) return {std::nullopt, file.string() + ": is a folder, not a scenario file"};
  // Cleared so that the reason given below is not left over from an earlier call.
  errno = 0;
  // Binary mode keeps line endings as they are in the file, so positions in errors refer to its
  // real bytes.
  std::ifstream in(file, std::ios::binary);
  if (!in) return {std::nullopt, file.string() + ": cannot read the scenario file (" + SystemReason() + ")"};
  std::ostringstream text;
  // For an empty file this sets the fail bit of `text`, not of `in`. The text is then empty and
  // ParseScenario refuses it as invalid JSON.
  text << in.rdbuf();
  if (in.bad()) return {std::nullopt, file.string() + ": cannot read the scenario file (" + SystemReason() + ")"};
  ScenarioParse result = ParseScenario(text.str());
  if (!result.scenario) result.error = file.string() + ": " + result.error;
  return result;
}

// Kept apart from parsing because the names come from a booted game. main.cpp calls it between
// loading the script and opening the profile, so a wrong scene name costs nothing but the check.
std::string CheckSceneNames(const Scenario& scenario, const std::vector<std::string>& sceneNames) {
  auto check = [&](const SceneRef& ref, const std::string& where) -> std::string {
    if (ref.name) {
      if (std::find(sceneNames.begin(), sceneNames.end(), *ref.name) != sceneNames.end()) return "";
      return where + ": no scene " + Quote(*ref.name) + " in the scene table" +
             DidYouMeanOrList(*ref.name, sceneNames, "the scene table");
    }
    // The index is compared with the size of the list, so `sceneNames` must hold one name per
    // build index, counted from 0. With three names, 2 passes and 3 is refused. The sign is tested
    // before the cast, which would turn -1 into a huge number.
    if (ref.buildIndex >= 0 && static_cast<size_t>(ref.buildIndex) < sceneNames.size()) return "";
    return where + ": no scene at build index " + std::to_string(ref.buildIndex) + " (the table has " +
           std::to_string(sceneNames.size()) + ")";
  };
  for (size_t i = 0; i < scenario.steps.size(); ++i) {
    const std::string where = "steps[" + std::to_string(i) + "]";
    std::string error;
    // "until_scene" and "expect" with "scene" are the two places where an action holds a SceneRef.
    // An action type that gains one has to be added here, or its scene goes unchecked.
    if (auto* until = std::get_if<actions::UntilScene>(&scenario.steps[i].action))
      error = check(until->scene, where + ".until_scene");
    else if (auto* expect = std::get_if<actions::Expect>(&scenario.steps[i].action))
      if (auto* scene = std::get_if<actions::ExpectScene>(&expect->what)) error = check(scene->scene, where + ".expect.scene");
    // Returns at the first fault, so the user sees the earliest step that names a scene the table
    // lacks.
    if (!error.empty()) return error;
  }
  return "";
}

}  // namespace td::scenario
