// SPDX-License-Identifier: MIT
#pragma once
// Scene-wide lighting and fog settings that the day cycle drives. A plain record; each
// application holds one (RenderSettingsService, RenderServices.h) and a front end reads
// it when drawing. The settings belong to the scene: they return to these defaults when
// a scene is replaced, before the new scene is built (its builder sets its own).

#include <memory>

#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace td {

class Application;
class Light;
class Material;

enum class FogMode { LINEAR, EXPONENTIAL, EXPONENTIAL_SQUARED };

struct RenderSettings {
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  FogMode fogMode = FogMode::EXPONENTIAL_SQUARED;
  float fogDensity = 0.01f;  // EXPONENTIAL modes, per world unit
  float fogStartDistance = 0;  // LINEAR mode, world units from the camera
  float fogEndDistance = 300;
  Color ambientLight{0.212f, 0.227f, 0.259f, 1};
  float ambientIntensity = 1;
  float reflectionIntensity = 1;
  std::shared_ptr<Material> skybox;  // null: no sky
  Ref<Light> sun;  // the sun light; reads null once the light is destroyed

  // The current application's settings (Application::Current()), or those of app.
  static RenderSettings& Current();
  static RenderSettings& Of(Application& app);
};

}  // namespace td
