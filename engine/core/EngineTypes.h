// SPDX-License-Identifier: MIT
#pragma once

namespace td {
// Registers the engine's own component types (their operations and readable fields).
void RegisterEngineTypes();
}  // namespace td
