// SPDX-License-Identifier: MIT
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/EngineTypes.h"

namespace td {

// Registers the engine types before the source and listener, so this one call covers them all.
void RegisterAudioTypes() {
  RegisterEngineTypes();
  RegisterType<AudioSource>();
  RegisterType<AudioListener>();
}

}  // namespace td
