// SPDX-License-Identifier: MIT
#pragma once

namespace td {
class Application;
}

namespace game {
// The world environment module's entry: registers the day cycles (EnvironmentController,
// DayTimeCycle), EmitRenderer, ReflectionManager and the ambient props so that scenes,
// messages and scenarios reach them by name; first the engine's types and the animator
// and path-mover packages it drives. Calling it again is harmless.
void RegisterEnvironment(td::Application& app);
}  // namespace game
