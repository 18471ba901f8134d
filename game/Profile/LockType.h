// SPDX-License-Identifier: MIT
#pragma once
// How a catalogue car is unlocked. The numbers are the ones stored in the catalogue
// asset and must never change; they are not consecutive.

#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

enum class LockType : int32_t {
  NONE = 0,         // always available
  MONEY = 1,        // bought with in-game money in the garage
  ACHIEVEMENT = 2,  // opened by a CarUnlockTrigger in a level
  AD = 4,           // opened by watching a rewarded video in the garage
  AD_MONEY = 6,     // money or a rewarded video
};

// "NONE", "MONEY", ...; "?" for a value outside the listed ones.
const char* LockTypeName(LockType type);
// The listed name, or nullopt.
std::optional<LockType> LockTypeFromName(std::string_view name);
// True for the five listed values. Any other stored number is read as NONE by the
// availability rules.
bool IsKnownLockType(LockType type);

}  // namespace game
