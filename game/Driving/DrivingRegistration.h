// SPDX-License-Identifier: MIT
#pragma once

namespace td {
class Application;
}

namespace game {
// The driving controls module's entry: registers the steering wheel and its read-out, the
// gauges, the driving options, the cameras' behaviours and the on-foot first-person kit so
// that scenes and scenarios reach them by name; first the modules it builds on. Calling it
// again is harmless.
void RegisterDriving(td::Application& app);
}  // namespace game
