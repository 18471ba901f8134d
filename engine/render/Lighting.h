// SPDX-License-Identifier: MIT
#pragma once
// Scene lighting components: lights, the flare a light may carry, projectors (decal and
// light-pool projections) and reflection probes. They are state for a front end to draw
// and for the game to drive (the day cycle, light switches); nothing here draws.
// Enabled flags are the Behaviour ones. Lights join the application's render list.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace td {

class Material;

enum class LightType { DIRECTIONAL, POINT, SPOT, AREA };
enum class LightShadows { NONE, HARD, SOFT };

class Light final : public Behaviour {
  TD_TYPE(Light, Behaviour)

 public:
  static void Register(TypeBuilder<Light>& t);
  Light() = default;

  LightType type = LightType::POINT;
  Color color = Color::White();
  float intensity = 1;       // multiplier of color; 0 gives no light
  LightShadows shadows = LightShadows::NONE;
  float shadowStrength = 1;  // 0..1
  float range = 10;          // world units (point and spot lights)
  float spotAngle = 30;      // full cone angle in degrees (spot lights)
  int cullingMask = -1;      // layers lit, one bit per layer

  // In the application's render list while enabled and active.
  void OnEnable() override;
  void OnDisable() override;
};

// The glow drawn around a bright light (the sun).
class LensFlare final : public Behaviour {
  TD_TYPE(LensFlare, Behaviour)

 public:
  static void Register(TypeBuilder<LensFlare>& t);
  LensFlare() = default;

  Color color = Color::White();
  float brightness = 1;
};

// Projects its material along its forward axis onto what lies in front of it.
class Projector final : public Behaviour {
  TD_TYPE(Projector, Behaviour)

 public:
  static void Register(TypeBuilder<Projector>& t);
  Projector() = default;

  std::shared_ptr<Material> material;  // null: projects nothing
  bool orthographic = false;
  // Half the projected height in world units. Negative mirrors the projection (the brush
  // preview uses it); its magnitude is the size.
  float orthographicSize = 10;
  float fieldOfView = 60;  // degrees, perspective projectors
  float aspectRatio = 1;
  float nearClipPlane = 0.1f;
  float farClipPlane = 100;
  int ignoreLayers = 0;    // layers not projected onto, one bit per layer
};

// A probe whose captured surroundings shiny materials reflect.
class ReflectionProbe final : public Behaviour {
  TD_TYPE(ReflectionProbe, Behaviour)

 public:
  static void Register(TypeBuilder<ReflectionProbe>& t);
  ReflectionProbe() = default;

  float intensity = 1;   // multiplier of the reflection
  int importance = 1;    // the higher wins where probes overlap
  Vector3 size{10, 10, 10};  // box of influence, world units, around the object
  Vector3 center;        // offset of the box from the object
};

}  // namespace td
