// SPDX-License-Identifier: MIT
#include "engine/core/Resources.h"

#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/JsonFile.h"

namespace td {

// Turns resource paths into JSON files under the content folder, and load failures into log lines.
// Load, on a cache miss, calls Read, which hands back the parsed document or a fault. Load logs a
// refusal by FromJson itself, placing the refused field through FieldPosition when one is named,
// and then passes whatever fault stopped it to ReportUnusable. The log lines written here go
// through LogOnce, which shares one record of what was already said.
std::filesystem::path ResourceCache::FileFor(const std::string& path) const {
  return app_.ContentDir() / (path + ".json");
}

std::string ResourceCache::FieldPosition(const std::string& path, const std::string& field) const {
  // Read again: only a refused file comes here, and the text is not kept for the others.
  std::ifstream in(FileFor(path), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const auto at = JsonFile::FindField(text.str(), field);
  if (!at) return "";
  return " at line " + std::to_string(at->line) + ", column " + std::to_string(at->column);
}

void ResourceCache::LogOnce(const std::string& path, Fault fault, bool warning, const std::string& message) {
  // The key is path and fault, not type or message, so a second type failing the same way on one
  // path adds no line. Clear empties only the cache, so a reload after it does not repeat old
  // lines either.
  if (!logged_.emplace(path, fault).second) return;
  if (warning) app_.GetLog().Warning(message);
  else app_.GetLog().Error(message);
}

// Fills out only when it returns NONE. MISSING and WRONG_TYPE come back unlogged, because their
// wording, or silence, depends on the policy.
ResourceCache::Fault ResourceCache::Read(const std::string& path, const char* resourceType, nlohmann::json& out) {
  // Resource paths are relative names inside the content folder.
  if (path.empty() || path.find("..") != std::string::npos || path.front() == '/') {
    LogOnce(path, Fault::BAD_PATH, false, "Resource path '" + path + "' is not a path inside the content folder");
    return Fault::BAD_PATH;
  }
  const std::filesystem::path file = FileFor(path);
  JsonFile read = JsonFile::Read(file);
  if (read.status == JsonFile::Status::MISSING) return Fault::MISSING;
  if (read.status == JsonFile::Status::MALFORMED) {
    LogOnce(path, Fault::MALFORMED, false,
            "Resource " + file.string() + " is malformed at " + read.Position() + ": " + read.reason);
    return Fault::MALFORMED;
  }
  auto type = read.value.is_object() ? read.value.find("type") : read.value.end();
  // A top-level array, an absent type and a numeric type all end here, like a different name.
  if (!read.value.is_object() || type == read.value.end() || !type->is_string() || *type != resourceType)
    return Fault::WRONG_TYPE;
  out = std::move(read.value);
  return Fault::NONE;
}

void ResourceCache::ReportUnusable(const std::string& path, Fault fault, const TypeFacts& facts) {
  switch (facts.policy) {
    case MissingPolicy::NONE_WITH_ERROR: {
      // A malformed file, a refused content and a bad path have their line already.
      const std::string file = FileFor(path).string();
      if (fault == Fault::MISSING)
        LogOnce(path, fault, false, std::string("The ") + facts.settingsName + " " + file + " is missing");
      else if (fault == Fault::WRONG_TYPE)
        LogOnce(path, fault, false,
                std::string("The ") + facts.settingsName + " " + file + " is not a " + facts.resourceType +
                    " asset (its \"type\" field)");
      break;
    }
    case MissingPolicy::DEFAULTS_WITH_WARNING:
      // Keyed apart from the faults: it follows whichever of them came first.
      LogOnce(path, Fault::NONE, true,
              std::string("The ") + facts.settingsName + " asset " + path +
                  " is missing or invalid: using the defaults");
      break;
    // Silent, and Load returns before caching the null, so each later call tries the file again.
    case MissingPolicy::NONE_UNTIL_LOADED:
      break;
  }
}

}  // namespace td
