#include "engine/core/JsonFile.h"

#include <fstream>
#include <sstream>

namespace td {

std::string JsonFile::Position() const {
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

JsonFile JsonFile::Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return JsonFile{};
  std::stringstream buffer;
  buffer << in.rdbuf();
  return Parse(buffer.str());
}

JsonFile JsonFile::Parse(const std::string& text) {
  JsonFile result;
  try {
    result.value = nlohmann::json::parse(text);
    result.status = Status::OK;
  } catch (const nlohmann::json::parse_error& e) {
    result.status = Status::MALFORMED;
    result.parserMessage = e.what();
    // The parser counts bytes from 1 up to and including the one it stopped at.
    size_t byte = e.byte > 0 ? e.byte - 1 : 0;
    result.line = 1;
    result.column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++result.line;
        result.column = 1;
      } else {
        ++result.column;
      }
    }
  }
  return result;
}

}  // namespace td
