// SPDX-License-Identifier: MIT
#include "game/Profile/ExtendedPrefs.h"


#include "engine/core/Application.h"
#include "engine/prefs/PrefsStore.h"
#include "game/Profile/PlayerPrefs.h"

namespace game {

// Packs booleans and 64-bit integers into the store's 32-bit ints. SetLong splits the value and
// hands both halves to the store in one call, while GetLong reads the halves one by one and joins
// them. SplitLong and JoinLong must therefore stay exact inverses, or longs already stored would
// read back as other numbers.
bool ExtendedPrefs::SetBool(std::string_view name, bool value) { return PlayerPrefs::SetInt(name, value ? 1 : 0); }

bool ExtendedPrefs::GetBool(std::string_view name, bool defaultValue) {
  return PlayerPrefs::GetInt(name, defaultValue ? 1 : 0) == 1;
}

void ExtendedPrefs::SplitLong(int64_t input, int32_t& lowBits, int32_t& highBits) {
  lowBits = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(input) & 0xFFFFFFFFu));
  // The shift keeps the sign: -2 splits into low -2 and high -1, and 4294967301 into low 5 and
  // high 1.
  highBits = static_cast<int32_t>(input >> 32);
}

int64_t ExtendedPrefs::JoinLong(int32_t lowBits, int32_t highBits) {
  // Going through uint32_t stops sign extension. Low -1 with high 0 joins to 4294967295; widened
  // as signed, the low half would fill the upper 32 bits and give -1.
  return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(highBits)) << 32) |
                              static_cast<uint64_t>(static_cast<uint32_t>(lowBits)));
}

bool ExtendedPrefs::SetLong(std::string_view key, int64_t value) {
  int32_t low = 0, high = 0;
  SplitLong(value, low, high);
  const std::string lowKey = std::string(key) + LOW_BITS_SUFFIX;
  const std::string highKey = std::string(key) + HIGH_BITS_SUFFIX;
  // One transaction: a kill between the halves must never leave a value that was not written.
  return td::Application::Current().GetPrefs().SetIntsTogether({{lowKey, low}, {highKey, high}});
}

int64_t ExtendedPrefs::GetLong(std::string_view key, int64_t defaultValue) {
  int32_t defLow = 0, defHigh = 0;
  SplitLong(defaultValue, defLow, defHigh);
  int32_t low = PlayerPrefs::GetInt(std::string(key) + LOW_BITS_SUFFIX, defLow);
  int32_t high = PlayerPrefs::GetInt(std::string(key) + HIGH_BITS_SUFFIX, defHigh);
  return JoinLong(low, high);
}

}  // namespace game
