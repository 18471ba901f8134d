// SPDX-License-Identifier: MIT
#pragma once

namespace td {
// Registers the interface component types (their operations and readable fields) so that
// scenarios and scene bindings reach them by name. Idempotent.
void RegisterUiTypes();
}  // namespace td
