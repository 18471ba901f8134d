#pragma once

namespace game {
// Registers the car systems (Gasoline, Horn, Siren, Blinker, InteractiveCarObject) so that
// scenes, messages and scenarios reach them by name. Idempotent.
void RegisterCarTypes();
}  // namespace game
