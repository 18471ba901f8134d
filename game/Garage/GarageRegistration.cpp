#include "game/Garage/GarageRegistration.h"

#include "engine/core/EngineTypes.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/Garage/BrushPaint.h"
#include "game/Garage/CarColorChanger.h"
#include "game/Garage/CarNumber.h"
#include "game/Garage/CarPainter.h"
#include "game/Garage/CarPainterV2.h"
#include "game/Garage/CarTuningController.h"
#include "game/Garage/PaintButton.h"
#include "game/Garage/PaintObject.h"
#include "game/Garage/RendererHolder.h"
#include "game/Profile/ProfileRegistration.h"
#include "platform/vehicle/VehicleTypes.h"

namespace game {

void RegisterGarage(td::Application& app) {
  // What the module builds on first (the modules it declares); registering twice is harmless.
  td::RegisterEngineTypes();
  td::RegisterRenderTypes();
  td::RegisterUiTypes();
  td::vehicle::RegisterVehicleTypes();
  RegisterProfile(app);
  td::RegisterType<CarPainterRenderer>();
  td::RegisterType<CarPainterV2>();
  td::RegisterType<CarPainter>();
  td::RegisterType<CarColorChanger>();
  td::RegisterType<CarColorRandomizer>();
  td::RegisterType<PaintRenderer>();
  td::RegisterType<PaintButton>();
  td::RegisterType<PaintObject>();
  td::RegisterType<BrushPaint>();
  td::RegisterType<RendererHolder>();
  td::RegisterType<CustomizableToneRenderer>();
  td::RegisterType<CustomizableWheelRenderer>();
  td::RegisterType<CarNumber>();
  td::RegisterType<CarNumberController>();
  td::RegisterType<CarTuningController>();
}

}  // namespace game
