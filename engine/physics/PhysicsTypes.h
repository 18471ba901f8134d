// SPDX-License-Identifier: MIT
#pragma once

namespace td {
// Registers the physics component types (their operations and readable fields).
void RegisterPhysicsTypes();
}  // namespace td
