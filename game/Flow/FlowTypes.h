#pragma once

namespace game {
// Registers the flow components (scene loading, start-up, menus, hints) so that scenes,
// messages and scenarios reach them by name. Idempotent.
void RegisterFlowTypes();
}  // namespace game
