// SPDX-License-Identifier: MIT
#pragma once
// A texture that scrolls down its surface (a conveyor, a waterfall, a news ticker): every
// frame while its renderer is enabled, the main texture's offset of the renderer's own
// material is (0, -game time × scrollSpeed), kept within one texture length (a repeating
// texture looks the same, and the offset keeps its precision over a long session).

#include "engine/core/Behaviour.h"
#include "engine/render/Renderer.h"

namespace game {

class MovingTexture : public td::Behaviour {
  TD_TYPE(MovingTexture, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<MovingTexture>& t);

  float scrollSpeed = 0.5f;
  td::Ref<td::Renderer> rend;

  // The offset at a game time: -(time × speed) wrapped into (-1, 1).
  static float OffsetAt(double time, float speed);

  void Awake() override;
  void Update() override;
};

}  // namespace game
