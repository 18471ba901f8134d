// SPDX-License-Identifier: MIT
#include "game/Garage/BrushPaint.h"

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/Garage/PaintObject.h"

namespace game {

// Turns the pointer into brush stamps on the target's texture. UpdateBrushPosition sets the aim
// point, Update poses the brush object and refreshes the preview from the current settings, and
// DoPaint builds the options that Stamp passes to the UV painter. Target has to find a PaintObject
// before any of this paints. The stamp size is derived from the projector's size, so preview and
// paint stay in step.
void BrushPaint::Register(td::TypeBuilder<BrushPaint>& t) {
  t.CallAny("Target", [](BrushPaint& b, const td::Value& v) { b.Target(dynamic_cast<td::GameObject*>(v.AsObject())); });
  t.Method("SetBrush", &BrushPaint::SetBrush);
  t.Method("SetBrushSize", &BrushPaint::SetBrushSize);
  t.Method("SetErase", &BrushPaint::SetErase);
  t.Method("Invert", &BrushPaint::Invert);
  t.Method("DoPaint", &BrushPaint::DoPaint);
  t.Method("UpdateBrushPosition", &BrushPaint::UpdateBrushPosition);
  t.Property("BrushInt", [](const BrushPaint& b) { return b.BrushInt(); },
             [](BrushPaint& b, const td::Value& v) { b.BrushInt(static_cast<int>(v.AsInt())); return true; });
  t.Property("PositionBlocked", [](const BrushPaint& b) { return b.positionLocked; },
             [](BrushPaint& b, const td::Value& v) { b.PositionBlocked(v.AsBool()); return true; });
  t.Field("RandomRotation", &BrushPaint::RandomRotation);
  t.Field("RotationFactor", &BrushPaint::RotationFactor);
  t.Field("Inverted", &BrushPaint::Inverted);
  t.Field("BrushSize", &BrushPaint::BrushSize);
  t.Field("Erase", &BrushPaint::Erase);
  t.Field("Alpha", &BrushPaint::Alpha);
  t.Field("paintOnTouch", &BrushPaint::paintOnTouch);
  t.Field("everyFrame", &BrushPaint::everyFrame);
  t.Field("lockTime", &BrushPaint::lockTime);
  t.Field("positionLocked", &BrushPaint::positionLocked);
  t.Field("textureName", &BrushPaint::textureName);
  t.Property("hasTarget", [](const BrushPaint& b) { return td::Alive(b.Obj) != nullptr; });
  t.Property("stampCount", [](const BrushPaint& b) { return b.StampCount(); });
  t.Property("lastStampTexels", [](const BrushPaint& b) { return b.LastStamp().result.texels; });
}

std::shared_ptr<td::Texture> BrushPaint::CurrentBrush() const {
  if (_brush < 0 || static_cast<size_t>(_brush) >= brush.size()) return nullptr;
  return brush[static_cast<size_t>(_brush)];
}

// A live projector answers with the size last written to it, so a new BrushSize counts once Update
// has copied it over. BrushSize 2 gives 0.4 and a stamp size of 1.32; Inverted makes both
// negative.
float BrushPaint::ProjectorSize() const {
  if (td::Projector* p = proj.Get()) return p->orthographicSize;
  const float size = BrushSize * PROJECTOR_SIZE_PER_BRUSH_SIZE;
  return Inverted ? -size : size;
}

// Size, colour, brush index and erase mode set in the scene are overwritten here. The projector is
// looked up first because SetBrush writes to its material, and Target comes last because its
// silent stamp needs the size, colour and brush.
void BrushPaint::Start() {
  if (td::Transform* b = Brush.Get()) proj = b->gameObject()->GetComponentInChildren<td::Projector>(true);
  BrushSize = 1;
  SetColor = td::Color(1, 0, 0, 1);
  SetBrush(0);
  Erase = false;
  if (td::GameObject* obj = td::Alive(Obj)) Target(obj);
}

void BrushPaint::SetBrush(int index) {
  _brush = index;
  td::Projector* p = proj.Get();
  // Update returns early without a target, so the preview texture is also set here. An index
  // outside the list clears it.
  if (p && p->material) p->material->SetMainTexture(CurrentBrush());
}

void BrushPaint::Target(td::GameObject* model) {
  // Cleared first, so that a null model or one without a PaintObject leaves no old target behind.
  Obj = nullptr;
  if (!model) return;
  for (PaintObject* paintable : model->GetComponentsInChildren<PaintObject>(false)) {
    Obj = paintable->gameObject();
    break;
  }
  if (!td::Alive(Obj) || !CurrentBrush()) return;
  td::uvpaint::StampOptions silent;
  silent.size = StampSize();
  silent.color = SetColor;
  silent.alpha = 0;
  Stamp(false, silent);
}

void BrushPaint::Update() {
  if (!td::Alive(Obj)) return;
  if (td::Projector* p = proj.Get()) {
    if (p->material) {
      p->material->SetMainTexture(CurrentBrush());
      p->material->SetMainColor(SetColor);
    }
    const float size = BrushSize * PROJECTOR_SIZE_PER_BRUSH_SIZE;
    p->orthographicSize = Inverted ? -size : size;
  }
  if (td::Transform* b = Brush.Get()) {
    b->SetPosition(transform()->GetPosition());
    b->LookAt(target);
    const td::Vector3 euler = b->GetLocalEulerAngles();
    // LookAt decides pitch and yaw, and only then is the roll replaced; the other order would lose
    // it. A RotationFactor of 0.25 gives -90 degrees.
    b->SetLocalEulerAngles(td::Vector3(euler.x, euler.y, RotationFactor * -360.0f));
  }
  const td::Input& input = GetApplication().GetInput();
  // With everyFrame a held button stamps on each frame, otherwise only on the frame of the press.
  // The brush has been posed above, so the stamp uses this frame's aim.
  if (paintOnTouch && ((input.GetMouseButton(0) && everyFrame) || input.GetMouseButtonDown(0))) DoPaint();
  if (input.GetKeyDown(td::KeyCode::E)) Erase = !Erase;
  if (input.GetKeyDown(td::KeyCode::R)) RandomRotation = !RandomRotation;
}

void BrushPaint::UpdateBrushPosition() {
  const td::Vector2 pointer = GetApplication().GetInput().MousePosition();
  // Listeners get the pointer even when this object has no camera; in that case target keeps its
  // last value.
  onPointerChanged.Invoke(pointer);
  if (auto* camera = GetComponent<td::Camera>())
    target = camera->ScreenToWorldPoint(td::Vector3(pointer.x, pointer.y, camera->nearClipPlane));
}

void BrushPaint::DoPaint() {
  if (!td::Alive(Obj) || !CurrentBrush()) return;
  td::uvpaint::StampOptions options;
  options.size = StampSize();
  if (Erase) {
    options.alpha = Alpha;
  } else {
    options.color = SetColor;
    if (RandomRotation) options.angle = static_cast<float>(GetApplication().GetRandom().Range(0, 180));
  }
  Stamp(Erase, options);
  // Each stamp restarts the lock time. With lockTime 0.5, stamps at 0 s and 0.3 s release the
  // position at about 0.8 s; the first routine, left running, would release it at 0.5 s.
  StopRoutine(lock_);
  positionLocked = true;
  lock_ = StartRoutine(LockPosition());
}

void BrushPaint::Stamp(bool erase, const td::uvpaint::StampOptions& options) {
  td::GameObject* obj = td::Alive(Obj);
  if (!obj) return;
  // Without a brush object the stamp is cast from this object's own pose.
  const td::Transform* pose = Brush.Get() ? Brush.Get() : transform();
  painter_.SetTextureProperty(textureName);
  const td::Texture* stamp = CurrentBrush().get();
  last_.erase = erase;
  last_.options = options;
  last_.result = erase ? painter_.Restore(*obj, pose->GetPosition(), pose->GetRotation(), stamp, options)
                       : painter_.Paint(*obj, pose->GetPosition(), pose->GetRotation(), stamp, options);
  ++stampCount_;
  // A target that cannot be painted is reported once, not on every frame of a held finger.
  if (!last_.result && last_.result.outcome != reported_)
    GetApplication().GetLog().Warning("BrushPaint: cannot paint " + obj->GetName() + ": " +
                                      td::uvpaint::StampOutcomeName(last_.result.outcome));
  // Updated on success too, so a failure that returns after a good stamp is logged again, as is a
  // change from one failure to another.
  reported_ = last_.result.outcome;
}

td::Routine BrushPaint::LockPosition() {
  co_await td::Seconds(lockTime);
  positionLocked = false;
}

}  // namespace game
