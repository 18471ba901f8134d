// SPDX-License-Identifier: MIT
#include "engine/core/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace td {

namespace fs = std::filesystem;

// Fills a side file next to the target and renames it over the target only after the write and the
// close have both succeeded; the text overload hands its characters on as bytes.
std::string WriteFileAtomically(const fs::path& target, std::span<const uint8_t> bytes) {
  std::error_code ec;
  if (target.has_parent_path()) {
    fs::create_directories(target.parent_path(), ec);
    if (ec) return "cannot create the folder '" + target.parent_path().string() + "': " + ec.message();
  }
  fs::path side = target;
  side += ".part";
  std::FILE* file = std::fopen(side.c_str(), "wb");
  if (!file) return std::string("cannot open the file: ") + std::strerror(errno);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Saved at once, because the fclose below may change errno.
  int writeErrno = errno;
  // Buffered bytes may leave the process only here, so a full disk can show up as a failed close
  // after a complete fwrite.
  const bool closed = std::fclose(file) == 0;
  if (!closed && written) writeErrno = errno;
  if (!written || !closed) {
    fs::remove(side, ec);
    return std::string("cannot write the file: ") + std::strerror(writeErrno);
  }
  fs::rename(side, target, ec);
  if (ec) {
    // A second code keeps the rename's reason in ec for the message.
    std::error_code ignored;
    fs::remove(side, ignored);
    return "cannot move the file into place: " + ec.message();
  }
  return {};
}

std::string WriteFileAtomically(const fs::path& target, std::string_view text) {
  return WriteFileAtomically(target, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace td
