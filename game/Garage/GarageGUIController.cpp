// SPDX-License-Identifier: MIT
#include "game/Garage/GarageGUIController.h"

#include "engine/core/GameObject.h"
#include "game/UI/ScreenKit.h"

namespace game {

// Switches the garage's price, lock, selection and money labels by setting visibility and text on
// bound scene objects. ShowPartPrice and ShowInstalled set the same three part objects, so the
// later call decides which state is seen. CarLocked and CarSelected share the select button and
// label in the same way, which makes their order matter. The money tint is the one effect that
// runs over time; tint_ and restoreColor_ carry it from one call to the next.
void GarageGUIController::Register(td::TypeBuilder<GarageGUIController>& t) {
  t.Method("ShowPartPrice", &GarageGUIController::ShowPartPrice);
  t.Method("ShowInstalled", &GarageGUIController::ShowInstalled);
  t.Method("CarLocked", &GarageGUIController::CarLocked);
  t.Method("SetPrice", &GarageGUIController::SetPrice);
  t.Method("CarSelected", &GarageGUIController::CarSelected);
  t.Method("ShowDialogNoVideo", &GarageGUIController::ShowDialogNoVideo);
  t.Method("ShowDialogFreeCoins", &GarageGUIController::ShowDialogFreeCoins);
  t.CallAny("ShowMoney", [](GarageGUIController& g, const td::Value& v) { g.ShowMoney(v.AsString()); });
  t.Method("DisabledAll", &GarageGUIController::DisabledAll);
  t.Method("ShowMessage", &GarageGUIController::ShowMessage);
  t.Field("prefacePrice", &GarageGUIController::prefacePrice);
  // A hidden label reads as an empty string, so a price left in it from an earlier part is not
  // reported.
  t.Property("partPrice", [](const GarageGUIController& g) {
    const td::GameObject* label = td::Alive(g.partPriceLbl);
    const td::Text* text = label ? label->GetComponentInChildren<td::Text>(true) : nullptr;
    return text && label->IsActiveSelf() ? text->text : std::string();
  });
  t.Property("installedShown", [](const GarageGUIController& g) {
    const td::GameObject* label = td::Alive(g.partInstalledLbl);
    return label && label->IsActiveSelf();
  });
}

void GarageGUIController::SetLabel(const td::Ref<td::GameObject>& label, const std::string& text) {
  if (td::GameObject* go = td::Alive(label))
    if (auto* t = go->GetComponentInChildren<td::Text>(true)) t->text = text;
}

void GarageGUIController::ShowPartPrice(int price) {
  td::Show(partPriceLbl, true);
  SetLabel(partPriceLbl, prefacePrice + std::to_string(price));
  td::Show(partBuyBtn, true);
  td::Show(partInstalledLbl, false);
}

void GarageGUIController::ShowInstalled() {
  td::Show(partPriceLbl, false);
  td::Show(partBuyBtn, false);
  td::Show(partInstalledLbl, true);
}

// Hides the selected label in both cases, so a chosen car needs CarSelected(true) after this call,
// not before it.
void GarageGUIController::CarLocked(bool locked) {
  td::Show(selectBtn, !locked);
  td::Show(selectLbl, false);
  td::Show(priceLbl, locked);
  td::Show(buyBtn, locked);
  td::Show(lockIcon, locked);
}

void GarageGUIController::SetPrice(int price) { SetLabel(priceLbl, prefacePrice + std::to_string(price)); }

void GarageGUIController::CarSelected(bool selected) {
  td::Show(selectBtn, !selected);
  td::Show(selectLbl, selected);
}

void GarageGUIController::ShowDialogNoVideo() { ScreenKit::ShowPanel(td::Alive(dialogNoVideo), true); }
void GarageGUIController::ShowDialogFreeCoins() { ScreenKit::ShowPanel(td::Alive(dialogFreeCoins), true); }

void GarageGUIController::ShowMoney(const std::string& text) {
  if (td::Text* t = td::Alive(moneyTxt)) t->text = text;
}

void GarageGUIController::ShowMoney(const std::string& text, td::Color color) {
  ShowMoney(text);
  td::Text* t = td::Alive(moneyTxt);
  if (!t) return;
  // A tint already running keeps the colour it will restore.
  td::Color previous = t->color;
  // Example: white text is tinted red, then green half a second later. The red routine is stopped
  // and restoreColor_ stays white, so green lasts its own full second and white returns; taking
  // the current colour here would leave the text red.
  if (tint_.IsRunning()) StopRoutine(tint_);
  else restoreColor_ = previous;
  t->color = color;
  tint_ = StartRoutine(RestoreMoneyTint(restoreColor_));
}

// Looks the label up again after the wait, as it may be destroyed in the meantime.
td::Routine GarageGUIController::RestoreMoneyTint(td::Color previous) {
  co_await td::Seconds(MONEY_TINT_SECONDS);
  if (td::Text* t = td::Alive(moneyTxt)) t->color = previous;
}

void GarageGUIController::DisabledAll() {
  for (const auto* o : {&selectBtn, &selectLbl, &priceLbl, &buyBtn, &lockIcon}) td::Show(*o, false);
}

void GarageGUIController::ShowMessage(const std::string& msg) {
  if (td::Text* t = td::Alive(message)) t->text = msg;
}

}  // namespace game
