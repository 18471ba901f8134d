// SPDX-License-Identifier: MIT
#include "engine/input/KeyCode.h"

#include <array>

namespace td {
namespace {

// Maps key codes to names and back through one table indexed by the enumerator's value, so its
// order must match the enumeration exactly.
constexpr std::array<std::string_view, KEY_CODE_COUNT> NAMES = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
    "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Space", "Return", "Escape", "Backspace", "Tab", "Delete",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Mouse0", "Mouse1", "Mouse2",
};
// With too few names the array's tail would be filled with empty views, and this check fails. It
// looks only at the last entry, so the order before it has to be kept by hand.
static_assert(NAMES.back() == "Mouse2", "the name table follows the enumeration");

constexpr char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // Equal lengths are what keep b[i] in range below.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string_view KeyCodeName(KeyCode key) {
  return IsValid(key) ? NAMES[static_cast<std::size_t>(key)] : std::string_view();
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  for (std::size_t i = 0; i < NAMES.size(); ++i) {
    // The table index is the enumerator's value. An empty name matches no entry and gives nullopt.
    if (EqualsIgnoreCase(NAMES[i], name)) return static_cast<KeyCode>(i);
  }
  return std::nullopt;
}

}  // namespace td
