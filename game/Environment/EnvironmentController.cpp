// SPDX-License-Identifier: MIT
#include "game/Environment/EnvironmentController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "game/Environment/EmitRenderer.h"

namespace game {
namespace {

// The per-application "static" of the controller.
struct EnvironmentState final : td::Service {
  // Held as a Ref, so Instance() can test whether the controller is still alive before handing it
  // out.
  td::Ref<EnvironmentController> instance;
};

// Kept as a service of the current application, so each application has its own instance instead
// of sharing a process-wide static.
EnvironmentState& State() { return td::Application::Current().GetService<EnvironmentState>(); }

}  // namespace

// Degrees a second that cover half a turn in `duration` seconds: 60 gives -3 about X, 30 gives -6.
// A zero, negative or non-finite duration gives no rotation, so the sun stands still instead of
// receiving an infinite or reversed speed.
td::Vector3 HalfTurnSpeed(float duration) {
  if (!std::isfinite(duration) || duration <= 0) return td::Vector3::Zero();
  return td::Vector3(-180.0f / duration, 0, 0);
}

void EnvironmentController::Register(td::TypeBuilder<EnvironmentController>& t) {
  t.Method("RefreshEnvironment", &EnvironmentController::RefreshEnvironment);
  t.Method("SetSunAngle", &EnvironmentController::SetSunAngle);
  t.Property("SunAngle", [](const EnvironmentController& c) { return c.GetSunAngle(); },
             [](EnvironmentController& c, const td::Value& v) {
               bool ok = false;
               double angle = v.AsFloat(&ok);
               // A value that is not a number, or not a finite one, is refused before it can reach
               // the sun's rotation.
               if (!ok || !std::isfinite(angle)) return false;
               c.SetSunAngle(static_cast<float>(angle));
               return true;
             });
  t.Property("IsLightsEnabled", [](const EnvironmentController& c) { return c.IsLightsEnabled(); });
  t.Property("IsPlayerUnderwater", [](const EnvironmentController& c) { return c.IsPlayerUnderwater(); },
             [](EnvironmentController& c, const td::Value& v) {
               bool ok = false;
               bool underwater = v.AsBool(&ok);
               if (ok) c.SetPlayerUnderwater(underwater);
               return ok;
             });
  t.Field("dot", &EnvironmentController::dot);
  t.Field("defaultPosition", &EnvironmentController::defaultPosition);
  t.Field("lightTreshold", &EnvironmentController::lightTreshold);
  t.Field("fogScale", &EnvironmentController::fogScale);
  t.Property("emitMaterials", [](const EnvironmentController& c) { return static_cast<int>(c.emitMaterials.size()); });
}

EnvironmentController* EnvironmentController::Instance() { return td::Alive(State().instance); }
void EnvironmentController::SetInstance(EnvironmentController* controller) { State().instance = controller; }

// The sine of the sun's elevation, from the direction its light travels: straight down gives 1,
// level gives 0, straight up gives -1. Normalising first keeps the result independent of the
// vector's length.
float EnvironmentController::SunDot(const td::Vector3& forward) {
  td::Vector3 f = forward.Normalized();
  return td::Vector3::Dot(f, td::Vector3::Down());
}

void EnvironmentController::Awake() {
  // The controller that wakes last becomes the instance.
  State().instance = this;
  td::Light* light = td::Alive(sun);
  // Start, the angle accessors and RefreshEnvironment all work through this transform, so a sun
  // assigned after Awake is not turned by them.
  sunTransform = light ? light->transform() : nullptr;
  sunFlare = light ? light->GetComponent<td::LensFlare>() : nullptr;
  skyMat = td::RenderSettings::Current().skybox;
  dayRotateSpeed = HalfTurnSpeed(dayDuration);
  nightRotateSpeed = HalfTurnSpeed(nightDuration);
  emitMaterials.clear();
  for (EmitRenderer* emit : GetApplication().FindObjectsOfType<EmitRenderer>())
    if (auto material = emit->material()) emitMaterials.push_back(material);
}

void EnvironmentController::OnEnable() {
  if (!td::Alive(sun)) {
    GetApplication().GetLog().Error("Sun variable is NULL!");
    SetEnabled(false);
    return;
  }
  // Resets the state and tells the listeners at once, so both sides agree on "off"; the next
  // refresh then announces "on" if the sun is already below the threshold.
  lightsEnabled_ = false;
  onLightsStateChanged.Invoke(false);
}

void EnvironmentController::Start() {
  // Sets the starting elevation, keeps the heading the sun was placed with and clears any roll.
  if (td::Transform* t = td::Alive(sunTransform))
    t->SetEulerAngles(td::Vector3(defaultPosition, t->GetEulerAngles().y, 0));
}

void EnvironmentController::Update() { RefreshEnvironment(false); }

void EnvironmentController::OnDestroy() {
  EnvironmentState& state = State();
  // Clears the entry only while it still points here; otherwise destroying an old controller would
  // drop a newer one that has since taken its place.
  if (state.instance.Get() == this) state.instance.Reset();
}

float EnvironmentController::GetSunAngle() const {
  td::Transform* t = td::Alive(sunTransform);
  return t ? t->GetEulerAngles().x : 0.0f;
}

void EnvironmentController::SetSunAngle(float degrees) {
  if (td::Transform* t = td::Alive(sunTransform)) t->SetEulerAngles(td::Vector3(degrees, t->GetEulerAngles().y, 0));
}

// The argument is ignored. Each call also advances the sun by one frame's time, so calling this in
// addition to Update moves the sun twice in that frame.
void EnvironmentController::RefreshEnvironment(bool) {
  td::Light* light = td::Alive(sun);
  td::Transform* t = td::Alive(sunTransform);
  if (!light || !t) return;

  // Both values are needed later: h drives the curves, the turning speed and the lamp switch,
  // while the raw sine d decides the shadows.
  float d = SunDot(t->GetForward());
  float h = NormalisedHeight(d);
  dot = h;

  // Being underwater swaps five settings: sun colour, sun intensity, reflections, fog colour and
  // fog density. Ambient light, sky and emission keep their normal curves.
  const bool under = playerUnderwater_;
  const td::Gradient& sunGradient = under ? underwaterSunColor : sunColor;
  const td::AnimationCurve& intensity = under ? underwaterSunIntencity : sunIntencity;
  const td::AnimationCurve& reflection = under ? underwaterReflectionIntencity : reflectionIntencity;
  const td::Gradient& fog = under ? underwaterFogColor : fogColor;
  const td::AnimationCurve& density = under ? underwaterFogDensity : fogDensity;

  td::RenderSettings& settings = td::RenderSettings::Current();
  light->color = sunGradient.Evaluate(h);
  light->intensity = intensity.Evaluate(h);
  settings.reflectionIntensity = reflection.Evaluate(h);
  settings.fogColor = fog.Evaluate(h);
  settings.fogDensity = density.Evaluate(h) * fogScale;

  // Evaluated from sunColor again because light->color may hold the underwater colour by now; the
  // lens flare and the ambient light keep the surface colour.
  td::Color daylight = sunColor.Evaluate(h);
  if (applyConfigToLensFlare)
    if (td::LensFlare* flare = td::Alive(sunFlare)) flare->color = daylight;
  settings.ambientIntensity = ambientIntencity.Evaluate(h);
  settings.ambientLight = daylight;

  if (skyMat) {
    skyMat->SetFloat("_AtmosphereThickness", atmosphereThickness.Evaluate(h));
    skyMat->SetColor("_Tint", skyboxTint.Evaluate(h));
  }

  // Turned only after the light, fog and sky are set, so they show the angle read at the top. SELF
  // turns the sun about its own X axis, which keeps the path in the plane of its heading.
  t->Rotate((h > 0 ? dayRotateSpeed : nightRotateSpeed) * td::Time::DeltaTime(), td::Space::SELF);

  if (!emitMaterials.empty()) {
    td::Color emission = emissionGradient.Evaluate(h);
    // The list holds weak pointers, so it does not keep materials alive; one that has been
    // released fails to lock and is passed over.
    for (const auto& weak : emitMaterials)
      if (auto material = weak.lock()) material->SetColor("_EmissionColor", emission);
  }

  bool on = h < lightTreshold;
  // Listeners are called only when the state changes, not in every frame. The flag is stored
  // before the call, so a listener that triggers another refresh does not get the same change
  // announced again.
  if (on != lightsEnabled_) {
    lightsEnabled_ = on;
    onLightsStateChanged.Invoke(on);
  }

  // Shadows need the sun strictly above the horizon as well as castShadows; at d = 0 or below they
  // are switched off.
  light->shadows = castShadows && d > 0 ? td::LightShadows::SOFT : td::LightShadows::NONE;
}

// Hours and minutes with the seconds dropped: 3725 gives "01:02". Hours do not wrap at a day, so
// 90000 gives "25:00".
std::string EnvironmentController::FormatTime(float seconds) {
  // Negative, NaN and infinite input all count as 0 and give "00:00", which also keeps the casts
  // below away from non-finite values.
  double s = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
  long long hours = static_cast<long long>(s / 3600);
  long long minutes = static_cast<long long>(std::fmod(s, 3600.0) / 60);
  char text[48];
  std::snprintf(text, sizeof text, "%02lld:%02lld", hours, minutes);
  return text;
}

}  // namespace game
