#pragma once
// Scene-wide lighting and fog settings that the day cycle drives. A plain record; the
// core owns one per application and a front end reads it when drawing.

#include <any>
#include <memory>

#include "engine/math/Color.h"

namespace td {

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
  // The sun light. Lights are scene components, which this layer cannot name: the core
  // keeps its weak handle to the light here.
  std::any sun;
};

}  // namespace td
