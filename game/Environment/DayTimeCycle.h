// SPDX-License-Identifier: MIT
#pragma once
// The simpler day cycle, on the sun light itself: minimum and maximum values blended by
// the sun's height instead of gradients over it. From D (the sine of the sun's elevation,
// as for EnvironmentController) it takes an intensity factor a and an ambient factor t,
// both clamped to 0..1, and sets the light, ambient, fog, reflections, skybox, the water
// colour, the emissive and the projector materials; it turns the light at day speed while
// t > 0, else at night speed, times skySpeed, slowed five times while Q is held and sped
// up five times while E is (both held: unchanged).
//
// Set-up happens when the scene's objects start (the light on this object, the skybox,
// the speeds, the emissive materials of the scene's EmitRenderers). Without a light the
// cycle logs "Sun variable is NULL!", disables itself and never steps. Materials that
// have gone are skipped.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Lighting.h"
#include "engine/render/Renderer.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/Gradient.h"

namespace game {

class DayTimeCycle : public td::Behaviour {
  TD_TYPE(DayTimeCycle, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<DayTimeCycle>& t);

  td::Gradient nightDayColor;
  float minPoint = -0.2f;
  float maxIntensity = 3;
  float minIntensity = 0;
  float maxAmbient = 1;
  float minAmbient = 0;
  float minAmbientPoint = -0.2f;
  float dayReflectionIntensity = 1;
  float nightReflectionIntensity = 0;
  td::Gradient nightDayFogColor;
  // The sky's tint ("_Tint" of the scene's sky material) by the day's light; a sky without
  // one keeps the tint its material has.
  std::optional<td::Gradient> skyTint;
  td::AnimationCurve fogDensityCurve;
  float fogScale = 1;
  float dayAtmosphereThickness = 0.4f;
  float nightAtmosphereThickness = 0.87f;
  float dayDuration = 60;
  float nightDuration = 30;
  td::Ref<td::Renderer> waterRenderer;
  std::string colorName = "_color";
  td::Color dayColor{0, 0, 1, 1};
  td::Color nightColor{0, 0, 0, 1};
  std::vector<std::weak_ptr<td::Material>> emitMaterials;
  td::Color dayEmission = td::Color::Black();
  td::Color nightEmission = td::Color::White();
  std::vector<std::weak_ptr<td::Material>> projectorMaterials;
  td::Color dayProjectorColor = td::Color::Black();
  td::Color nightProjectorColor = td::Color::White();
  td::Vector3 dayRotateSpeed;
  td::Vector3 nightRotateSpeed;
  float skySpeed = 1;
  std::shared_ptr<td::Material> skyMat;

  td::Light* mainLight() const { return td::Alive(mainLight_); }
  void SetMainLight(td::Light* light) { mainLight_ = light; }

  // The speed factor from skySpeed and the Q and E keys of this frame.
  float SpeedFactor() const;
  // The intensity factor a and the ambient factor t for a sun D.
  float IntensityFactor(float sunDot) const;
  float AmbientFactor(float sunDot) const;

  void Start() override;
  void Update() override;

 private:
  td::Ref<td::Light> mainLight_;
  bool ready_ = false;
};

}  // namespace game
