// SPDX-License-Identifier: MIT
#include "engine/render/GraphicsDeviceInfo.h"

namespace td {

// Maps device types to string literals, so the returned pointer stays valid for the whole run and
// must not be freed.
const char* GraphicsDeviceTypeName(GraphicsDeviceType type) {
  switch (type) {
    case GraphicsDeviceType::NULL_DEVICE: return "Null";
    case GraphicsDeviceType::OPENGL_ES2: return "OpenGLES2";
    case GraphicsDeviceType::OPENGL_ES3: return "OpenGLES3";
    case GraphicsDeviceType::VULKAN: return "Vulkan";
    case GraphicsDeviceType::OPENGL_CORE: return "OpenGLCore";
    case GraphicsDeviceType::SOFTWARE: return "Software";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "?";
}

}  // namespace td
