// SPDX-License-Identifier: MIT
#include "game/Environment/StaticSoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace game {
namespace {

// The per-application "static" of the player.
struct MusicState final : td::Service {
  // Holds the manager that won in Awake. Instance() reads it through Alive, so a manager that is
  // already gone reads as null.
  td::Ref<StaticSoundManager> instance;
};

MusicState& State() { return td::Application::Current().GetService<MusicState>(); }

}  // namespace

void StaticSoundManager::Register(td::TypeBuilder<StaticSoundManager>& t) {
  t.Method("Play", &StaticSoundManager::Play);
  t.Method("Pause", &StaticSoundManager::Pause);
  t.Method("Stop", &StaticSoundManager::Stop);
  t.Method("PlayCurrent", &StaticSoundManager::PlayCurrent);
  t.Method("PlayNext", &StaticSoundManager::PlayNext);
  t.Method("Reset", &StaticSoundManager::Reset);
  t.Field("currentSoundIndex", &StaticSoundManager::currentSoundIndex);
  t.Property("clip", [](const StaticSoundManager& m) {
    td::AudioSource* s = td::Alive(m.audio_);
    return s && s->GetClip() ? s->GetClip()->name : std::string();
  });
  t.Property("IsPlaying", [](const StaticSoundManager& m) {
    td::AudioSource* s = td::Alive(m.audio_);
    return s && s->IsPlaying();
  });
}

StaticSoundManager* StaticSoundManager::Instance() { return td::Alive(State().instance); }

void StaticSoundManager::Awake() {
  MusicState& state = State();
  StaticSoundManager* running = td::Alive(state.instance);
  // Waking again while already registered must stop here, or the manager would go on to destroy
  // itself below.
  if (running == this) return;
  if (running && destroyInstance) {
    td::Destroy(running->gameObject());
    // Cleared at once so that this manager can register below. When the old one's OnDestroy runs
    // later, it no longer finds itself here and leaves the new entry alone.
    state.instance.Reset();
    running = nullptr;
  }
  if (running) {
    // Only the list, the flag and the index are handed over. The running source is not touched, so
    // the clip now sounding goes on.
    if (overrideLoop) {
      running->musicLoop = musicLoop;
      running->playOnAwake = playOnAwake;
      running->currentSoundIndex = 0;
    }
    td::Destroy(gameObject());
    return;
  }
  state.instance = this;
  // A manager with destroyInstance set is not kept across loads, even when there was nothing to
  // replace.
  if (!destroyInstance) GetApplication().DontDestroyOnLoad(gameObject());
}

void StaticSoundManager::OnDestroy() {
  MusicState& state = State();
  // Duplicates that removed themselves and managers that were replaced also come through here; the
  // comparison keeps them from clearing the running one's entry.
  if (state.instance.Get() == this) state.instance.Reset();
}

td::AudioSource* StaticSoundManager::Audio() {
  if (td::AudioSource* s = td::Alive(audio_)) return s;
  td::AudioSource* s = GetComponent<td::AudioSource>();
  if (!s) {
    s = gameObject()->AddComponent<td::AudioSource>();
    // An added source must not start by itself; Start decides that from playOnAwake and stopSound.
    s->playOnAwake = false;
  }
  audio_ = s;
  return s;
}

void StaticSoundManager::Start() {
  td::AudioSource* s = Audio();
  s->bypassReverbZones = true;
  s->bypassListenerEffects = true;
  s->bypassEffects = true;
  s->loop = true;
  // A clip already on the source passes this test, but PlayCurrent still plays from musicLoop, so
  // with an empty list nothing starts here.
  if ((s->GetClip() || !musicLoop.empty()) && playOnAwake && !stopSound) PlayCurrent();
}

void StaticSoundManager::Update() {
  td::AudioSource* s = td::Alive(audio_);
  // Reads audio_ directly rather than through Audio(), so polling never adds a source. The clip
  // test keeps a source that was never given one from advancing the list.
  if (s && !s->IsPlaying() && s->GetClip()) PlayNext();
}

void StaticSoundManager::Play() {
  if (td::AudioSource* s = Audio()) s->Play();
}

void StaticSoundManager::Pause() {
  if (td::AudioSource* s = Audio()) s->Pause();
}

void StaticSoundManager::Stop() {
  if (td::AudioSource* s = Audio()) s->Stop();
}

void StaticSoundManager::PlayCurrent() {
  // Returns before touching the source, so a bad index leaves the current clip and its playback as
  // they are.
  if (currentSoundIndex < 0 || static_cast<size_t>(currentSoundIndex) >= musicLoop.size()) return;
  td::AudioSource* s = Audio();
  s->SetClip(musicLoop[static_cast<size_t>(currentSoundIndex)]);
  s->Play();
}

void StaticSoundManager::PlayNext() {
  if (musicLoop.empty()) {
    // With -1, PlayCurrent plays nothing, and the first call after the list is filled starts at
    // entry 0.
    currentSoundIndex = -1;
  } else {
    // Widened so that adding 1 to the largest int cannot overflow. With three entries the index
    // runs 0, 1, 2, 0.
    long long next = currentSoundIndex < 0 ? 0 : static_cast<long long>(currentSoundIndex) + 1;
    currentSoundIndex = static_cast<int>(next % static_cast<long long>(musicLoop.size()));
  }
  PlayCurrent();
}

}  // namespace game
