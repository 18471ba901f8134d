// SPDX-License-Identifier: MIT
#pragma once

namespace td {
class Application;
}

namespace game {
// The scenes module's entry: the interface prefabs, the catalogue's car prefabs (and the
// networked ones as templates of the application's networking service), and the scene
// table of the whole game, towns included. Per application; the component types the
// scenes use are registered first, by the modules that own them. Calling it again on the
// same application is harmless.
void RegisterScenes(td::Application& app);
}  // namespace game
