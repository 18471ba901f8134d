#pragma once

namespace game {
// Registers the multiplayer components (the matchmaker, and the networking package's view
// and behaviour base) so that scenes, messages and scenarios reach them by name. Idempotent.
void RegisterMultiplayerTypes();
}  // namespace game
