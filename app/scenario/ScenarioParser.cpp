#include "app/scenario/ScenarioParser.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/scenario/ScenarioText.h"
#include "engine/core/DateTime.h"
#include "engine/text/Numbers.h"

namespace td::scenario {

using namespace actions;

namespace {

using Json = nlohmann::json;

constexpr double MAX_CLOCK_ADVANCE_SECONDS = 1e10;  // about 317 years

const char* JsonTypeName(const Json& j) {
  if (j.is_boolean()) return "a boolean";
  if (j.is_number()) return "a number";
  if (j.is_string()) return "a string";
  if (j.is_array()) return "a list";
  if (j.is_object()) return "an object";
  return "null";
}

// Reads a scenario's JSON with positions ("steps[2].call.method") in every error.
class Parser {
 public:
  std::string error;

  bool Fail(const std::string& path, const std::string& what) {
    error = path + ": " + what;
    return false;
  }
  bool Expected(const std::string& path, const char* what, const Json& found) {
    return Fail(path, std::string("expected ") + what + ", found " + JsonTypeName(found));
  }

  bool OnlyFields(const Json& obj, const std::string& path, std::initializer_list<const char*> allowed) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      bool ok = false;
      for (const char* a : allowed) ok = ok || it.key() == a;
      if (!ok) return Fail(path, "unknown field " + Quote(it.key()));
    }
    return true;
  }

  const Json* Field(const Json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
  }

  bool Number(const Json& j, const std::string& path, double min, double max, double& out) {
    if (!j.is_number()) return Expected(path, "a number", j);
    double d = j.get<double>();
    if (!std::isfinite(d) || d < min || d > max)
      return Fail(path, "expected a number from " + FormatDoubleGeneral(min) + " to " + FormatDoubleGeneral(max) +
                            ", found " + j.dump());
    out = d;
    return true;
  }

  bool Integer(const Json& j, const std::string& path, int64_t min, int64_t max, int64_t& out) {
    if (!j.is_number_integer()) return Expected(path, "a whole number", j);
    if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
      return Fail(path, "the number " + j.dump() + " is out of range");
    int64_t n = j.get<int64_t>();
    if (n < min || n > max)
      return Fail(path, "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                            ", found " + std::to_string(n));
    out = n;
    return true;
  }

  bool String(const Json& j, const std::string& path, std::string& out, bool allowEmpty = false) {
    if (!j.is_string()) return Expected(path, "a string", j);
    out = j.get<std::string>();
    if (!allowEmpty && out.empty()) return Fail(path, "expected a non-empty string");
    return true;
  }

  bool Bool(const Json& j, const std::string& path, bool& out) {
    if (!j.is_boolean()) return Expected(path, "true or false", j);
    out = j.get<bool>();
    return true;
  }

  // An argument or expected value: a number, a string or a boolean.
  bool Argument(const Json& j, const std::string& path, Value& out) {
    if (j.is_boolean()) {
      out = Value(j.get<bool>());
    } else if (j.is_string()) {
      out = Value(j.get<std::string>());
    } else if (j.is_number_integer()) {
      int64_t n = 0;
      if (!Integer(j, path, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), n)) return false;
      out = Value(n);
    } else if (j.is_number()) {
      double d = 0;
      if (!Number(j, path, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), d)) return false;
      out = Value(d);
    } else {
      return Expected(path, "a number, a string or a boolean", j);
    }
    return true;
  }

  bool Scene(const Json& j, const std::string& path, SceneRef& out) {
    if (j.is_string()) {
      std::string name;
      if (!String(j, path, name)) return false;
      out.name = name;
      return true;
    }
    if (j.is_number_integer()) {
      int64_t n = 0;
      if (!Integer(j, path, 0, std::numeric_limits<int32_t>::max(), n)) return false;
      out.buildIndex = static_cast<int>(n);
      return true;
    }
    return Expected(path, "a scene name or build index", j);
  }

  bool KeyName(const Json& j, const std::string& path, KeyCode& out) {
    std::string name;
    if (!String(j, path, name)) return false;
    auto key = KeyCodeFromName(name);
    if (!key) return Fail(path, "unknown key " + Quote(name) + " (key names are like Escape, W, Alpha1, UpArrow)");
    out = *key;
    return true;
  }

  bool Target(const Json& body, const std::string& path, std::string& component, std::string& object) {
    const Json* c = Field(body, "component");
    if (!c) return Fail(path, "missing field \"component\"");
    if (!String(*c, path + ".component", component)) return false;
    if (const Json* o = Field(body, "object"); o && !String(*o, path + ".object", object)) return false;
    return true;
  }

  bool Required(const Json& body, const std::string& path, const char* key, std::string& out) {
    const Json* v = Field(body, key);
    if (!v) return Fail(path, std::string("missing field \"") + key + "\"");
    return String(*v, path + "." + key, out);
  }

  bool Tolerance(const Json& body, const std::string& path, double& out) {
    out = DEFAULT_TOLERANCE;
    const Json* t = Field(body, "tolerance");
    return !t || Number(*t, path + ".tolerance", 0, std::numeric_limits<double>::max(), out);
  }

  // Exactly one of "int", "float", "string" (and "absent" when allowed).
  bool PrefChoice(const Json& body, const std::string& path, bool allowAbsent, std::optional<PrefValue>& value,
                 bool& absent) {
    int count = 0;
    for (const char* k : {"int", "float", "string", "absent"}) count += Field(body, k) ? 1 : 0;
    const char* choices = allowAbsent ? "one of \"int\", \"float\", \"string\" or \"absent\"" : "one of \"int\", \"float\" or \"string\"";
    if (count != 1 || (!allowAbsent && Field(body, "absent"))) return Fail(path, std::string("expected exactly ") + choices);
    if (const Json* v = Field(body, "int")) {
      int64_t n = 0;
      if (!Integer(*v, path + ".int", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), n)) return false;
      value = PrefValue(static_cast<int32_t>(n));
    } else if (const Json* v = Field(body, "float")) {
      double d = 0;
      double limit = std::numeric_limits<float>::max();
      if (!Number(*v, path + ".float", -limit, limit, d)) return false;
      value = PrefValue(static_cast<float>(d));
    } else if (const Json* v = Field(body, "string")) {
      std::string s;
      if (!String(*v, path + ".string", s, true)) return false;
      value = PrefValue(s);
    } else {
      bool a = false;
      if (!Bool(*Field(body, "absent"), path + ".absent", a)) return false;
      absent = a;
    }
    return true;
  }

  bool Expectation(const Json& body, const std::string& path, actions::Expectation& out, std::string& summary) {
    if (!body.is_object()) return Expected(path, "an object", body);
    int kinds = 0;
    for (const char* k : {"scene", "pref", "log_contains", "log_lacks", "component", "active"}) kinds += Field(body, k) ? 1 : 0;
    if (kinds != 1)
      return Fail(path, "expected exactly one of \"scene\", \"pref\", \"log_contains\", \"log_lacks\", \"component\" or \"active\"");
    if (const Json* s = Field(body, "scene")) {
      ExpectScene e;
      if (!OnlyFields(body, path, {"scene"}) || !Scene(*s, path + ".scene", e.scene)) return false;
      summary = "scene " + DescribeSceneRef(e.scene);
      out = e;
    } else if (const Json* p = Field(body, "pref")) {
      ExpectPref e;
      if (!OnlyFields(body, path, {"pref", "int", "float", "string", "absent", "tolerance"}) ||
          !String(*p, path + ".pref", e.key, true) || !PrefChoice(body, path, true, e.value, e.absent) ||
          !Tolerance(body, path, e.tolerance))
        return false;
      summary = "pref " + Quote(e.key);
      out = e;
    } else if (const Json* l = Field(body, "log_contains")) {
      ExpectLog e{"", true};
      if (!OnlyFields(body, path, {"log_contains"}) || !String(*l, path + ".log_contains", e.text)) return false;
      summary = "log contains " + Quote(e.text);
      out = e;
    } else if (const Json* l = Field(body, "log_lacks")) {
      ExpectLog e{"", false};
      if (!OnlyFields(body, path, {"log_lacks"}) || !String(*l, path + ".log_lacks", e.text)) return false;
      summary = "log lacks " + Quote(e.text);
      out = e;
    } else if (Field(body, "component")) {
      ExpectProperty e;
      if (!OnlyFields(body, path, {"component", "object", "property", "equals", "tolerance"}) ||
          !Target(body, path, e.component, e.object) || !Required(body, path, "property", e.property))
        return false;
      const Json* eq = Field(body, "equals");
      if (!eq) return Fail(path, "missing field \"equals\"");
      if (!Argument(*eq, path + ".equals", e.equals) || !Tolerance(body, path, e.tolerance)) return false;
      summary = e.component + "." + e.property + " == " + DescribeValue(e.equals);
      out = e;
    } else {
      ExpectActive e;
      if (!OnlyFields(body, path, {"active", "equals"}) || !String(*Field(body, "active"), path + ".active", e.path))
        return false;
      const Json* eq = Field(body, "equals");
      if (!eq) return Fail(path, "missing field \"equals\" (true or false)");
      if (!Bool(*eq, path + ".equals", e.active)) return false;
      summary = Quote(e.path) + (e.active ? " active" : " inactive");
      out = e;
    }
    return true;
  }

  bool Step(const Json& j, const std::string& path, ScenarioStep& out) {
    if (!j.is_object()) return Expected(path, "a step object", j);
    static const char* const KINDS[] = {"run_seconds", "run_frames", "until_scene", "call", "send", "key", "hold_key",
                                        "tap", "set_clock", "advance_clock_seconds", "set_pref", "expect"};
    const char* kind = nullptr;
    for (const char* k : KINDS) {
      if (!Field(j, k)) continue;
      if (kind) return Fail(path, std::string("a step has one step key; found both \"") + kind + "\" and \"" + k + "\"");
      kind = k;
    }
    if (!kind) {
      for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "comment") return Fail(path, "unknown step " + Quote(it.key()));
      return Fail(path, "empty step");
    }
    if (const Json* c = Field(j, "comment")) {
      if (!c->is_string()) return Expected(path + ".comment", "a string", *c);
      out.comment = c->get<std::string>();
    }
    out.kind = kind;
    const std::string at = path + "." + kind;
    const Json& body = j.at(kind);
    std::string k = kind;

    if (k == "run_seconds") {
      RunSeconds a{};
      if (!OnlyFields(j, path, {kind, "comment"}) || !Number(body, at, 0, MAX_SCENARIO_SECONDS, a.seconds)) return false;
      out.summary = "run " + FormatDoubleGeneral(a.seconds) + " s";
      out.action = a;
    } else if (k == "run_frames") {
      RunFrames a{};
      if (!OnlyFields(j, path, {kind, "comment"}) || !Integer(body, at, 0, MAX_SCENARIO_FRAMES, a.frames)) return false;
      out.summary = "run " + std::to_string(a.frames) + (a.frames == 1 ? " frame" : " frames");
      out.action = a;
    } else if (k == "until_scene") {
      UntilScene a{{}, DEFAULT_UNTIL_TIMEOUT_SECONDS};
      if (!OnlyFields(j, path, {kind, "timeout_seconds", "comment"}) || !Scene(body, at, a.scene)) return false;
      if (const Json* t = Field(j, "timeout_seconds");
          t && !Number(*t, path + ".timeout_seconds", 0, MAX_SCENARIO_SECONDS, a.timeoutSeconds))
        return false;
      out.summary = "until scene " + DescribeSceneRef(a.scene);
      out.action = a;
    } else if (k == "call") {
      Call a;
      if (!OnlyFields(j, path, {kind, "comment"})) return false;
      if (!body.is_object()) return Expected(at, "an object", body);
      if (!OnlyFields(body, at, {"component", "method", "arg", "object"}) || !Target(body, at, a.component, a.object) ||
          !Required(body, at, "method", a.method))
        return false;
      if (const Json* arg = Field(body, "arg")) {
        Value v;
        if (!Argument(*arg, at + ".arg", v)) return false;
        a.arg = v;
      }
      out.summary = "call " + a.component + "." + a.method + (a.arg ? "(" + DescribeValue(*a.arg) + ")" : "");
      out.action = a;
    } else if (k == "send") {
      Send a;
      if (!OnlyFields(j, path, {kind, "comment"})) return false;
      if (!body.is_object()) return Expected(at, "an object", body);
      if (!OnlyFields(body, at, {"object", "message", "arg"}) || !Required(body, at, "object", a.object) ||
          !Required(body, at, "message", a.message))
        return false;
      if (const Json* arg = Field(body, "arg")) {
        Value v;
        if (!Argument(*arg, at + ".arg", v)) return false;
        a.arg = v;
      }
      out.summary = "send " + a.message + " to " + Quote(a.object);
      out.action = a;
    } else if (k == "key") {
      Key a{};
      if (!OnlyFields(j, path, {kind, "comment"}) || !KeyName(body, at, a.key)) return false;
      out.summary = "key " + std::string(KeyCodeName(a.key));
      out.action = a;
    } else if (k == "hold_key") {
      HoldKey a{};
      if (!OnlyFields(j, path, {kind, "seconds", "comment"}) || !KeyName(body, at, a.key)) return false;
      const Json* s = Field(j, "seconds");
      if (!s) return Fail(path, "missing field \"seconds\"");
      if (!Number(*s, path + ".seconds", 0, MAX_SCENARIO_SECONDS, a.seconds)) return false;
      out.summary = "hold " + std::string(KeyCodeName(a.key)) + " " + FormatDoubleGeneral(a.seconds) + " s";
      out.action = a;
    } else if (k == "tap") {
      Tap a{};
      if (!OnlyFields(j, path, {kind, "comment"})) return false;
      if (!body.is_array() || body.size() != 2) return Fail(at, "expected [x, y] in screen pixels");
      double x = 0, y = 0;
      double limit = 1e6;
      if (!Number(body[0], at + "[0]", -limit, limit, x) || !Number(body[1], at + "[1]", -limit, limit, y)) return false;
      a.x = static_cast<float>(x);
      a.y = static_cast<float>(y);
      out.summary = "tap " + FormatFloatGeneral(a.x) + ", " + FormatFloatGeneral(a.y);
      out.action = a;
    } else if (k == "set_clock") {
      SetClock a{};
      if (!OnlyFields(j, path, {kind, "comment"}) || !String(body, at, a.text)) return false;
      auto ticks = ParseIso8601(a.text);
      if (!ticks) return Fail(at, "expected a UTC time like \"2026-01-01T00:00:00Z\", found " + Quote(a.text));
      a.ticks = *ticks;
      out.summary = "set clock " + a.text;
      out.action = a;
    } else if (k == "advance_clock_seconds") {
      AdvanceClock a{};
      if (!OnlyFields(j, path, {kind, "comment"}) || !Number(body, at, 0, MAX_CLOCK_ADVANCE_SECONDS, a.seconds)) return false;
      out.summary = "advance clock " + FormatDoubleGeneral(a.seconds) + " s";
      out.action = a;
    } else if (k == "set_pref") {
      SetPref a;
      if (!OnlyFields(j, path, {kind, "comment"})) return false;
      if (!body.is_object()) return Expected(at, "an object", body);
      std::optional<PrefValue> value;
      bool absent = false;
      if (!OnlyFields(body, at, {"key", "int", "float", "string"}) || !Required(body, at, "key", a.key) ||
          !PrefChoice(body, at, false, value, absent))
        return false;
      a.value = *value;
      out.summary = "set pref " + Quote(a.key) + " = " + DescribePref(a.value);
      out.action = a;
    } else {  // expect
      Expect a;
      if (!OnlyFields(j, path, {kind, "comment"})) return false;
      std::string summary;
      if (!Expectation(body, at, a.what, summary)) return false;
      out.summary = "expect " + summary;
      out.action = a;
    }
    return true;
  }
};

}  // namespace

ScenarioParse ParseScenario(std::string_view text) {
  ScenarioParse result;
  Json doc;
  try {
    doc = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    std::string what = e.what();
    if (size_t colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
    result.error = "not valid JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
    return result;
  }
  Parser p;
  Scenario s;
  const Json* steps = &doc;
  if (doc.is_object()) {
    if (!p.OnlyFields(doc, "scenario", {"description", "steps"})) {
      result.error = p.error;
      return result;
    }
    if (const Json* d = p.Field(doc, "description"); d && !p.String(*d, "description", s.description, true)) {
      result.error = p.error;
      return result;
    }
    steps = p.Field(doc, "steps");
    if (!steps) {
      result.error = "scenario: missing field \"steps\"";
      return result;
    }
  }
  if (!steps->is_array()) {
    result.error = std::string("steps: expected a list of steps, found ") + JsonTypeName(*steps);
    return result;
  }
  for (size_t i = 0; i < steps->size(); ++i) {
    ScenarioStep step;
    if (!p.Step((*steps)[i], "steps[" + std::to_string(i) + "]", step)) {
      result.error = p.error;
      return result;
    }
    s.steps.push_back(std::move(step));
  }
  result.scenario = std::move(s);
  return result;
}

ScenarioParse LoadScenarioFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) return {std::nullopt, file.string() + ": is a folder, not a scenario file"};
  std::ifstream in(file, std::ios::binary);
  if (!in) return {std::nullopt, file.string() + ": cannot read the scenario file"};
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return {std::nullopt, file.string() + ": cannot read the scenario file"};
  ScenarioParse result = ParseScenario(text.str());
  if (!result.scenario) result.error = file.string() + ": " + result.error;
  return result;
}

}  // namespace td::scenario
