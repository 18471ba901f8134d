#include "engine/core/Resources.h"

#include <fstream>
#include <sstream>

#include "engine/core/Application.h"

namespace td {

std::filesystem::path ResourceCache::FileFor(const std::string& path) const {
  return app_.ContentDir() / (path + ".json");
}

void ResourceCache::LogOnce(const std::string& path, const std::string& message) {
  if (logged_[path]) return;
  logged_[path] = true;
  app_.GetLog().Error(message);
}

bool ResourceCache::ReadJson(const std::string& path, nlohmann::json& out, bool& missing) {
  missing = false;
  // Resource paths are relative names inside the content folder.
  if (path.empty() || path.find("..") != std::string::npos || path.front() == '/') {
    LogOnce(path, "Resource path '" + path + "' is not a path inside the content folder");
    missing = true;
    return false;
  }
  std::filesystem::path file = FileFor(path);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    missing = true;
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string text = buffer.str();
  try {
    out = nlohmann::json::parse(text);
    return true;
  } catch (const nlohmann::json::parse_error& e) {
    size_t byte = e.byte > 0 ? e.byte - 1 : 0;
    size_t line = 1, column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    LogOnce(path, "Resource " + file.string() + " is malformed at line " + std::to_string(line) + ", column " +
                      std::to_string(column) + ": " + e.what());
    return false;
  }
}

}  // namespace td
