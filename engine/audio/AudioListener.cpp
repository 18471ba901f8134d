// SPDX-License-Identifier: MIT
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"

namespace td {

// Offers the global pause switch and master volume by two routes that both end in the AudioSystem
// service. Registered properties and calls use the application that owns the listener instance,
// while the static functions use Application::Current() and need no instance. No state is kept
// here, so a value set by one route is read back by the other when both reach the same
// application.
void AudioListener::Register(TypeBuilder<AudioListener>& t) {
  t.Property("pause", [](const AudioListener& l) { return l.GetApplication().GetService<AudioSystem>().IsPaused(); });
  t.Property("volume", [](const AudioListener& l) { return l.GetApplication().GetService<AudioSystem>().GetVolume(); });
  t.Call("SetPause", ValueKind::BOOL,
         [](AudioListener& l, const Value& v) { l.GetApplication().GetService<AudioSystem>().SetPaused(v.AsBool()); });
  t.Call("SetVolume", ValueKind::FLOAT, [](AudioListener& l, const Value& v) {
    l.GetApplication().GetService<AudioSystem>().SetVolume(static_cast<float>(v.AsFloat()));
  });
}

void AudioListener::SetPause(bool paused) { Application::Current().GetService<AudioSystem>().SetPaused(paused); }
bool AudioListener::IsPaused() { return Application::Current().GetService<AudioSystem>().IsPaused(); }
void AudioListener::SetVolume(float volume) { Application::Current().GetService<AudioSystem>().SetVolume(volume); }
float AudioListener::GetVolume() { return Application::Current().GetService<AudioSystem>().GetVolume(); }

}  // namespace td
