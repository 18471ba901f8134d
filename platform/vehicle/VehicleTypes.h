// SPDX-License-Identifier: MIT
#pragma once

namespace td::vehicle {
// Registers the vehicle package's component types (their operations and readable fields).
// Idempotent.
void RegisterVehicleTypes();
}  // namespace td::vehicle
