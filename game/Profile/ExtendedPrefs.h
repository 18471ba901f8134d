// SPDX-License-Identifier: MIT
#pragma once
// Typed formats layered over the preference store's ints.
//
// Boolean: one int under the key itself, 1 for true and 0 for false; only a stored 1
// reads as true (a stored 2 is false).
// Long (64-bit): two ints, key + "_lowBits" (the low 32 bits, as a signed int) and
// key + "_highBits" (the value shifted right arithmetically by 32). Read back as
// (high << 32) | (low taken unsigned). With a default, each absent half takes the
// matching half of the default on its own.
// Dates are tick counts (100 ns since 0001-01-01 UTC) in the long format; 0 means never.

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

struct ExtendedPrefs {
  static constexpr const char* LOW_BITS_SUFFIX = "_lowBits";
  static constexpr const char* HIGH_BITS_SUFFIX = "_highBits";

  // False when the store refused the write (the store has logged why).
  static bool SetBool(std::string_view name, bool value);
  static bool GetBool(std::string_view name, bool defaultValue = false);

  // False when either half could not be stored. A failure of the second half puts the
  // first half back as it was, so a failed write never leaves a mixed value behind.
  static bool SetLong(std::string_view key, int64_t value);
  static int64_t GetLong(std::string_view key, int64_t defaultValue = 0);

  static void SplitLong(int64_t input, int32_t& lowBits, int32_t& highBits);
  static int64_t JoinLong(int32_t lowBits, int32_t highBits);
};

}  // namespace game
