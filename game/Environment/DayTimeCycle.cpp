// SPDX-License-Identifier: MIT
#include "game/Environment/DayTimeCycle.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "game/Environment/EmitRenderer.h"
#include "game/Environment/EnvironmentController.h"

namespace game {
namespace {

// clamp01((d - from) / (1 - from)); a start at or above 1 gives a step at 1.
float Factor(float d, float from) {
  // Catches a start of exactly 1, which would divide by zero below, and a NaN start, for which the
  // comparison is false.
  if (!(from < 1)) return d >= 1 ? 1.0f : 0.0f;
  // With from = -0.2, a d of 0.4 gives 0.6 / 1.2 = 0.5; a d of -0.2 or less gives 0.
  return std::clamp((d - from) / (1 - from), 0.0f, 1.0f);
}

td::Color Blend(td::Color a, td::Color b, float t) {
  return td::Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

// t is not clamped here; the callers pass factors that Factor has already limited to 0..1.
float Blend(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

void DayTimeCycle::Register(td::TypeBuilder<DayTimeCycle>& t) {
  t.Field("skySpeed", &DayTimeCycle::skySpeed);
  t.Property("speedFactor", [](const DayTimeCycle& c) { return c.SpeedFactor(); });
  t.Property("SunAngle", [](const DayTimeCycle& c) {
    td::Light* light = c.mainLight();
    return light ? light->transform()->GetEulerAngles().x : 0.0f;
  });
}

float DayTimeCycle::IntensityFactor(float sunDot) const { return Factor(sunDot, minPoint); }
float DayTimeCycle::AmbientFactor(float sunDot) const { return Factor(sunDot, minAmbientPoint); }

float DayTimeCycle::SpeedFactor() const {
  const td::Input& input = GetApplication().GetInput();
  bool slow = input.GetKey(td::KeyCode::Q);
  bool fast = input.GetKey(td::KeyCode::E);
  float factor = skySpeed;
  // With skySpeed 1, Q alone gives 0.2 and E alone gives 5; with both held neither branch runs and
  // the factor stays 1.
  if (slow && !fast) factor *= 0.2f;
  if (fast && !slow) factor *= 5.0f;
  return factor;
}

void DayTimeCycle::Start() {
  mainLight_ = GetComponent<td::Light>();
  if (!mainLight()) {
    GetApplication().GetLog().Error("Sun variable is NULL!");
    SetEnabled(false);
    return;
  }
  // Taken once, so a skybox material assigned to the render settings later is not picked up by
  // Update.
  skyMat = td::RenderSettings::Current().skybox;
  // The default 60 s for a half turn gives -3 degrees a second about the X axis.
  dayRotateSpeed = HalfTurnSpeed(dayDuration);
  nightRotateSpeed = HalfTurnSpeed(nightDuration);
  // Cleared first because the list is a public field and may already hold entries; it is rebuilt
  // from the scene's emitters alone.
  emitMaterials.clear();
  for (EmitRenderer* emit : GetApplication().FindObjectsOfType<EmitRenderer>())
    if (auto material = emit->material()) emitMaterials.push_back(material);
  // Set last, so Update does nothing until the whole set-up has succeeded.
  ready_ = true;
}

void DayTimeCycle::Update() {
  td::Light* light = mainLight();
  if (!ready_ || !light) return;
  td::Transform* t = light->transform();
  // Read before the turn further down, so everything set in this frame matches the angle the sun
  // had on entry.
  float d = EnvironmentController::SunDot(t->GetForward());

  float a = IntensityFactor(d);
  // The light's intensity has its own starting point, minPoint; everything else below follows the
  // ambient factor, which starts at minAmbientPoint.
  light->intensity = Blend(minIntensity, maxIntensity, a);
  float ambient = AmbientFactor(d);
  td::RenderSettings& settings = td::RenderSettings::Current();
  settings.ambientIntensity = Blend(minAmbient, maxAmbient, ambient);

  light->color = nightDayColor.Evaluate(ambient);
  // Ambient light copies the colour just given to the sun, so this line has to follow the one
  // above.
  settings.ambientLight = light->color;
  settings.fogColor = nightDayFogColor.Evaluate(ambient);
  settings.fogDensity = fogDensityCurve.Evaluate(ambient) * fogScale;
  settings.reflectionIntensity = Blend(nightReflectionIntensity, dayReflectionIntensity, ambient);

  if (td::Renderer* water = td::Alive(waterRenderer))
    if (auto material = water->GetSharedMaterial()) material->SetColor(colorName, Blend(nightColor, dayColor, ambient));

  if (skyMat) {
    skyMat->SetFloat("_AtmosphereThickness", Blend(nightAtmosphereThickness, dayAtmosphereThickness, ambient));
    if (skyTint) skyMat->SetColor("_Tint", skyTint->Evaluate(ambient));
  }

  // The day speed lasts until the ambient factor reaches 0, not until the horizon: with
  // minAmbientPoint -0.2 that is about 11.5 degrees below it. At -3 degrees a second with E held,
  // a 0.02 s frame turns the sun by -0.3 degrees.
  t->Rotate((ambient > 0 ? dayRotateSpeed : nightRotateSpeed) * (SpeedFactor() * td::Time::DeltaTime()),
            td::Space::SELF);

  // An ambient factor of 0 gives the full night emission and 1 the full day emission, so windows
  // fade in gradually as the sun sinks.
  td::Color emission = Blend(nightEmission, dayEmission, ambient);
  for (const auto& weak : emitMaterials)
    if (auto material = weak.lock()) material->SetColor("_EmissionColor", emission);
  // Projectors use the same fade but their own colours and list; Start does not fill that list, so
  // it has to be supplied from outside.
  td::Color projector = Blend(nightProjectorColor, dayProjectorColor, ambient);
  for (const auto& weak : projectorMaterials)
    if (auto material = weak.lock()) material->SetColor(td::Material::MAIN_COLOR, projector);
}

}  // namespace game
