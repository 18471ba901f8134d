// SPDX-License-Identifier: MIT
#pragma once
// The render state each application keeps for itself: its shaders by name, its active
// render target and its render settings. Two applications in one process never share
// them. Reach them with app.GetService<...>() or through the static forms that use
// Application::Current(): Shader::Find, RenderTexture::GetActive/SetActive,
// RenderSettings::Current.

#include "engine/core/Service.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

namespace td {

class ShaderService final : public Service, public ShaderLibrary {};

class RenderTargetService final : public Service, public RenderTargets {};

class RenderSettingsService final : public Service {
 public:
  RenderSettings settings;
  // The settings are the scene's: a replaced scene takes its defaults with it.
  void OnSceneUnloaded() override { settings = RenderSettings(); }
};

// The application's picture quality level: an index into the front end's quality steps
// (0 the lowest). It belongs to the application, so it outlives scene loads.
class QualitySettingsService final : public Service {
 public:
  int qualityLevel = 0;
};

}  // namespace td
