#pragma once

namespace td {
class Application;
}

namespace game {
// The interface kit's entry: registers the gesture detector. Calling it again is harmless.
void RegisterUI(td::Application& app);
}  // namespace game
