// SPDX-License-Identifier: MIT
#pragma once
// The scene's day-time controller. The sun (a directional light) turns about its own x
// axis; from its normalised height h = (D + 0.2) / 1.2, where D is the sine of the sun's
// elevation (1 at noon, 0 at the horizon), it sets the sun's colour, intensity and
// shadows, the ambient light, fog, reflections, the skybox, the lens flare, the glow of
// the scene's emissive materials, and switches the street lights through
// onLightsStateChanged.
//
// By day (h > 0) the sun turns 180 / dayDuration degrees a second of game time, by night
// 180 / nightDuration; a paused game (time scale ~0) holds it. A non-positive or
// non-finite duration leaves the sun standing in that half of the day.
//
// Without a sun the controller logs "Sun variable is NULL!" when enabled, disables itself
// and never steps. Emissive materials that have gone are skipped.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/render/Lighting.h"
#include "engine/core/Event.h"
#include "engine/math/Vector3.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/Gradient.h"

namespace td {
class Material;
}

namespace game {

class EnvironmentController : public td::Behaviour {
  TD_TYPE(EnvironmentController, td::Behaviour)

 public:
  using BoolEvent = td::Event<bool>;
  static void Register(td::TypeBuilder<EnvironmentController>& t);

  // The scene's controller; null when there is none (cleared when it is destroyed).
  static EnvironmentController* Instance();
  static void SetInstance(EnvironmentController* controller);

  td::Ref<td::Light> sun;
  float defaultPosition = 90;
  bool applyConfigToLensFlare = true;
  td::Gradient sunColor;
  td::AnimationCurve sunIntencity{{0, 0.2f}, {1, 1}};
  td::AnimationCurve reflectionIntencity{{0, 0.1f}, {1, 1}};
  td::Gradient fogColor;
  td::AnimationCurve fogDensity{{0, 0.008f}, {1, 0.004f}};
  td::Gradient underwaterSunColor;
  td::AnimationCurve underwaterSunIntencity{{0, 0}, {1, 0.4f}};
  td::AnimationCurve underwaterReflectionIntencity{{0, 0.1f}, {1, 1}};
  td::Gradient underwaterFogColor;
  td::AnimationCurve underwaterFogDensity{{0, 0.08f}, {1, 0.02f}};
  td::AnimationCurve ambientIntencity{{0, 0.6f}, {1, 1}};
  float fogScale = 1;
  td::AnimationCurve atmosphereThickness{{0, 0.4f}, {1, 0.87f}};
  td::Gradient skyboxTint;
  float dayDuration = 60;
  float nightDuration = 30;
  std::vector<std::weak_ptr<td::Material>> emitMaterials;
  td::Gradient emissionGradient;
  float lightTreshold = 0.3f;
  // The player's shadows option: without it the sun casts none, day or night.
  bool castShadows = true;
  BoolEvent onLightsStateChanged;

  // Set when created.
  td::Vector3 dayRotateSpeed;
  td::Vector3 nightRotateSpeed;
  std::shared_ptr<td::Material> skyMat;
  td::Ref<td::LensFlare> sunFlare;
  td::Ref<td::Transform> sunTransform;
  float dot = 0;

  bool IsLightsEnabled() const { return lightsEnabled_; }
  void SetLightsEnabled(bool on) { lightsEnabled_ = on; }
  bool IsPlayerUnderwater() const { return playerUnderwater_; }
  void SetPlayerUnderwater(bool underwater) { playerUnderwater_ = underwater; }

  // The sun's pitch in degrees (0 without a sun); setting keeps the sun's yaw.
  float GetSunAngle() const;
  void SetSunAngle(float degrees);

  // One step of the cycle (the argument is not used). Nothing without a sun.
  void RefreshEnvironment(bool ignoreUpdateIntervals);

  // "hh:mm" of whole hours and minutes: 3725 gives "01:02". Negative or non-finite
  // seconds read as 0.
  static std::string FormatTime(float seconds);

  // D of a forward direction: the sine of its elevation below the horizon's plane seen
  // from above (1 pointing straight down).
  static float SunDot(const td::Vector3& forward);
  static float NormalisedHeight(float sunDot) { return (sunDot + 0.2f) / 1.2f; }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool lightsEnabled_ = false;
  bool playerUnderwater_ = false;
};

// 180 degrees over `duration` seconds, turning the pitch down: (-180 / duration, 0, 0);
// zero for a non-positive or non-finite duration.
td::Vector3 HalfTurnSpeed(float duration);

}  // namespace game
