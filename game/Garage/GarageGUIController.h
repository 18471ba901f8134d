// SPDX-License-Identifier: MIT
#pragma once
// The part tuning's labels (part price, installed) and the older garage HUD elements
// (car price, select and buy buttons, money text, dialogs), bound in scenes.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"

namespace game {

class GarageGUIController : public td::Behaviour {
  TD_TYPE(GarageGUIController, td::Behaviour)

 public:
  static constexpr float MONEY_TINT_SECONDS = 1;

  static void Register(td::TypeBuilder<GarageGUIController>& t);

  td::Ref<td::GameObject> selectBtn, selectLbl, priceLbl, buyBtn, lockIcon;
  td::Ref<td::GameObject> dialogBuying, dialogBuyingPart, dialogNoMoney, dialogFreeCoins, dialogShowVideo,
      dialogTimeRemain, dialogNoConnection, dialogNoVideo;
  td::Ref<td::GameObject> partPriceLbl, partBuyBtn, partInstalledLbl;
  td::Ref<td::Text> message, moneyTxt;
  std::string prefacePrice = "price : ";

  void ShowPartPrice(int price);
  void ShowInstalled();
  void CarLocked(bool locked);
  void SetPrice(int price);
  void CarSelected(bool selected);
  void ShowDialogNoVideo();
  void ShowDialogFreeCoins();
  void ShowMoney(const std::string& text);
  void ShowMoney(const std::string& text, td::Color color);
  void DisabledAll();
  void ShowMessage(const std::string& msg);

 private:
  void SetLabel(const td::Ref<td::GameObject>& label, const std::string& text);
  td::Routine RestoreMoneyTint(td::Color previous);
  td::RoutineHandle tint_;
  td::Color restoreColor_ = td::Color::White();
};

}  // namespace game
