#pragma once
// Settings assets: JSON files under the content folder, loaded by resource path on first
// use and cached for the application's life. "Content/Content" reads
// <content>/Content/Content.json. Each file names its type in a top-level "type" field.
//
// A type T that can be loaded declares
//   static constexpr const char* RESOURCE_TYPE = "ContentSettings";
//   static bool FromJson(const nlohmann::json& j, T& out, std::string& error);
// A missing file or one of another type yields null; a malformed file yields null with an
// Error log line naming the file and the line and column of the fault (logged once).

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "engine/core/Service.h"

namespace td {

class Application;

class ResourceCache final : public Service {
 public:
  explicit ResourceCache(Application& app) : app_(app) {}

  template <class T>
  std::shared_ptr<const T> Load(const std::string& path);

  // Reads and parses a JSON file; on failure logs (once per path) and returns false.
  // `missing` tells a missing file apart from a malformed one.
  bool ReadJson(const std::string& path, nlohmann::json& out, bool& missing);
  std::filesystem::path FileFor(const std::string& path) const;
  void Clear() { cache_.clear(); }

 private:
  struct Entry {
    std::type_index type;
    std::shared_ptr<const void> value;  // null: known to be absent or bad
  };
  Application& app_;
  std::map<std::string, Entry> cache_;
  void LogOnce(const std::string& path, const std::string& message);
  std::map<std::string, bool> logged_;
};

// Static access for game code: Resources::Load<ContentSettings>("Content/Content").
struct Resources {
  template <class T>
  static std::shared_ptr<const T> Load(const std::string& path);
};

template <class T>
std::shared_ptr<const T> ResourceCache::Load(const std::string& path) {
  auto it = cache_.find(path);
  if (it != cache_.end()) {
    if (it->second.type != std::type_index(typeid(T))) return nullptr;
    return std::static_pointer_cast<const T>(it->second.value);
  }
  nlohmann::json j;
  bool missing = false;
  std::shared_ptr<const T> result;
  if (ReadJson(path, j, missing)) {
    std::string type = j.is_object() && j.contains("type") && j["type"].is_string() ? j["type"].template get<std::string>() : "";
    if (type == T::RESOURCE_TYPE) {
      auto value = std::make_shared<T>();
      std::string error;
      if (T::FromJson(j, *value, error)) result = value;
      else LogOnce(path, "Resource " + FileFor(path).string() + " is not a valid " + T::RESOURCE_TYPE + ": " + error);
    }
  }
  cache_.emplace(path, Entry{std::type_index(typeid(T)), result});
  return result;
}

}  // namespace td
