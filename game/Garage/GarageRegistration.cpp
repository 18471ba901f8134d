// SPDX-License-Identifier: MIT
#include "game/Garage/GarageRegistration.h"

#include "engine/core/EngineTypes.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/Garage/BrushButton.h"
#include "game/Garage/BrushPaint.h"
#include "game/Garage/BrushUnlockController.h"
#include "game/Garage/CarColorChanger.h"
#include "game/Garage/CarNumber.h"
#include "game/Garage/CarPainter.h"
#include "game/Garage/CarPainterV2.h"
#include "game/Garage/CarPartCategory.h"
#include "game/Garage/ColorSetting.h"
#include "game/Garage/GarageGUIController.h"
#include "game/Garage/PartBehaviours.h"
#include "game/Garage/TuningController.h"
#include "game/Garage/CarTuningController.h"
#include "game/Garage/ColorButton.h"
#include "game/Garage/DialogHolder.h"
#include "game/Garage/GarageController2.h"
#include "game/Garage/PaintButton.h"
#include "game/Garage/PaintCameraController.h"
#include "game/Garage/PaintController.h"
#include "game/Garage/PaintObject.h"
#include "game/Garage/RendererHolder.h"
#include "game/Ads/AdsRegistration.h"
#include "game/Flow/FlowRegistration.h"
#include "game/Profile/ProfileRegistration.h"
#include "platform/vehicle/VehicleTypes.h"

namespace game {

// Registers the garage's component types with the type system, after the engine, render, UI and
// vehicle types and the Profile, Ads and Flow modules they build on. Each RegisterType call makes
// one class known, with whatever its own Register binds. A new garage component needs its header
// included above and a line here.
void RegisterGarage(td::Application& app) {
  // What the module builds on first (the modules it declares); registering twice is harmless.
  td::RegisterEngineTypes();
  td::RegisterRenderTypes();
  td::RegisterUiTypes();
  td::vehicle::RegisterVehicleTypes();
  RegisterProfile(app);
  RegisterAds(app);
  RegisterFlow(app);
  td::RegisterType<CarPainterRenderer>();
  td::RegisterType<CarPainterV2>();
  td::RegisterType<CarPainter>();
  td::RegisterType<CarColorChanger>();
  td::RegisterType<CarColorRandomizer>();
  // PaintRenderer binds no members of its own; PaintButton reaches it through its C++ type.
  td::RegisterType<PaintRenderer>();
  td::RegisterType<PaintButton>();
  td::RegisterType<PaintObject>();
  td::RegisterType<BrushPaint>();
  td::RegisterType<RendererHolder>();
  td::RegisterType<CustomizableToneRenderer>();
  td::RegisterType<CustomizableWheelRenderer>();
  td::RegisterType<CarNumber>();
  td::RegisterType<CarNumberController>();
  // PaintButton looks this type up by the text "CarTuningController" and calls its "SetCarColor"
  // by name, so renaming either means changing the constants in PaintButton.h too.
  td::RegisterType<CarTuningController>();
  // Serves two screens: GarageController2 keeps these as its colour buttons, and PaintController
  // uses them as category buttons.
  td::RegisterType<ColorButton>();
  td::RegisterType<DialogHolder>();
  td::RegisterType<TimeDialogHolder>();
  td::RegisterType<GarageController2>();
  td::RegisterType<BrushButton>();
  // Works with BrushPaint, BrushButton, ColorButton and DialogHolder, all registered above.
  td::RegisterType<PaintController>();
  td::RegisterType<PaintCameraController>();
  td::RegisterType<BrushHolder>();
  td::RegisterType<BrushUnlockController>();
  td::RegisterType<CommonPart>();
  td::RegisterType<CarPartCategory>();
  td::RegisterType<ReplaceablePart>();
  td::RegisterType<WheelPart>();
  td::RegisterType<MaterialPart>();
  td::RegisterType<TexturedPart>();
  td::RegisterType<LengthSetting>();
  td::RegisterType<OriginalPart>();
  td::RegisterType<PartLocked>();
  td::RegisterType<ColorSetting>();
  td::RegisterType<TuningController>();
  td::RegisterType<GarageGUIController>();
}

}  // namespace game
