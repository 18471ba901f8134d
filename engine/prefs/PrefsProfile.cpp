// SPDX-License-Identifier: MIT
#include "engine/prefs/PrefsProfile.h"

#include <ctime>
#include <system_error>

namespace td {

namespace fs = std::filesystem;

namespace {

// Names a preference database's files and moves an unusable set aside without overwriting anything
// already there. MoveProfileAside builds a name from UtcStamp, lets NameIsFree check it together
// with the companion names, then renames the database and its companions one by one.
bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// Appends to the file name itself, with no separator and no extension replaced, as SQLite does for
// its companions.
fs::path WithSuffix(const fs::path& path, const char* suffix) {
  fs::path result = path;
  result += suffix;
  return result;
}

bool NameIsFree(const fs::path& candidate) {
  if (Exists(candidate)) return false;
  for (const char* suffix : PREFS_COMPANION_SUFFIXES) {
    if (Exists(WithSuffix(candidate, suffix))) return false;
  }
  return true;
}

}  // namespace

std::string UtcStamp(std::chrono::system_clock::time_point utc) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(utc);
  std::tm parts{};
  if (!gmtime_r(&seconds, &parts)) return "00000000T000000Z";
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

// A leftover "-wal" alone is enough to make this true.
bool AnyProfileFileExists(const fs::path& database) { return !NameIsFree(database); }

std::optional<fs::path> MoveProfileAside(const fs::path& database, std::chrono::system_clock::time_point utc,
                                         std::string& error) {
  const fs::path base = WithSuffix(database, (".corrupt-" + UtcStamp(utc)).c_str());
  fs::path target;
  constexpr int MAX_TRIES = 1000;
  for (int n = 0; n < MAX_TRIES && target.empty(); ++n) {
    // Tries the plain stamp first, then "-1" up to "-999".
    fs::path candidate = n == 0 ? base : WithSuffix(base, ("-" + std::to_string(n)).c_str());
    if (NameIsFree(candidate)) target = std::move(candidate);
  }
  if (target.empty()) {
    error = "no free name next to " + base.string();
    return std::nullopt;
  }
  std::error_code ec;
  // The database may be missing while companions remain; they are still moved.
  if (Exists(database)) {
    fs::rename(database, target, ec);
    if (ec) {
      error = "cannot rename " + database.string() + ": " + ec.message();
      return std::nullopt;
    }
  }
  for (const char* suffix : PREFS_COMPANION_SUFFIXES) {
    const fs::path from = WithSuffix(database, suffix);
    if (!Exists(from)) continue;
    // The suffix goes after the new name, so SQLite still finds the log beside the renamed
    // database.
    fs::rename(from, WithSuffix(target, suffix), ec);
    if (ec) {
      error = "cannot rename " + from.string() + ": " + ec.message();
      return std::nullopt;
    }
  }
  return target;
}

}  // namespace td
