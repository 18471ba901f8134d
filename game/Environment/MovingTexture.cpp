// SPDX-License-Identifier: MIT
#include "game/Environment/MovingTexture.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace game {

// Scrolls a texture by working out its offset afresh from the total game time each frame, so no
// error builds up and skipped frames cause no drift.
void MovingTexture::Register(td::TypeBuilder<MovingTexture>& t) { t.Field("scrollSpeed", &MovingTexture::scrollSpeed); }

float MovingTexture::OffsetAt(double time, float speed) {
  // fmod keeps the sign of its first argument: time 3 at speed 0.5 gives -1.5, which wraps to
  // -0.5.
  double offset = std::fmod(-time * static_cast<double>(speed), 1.0);
  // An infinite or NaN product makes fmod return NaN, which becomes 0 here.
  return std::isfinite(offset) ? static_cast<float>(offset) : 0.0f;
}

void MovingTexture::Awake() {
  if (!td::Alive(rend)) rend = GetComponent<td::Renderer>();
}

void MovingTexture::Update() {
  td::Renderer* r = td::Alive(rend);
  if (!r || !r->IsEnabled()) return;
  if (auto material = r->GetMaterial())
    material->SetMainTextureOffset(td::Vector2(0, OffsetAt(td::Time::GetTimeAsDouble(), scrollSpeed)));
}

}  // namespace game
