// SPDX-License-Identifier: MIT
#pragma once
// Settings assets: JSON files under the content folder, loaded by resource path on first
// use and kept for the application's life. "Content/Content" reads
// <content>/Content/Content.json. Each file names its type in a top-level "type" field.
//
// A type T that can be loaded declares
//   static constexpr const char* RESOURCE_TYPE = "ContentSettings";
//   static constexpr td::MissingPolicy MISSING = td::MissingPolicy::NONE_WITH_ERROR;
//   static bool FromJson(const nlohmann::json& j, T& out, std::string& error);
// and, when it is the one asset of its kind, Settings<T>::Get() finds it by
//   static constexpr const char* RESOURCE_PATH = "Content/Content";
// The policy's log lines name the asset "the <SETTINGS_NAME>" when the type declares
//   static constexpr const char* SETTINGS_NAME = "car catalogue";
// (otherwise "the settings").
//
// Whatever the policy, a malformed file is logged as an Error naming the file and the line
// and column of the fault, and content FromJson refuses as an Error naming the file and
// the reason. Every kind of fault is logged once per path and application.
//
// A type whose FromJson also tells which field it refused
//   static bool FromJson(const nlohmann::json& j, T& out, std::string& error, std::string& field);
// (the field's path as its error text names it, "roads[1].size"; JsonFields::Options::field
// fills it) has the refusal logged with that field's line and column in the file too.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/MissingPolicy.h"
#include "engine/core/Service.h"

namespace td {

class Application;

class ResourceCache final : public Service {
 public:
  explicit ResourceCache(Application& app) : app_(app) {}

  // The asset at `path` read as T, under T's policy. Kept per path and type: the same
  // pointer comes back on every later load.
  template <class T>
  std::shared_ptr<const T> Load(const std::string& path);

  std::filesystem::path FileFor(const std::string& path) const;
  void Clear() { cache_.clear(); }

 private:
  enum class Fault { NONE, BAD_PATH, MISSING, MALFORMED, WRONG_TYPE, INVALID };
  struct TypeFacts {
    const char* resourceType;
    const char* settingsName;
    MissingPolicy policy;
  };

  template <class T>
  static constexpr TypeFacts FactsOf();
  // Reads the file and checks its "type" field.
  Fault Read(const std::string& path, const char* resourceType, nlohmann::json& out);
  // " at line L, column C" of `field` in the file at `path`; "" when it is not found.
  std::string FieldPosition(const std::string& path, const std::string& field) const;
  // Logs the policy's line for a load that gave nothing.
  void ReportUnusable(const std::string& path, Fault fault, const TypeFacts& facts);
  void LogOnce(const std::string& path, Fault fault, bool warning, const std::string& message);

  Application& app_;
  std::map<std::pair<std::string, std::type_index>, std::shared_ptr<const void>> cache_;
  std::set<std::pair<std::string, Fault>> logged_;
};

// Static access for game code: Resources::Load<AudioClip>("Audio/Horn").
struct Resources {
  template <class T>
  static std::shared_ptr<const T> Load(const std::string& path);
};

// The one asset of a kind, at T::RESOURCE_PATH: Settings<AdsSettingsV2>::Get(app).
// Never null under DEFAULTS_WITH_WARNING.
template <class T>
struct Settings {
  static std::shared_ptr<const T> Get(Application& app);
  // The current application's.
  static std::shared_ptr<const T> Get();
};

template <class T>
constexpr ResourceCache::TypeFacts ResourceCache::FactsOf() {
  static_assert(std::is_same_v<std::remove_cv_t<decltype(T::MISSING)>, MissingPolicy>,
                "a settings asset type declares its MissingPolicy: static constexpr td::MissingPolicy MISSING");
  const char* name = "settings";
  if constexpr (requires { T::SETTINGS_NAME; }) name = T::SETTINGS_NAME;
  return TypeFacts{T::RESOURCE_TYPE, name, T::MISSING};
}

template <class T>
std::shared_ptr<const T> ResourceCache::Load(const std::string& path) {
  constexpr TypeFacts facts = FactsOf<T>();
  const auto key = std::make_pair(path, std::type_index(typeid(T)));
  if (auto it = cache_.find(key); it != cache_.end()) return std::static_pointer_cast<const T>(it->second);

  nlohmann::json j;
  Fault fault = Read(path, facts.resourceType, j);
  std::shared_ptr<const T> result;
  if (fault == Fault::NONE) {
    auto value = std::make_shared<T>();
    std::string error;
    std::string field;
    bool read = false;
    if constexpr (requires(const nlohmann::json& doc, T& out, std::string& text) { T::FromJson(doc, out, text, text); })
      read = T::FromJson(j, *value, error, field);
    else
      read = T::FromJson(j, *value, error);
    if (read) {
      result = std::move(value);
    } else {
      fault = Fault::INVALID;
      LogOnce(path, fault, false,
              "Resource " + FileFor(path).string() + " is not a valid " + facts.resourceType +
                  (field.empty() ? std::string() : FieldPosition(path, field)) + ": " + error);
    }
  }
  if (!result) {
    ReportUnusable(path, fault, facts);
    if constexpr (facts.policy == MissingPolicy::NONE_UNTIL_LOADED) return nullptr;
    if constexpr (facts.policy == MissingPolicy::DEFAULTS_WITH_WARNING) result = std::make_shared<const T>();
  }
  cache_.emplace(key, result);
  return result;
}

}  // namespace td
