// SPDX-License-Identifier: MIT
#pragma once
// Reads typed fields of a JSON object from outside input (settings assets, scenario
// files). An absent field leaves the target as it is (callers that need it check Find);
// a field of the wrong type or out of range fails with an error text that names it.
//
// Two wordings, because two kinds of reader already document theirs:
//   MUST_BE         settings assets:  "\"appId\" must be a string",
//                                     "cars[2].cost must be a whole number from 0 to 9"
//   EXPECTED_FOUND  scenario files:   "steps[1].call.method: expected a string, found a number"
// Readers derive from it (or hold one) and add the fields their input needs.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/text/Numbers.h"

namespace td {

class JsonFields {
 public:
  enum class Wording { MUST_BE, EXPECTED_FOUND };
  struct Options {
    bool nullIsAbsent = false;  // a JSON null reads as an absent field
    Wording wording = Wording::MUST_BE;
    // When set, a refusal also writes there the path of the field it names ("cars[2].cost"),
    // for readers that report where in the file the fault is (JsonFile::FindField).
    std::string* field = nullptr;
  };

  // `where` prefixes the key in error texts ("cars[2]"); empty quotes the key instead
  // (MUST_BE) or names it bare (EXPECTED_FOUND).
  JsonFields(const nlohmann::json& object, std::string where, std::string& error, Options options)
      : object_(object), where_(std::move(where)), error_(error), options_(options) {}
  JsonFields(const nlohmann::json& object, std::string where, std::string& error, bool nullIsAbsent)
      : JsonFields(object, std::move(where), error, Options{nullIsAbsent, Wording::MUST_BE}) {}

  // "a number", "a list", ... for error texts.
  static const char* TypeName(const nlohmann::json& j) {
    if (j.is_boolean()) return "a boolean";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a string";
    if (j.is_array()) return "a list";
    if (j.is_object()) return "an object";
    return "null";
  }

  const nlohmann::json& Object() const { return object_; }
  const std::string& Where() const { return where_; }
  // The position of a field in error texts: "cars[2].cost", or "cost".
  std::string PathOf(const char* key) const { return where_.empty() ? std::string(key) : where_ + "." + key; }

  const nlohmann::json* Find(const char* key) const {
    auto it = object_.find(key);
    if (it == object_.end() || (options_.nullIsAbsent && it->is_null())) return nullptr;
    return &*it;
  }

  // Records "<field> must be <what>" (or "<field>: expected <what>, found <type>") and
  // returns false.
  bool Fail(const char* key, const std::string& what) {
    Refused(key);
    if (options_.wording == Wording::EXPECTED_FOUND) {
      const nlohmann::json* v = Find(key);
      error_ = PathOf(key) + ": expected " + what + (v ? std::string(", found ") + TypeName(*v) : std::string());
    } else {
      error_ = MustBeSubject(key) + " must be " + what;
    }
    return false;
  }

  bool String(const char* key, std::string& out) {
    const nlohmann::json* v = Find(key);
    if (!v) return true;
    if (!v->is_string()) return Fail(key, "a string");
    out = v->get<std::string>();
    return true;
  }
  // A string that must be there and must not be empty.
  // A relative path that stays inside the content folder (no root, no "..", no "\\");
  // empty is allowed.
  static bool IsContentRelativePath(const std::string& path) {
    const std::filesystem::path p(path);
    bool inside = p.is_relative() && !p.has_root_name() && !p.has_root_directory() &&
                  path.find('\\') == std::string::npos;
    for (const auto& part : p)
      if (part == "..") inside = false;
    return inside;
  }
  bool ContentPath(const char* key, std::string& out) {
    if (!String(key, out)) return false;
    if (out.empty() || IsContentRelativePath(out)) return true;
    return Fail(key, "a relative path inside the content folder");
  }
  bool RequiredString(const char* key, std::string& out) {
    const nlohmann::json* v = Find(key);
    if (!v || !v->is_string() || v->get_ref<const std::string&>().empty()) return Fail(key, "a non-empty string");
    out = v->get<std::string>();
    return true;
  }
  bool Bool(const char* key, bool& out) {
    const nlohmann::json* v = Find(key);
    if (!v) return true;
    if (!v->is_boolean()) return Fail(key, "true or false");
    out = v->get<bool>();
    return true;
  }
  // A whole number from min to max, into any integer type that holds that range.
  template <class I>
  bool Int(const char* key, I min, I max, I& out, const std::string& what = {}) {
    static_assert(std::is_integral_v<I>);
    const nlohmann::json* v = Find(key);
    if (!v) return true;
    std::optional<int64_t> n = WholeNumber(*v);
    if (!n || *n < static_cast<int64_t>(min) || *n > static_cast<int64_t>(max))
      return Fail(key, what.empty() ? "a whole number from " + std::to_string(min) + " to " + std::to_string(max) : what);
    out = static_cast<I>(*n);
    return true;
  }
  // A finite number from min to max, into float or double.
  template <class F>
  bool Number(const char* key, double min, double max, F& out, const std::string& what) {
    static_assert(std::is_floating_point_v<F>);
    const nlohmann::json* v = Find(key);
    if (!v) return true;
    double d = v->is_number() ? v->get<double>() : std::nan("");
    if (!std::isfinite(d) || d < min || d > max) return Fail(key, what);
    out = static_cast<F>(d);
    return true;
  }

  // The field, or null after recording that it is missing ("steps[0].call: missing field
  // \"method\"", or "cars[2].name must be given").
  const nlohmann::json* Require(const char* key) {
    if (const nlohmann::json* v = Find(key)) return v;
    Refused(key);
    if (options_.wording == Wording::EXPECTED_FOUND) error_ = Here() + ": missing field " + Quoted(key);
    else error_ = MustBeSubject(key) + " must be given";
    return nullptr;
  }
  // False after recording the first field not in `allowed` ("steps[0]: unknown field
  // \"timeout\"", or "unknown field \"x\" in cars[2]"): a typo cannot pass unnoticed.
  bool OnlyFields(std::initializer_list<std::string_view> allowed) { return OnlyFieldsIn(allowed); }
  // The same for any range of names.
  template <class Names>
  bool OnlyFieldsIn(const Names& allowed) {
    if (!object_.is_object()) return true;
    for (auto it = object_.begin(); it != object_.end(); ++it) {
      bool known = false;
      for (std::string_view a : allowed) known = known || it.key() == a;
      if (known) continue;
      Refused(it.key().c_str());
      if (options_.wording == Wording::EXPECTED_FOUND) error_ = Here() + ": unknown field " + Quoted(it.key());
      else error_ = "unknown field " + Quoted(it.key()) + (where_.empty() ? std::string() : " in " + where_);
      return false;
    }
    return true;
  }
  // A whole number from min to max. Unlike Int, a number out of range is named itself
  // ("expected a whole number from 0 to 10, found -1"), a value of another kind by its
  // type ("expected a whole number, found a string").
  template <class I>
  bool WholeNumberIn(const char* key, I min, I max, I& out) {
    static_assert(std::is_integral_v<I>);
    const nlohmann::json* v = Find(key);
    if (!v) return true;
    const std::string range = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    if (!v->is_number_integer()) return Fail(key, options_.wording == Wording::EXPECTED_FOUND ? "a whole number" : range);
    std::optional<int64_t> n = WholeNumber(*v);
    if (!n || *n < static_cast<int64_t>(min) || *n > static_cast<int64_t>(max)) return OutOfRange(key, range, *v);
    out = static_cast<I>(*n);
    return true;
  }
  // A finite number from min to max, named as WholeNumberIn does.
  template <class F>
  bool NumberIn(const char* key, double min, double max, F& out) {
    static_assert(std::is_floating_point_v<F>);
    const nlohmann::json* v = Find(key);
    if (!v) return true;
    const std::string range = "a number from " + FormatDoubleGeneral(min) + " to " + FormatDoubleGeneral(max);
    if (!v->is_number()) return Fail(key, options_.wording == Wording::EXPECTED_FOUND ? "a number" : range);
    double d = v->get<double>();
    if (!std::isfinite(d) || d < min || d > max) return OutOfRange(key, range, *v);
    out = static_cast<F>(d);
    return true;
  }

  // "\"text\"" for error texts: control characters shown as '?', cut after 200 characters.
  static std::string Quoted(std::string_view s) {
    std::string out = "\"";
    for (unsigned char c : s.substr(0, 200)) out += c < 0x20 ? '?' : static_cast<char>(c);
    if (s.size() > 200) out += "...";
    return out + "\"";
  }

  // A JSON whole number that fits int64_t; nothing for anything else.
  static std::optional<int64_t> WholeNumber(const nlohmann::json& v) {
    if (v.is_number_unsigned()) {
      if (v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
      return static_cast<int64_t>(v.get<uint64_t>());
    }
    if (v.is_number_integer()) return v.get<int64_t>();
    return std::nullopt;
  }

 protected:
  std::string& Error() { return error_; }
  // The object's own position in EXPECTED_FOUND texts.
  std::string Here() const { return where_.empty() ? std::string("object") : where_; }

 private:
  std::string MustBeSubject(const char* key) const {
    return where_.empty() ? "\"" + std::string(key) + "\"" : where_ + "." + key;
  }
  void Refused(const char* key) {
    if (options_.field) *options_.field = PathOf(key);
  }
  bool OutOfRange(const char* key, const std::string& range, const nlohmann::json& v) {
    Refused(key);
    if (options_.wording == Wording::EXPECTED_FOUND) error_ = PathOf(key) + ": expected " + range + ", found " + v.dump();
    else error_ = MustBeSubject(key) + " must be " + range;
    return false;
  }

  const nlohmann::json& object_;
  std::string where_;
  std::string& error_;
  Options options_;
};

}  // namespace td
