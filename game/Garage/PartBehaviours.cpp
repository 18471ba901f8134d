// SPDX-License-Identifier: MIT
#include "game/Garage/PartBehaviours.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Renderer.h"
#include "game/Garage/ColorSetting.h"

namespace game {
namespace {

// Carries out the choice of a part on the car model when OnBtnPart arrives. ReplaceablePart and
// WheelPart build copies from a prefab at the first selection, remember them, and afterwards only
// show or hide them. The material, texture and original parts change objects the car already has,
// while LengthSetting moves wheels, body or parts up and down. OnPartLayer covers a copy and its
// direct children; deeper descendants keep their layer.
void OnPartLayer(td::GameObject& go) {
  go.SetLayer(PART_LAYER);
  for (td::Transform* child : go.transform()->Children()) child->gameObject()->SetLayer(PART_LAYER);
}

// Parts that share a message name register it the same way.
template <class T>
void Messages(td::TypeBuilder<T>& t) {
  // TuningController sends these messages by name, so the strings must match the ones it uses.
  t.Method("OnBtnPart", &T::OnBtnPart);
  t.Method("PaintPart", &T::PaintPart);
}

}  // namespace

// Each step accepts a missing parent, so a part that sits too high in the hierarchy gives null.
td::Transform* CarOfPart(const td::Transform& part) {
  td::Transform* category = part.GetParent();
  td::Transform* tuning = category ? category->GetParent() : nullptr;
  return tuning ? tuning->GetParent() : nullptr;
}

void ReplaceablePart::Register(td::TypeBuilder<ReplaceablePart>& t) {
  Messages(t);
  t.Field("tuningPart", &ReplaceablePart::tuningPart);
  // True only while the copy exists and is switched on; a hidden copy counts as not installed.
  t.Property("installed", [](const ReplaceablePart& p) {
    const td::Transform* copy = td::Alive(p.installedPart);
    return copy && copy->gameObject()->IsActiveSelf();
  });
}

void ReplaceablePart::OnEnable() { car = CarOfPart(*transform()); }

void ReplaceablePart::OnBtnPart(bool selected) {
  // A living copy is reused for both choosing and leaving, so repeated choices never stack copies
  // on the car.
  if (td::Transform* copy = td::Alive(installedPart)) {
    copy->gameObject()->SetActive(selected);
    return;
  }
  if (!selected || tuningPart.empty()) return;
  td::Transform* mount = td::Alive(mountPoint);
  td::Transform* body = td::Alive(chassis);
  // Both ends are checked before the prefab is built, so no copy is left without a parent.
  if (!mount || !body) return;
  td::GameObject* copy = GetApplication().Instantiate(tuningPart, mount->GetPosition(), mount->GetRotation());
  if (!copy) return;  // unknown prefab, logged by the engine
  // The copy takes its position and rotation from the mount point but hangs under the chassis.
  copy->transform()->SetParent(body, true);
  OnPartLayer(*copy);
  installedPart = copy->transform();
}

void WheelPart::Register(td::TypeBuilder<WheelPart>& t) {
  Messages(t);
  t.Field("wheelPart", &WheelPart::wheelPart);
  t.Property("installedCount", [](const WheelPart& w) { return static_cast<int>(w.installedParts.size()); });
}

void WheelPart::OnBtnPart(bool selected) {
  // Once one wheel is recorded, none is built again: later messages only show or hide the set.
  if (!installedParts.empty() || !selected) {
    for (const auto& p : installedParts) td::Show(td::Ref<td::GameObject>(td::Alive(p) ? p->gameObject() : nullptr), selected);
    return;
  }
  if (wheelPart.empty()) return;
  for (size_t i = 0; i < mountPoints.size(); ++i) {
    td::Transform* mount = td::Alive(mountPoints[i]);
    // A lost mount point is skipped, so installedParts can be shorter than mountPoints and their
    // indexes need not match.
    if (!mount) continue;
    td::Quaternion turn = mount->GetRotation();
    // The rotation list may be shorter than the mount list; mounts beyond its end use their own
    // rotation alone.
    if (i < rotation.size()) turn = turn * td::Quaternion::Euler(rotation[i]);
    td::GameObject* copy = GetApplication().Instantiate(wheelPart, mount->GetPosition(), turn);
    if (!copy) return;
    copy->transform()->SetParent(mount, true);
    if (scale != 0) copy->transform()->SetLocalScale(copy->transform()->GetLocalScale() * scale);
    // The disc leaves the copy before OnPartLayer runs, so it keeps its own layer, and hiding the
    // wheel later does not hide it.
    if (!brakeDisc.empty())
      if (td::Transform* disc = copy->transform()->Find(brakeDisc)) disc->SetParent(mount->GetParent(), true);
    OnPartLayer(*copy);
    installedParts.emplace_back(copy->transform());
  }
}

void MaterialPart::Register(td::TypeBuilder<MaterialPart>& t) { Messages(t); }

// Leaving the part does not bring the earlier material back; the next chosen part has to set its
// own.
void MaterialPart::OnBtnPart(bool selected) {
  td::Transform* model = td::Alive(materialModel);
  td::Renderer* renderer = model ? model->gameObject()->GetComponent<td::Renderer>() : nullptr;
  if (!renderer) return;
  if (selected && material) renderer->SetSharedMaterial(material);
  ColorSetting* colors = td::Alive(colorSetting);
  // Runs after the material change so that the cubemap lands on the new material. It is applied on
  // leaving as well as on choosing.
  if (colors && colors->cubemap)
    if (auto m = renderer->GetMaterial()) m->SetTexture("_Cube", colors->cubemap);
}

void TexturedPart::Register(td::TypeBuilder<TexturedPart>& t) { Messages(t); }

void TexturedPart::OnBtnPart(bool selected) {
  if (!selected) return;
  td::Transform* model = td::Alive(texturingModel);
  td::Renderer* renderer = model ? model->gameObject()->GetComponent<td::Renderer>() : nullptr;
  auto m = renderer ? renderer->GetMaterial() : nullptr;
  if (!m) return;
  m->SetMainTexture(tuningTexture);
  // Without an illumination texture, the material's "_Illum" slot stays as it is.
  if (tuningIlluminTexture) m->SetTexture("_Illum", tuningIlluminTexture);
}

void LengthSetting::Register(td::TypeBuilder<LengthSetting>& t) {
  Messages(t);
  t.Field("wheelDeltaPosY", &LengthSetting::wheelDeltaPosY);
  t.Field("isGarage", &LengthSetting::isGarage);
}

// Keeps the resting heights once, so that garage choices start from the same base and do not add
// up. The first wheel's height stands for all wheels.
void LengthSetting::Awake() {
  car = CarOfPart(*transform());
  if (!wheels.empty())
    if (td::Transform* w = td::Alive(wheels.front())) wheelPosY = w->GetLocalPosition().y;
  if (td::Transform* c = td::Alive(car)) carPosY = c->GetLocalPosition().y;
}

void LengthSetting::OnBtnPart(bool selected) {
  if (!selected) return;
  if (isGarage) {
    for (const auto& w : wheels)
      if (td::Transform* wheel = td::Alive(w)) {
        td::Vector3 p = wheel->GetLocalPosition();
        wheel->SetLocalPosition({p.x, wheelPosY + wheelDeltaPosY, p.z});
      }
    if (td::Transform* c = td::Alive(car)) {
      td::Vector3 p = c->GetLocalPosition();
      // The body drops by the wheel offset plus half its size. From height 1.0, an offset of 0.2
      // gives 1.0 - 0.2 - 0.1 = 0.7, and -0.2 gives 1.0 + 0.2 - 0.1 = 1.1.
      c->SetLocalPosition({p.x, carPosY - wheelDeltaPosY - std::fabs(wheelDeltaPosY * 0.5f), p.z});
    }
    return;
  }
  // Outside the garage the shift starts from each part's current height, not from a kept base, so
  // every selected message moves the parts once more.
  for (const auto& part : carParts)
    if (td::Transform* p = td::Alive(part)) {
      td::Vector3 at = p->GetLocalPosition();
      p->SetLocalPosition({at.x, at.y - wheelDeltaPosY, at.z});
    }
}

void OriginalPart::Register(td::TypeBuilder<OriginalPart>& t) { Messages(t); }

void OriginalPart::OnBtnPart(bool selected) {
  for (const auto& p : originalPart)
    if (td::Transform* part = td::Alive(p)) part->gameObject()->SetActive(selected);
}

void PartLocked::Register(td::TypeBuilder<PartLocked>& t) { Messages(t); }

}  // namespace game
