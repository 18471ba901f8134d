// SPDX-License-Identifier: MIT
#pragma once
// Keys and pointer buttons the input state knows. Names are the enumerator names; they
// are what settings files and scenario scripts write ("Escape", "W", "Alpha1").

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace td {

enum class KeyCode : std::uint8_t {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Backspace, Tab, Delete,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  // Pointer buttons: 0 primary, 1 secondary, 2 middle.
  Mouse0, Mouse1, Mouse2,
};

inline constexpr std::size_t KEY_CODE_COUNT = static_cast<std::size_t>(KeyCode::Mouse2) + 1;

constexpr bool IsValid(KeyCode key) { return static_cast<std::size_t>(key) < KEY_CODE_COUNT; }

// The enumerator name, e.g. "UpArrow"; empty for a value outside the enumeration.
std::string_view KeyCodeName(KeyCode key);

// Reads an enumerator name, ignoring case ("escape", "ALPHA1"); nothing for anything else
// (no trimming, no aliases).
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace td
