// SPDX-License-Identifier: MIT
#include "game/Car/Horn.h"

#include "engine/core/GameObject.h"

namespace game {

// Drives one AudioSource as the car's horn. OnEnable must run first, since it fills `source`,
// which the other methods work through. Looping is what makes a held horn last, so PlayHorn and
// StopHorn switch it together with playback, and the single honk is built from those two.
void Horn::Register(td::TypeBuilder<Horn>& t) {
  t.Method("PlayHorn", &Horn::PlayHorn);
  t.Method("StopHorn", &Horn::StopHorn);
  t.Method("PlaySingleHorn", &Horn::PlaySingleHorn);
  t.Method("Reset", &Horn::Reset);
  t.Property("IsPlaying", [](const Horn& h) { return h.IsPlaying(); });
  t.Property("clip", [](const Horn& h) {
    td::AudioSource* s = h.source.Get();
    return s && s->GetClip() ? s->GetClip()->name : std::string();
  });
}

void Horn::OnEnable() {
  td::AudioSource* s = GetComponent<td::AudioSource>();
  if (!s) s = gameObject()->AddComponent<td::AudioSource>();
  s->playOnAwake = false;
  s->loop = false;
  // Enabling also drops a custom horn set earlier.
  s->SetClip(defaultHorn);
  source = s;
}

void Horn::PlayHorn() {
  td::AudioSource* s = source.Get();
  if (!s) return;
  s->loop = true;
  s->Play();
}

void Horn::StopHorn() {
  td::AudioSource* s = source.Get();
  if (!s) return;
  s->loop = false;
  s->Stop();
}

void Horn::PlaySingleHorn(float time) { StartRoutine(SingleHorn(time)); }

td::Routine Horn::SingleHorn(float time) {
  // The honk therefore never sounds within the call that asked for it, and `time` counts from the
  // start of the sound, not from the call.
  co_await td::NextFrame();
  PlayHorn();
  co_await td::Seconds(time);
  StopHorn();
}

void Horn::SetCustomHorn(std::shared_ptr<const td::AudioClip> clip) {
  td::AudioSource* s = source.Get();
  if (s && clip) s->SetClip(std::move(clip));
}

void Horn::Reset() {
  if (td::AudioSource* s = source.Get()) s->SetClip(defaultHorn);
}

bool Horn::IsPlaying() const {
  td::AudioSource* s = source.Get();
  return s && s->IsPlaying();
}

}  // namespace game
