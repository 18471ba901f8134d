// SPDX-License-Identifier: MIT
#include "game/Garage/ColorSetting.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/text/Format.h"
#include "engine/ui/Image.h"
#include "game/Garage/GarageController2.h"
#include "game/Profile/Constants.h"
#include "game/Profile/DailyBonus.h"
#include "game/Profile/PlayerPrefs.h"
#include "game/UI/ScreenKit.h"

namespace game {

// Paints the parts of one car in a chosen colour and keeps the choice and the opened colours in
// PlayerPrefs. OnEnable restores both; SetColor then either paints and stores a colour or opens
// the dialog for a closed one. colorNum links the two halves: it names the colour last asked for,
// and Opened() unlocks exactly that one. PaintCar works from carMaterial and carColor, so these
// must be set before it is called.
void ColorSetting::Register(td::TypeBuilder<ColorSetting>& t) {
  t.Method("SetColor", &ColorSetting::SetColor);
  t.Method("PaintCar", &ColorSetting::PaintCar);
  t.Method("SetColorButtons", &ColorSetting::SetColorButtons);
  t.Method("OpenedRewardColor", &ColorSetting::OpenedRewardColor);
  t.Method("OpenedTimeColor", &ColorSetting::OpenedTimeColor);
  t.Field("carNum", &ColorSetting::carNum);
  t.Field("colorNum", &ColorSetting::colorNum);
  t.Field("shownColorNum", &ColorSetting::shownColorNum);
  t.Field("btnOpacity", &ColorSetting::btnOpacity);
  t.Property("colorCount", [](const ColorSetting& c) { return static_cast<int>(c.carColorEntity.size()); });
}

std::string ColorSetting::CarColorKey(int n) { return td::Format(CAR_COLOR_FORMAT, n); }
std::string ColorSetting::ColorStateKey(int n, int i) { return td::Format(COLOR_STATE_FORMAT, n, i); }

void ColorSetting::OnEnable() {
  colorNum = PlayerPrefs::GetInt(CarColorKey(carNum), 0);
  // A stored number outside the list (a car that lost colours) shows the first one.
  if (colorNum < 0 || colorNum >= static_cast<int>(carColorEntity.size())) colorNum = 0;
  if (!carColorEntity.empty()) {
    carMaterial = carColorEntity[colorNum].carMaterials;
    carColor = carColorEntity[colorNum].carColors;
  }
  shownColorNum = colorNum;
  PaintCar();
  SetColorButtons();
  for (size_t i = 0; i < carColorEntity.size(); ++i) {
    const int stored = PlayerPrefs::GetInt(ColorStateKey(carNum, static_cast<int>(i)), -1);
    // Only a stored 0 hides the lock. An absent record reads as -1, which shows the lock and
    // leaves colorState as it was.
    td::Show(carColorEntity[i].color_lock, stored != 0);
    // The range test keeps a number with no matching ColorState, such as -1 or 4, from being cast.
    if (stored >= 0 && stored <= static_cast<int>(ColorState::ClosedByMoney))
      carColorEntity[i].colorState = static_cast<ColorState>(stored);
  }
}

bool ColorSetting::SetColor(int num) {
  if (num < 0 || num >= static_cast<int>(carColorEntity.size())) return false;
  // Set before the lock tests, because a colour offered by a dialog is opened later through
  // colorNum. shownColorNum and the stored choice move only once the car is painted.
  colorNum = num;
  const CarColorClass& entry = carColorEntity[num];
  auto* main = td::GameObject::FindWithTag(Constants::MAIN_TAG);
  auto* garage = main ? main->GetComponent<GarageController2>() : nullptr;
  if (entry.colorState == ColorState::ClosedByAds) {
    // The result stays true without a garage controller: it reports a valid number, not a shown
    // dialog.
    if (garage) ScreenKit::ShowPanel(td::Alive(garage->dialogShowVideo), true);
    return true;
  }
  if (entry.colorState == ColorState::ClosedByTime) {
    if (garage) ScreenKit::ShowPanel(td::Alive(garage->dialogTimeRemain), true);
    return true;
  }
  carMaterial = entry.carMaterials;
  carColor = entry.carColors;
  PaintCar();
  shownColorNum = num;
  PlayerPrefs::SetInt(CarColorKey(carNum), num);
  return true;
}

void ColorSetting::PaintCar() {
  for (const auto& p : colorableParts) {
    td::Transform* part = td::Alive(p);
    td::Renderer* renderer = part ? part->gameObject()->GetComponent<td::Renderer>() : nullptr;
    if (!renderer || !carMaterial) continue;
    // Each part gets its own copy of the material, so the colours and cubemap set below never
    // reach the material held in the colour list.
    renderer->SetSharedMaterial(std::make_shared<td::Material>(*carMaterial));
    auto m = renderer->GetSharedMaterial();
    for (const char* name : {"_RedColor", "_BlueColor", "_GreenColor", "_AlphaColor"}) m->SetColor(name, carColor);
    if (cubemap) m->SetTexture("_Cubemap", cubemap);
  }
}

void ColorSetting::SetColorButtons() {
  for (size_t i = 0; i < carColorEntity.size(); ++i) {
    const CarColorClass& entry = carColorEntity[i];
    td::Transform* button = td::Alive(entry.colorBtns);
    if (!button) continue;
    if (auto* image = button->gameObject()->GetComponent<td::Image>())
      image->color = td::Color(entry.carColors.r, entry.carColors.g, entry.carColors.b, btnOpacity);
    // Only the chosen colour's lock is touched here; the other locks keep what OnEnable or
    // Opened() gave them.
    if (static_cast<int>(i) == colorNum) td::Show(entry.color_lock, entry.colorState != ColorState::Opened);
  }
}

// Records the opening in PlayerPrefs, on the icon and in the list, but does not paint: the car
// keeps its colour until SetColor is called again.
void ColorSetting::Opened() {
  if (colorNum < 0 || colorNum >= static_cast<int>(carColorEntity.size())) return;
  PlayerPrefs::SetInt(ColorStateKey(carNum, colorNum), static_cast<int>(ColorState::Opened));
  td::Show(carColorEntity[colorNum].color_lock, false);
  carColorEntity[colorNum].colorState = ColorState::Opened;
}

void ColorSetting::OpenedRewardColor() { Opened(); }

void ColorSetting::OpenedTimeColor() {
  // The bonus on the same object says which colour its wait was for, and that replaces the last
  // one clicked. Without a bonus, colorNum stands.
  if (auto* bonus = GetComponent<DailyBonus>()) colorNum = bonus->colorNum;
  Opened();
}

}  // namespace game
