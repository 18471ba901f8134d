// SPDX-License-Identifier: MIT
#pragma once

namespace td {
// Registers the audio component types (their operations and readable fields) so that
// scenarios and scene bindings reach them by name. Idempotent.
void RegisterAudioTypes();
}  // namespace td
