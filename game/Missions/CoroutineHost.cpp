// SPDX-License-Identifier: MIT
#include "game/Missions/CoroutineHost.h"

#include "engine/core/TypeInfo.h"

namespace game {

void CoroutineHost::OnDisable() {
  // Only a disabled component comes back; a deactivated or dying object stays as it is.
  if (!IsEnabled() && !IsPendingDestroy()) SetEnabled(true);
}

}  // namespace game
