// SPDX-License-Identifier: MIT
#include "engine/render/RenderServices.h"

#include "engine/core/Application.h"
#include "engine/render/Texture2D.h"

namespace td {

// These static forms look up a service of the current application on each call, so the same call
// can reach different state once another application is current. RenderSettings::Of takes the
// application explicitly, and Current is built on it. ReadPixels hands the current render targets
// to its longer overload.
std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  return Application::Current().GetService<ShaderService>().Get(name);
}

std::shared_ptr<RenderTexture> RenderTexture::GetActive() {
  return Application::Current().GetService<RenderTargetService>().Active();
}

void RenderTexture::SetActive(std::shared_ptr<RenderTexture> target) {
  Application::Current().GetService<RenderTargetService>().SetActive(std::move(target));
}

RenderSettings& RenderSettings::Current() { return Of(Application::Current()); }

// Returns a reference into the service, so writes through it change that application's settings
// directly.
RenderSettings& RenderSettings::Of(Application& app) { return app.GetService<RenderSettingsService>().settings; }

bool Texture2D::ReadPixels(Rect source, int destX, int destY) {
  return ReadPixels(source, destX, destY, Application::Current().GetService<RenderTargetService>());
}

}  // namespace td
