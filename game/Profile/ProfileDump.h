// SPDX-License-Identifier: MIT
#pragma once
// The whole profile as JSON text, for the runner's --dump-prefs and `prefs` command:
//   {"VersionCode": {"kind": "int", "value": 100}, "nickname": {"kind": "string", ...}}
// Keys in byte order. A float that is not finite is written as the text "NaN",
// "Infinity" or "-Infinity"; bytes of a key or string that are not UTF-8 become U+FFFD.
// With a catalogue, hashed keys carry a "note" naming them with their decoded value:
//   "929481820": {"kind": "string", "value": "3AUAAA==", "note": "player_money = 1500"}

#include <string>
#include <vector>

namespace td {
class PrefsStore;
}

namespace game {

class ContentSettings;

// keyTexts: further hashed key texts to name ("brush_shapes_3"), as ProfileAnnotations.
std::string ProfileToJson(const td::PrefsStore& store, const ContentSettings* catalogue = nullptr,
                          const std::vector<std::string>& keyTexts = {});

}  // namespace game
