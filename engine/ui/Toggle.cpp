// SPDX-License-Identifier: MIT
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/Graphic.h"
#include "engine/ui/PropertyAccess.h"

namespace td {

void ToggleGroup::Register(TypeBuilder<ToggleGroup>& t) {
  t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
  t.Property("AnyTogglesOn", [](const ToggleGroup& g) { return g.AnyTogglesOn(); });
  t.Method("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff);
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& r : toggles_)
    if (Toggle* t = r.Get(); t && t->IsOn()) out.push_back(t);
  return out;
}

void ToggleGroup::SetAllTogglesOff() {
  // Iterates over a copy, because listeners run inside Set and may add or remove toggles.
  auto toggles = toggles_;
  for (auto& r : toggles)
    if (Toggle* t = r.Get()) t->Set(false, true);
}

void ToggleGroup::Add(Toggle* toggle) {
  // Drops empty references first, then ignores a toggle that has already joined.
  std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
  for (auto& r : toggles_)
    if (r.Get() == toggle) return;
  toggles_.emplace_back(toggle);
}

void ToggleGroup::Remove(Toggle* toggle) {
  std::erase_if(toggles_, [toggle](const Ref<Toggle>& r) { return !r || r.Get() == toggle; });
}

// Turning the others off cannot recurse into here, since Set calls NotifyOn only when switching
// on.
void ToggleGroup::NotifyOn(Toggle* toggle) {
  auto toggles = toggles_;
  for (auto& r : toggles)
    if (Toggle* t = r.Get(); t && t != toggle && t->IsOn()) t->Set(false, true);
}

void Toggle::Register(TypeBuilder<Toggle>& t) {
  ui_detail::AddAccessor<Toggle>(
      "isOn", [](const Toggle& x) { return x.IsOn(); }, [](Toggle& x, bool v) { x.SetIsOn(v); });
  t.Method("SetIsOn", &Toggle::SetIsOn);
  t.Method("Press", &Toggle::Press);
  t.Method("Click", &Toggle::Press);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  // Stored before the group and the listeners run, so they see the new state. The group's other
  // toggles go off, with their events, before this one raises its own, and do so even when notify
  // is false.
  isOn_ = on;
  UpdateGraphic();
  if (ToggleGroup* group = group_.Get(); group && on) group->NotifyOn(this);
  if (notify) onValueChanged.Invoke(on);
}

bool Toggle::Press() {
  if (!MayAct()) return false;
  ToggleGroup* group = group_.Get();
  // Returns true although nothing flips, because the result tells whether the toggle may act.
  if (group && isOn_ && !group->allowSwitchOff) return true;
  SetIsOn(!isOn_);
  return true;
}

void Toggle::SetGroup(ToggleGroup* group) {
  // Leaving comes first, so setting the same group again moves the toggle to the end of its order.
  if (ToggleGroup* old = group_.Get()) old->Remove(this);
  group_ = Ref<ToggleGroup>(group);
  if (group) {
    group->Add(this);
    if (isOn_) group->NotifyOn(this);
  }
}

void Toggle::UpdateGraphic() {
  // Changes only the graphic's alpha; the graphic's object stays active.
  if (Graphic* g = graphic.Get()) g->rendererAlpha = isOn_ ? 1.0f : 0.0f;
}

void Toggle::OnPointerClick(PointerEventData& data) {
  (void)data;
  Press();
}

// Applies the stored state to the graphic without raising an event.
void Toggle::OnEnable() { UpdateGraphic(); }

}  // namespace td
