// SPDX-License-Identifier: MIT
#include "game/Garage/CarNumber.h"

namespace game {

// Passes text, colours and sprites to a plate's UI parts, checking before each write that the part
// is still alive. The controller fans one number out to its plates through CarNumber::SetText.
void CarNumber::Register(td::TypeBuilder<CarNumber>& t) {
  t.Method("SetText", &CarNumber::SetText);
  // A plate without a live text reads as an empty string, the same as a blank one.
  t.Property("text", [](const CarNumber& n) { return td::Alive(n.numberText) ? n.numberText->text : std::string(); });
}

void CarNumber::SetText(const std::string& text) {
  if (td::Alive(numberText)) numberText->text = text;
}

void CarNumber::SetTextColor(td::Color color) {
  if (td::Alive(numberText)) numberText->color = color;
}

void CarNumber::SetBackground(std::shared_ptr<td::Sprite> sprite) {
  if (td::Alive(numberBackground)) numberBackground->sprite = std::move(sprite);
}

void CarNumber::SetBackgroundColor(td::Color color) {
  if (td::Alive(numberBackground)) numberBackground->color = color;
}

void CarNumberController::Register(td::TypeBuilder<CarNumberController>& t) {
  t.Method("SetNumber", &CarNumberController::SetNumber);
}

void CarNumberController::SetNumber(const std::string& number) {
  // Plates that are gone stay in the list and are passed over.
  for (const auto& plate : carNumbers)
    if (td::Alive(plate)) plate->SetText(number);
}

}  // namespace game
