// SPDX-License-Identifier: MIT
#pragma once

namespace td {
class Application;
}

namespace game {
// The garage module's entry: registers the car painters (CarPainterV2 with its
// CarPainterRenderer, CarPainter, CarColorChanger, CarColorRandomizer), the paint menu
// (PaintButton, PaintRenderer) and the brush painter (BrushPaint, PaintObject) so that
// scenes, messages and scenarios reach them by name; first the engine's and the vehicle
// package's types and the Profile module it builds on. Calling it again is harmless.
void RegisterGarage(td::Application& app);
}  // namespace game
