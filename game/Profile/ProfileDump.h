#pragma once
// The whole profile as JSON text, for the runner's --dump-prefs and `prefs` command:
//   {"VersionCode": {"kind": "int", "value": 100}, "nickname": {"kind": "string", ...}}
// Keys in byte order. A float that is not finite is written as the text "NaN",
// "Infinity" or "-Infinity"; bytes of a key or string that are not UTF-8 become U+FFFD.

#include <string>

namespace td {
class PrefsStore;
}

namespace game {

std::string ProfileToJson(const td::PrefsStore& store);

}  // namespace game
