// SPDX-License-Identifier: MIT
#include "engine/core/EngineTypes.h"

#include "engine/core/Application.h"

namespace td {

// Calls RegisterType for the component bases, the game object and its transform.
void RegisterEngineTypes() {
  RegisterType<Component>();
  RegisterType<Behaviour>();
  RegisterType<GameObject>();
  RegisterType<Transform>();
}

}  // namespace td
