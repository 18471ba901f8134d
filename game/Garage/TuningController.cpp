// SPDX-License-Identifier: MIT
#include "game/Garage/TuningController.h"

#include <algorithm>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/text/Format.h"
#include "engine/ui/Image.h"
#include "game/Garage/GarageGUIController.h"
#include "game/Profile/CarLocked.h"
#include "game/Profile/Constants.h"
#include "game/Profile/PlayerMoney.h"
#include "game/Profile/PlayerPrefs.h"

namespace game {
namespace {

using Self = TuningController;

// Runs part tuning for one car at a time, in the garage and in the game. TakeCar collects the
// car's categories, then LoadConfig replays the stored digits through OnBtnCategory and OnBtnPart,
// the same path a button press takes. Those send the choice to the parts, and installedPartsInt
// follows it until SaveConfig writes it back. initComplete is false during the garage replay and
// true afterwards, which keeps loading apart from the player's choices. In the garage a locked
// part can be previewed, but only an unlocked one becomes its category's installed part.
void ShowAll(td::Transform* panel, bool shown) {
  if (panel) panel->gameObject()->SetActive(shown);
}

}  // namespace

void Self::Register(td::TypeBuilder<TuningController>& t) {
  t.Method("SetCurrentCarGarage", &Self::SetCurrentCarGarage);
  t.Method("SetCurrentCarGame", &Self::SetCurrentCarGame);
  t.Method("OnBtnCategory", &Self::OnBtnCategory);
  t.Method("OnBtnPart", &Self::OnBtnPart);
  t.Method("OnBtnColor", &Self::OnBtnColor);
  t.Method("PlayerBuyPart", &Self::PlayerBuyPart);
  t.Method("GetCurrentPartPrice", &Self::GetCurrentPartPrice);
  t.Method("SaveConfigByExit", &Self::SaveConfigByExit);
  t.Method("BuyPartWithMoney", &Self::BuyPartWithMoney);
  t.Field("isGarage", &Self::isGarage);
  t.Field("curCategoryIndex", &Self::curCategoryIndex);
  t.Field("curPartIndex", &Self::curPartIndex);
  t.Field("carIndex", &Self::carIndex);
  t.Field("carColorInt", &Self::carColorInt);
  t.Field("initComplete", &Self::initComplete);
  t.Field("currentPartPrice", &Self::currentPartPrice);
  t.Property("InstalledParts", [](const Self& c) { return c.InstalledParts(); });
  t.Property("categoryCount", [](const Self& c) { return static_cast<int>(c.usedCarPartCategories.size()); });
}

std::string Self::InstalledPartsKey(int n) { return td::Format(INSTALLED_PARTS_FORMAT, n); }

// Built from the live list, not from the stored string, so it also shows a locked part that is
// only being previewed.
std::string Self::InstalledParts() const {
  std::string text;
  for (int n : installedPartsInt) text += std::to_string(n);
  return text;
}

void Self::Awake() {
  if (!isGarage) return;
  partsCell.clear();
  categoriesCell.clear();
  if (td::Transform* p = td::Alive(categoriesPanel))
    for (td::Transform* c : p->Children()) categoriesCell.emplace_back(c);
  if (td::Transform* p = td::Alive(partsPanel))
    for (td::Transform* c : p->Children()) {
      partsCell.emplace_back(c);
      // Part cells start hidden; OnBtnCategory shows as many as the opened category needs.
      c->gameObject()->SetActive(false);
    }
  garageGuiCtrl = GetApplication().FindObjectOfType<GarageGUIController>();
}

void Self::Start() {
  // In the garage nothing loads here: the car arrives through SetCurrentCarGarage.
  if (!isGarage) StartRoutine(LoadPlayerCarLater());
}

td::Routine Self::LoadPlayerCarLater() {
  co_await td::Seconds(td::Time::DeltaTime());
  SetCurrentCarGame();
}

void Self::TakeCar(td::Transform& tuning) {
  // Cleared first, so no category of the previous car can receive this car's choices.
  usedCarPartCategories.clear();
  // Read again now: a category that woke before its parts were active found none.
  for (CarPartCategory* c : tuning.gameObject()->GetComponentsInChildren<CarPartCategory>()) {
    c->Load();
    usedCarPartCategories.emplace_back(c);
  }
  colorSetting = tuning.gameObject()->GetComponentInChildren<ColorSetting>();
}

void Self::SetCurrentCarGame() {
  // The walking player shares the car's tag: the car is the tagged object with a
  // "Tuning" child, the first one found or any car model (they carry CarLocked).
  std::vector<td::GameObject*> candidates;
  if (td::GameObject* first = td::GameObject::FindWithTag(Constants::PLAYER_TAG)) candidates.push_back(first);
  for (CarLocked* car : GetApplication().FindObjectsOfType<CarLocked>()) candidates.push_back(car->gameObject());
  td::Transform* tuning = nullptr;
  for (td::GameObject* candidate : candidates) {
    if (!candidate->CompareTag(Constants::PLAYER_TAG)) continue;
    for (td::Transform* child : candidate->transform()->Children())
      if (!tuning && child->gameObject()->CompareTag(TUNING_TAG)) tuning = child;
    if (tuning) break;
  }
  if (!tuning) return;  // a car without part tuning loads nothing
  // The tuning object was found among a candidate's children, so it has a parent.
  td::GameObject* player = tuning->GetParent()->gameObject();
  currentCar = player->transform();
  TakeCar(*tuning);
  // The car's own CarLocked gives the index, with the stored selection as a fallback. With
  // neither, carIndex keeps its value.
  if (const auto* locked = player->GetComponent<CarLocked>()) carIndex = locked->carIndex;
  else if (PlayerPrefs::HasKey(SELECTED_CAR_INDEX)) carIndex = PlayerPrefs::GetInt(SELECTED_CAR_INDEX, 0);
  LoadConfig();
}

void Self::SetCurrentCarGarage(td::GameObject* car) {
  // Must come before anything is replaced: SaveConfig uses the carIndex, colorSetting and
  // installedPartsInt of the car that is leaving.
  if (initComplete) SaveConfig();
  usedCarPartCategories.clear();
  colorSetting = nullptr;
  currentCar = car ? car->transform() : nullptr;
  // False until LoadConfig is through, so a car that is refused below is not saved at the next
  // change of car. The -1 indexes make the first category and part count as a change.
  initComplete = false;
  curCategoryIndex = -1;
  curPartIndex = -1;
  const auto panels = {td::Alive(categoriesPanel), td::Alive(partsPanel), td::Alive(colorPanel)};
  for (td::Transform* p : panels) ShowAll(p, false);
  if (!car) return;
  const auto* locked = car->GetComponent<CarLocked>();
  for (td::Transform* child : car->transform()->Children()) {
    // A locked car, or one without CarLocked, loads nothing and leaves the panels hidden.
    if (!child->gameObject()->CompareTag(TUNING_TAG) || !locked || locked->carLocked) continue;
    for (td::Transform* p : panels) ShowAll(p, true);
    TakeCar(*child);
    carIndex = locked->carIndex;
    LoadConfig();
    return;
  }
}

void Self::LoadConfig() {
  installedPartsStr = PlayerPrefs::GetString(InstalledPartsKey(carIndex), DEFAULT_INSTALLED);
  installedPartsInt.clear();
  // The position in the text is the category number: "0203" puts part 2 in category 1 and part 3
  // in category 3. A character that is not a digit becomes part 0 instead of being dropped, which
  // would shift all later categories.
  for (char c : installedPartsStr) installedPartsInt.push_back(c >= '0' && c <= '9' ? c - '0' : 0);
  // The stored digits are replayed by category number, so a car with gaps in its
  // categories still gets each of its own.
  for (const auto& ref : usedCarPartCategories) {
    CarPartCategory* category = td::Alive(ref);
    if (!category) continue;
    const int number = static_cast<int>(category->carPartCategoryName);
    // A category beyond the end of the stored text is not replayed and keeps its current part.
    if (number >= static_cast<int>(installedPartsInt.size())) continue;
    OnBtnCategory(number);
    OnBtnPart(installedPartsInt[number]);
  }
  // Set before the last OnBtnCategory call, which lights a category button only once loading is
  // complete.
  initComplete = true;
  if (!usedCarPartCategories.empty())
    if (CarPartCategory* first = td::Alive(usedCarPartCategories.front()))
      OnBtnCategory(static_cast<int>(first->carPartCategoryName));
}

// The index is the category's own number, not its position in the list, so a number the car lacks
// gives null.
CarPartCategory* Self::FindCategoryByIndex(int index) const {
  for (const auto& ref : usedCarPartCategories)
    if (CarPartCategory* c = td::Alive(ref); c && static_cast<int>(c->carPartCategoryName) == index) return c;
  return nullptr;
}

void Self::SendToPart(CommonPart& part, bool selected) {
  // A receiver is required, which is why even PartLocked registers an OnBtnPart that does nothing.
  part.gameObject()->SendMessage("OnBtnPart", td::Value(selected), td::SendMessageOptions::REQUIRE_RECEIVER);
}

void Self::Tint(const std::vector<td::Ref<td::Transform>>& cells, int index, td::Color color) {
  // Callers may pass an index beyond the cells, as a category can hold more parts than the panel
  // has cells.
  if (index < 0 || index >= static_cast<int>(cells.size())) return;
  if (td::Transform* cell = td::Alive(cells[index]))
    if (auto* image = cell->gameObject()->GetComponent<td::Image>()) image->color = color;
}

void Self::OnBtnCategory(int num) {
  CarPartCategory* next = FindCategoryByIndex(num);
  if (!next) return;  // a category this car does not have
  prevCategoryIndex = curCategoryIndex;
  curCategoryIndex = num;
  if (num == prevCategoryIndex) return;
  if (isGarage) {
    for (const auto& cell : partsCell)
      if (td::Transform* c = td::Alive(cell)) c->gameObject()->SetActive(false);
    // Leaving a category puts its installed part back: a locked preview comes off.
    if (CarPartCategory* prev = FindCategoryByIndex(prevCategoryIndex)) {
      // The others are switched off first, so the last message is the installed part's. Leaving
      // with locked part 4 previewed and part 1 installed sends false to 4, then true to 1, and
      // puts 1 back in the list.
      for (const auto& p : prev->parts)
        if (CommonPart* part = td::Alive(p); part && part->carPartIndex != prev->installedPartIndex) SendToPart(*part, false);
      if (CommonPart* installed = prev->Part(prev->installedPartIndex)) SendToPart(*installed, true);
      if (prevCategoryIndex < static_cast<int>(installedPartsInt.size()))
        installedPartsInt[prevCategoryIndex] = prev->installedPartIndex;
    }
    // Stops at the shorter of the two lists; parts without a cell are not shown.
    for (size_t i = 0; i < next->parts.size() && i < partsCell.size(); ++i) {
      CommonPart* part = td::Alive(next->parts[i]);
      td::Transform* cell = td::Alive(partsCell[i]);
      if (!part || !cell) continue;
      cell->gameObject()->SetActive(true);
      if (auto* image = cell->gameObject()->GetComponent<td::Image>()) {
        image->sprite = part->carPartIcon;
        image->color = part->unlocked && part->selected ? colorSelectedUnlocked : colorNormal;
      }
      // The cell's first child serves as the lock mark and shows only while the part is locked.
      if (!cell->Children().empty()) cell->Children().front()->gameObject()->SetActive(!part->unlocked);
    }
    // Makes the next call act even when both categories have the same part number, for example 0,
    // which would otherwise count as a repeat.
    changedCategory = true;
    OnBtnPart(next->installedPartIndex);
    for (size_t i = 0; i < categoriesCell.size(); ++i) Tint(categoriesCell, static_cast<int>(i), colorNormal);
    // Category cells are addressed by category number, so their order in the panel has to follow
    // the numbers.
    if (initComplete) Tint(categoriesCell, num, colorSelectedUnlocked);
  }
  // Set again because OnBtnPart has just cleared it in the garage. LoadConfig's following
  // OnBtnPart then applies the stored part even if its number equals the last one.
  changedCategory = true;
}

void Self::OnBtnPart(int num) {
  // Each category is stored as one digit, so 10 would not fit. The refusal comes before any index
  // changes.
  if (num < 0 || num > MAX_ONE_DIGIT_PART) {
    GetApplication().GetLog().Warning("Part " + std::to_string(num) + " refused: a category holds parts 0 to 9");
    return;
  }
  prevPartIndex = curPartIndex;
  curPartIndex = num;
  if (num == prevPartIndex && !changedCategory) return;
  CarPartCategory* category = FindCategoryByIndex(curCategoryIndex);
  if (category) {
    // A number past the end of the category falls back to part 0: 7 in a category of four parts
    // becomes 0.
    if (curPartIndex >= static_cast<int>(category->parts.size())) curPartIndex = 0;
    // Held back during the garage replay: OnBtnCategory first sends the category's own installed
    // part, which would otherwise overwrite the stored digit before LoadConfig reads it.
    if (initComplete && curCategoryIndex < static_cast<int>(installedPartsInt.size()))
      installedPartsInt[curCategoryIndex] = curPartIndex;
    for (size_t i = 0; i < category->parts.size(); ++i) {
      CommonPart* part = td::Alive(category->parts[i]);
      if (!part) continue;
      // Parts are matched by carPartIndex, while cells go by list position. Messages follow list
      // order, so parts after the chosen one are switched off after it is switched on.
      if (part->carPartIndex != curPartIndex) {
        SendToPart(*part, false);
        if (isGarage) Tint(partsCell, static_cast<int>(i), colorNormal);
        continue;
      }
      SendToPart(*part, true);
      // Outside the garage the lock is not consulted: the stored part counts as installed.
      if (!isGarage) {
        category->installedPartIndex = curPartIndex;
        continue;
      }
      GarageGUIController* gui = td::Alive(garageGuiCtrl);
      if (part->unlocked) {
        if (gui) gui->ShowInstalled();
        // Only an unlocked part gets this far. A locked one stays a preview, and leaving the
        // category returns to the part recorded here.
        category->installedPartIndex = curPartIndex;
        Tint(partsCell, static_cast<int>(i), colorSelectedUnlocked);
      } else {
        currentPartPrice = part->price;
        if (gui) gui->ShowPartPrice(part->price);
        Tint(partsCell, static_cast<int>(i), colorSelectedLocked);
      }
    }
  }
  changedCategory = false;
}

bool Self::PlayerBuyPart() {
  CarPartCategory* category = FindCategoryByIndex(curCategoryIndex);
  CommonPart* part = category ? category->Part(curPartIndex) : nullptr;
  // If the category does not carry out the unlock, nothing else changes. No money is handled here;
  // BuyPartWithMoney does that around this call.
  if (!part || !category->UnlockedPart(curPartIndex)) return false;
  part->unlocked = true;
  if (curCategoryIndex < static_cast<int>(installedPartsInt.size())) installedPartsInt[curCategoryIndex] = curPartIndex;
  if (curPartIndex < static_cast<int>(partsCell.size()))
    if (td::Transform* cell = td::Alive(partsCell[curPartIndex])) {
      if (!cell->Children().empty()) cell->Children().front()->gameObject()->SetActive(false);
      Tint(partsCell, curPartIndex, colorSelectedUnlocked);
    }
  if (GarageGUIController* gui = td::Alive(garageGuiCtrl)) gui->ShowInstalled();
  return true;
}

bool Self::BuyPartWithMoney() {
  CarPartCategory* category = FindCategoryByIndex(curCategoryIndex);
  CommonPart* part = category ? category->Part(curPartIndex) : nullptr;
  PlayerMoney* money = GetApplication().FindObjectOfType<PlayerMoney>();
  // The null tests come first because the later ones read through the pointers. A balance equal to
  // the price is enough: 500 buys a part for 500.
  if (!part || part->unlocked || !money || money->Money() < part->price) return false;
  if (!PlayerBuyPart()) return false;  // the unlock is stored before the money goes
  money->AddMoney(-part->price);
  return true;
}

void Self::OnDisable() {
  if (isGarage && initComplete) SaveConfigByExit();
}

void Self::OnBtnColor(int num) {
  // The colour is set before "PaintPart" goes out, so a part that answers finds the new one. The
  // message goes to every part of the car, not only the installed ones.
  if (ColorSetting* colors = td::Alive(colorSetting)) colors->SetColor(num);
  for (const auto& ref : usedCarPartCategories)
    if (CarPartCategory* c = td::Alive(ref))
      for (const auto& p : c->parts)
        if (CommonPart* part = td::Alive(p))
          part->gameObject()->SendMessage("PaintPart", td::Value(), td::SendMessageOptions::DONT_REQUIRE_RECEIVER);
  carColorInt = num;
}

void Self::SaveConfigByExit() {
  if (CarPartCategory* c = FindCategoryByIndex(curCategoryIndex))
    if (c->Part(c->installedPartIndex) && curCategoryIndex < static_cast<int>(installedPartsInt.size()))
      installedPartsInt[curCategoryIndex] = c->installedPartIndex;
  SaveConfig();
}

void Self::SaveConfig() {
  std::string text;
  // The clamp keeps each entry to exactly one character, so positions go on matching category
  // numbers: 0, 2, 1 gives "021", and a 12 would be written as 9 rather than as two digits.
  for (int n : installedPartsInt) text += static_cast<char>('0' + std::clamp(n, 0, MAX_ONE_DIGIT_PART));
  PlayerPrefs::SetString(InstalledPartsKey(carIndex), text);
  // The colour the car shows, which a visit without a colour choice leaves as stored.
  if (const ColorSetting* colors = td::Alive(colorSetting)) carColorInt = colors->shownColorNum;
  PlayerPrefs::SetInt(ColorSetting::CarColorKey(carIndex), carColorInt);
}

}  // namespace game
