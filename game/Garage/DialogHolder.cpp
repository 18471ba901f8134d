// SPDX-License-Identifier: MIT
#include "game/Garage/DialogHolder.h"

#include "engine/core/GameObject.h"
#include "game/Ads/AdsManagerV2.h"
#include "game/UI/ScreenKit.h"

namespace game {

// Holds a reward action while its dialog is open: Show stores it, the positive button passes it on
// with a video request, and Hide clears it.
void DialogHolder::Register(td::TypeBuilder<DialogHolder>& t) {
  t.Method("OnPositiveButtonClick", &DialogHolder::OnPositiveButtonClick);
  t.Method("Hide", &DialogHolder::Hide);
  t.Property("HasAction", [](const DialogHolder& d) { return d.HasAction(); });
}

void DialogHolder::Show(VoidDelegate success) {
  tempDelegate = std::move(success);
  ScreenKit::ShowPanel(gameObject(), true);
}

bool DialogHolder::OnPositiveButtonClick() {
  Tarn::AdsManagerV2* ads = Tarn::AdsManagerV2::Instance();
  if (!ads || !tempDelegate) return false;
  // The action is not moved out, so HasAction stays true after the request and the button can ask
  // again until Hide.
  return ads->ShowRewardedVideoWithCallback(Tarn::AdShowingType::USE_ORDER, this, tempDelegate);
}

void DialogHolder::Hide() {
  tempDelegate = nullptr;
  ScreenKit::ShowPanel(gameObject(), false);
}

void TimeDialogHolder::Register(td::TypeBuilder<TimeDialogHolder>& t) {
  // Reads the label itself; a missing label gives an empty string.
  t.Property("timeRemaining", [](const TimeDialogHolder& d) {
    const td::Text* text = td::Alive(d.timeRemainingText);
    return text ? text->text : std::string();
  });
}

}  // namespace game
