// SPDX-License-Identifier: MIT
#pragma once
// What the graphics device can do, as a game asks a phone's driver. Here the device is
// the software rasteriser, so the answers describe it; a test or a front end replaces
// them (Application::GetService<GraphicsDeviceInfo>()) to play a device the game must
// treat differently.

#include <string>

#include "engine/core/Service.h"

namespace td {

enum class GraphicsDeviceType { NULL_DEVICE = 0, OPENGL_ES2 = 1, OPENGL_ES3 = 2, VULKAN = 3, OPENGL_CORE = 4, SOFTWARE = 5 };

// "OpenGLES2", "Vulkan", ... (the names a debug screen prints).
const char* GraphicsDeviceTypeName(GraphicsDeviceType type);

struct GraphicsDeviceInfo : Service {
  GraphicsDeviceType graphicsDeviceType = GraphicsDeviceType::SOFTWARE;
  std::string graphicsDeviceVersion = "towndrive software rasteriser 1.0";
  std::string graphicsDeviceVendor = "towndrive";
  bool supportsRenderTextures = true;
  bool graphicsMultiThreaded = false;
  int graphicsShaderLevel = 30;
  bool copyTextureSupport = true;
  int supportedRenderTargetCount = 1;
  bool supportsShadows = false;
  bool supportsInstancing = false;
};

}  // namespace td
