#include "engine/core/JsonFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace td {
namespace {

using Json = nlohmann::json;

// Finds where a document the parser refused went wrong. The parser reports most faults
// with their byte, but a number too large for a double only as a range error; a pass that
// builds nothing gives its byte too.
class FaultFinder final : public nlohmann::json_sax<Json> {
 public:
  size_t byte = 0;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string&, const Json::exception&) override {
    byte = position;
    return false;
  }
};

// The parser's message without its own position (ours counts columns from 1) and without
// the text it read last, which is a piece of the file.
std::string ReasonOf(std::string message) {
  if (message.rfind("[json.exception.", 0) == 0) {
    if (auto colon = message.find(": "); colon != std::string::npos) message.erase(0, colon + 2);
  }
  if (auto quoted = message.find("; last read: "); quoted != std::string::npos) message.erase(quoted);
  return message;
}

}  // namespace

std::string JsonFile::Position() const {
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

JsonFile JsonFile::Read(const std::filesystem::path& file) {
  errno = 0;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    JsonFile missing;
    missing.reason = errno != 0 ? std::strerror(errno) : "cannot be opened";
    return missing;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  return Parse(buffer.str());
}

JsonFile JsonFile::Parse(const std::string& text) {
  JsonFile result;
  size_t byte = 0;
  try {
    result.value = Json::parse(text);
    result.status = Status::OK;
    return result;
  } catch (const Json::parse_error& e) {
    result.reason = ReasonOf(e.what());
    byte = e.byte;
  } catch (const Json::exception& e) {
    result.reason = "a number too large to hold";
    FaultFinder finder;
    Json::sax_parse(text, &finder);
    byte = finder.byte;
  }
  result.status = Status::MALFORMED;
  // The parser counts bytes from 1 up to and including the one it stopped at.
  if (byte > 0) --byte;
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
  return result;
}

}  // namespace td
