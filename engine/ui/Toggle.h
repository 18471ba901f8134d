// SPDX-License-Identifier: MIT
#pragma once
// An on/off control and the group that keeps one toggle of a set on (radio buttons).
//
// A click flips the toggle when it may act. In a group that does not allow switching off,
// a click on the toggle that is on does nothing; turning a toggle on turns the group's
// other toggles off (each raising its own onValueChanged). The checkmark `graphic` is shown
// (rendererAlpha 1) while on and hidden (0) while off.

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace td {

class Toggle;

class ToggleGroup : public Behaviour {
  TD_TYPE(ToggleGroup, Behaviour)

 public:
  static void Register(TypeBuilder<ToggleGroup>& t);

  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  // Toggles of the group that are on, in the order they joined.
  std::vector<Toggle*> ActiveToggles() const;
  // Turns every toggle of the group off (raising their events), even without allowSwitchOff.
  void SetAllTogglesOff();

 private:
  friend class Toggle;
  void Add(Toggle* toggle);
  void Remove(Toggle* toggle);
  void NotifyOn(Toggle* toggle);
  std::vector<Ref<Toggle>> toggles_;
};

class Toggle : public Selectable, public IPointerClickHandler {
  TD_TYPE(Toggle, Selectable)

 public:
  static void Register(TypeBuilder<Toggle>& t);

  SceneEvent1<bool> onValueChanged;
  Ref<Graphic> graphic;

  bool IsOn() const { return isOn_; }
  // Raises onValueChanged when the value changes (group rules apply, see above).
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  // What a click does, for code and scenarios: flips the toggle when it may act (see the
  // group rule above). Returns whether it may act.
  bool Press();

  ToggleGroup* GetGroup() const { return group_.Get(); }
  // Joins `group` (null leaves). Joining while on turns the group's other toggles off.
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& data) override;
  void OnEnable() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void UpdateGraphic();
  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

}  // namespace td
