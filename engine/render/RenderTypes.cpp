// SPDX-License-Identifier: MIT
#include "engine/render/RenderTypes.h"

#include "engine/core/EngineTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorCorrection.h"
#include "engine/render/Lighting.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace td {

// Registers the engine's base types first and then the render components one by one, so derived
// types follow their bases. A component type added later needs its own line here to be included.
void RegisterRenderTypes() {
  RegisterEngineTypes();  // the bases
  RegisterType<Renderer>();
  RegisterType<MeshRenderer>();
  RegisterType<MeshFilter>();
  RegisterType<Light>();
  RegisterType<LensFlare>();
  RegisterType<Projector>();
  RegisterType<ReflectionProbe>();
  RegisterType<Camera>();
  RegisterType<ColorCorrectionEffect>();
}

}  // namespace td
