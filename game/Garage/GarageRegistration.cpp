/*
 * Lists the component types of the garage with the engine's type system, from the painters and
 * paint menu to the renderer markers, the number plates and the tuning controller. Name lookups,
 * such as the one PaintButton makes for the tuning component, depend on this list.
 */
#include "game/Garage/GarageRegistration.h"

#include "engine/core/TypeInfo.h"
#include "game/Garage/BrushPaint.h"
#include "game/Garage/CarColorChanger.h"
#include "game/Garage/CarNumber.h"
#include "game/Garage/CarPainter.h"
#include "game/Garage/CarPainterV2.h"
#include "game/Garage/CarTuningController.h"
#include "game/Garage/PaintButton.h"
#include "game/Garage/PaintObject.h"
#include "game/Garage/RendererHolder.h"

namespace game {

void RegisterGarage(td::Application&) {
  td::RegisterType<CarPainterRenderer>();
  td::RegisterType<CarPainterV2>();
  td::RegisterType<CarPainter>();
  td::RegisterType<CarColorChanger>();
  td::RegisterType<CarColorRandomizer>();
  td::RegisterType<PaintRenderer>();
  td::RegisterType<PaintButton>();
  td::RegisterType<PaintObject>();
  td::RegisterType<BrushPaint>();
  // The base type is registered ahead of the tone and wheel markers derived from it.
  td::RegisterType<RendererHolder>();
  td::RegisterType<CustomizableToneRenderer>();
  td::RegisterType<CustomizableWheelRenderer>();
  td::RegisterType<CarNumber>();
  td::RegisterType<CarNumberController>();
  td::RegisterType<CarTuningController>();
}

}  // namespace game
