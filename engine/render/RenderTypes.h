// SPDX-License-Identifier: MIT
#pragma once

namespace td {
// Registers the render components (their operations and readable fields) so that they
// are found by name. Idempotent.
void RegisterRenderTypes();
}  // namespace td
