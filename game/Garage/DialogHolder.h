// SPDX-License-Identifier: MIT
#pragma once
// The garage's rewarded-video offer and its time-remaining sibling.
//
// Show(success) shows the dialog and keeps the action to run once a video has been
// watched; the positive button hands it to the ads manager (USE_ORDER) with the dialog as
// its owner, so an action never outlives the dialog. The manager runs it at most once, on
// the next granted reward; a failed, skipped or unavailable video drops it there, and Hide
// drops the dialog's own copy: a later video, watched for something else, never runs an
// action offered earlier.

#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Garage/CarTuningController.h"

namespace game {

class DialogHolder : public td::Behaviour {
  TD_TYPE(DialogHolder, td::Behaviour)

 public:
  using VoidDelegate = std::function<void()>;

  static void Register(td::TypeBuilder<DialogHolder>& t);

  td::Ref<td::Image> image;  // icon of what is offered
  VoidDelegate tempDelegate;

  void Show(VoidDelegate success);
  // Asks the ads manager for a rewarded video with the kept action; false when there is
  // no manager, no action or no video could be started.
  virtual bool OnPositiveButtonClick();
  void Hide();
  bool HasAction() const { return static_cast<bool>(tempDelegate); }
};

class TimeDialogHolder : public DialogHolder {
  TD_TYPE(TimeDialogHolder, DialogHolder)

 public:
  static void Register(td::TypeBuilder<TimeDialogHolder>& t);

  td::Ref<td::Text> timeRemainingText;
  // The colour whose time is shown (a copy: the car's list may change under it).
  CarTuningController::ColorState colorState;
  bool hasColorState = false;
};

}  // namespace game
