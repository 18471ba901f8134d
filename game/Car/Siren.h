// SPDX-License-Identifier: MIT
#pragma once
// The siren a car carries for a while after the player picks up a siren sphere.
//
// Blinker: the light bar. While enabled it flashes (material and light switch every
// `interval` seconds of game time) and loops `sirenClip`; disabled it is dark and silent.
// Siren: on the car; `siren` is the Blinker of its light bar. A new car starts without a
// siren (the bar's object is inactive); Spawn mounts the bar, dark, at one of the
// candidate points; Detach takes it away again.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace game {

class Blinker : public td::Behaviour {
  TD_TYPE(Blinker, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<Blinker>& t);

  std::shared_ptr<td::Material> blinkOn;   // lit phase
  std::shared_ptr<td::Material> blinkOff;  // dark phase
  td::Ref<td::Light> light;                // optional
  std::shared_ptr<const td::AudioClip> sirenClip;
  float interval = 0.5f;                   // seconds of game time per phase
  float lightIntensity = 1;                // light intensity in the lit phase
  bool enable = false;                     // switched by OnOff
  float time = 0;                          // countdown of the phase
  bool blink = false;                      // the current phase is lit
  td::Ref<td::Renderer> rend;              // the renderer on this object, taken on wake
  td::Ref<td::AudioSource> audioSource;

  // Toggles `enable`: was on, Stop; was off, the sound starts.
  void OnOff();
  // Enables or disables the component, then starts the sound when `enable` is set and
  // stops otherwise.
  void SetActive(bool enabled);
  // Sound off, dark material, light intensity 0.
  void Stop();

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Play();
};

class Siren : public td::Behaviour {
  TD_TYPE(Siren, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<Siren>& t);

  td::Ref<Blinker> siren;
  std::vector<td::Ref<td::Transform>> spawnPositons;  // candidate mounting points

  // The bar's Blinker exists, is enabled and its object is active.
  bool Active() const;
  // Enables or disables the bar's Blinker (flashing and sounding, or dark and silent).
  void SetSirenActive(bool active);
  // With no live candidate point nothing happens; otherwise the bar is shown, dark, at the
  // position of a uniformly drawn candidate.
  void Spawn();
  // Deactivates the bar's object (which also silences it).
  void Detach();

  // A car starts without a siren: the bar is detached and its Blinker disabled.
  void OnEnable() override;
};

}  // namespace game
