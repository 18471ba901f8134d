// SPDX-License-Identifier: MIT
#include "game/Environment/EnvironmentRegistration.h"

#include "engine/audio/AudioTypes.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/Environment/AmbientLamps.h"
#include "game/Environment/AnimatorDrivers.h"
#include "game/Environment/Billboards.h"
#include "game/Environment/DayTimeCycle.h"
#include "game/Environment/EmitRenderer.h"
#include "game/Environment/EnvironmentController.h"
#include "game/Environment/LayerCullDistances.h"
#include "game/Environment/MovingTexture.h"
#include "game/Environment/ReflectionManager.h"
#include "game/Environment/ScaleRandomizer.h"
#include "game/Environment/StaticSoundManager.h"
#include "game/Environment/SwitchedMaterials.h"
#include "game/Environment/TVImageChanger.h"
#include "platform/animator/Animator.h"
#include "platform/spline/SplineMove.h"

namespace game {

// Makes this module's component types known to the engine, in one straight list of calls with no
// branches and no state of its own. The application argument is unnamed and unused, so nothing
// here depends on which application is passed in. The types of the engine and its packages go in
// first, then the module's own components.
void RegisterEnvironment(td::Application&) {
  // What the module builds on first (the modules it declares); registering twice is harmless.
  td::RegisterEngineTypes();
  td::RegisterRenderTypes();
  td::RegisterUiTypes();
  td::RegisterAudioTypes();
  td::animator::RegisterAnimatorTypes();
  td::spline::RegisterSplineTypes();
  // From here on come the module's own components. A new one needs its own line in this list,
  // after the package types above, or scenes and messages will not reach it by name.
  td::RegisterType<EnvironmentController>();
  td::RegisterType<DayTimeCycle>();
  td::RegisterType<EmitRenderer>();
  td::RegisterType<ReflectionManager>();
  td::RegisterType<TVImageChanger>();
  td::RegisterType<BrokenLamp>();
  td::RegisterType<LightBlinker>();
  td::RegisterType<RandomIdleAnimationController>();
  td::RegisterType<AnimatorController>();
  td::RegisterType<AnimatorSplineMove>();
  td::RegisterType<MovingTexture>();
  td::RegisterType<ScaleRandomizer>();
  // This is the component at namespace level. The struct of the same name nested in
  // DynamicMaterials is plain data and has no registration here.
  td::RegisterType<DynamicMaterial>();
  td::RegisterType<DynamicMaterials>();
  td::RegisterType<DynamicShaderColors>();
  td::RegisterType<LayerCullDistances>();
  td::RegisterType<StaticSoundManager>();
  td::RegisterType<BillboardObject>();
  td::RegisterType<CanvasBillboard>();
}

}  // namespace game
