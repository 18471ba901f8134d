// SPDX-License-Identifier: MIT
#include "game/Car/Siren.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace game {

// Flashes and sounds a light bar, and mounts it on or removes it from a car. Siren works on the
// bar from outside through two switches, the active state of its object and the enabled state of
// its Blinker; it is on when both are set. Enabling the Blinker starts the sound and lets Update
// flash, disabling it runs Stop.
void Blinker::Register(td::TypeBuilder<Blinker>& t) {
  t.Method("OnOff", &Blinker::OnOff);
  t.Method("SetActive", &Blinker::SetActive);
  t.Method("Stop", &Blinker::Stop);
  t.Field("interval", &Blinker::interval);
  t.Field("lightIntensity", &Blinker::lightIntensity);
  t.Field("enable", &Blinker::enable);
  t.Field("blink", &Blinker::blink);
}

void Blinker::Awake() {
  rend = GetComponent<td::Renderer>();
  time = interval;
  if (td::Light* l = light.Get()) l->SetEnabled(false);
}

void Blinker::OnEnable() {
  if (td::Light* l = light.Get()) l->SetEnabled(true);
  Play();
}

void Blinker::Update() {
  // At most one change per frame, and the overshoot is dropped: with an interval of 0.5 and frames
  // of 0.2 seconds a phase lasts three frames, 0.6 seconds.
  time -= td::Time::DeltaTime();
  if (time > 0) return;
  time = interval;
  blink = !blink;
  if (td::Renderer* r = rend.Get()) r->SetSharedMaterial(blink ? blinkOn : blinkOff);
  if (td::Light* l = light.Get()) l->intensity = blink ? lightIntensity : 0.0f;
}

void Blinker::OnDisable() {
  if (td::Light* l = light.Get()) l->SetEnabled(false);
  Stop();
}

void Blinker::OnOff() {
  bool wasOn = enable;
  enable = !enable;
  if (wasOn) Stop();
  else Play();
}

void Blinker::SetActive(bool enabled) {
  // The component's enabled state and the enable field are separate: the sound that enabling
  // starts is stopped again below when enable is false.
  SetEnabled(enabled);
  if (enable) Play();
  else Stop();
}

void Blinker::Play() {
  td::AudioSource* s = audioSource.Get();
  if (!s) {
    s = GetComponent<td::AudioSource>();
    if (!s) {
      s = gameObject()->AddComponent<td::AudioSource>();
      // Keeps the new source from starting by itself; playing is decided below.
      s->playOnAwake = false;
    }
    audioSource = s;
  }
  s->SetClip(sirenClip);
  s->loop = true;
  // A source on an inactive object cannot play; the bar starts sounding when shown.
  if (s->IsActiveAndEnabled()) s->Play();
}

void Blinker::Stop() {
  if (td::AudioSource* s = audioSource.Get()) s->Stop();
  if (td::Renderer* r = rend.Get()) r->SetSharedMaterial(blinkOff);
  if (td::Light* l = light.Get()) l->intensity = 0;
}

void Siren::Register(td::TypeBuilder<Siren>& t) {
  t.Method("SetSirenActive", &Siren::SetSirenActive);
  t.Method("Spawn", &Siren::Spawn);
  t.Method("Detach", &Siren::Detach);
  t.Property("Active", [](const Siren& s) { return s.Active(); });
}

// A freshly spawned bar still reads as inactive, because Spawn leaves its Blinker disabled until
// SetSirenActive(true).
bool Siren::Active() const {
  Blinker* b = siren.Get();
  return b && b->IsEnabled() && b->gameObject()->IsActiveInHierarchy();
}

void Siren::SetSirenActive(bool active) {
  if (Blinker* b = siren.Get()) b->SetEnabled(active);
}

void Siren::Spawn() {
  Blinker* b = siren.Get();
  std::vector<td::Transform*> places;
  for (auto& p : spawnPositons)
    if (td::Transform* t = p.Get()) places.push_back(t);
  // Leaves before anything is changed, and keeps the draw below from having an empty range.
  if (!b || places.empty()) return;
  // Disabled before it is shown, so the bar never flashes or sounds on the way.
  b->SetEnabled(false);
  b->gameObject()->SetActive(true);
  int pick = GetApplication().GetRandom().Range(0, static_cast<int>(places.size()));
  // Only the position is taken from the place; the bar keeps its rotation.
  b->transform()->SetPosition(places[static_cast<size_t>(pick)]->GetPosition());
}

void Siren::Detach() {
  if (Blinker* b = siren.Get()) b->gameObject()->SetActive(false);
}

void Siren::OnEnable() {
  Detach();
  // Detach leaves the Blinker's own enabled state alone, so it is cleared here too; otherwise
  // showing the bar's object again would start the siren.
  if (Blinker* b = siren.Get()) b->SetEnabled(false);
}

}  // namespace game
