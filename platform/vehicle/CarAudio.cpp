// SPDX-License-Identifier: MIT
#include "platform/vehicle/CarAudio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "platform/vehicle/CarController.h"

namespace td::vehicle {

// Drives a looping engine sound and a one-shot indicator tick from a car's state. OnEnable looks
// up the car and makes the two sources; Update then sets volume and pitch from RPM and gas, and
// ticks when the indicator changes. Both sounds need the car to be under direct control.
void CarAudio::Register(TypeBuilder<CarAudio>& t) {
  t.Field("baseRpm", &CarAudio::baseRpm);
  t.Field("idleVolume", &CarAudio::idleVolume);
  t.Field("fullVolume", &CarAudio::fullVolume);
  t.Field("gasVolume", &CarAudio::gasVolume);
  t.Property("audible", [](const CarAudio& a) { return a.IsAudible(); });
  t.Property("enginePlaying", [](const CarAudio& a) { return a.EngineSource() && a.EngineSource()->IsPlaying(); });
  t.Property("enginePitch", [](const CarAudio& a) { return a.EngineSource() ? a.EngineSource()->GetPitch() : 0.0f; });
  t.Property("engineVolume", [](const CarAudio& a) { return a.EngineSource() ? a.EngineSource()->GetVolume() : 0.0f; });
  t.Property("tickCount", [](const CarAudio& a) { return a.TickSource() ? static_cast<int>(a.TickSource()->OneShotCount()) : 0; });
}

AudioSource* CarAudio::AddSource(const std::shared_ptr<const AudioClip>& clip, bool loop) {
  auto* s = gameObject()->AddComponent<AudioSource>();
  s->playOnAwake = false;
  s->loop = loop;
  s->SetClip(clip);
  return s;
}

void CarAudio::OnEnable() {
  car_ = GetComponentInParent<CarController>();
  // Sources made by an earlier enable are reused, so toggling the component does not pile up more.
  if (!engine_) engine_ = AddSource(engineClip, true);
  if (!tick_) tick_ = AddSource(nullptr, false);
  lit_ = false;
}

bool CarAudio::IsAudible() const {
  const CarController* car = car_.Get();
  return car && car->canControl && !car->externalController;
}

void CarAudio::Update() {
  const CarController* car = car_.Get();
  AudioSource* engine = engine_.Get();
  const bool audible = IsAudible();
  if (engine) {
    if (audible && car->engineRunning && engineClip) {
      // The floor of 1 avoids dividing by zero when both limits are equal. With limits 1000 and
      // 7000, 4000 RPM gives load 0.5.
      const float span = std::max(1.0f, car->maxEngineRPM - car->minEngineRPM);
      const float load = std::clamp((car->engineRPM - car->minEngineRPM) / span, 0.0f, 1.0f);
      engine->SetVolume(idleVolume + (fullVolume - idleVolume) * load + gasVolume * car->gasInput);
      // Pitch is 1 at baseRpm; with 3000 there, 4500 RPM gives 1.5.
      engine->SetPitch(std::max(MIN_PITCH, car->engineRPM / std::max(1.0f, baseRpm)));
      if (!engine->IsPlaying()) engine->Play();
    } else if (engine->IsPlaying()) {
      engine->Stop();
    }
  }
  const bool lit = car && car->IsIndicatorLit();
  // Any change counts, so the lamp ticks going on and going off.
  if (lit != lit_ && audible && tickClip)
    if (AudioSource* tick = tick_.Get()) tick->PlayOneShot(tickClip);
  // Tracked even while inaudible, so regaining control does not tick for an old change.
  lit_ = lit;
}

void CarAudio::OnDisable() {
  if (AudioSource* s = engine_.Get()) s->Stop();
  lit_ = false;
}

}  // namespace td::vehicle
