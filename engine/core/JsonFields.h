#pragma once
// Reads optional typed fields of a JSON object in a settings asset: an absent field leaves
// the target as it is; a field of the wrong type fails with an error text naming it
// ("\"appId\" must be a string", or "cars[2].cost must be ..." with a location). Settings
// readers derive from it and add the fields their asset needs.

#include <string>

#include <nlohmann/json.hpp>

namespace td {

class JsonFields {
 public:
  // `where` prefixes the key in error texts; empty quotes the key instead. With
  // `nullIsAbsent`, a JSON null reads as an absent field.
  JsonFields(const nlohmann::json& object, std::string where, std::string& error, bool nullIsAbsent)
      : object_(object), where_(std::move(where)), error_(error), nullIsAbsent_(nullIsAbsent) {}

  const nlohmann::json* Find(const char* key) const {
    auto it = object_.find(key);
    if (it == object_.end() || (nullIsAbsent_ && it->is_null())) return nullptr;
    return &*it;
  }
  bool Fail(const char* key, const std::string& what) {
    error_ = (where_.empty() ? "\"" + std::string(key) + "\"" : where_ + "." + key) + " must be " + what;
    return false;
  }
  bool String(const char* key, std::string& out) {
    const nlohmann::json* v = Find(key);
    if (!v) return true;
    if (!v->is_string()) return Fail(key, "a string");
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

 protected:
  std::string& Error() { return error_; }

 private:
  const nlohmann::json& object_;
  std::string where_;
  std::string& error_;
  bool nullIsAbsent_;
};

}  // namespace td
