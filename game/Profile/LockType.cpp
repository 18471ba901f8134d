// SPDX-License-Identifier: MIT
#include "game/Profile/LockType.h"

namespace game {
namespace {

// Translates lock types to names and back by scanning one table, so a type added to the enum needs
// its row here to count as known.
struct Named {
  LockType type;
  const char* name;
};
constexpr Named LOCK_TYPES[] = {{LockType::NONE, "NONE"},
                                {LockType::MONEY, "MONEY"},
                                {LockType::ACHIEVEMENT, "ACHIEVEMENT"},
                                {LockType::AD, "AD"},
                                {LockType::AD_MONEY, "AD_MONEY"}};

}  // namespace

const char* LockTypeName(LockType type) {
  for (const Named& n : LOCK_TYPES)
    if (n.type == type) return n.name;
  return "?";
}

// The match is exact and case-sensitive: "money" gives nullopt.
std::optional<LockType> LockTypeFromName(std::string_view name) {
  for (const Named& n : LOCK_TYPES)
    if (name == n.name) return n.type;
  return std::nullopt;
}

// Works only while no listed name begins with '?'.
bool IsKnownLockType(LockType type) { return LockTypeName(type)[0] != '?'; }

}  // namespace game
