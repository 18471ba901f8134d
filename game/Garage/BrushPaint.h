// SPDX-License-Identifier: MIT
#pragma once
// The paint studio's brush: it sits on the painting camera, aims a brush object from the
// camera at the point under the player's finger, previews the stamp with a projector under
// the brush object, and stamps (or erases) the current brush texture into the target car's
// paint texture through the UV painter.
//
// Sizes: the projector's orthographic size is BrushSize / 5, negated when Inverted (a
// mirrored brush); a stamp's size is that value × 3.3.
//
// Without a target nothing is painted and the per-frame step does nothing. A brush list
// that is empty, or a brush index outside it, means "no brush": the projector shows no
// texture and DoPaint does nothing.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Lighting.h"
#include "engine/render/Texture.h"
#include "platform/uvpaint/UvPainter.h"

namespace game {

class BrushPaint : public td::Behaviour {
  TD_TYPE(BrushPaint, td::Behaviour)

 public:
  static constexpr float PROJECTOR_SIZE_PER_BRUSH_SIZE = 1.0f / 5.0f;
  static constexpr float STAMP_SIZE_PER_PROJECTOR_SIZE = 3.3f;
  static constexpr const char* DEFAULT_TEXTURE_NAME = "_DecalTex";

  static void Register(td::TypeBuilder<BrushPaint>& t);

  std::vector<std::shared_ptr<td::Texture>> brush;  // stamps of the current category
  td::Ref<td::Transform> Brush;                     // the brush object; a projector below it previews
  td::Vector3 KeepMousePos;                         // read by no operation
  td::Ref<td::GameObject> Obj;                      // the object being painted
  bool paintOnTouch = false;
  std::string textureName = DEFAULT_TEXTURE_NAME;
  td::Color SetColor{1, 0, 0, 1};
  float Alpha = 1;  // strength of erasing
  bool RandomRotation = false;
  float RotationFactor = 0;  // roll of the brush in turns
  bool Inverted = false;
  int _brush = 0;
  float BrushSize = 1;
  bool Erase = false;
  td::Event<td::Vector2> onPointerChanged;
  float lockTime = 0.5f;  // seconds of game time
  bool positionLocked = false;
  td::Ref<td::Projector> proj;
  bool everyFrame = true;
  td::Vector3 target;

  // The car model to paint: its first PaintObject among it and its active descendants.
  // Null (or a model without one) stops painting. A new target gets a silent first stamp
  // (alpha 0), which sets its paint texture up without a mark.
  void Target(td::GameObject* model);

  int BrushInt() const { return _brush; }
  void BrushInt(int index) { SetBrush(index); }
  void SetBrush(int index);
  void SetBrushSize(float size) { BrushSize = size; }
  void SetBrushColor(td::Color color) { SetColor = color; }
  void SetErase(bool erase) { Erase = erase; }
  void Invert() { Inverted = !Inverted; }
  void PositionBlocked(bool locked) { positionLocked = locked; }

  // One stamp (or erase) at the brush object's pose.
  void DoPaint();
  // Aims the brush at the pointer, through the camera on this object.
  void UpdateBrushPosition();

  // The current brush texture; null for "no brush".
  std::shared_ptr<td::Texture> CurrentBrush() const;
  float ProjectorSize() const;
  float StampSize() const { return ProjectorSize() * STAMP_SIZE_PER_PROJECTOR_SIZE; }

  // What the last call asked of the UV painter, and its answer.
  struct StampRecord {
    bool erase = false;
    td::uvpaint::StampOptions options;
    td::uvpaint::StampResult result;
  };
  const StampRecord& LastStamp() const { return last_; }
  // Stamps and erases asked of the UV painter (the silent first stamp included).
  int StampCount() const { return stampCount_; }

  void Start() override;
  void Update() override;

 private:
  void Stamp(bool erase, const td::uvpaint::StampOptions& options);
  td::Routine LockPosition();

  td::uvpaint::UvPainter painter_;
  td::RoutineHandle lock_;
  StampRecord last_;
  int stampCount_ = 0;
  td::uvpaint::StampOutcome reported_ = td::uvpaint::StampOutcome::STAMPED;
};

}  // namespace game
