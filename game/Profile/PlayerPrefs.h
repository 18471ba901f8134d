// SPDX-License-Identifier: MIT
#pragma once
// The game's view of the preference store: static calls on the current application's
// store (td::PrefsStore). Absent keys and keys of another kind read as the default; a
// write returns false when the store refused it (the store logs the reason).

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

struct PlayerPrefs {
  static int32_t GetInt(std::string_view key, int32_t def = 0);
  static bool SetInt(std::string_view key, int32_t value);
  static float GetFloat(std::string_view key, float def = 0.0f);
  static bool SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view def = {});
  static bool SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static bool DeleteKey(std::string_view key);
  // Writes are durable when they return; this only hints the store to compact.
  static bool Save();
};

}  // namespace game
