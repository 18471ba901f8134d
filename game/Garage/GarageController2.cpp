// SPDX-License-Identifier: MIT
#include "game/Garage/GarageController2.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/text/Format.h"
#include "engine/web/WebClient.h"
#include "game/Ads/AdsManagerV2.h"
#include "game/Ads/AdsSettings.h"
#include "game/Flow/ConnectionCheck.h"
#include "game/Flow/SceneLoader.h"
#include "game/Flow/TarnScene.h"
#include "game/Profile/CarStateHolder.h"
#include "game/Profile/Constants.h"
#include "game/Profile/PlayerInfo.h"
#include "game/Profile/PlayerMoney.h"
#include "game/Profile/UnlockTime.h"
#include "game/UI/ScreenKit.h"
#include "platform/share/Browser.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleSettings.h"

namespace game {
namespace {

using Self = GarageController2;
using Lock = CarTuningController::LockType;

using td::TICKS_PER_SECOND;

// Runs the garage screen: browsing the catalogue's cars, opening them by money, video or time, and
// changing their colours, tint, plate and decals. Start builds one hidden model per catalogue
// entry in the same order, so currentCarIndex fits both lists. UpdateCurrentCar puts a model on
// show and leaves the buttons to a refresh at the end of the frame, which purchases and rewards
// also request. Colour buttons hold copies of the car's entries: UpdateColors fills them, a
// countdown routine keeps their locks and times current, and a click previews the colour before
// its lock is checked.
void SetText(const td::Ref<td::Text>& label, std::string text) {
  if (td::Text* t = td::Alive(label)) t->text = std::move(text);
}

// Whole seconds of a remaining time, never negative (a deadline passed reads 0).
int64_t WholeSeconds(int64_t ticks) { return std::max<int64_t>(0, ticks) / TICKS_PER_SECOND; }

// Hours, minutes and seconds of a remaining time in `format`.
std::string HmsText(std::string_view format, int64_t remainingTicks) {
  const int64_t s = WholeSeconds(remainingTicks);
  // For 3725 seconds this gives 1, 2 and 5: 3725 / 3600 is 1, 62 % 60 is 2 and 3725 % 60 is 5.
  return td::Format(format, s / 3600, s / 60 % 60, s % 60);
}

std::string LockTimerText(int64_t remainingTicks) { return HmsText(Self::LOCK_TIMER_FORMAT, remainingTicks); }

std::string OpenTimerText(int64_t remainingTicks) {
  const int64_t s = WholeSeconds(remainingTicks);
  // Minutes are not wrapped into hours here, so 3725 seconds gives 62 and 5.
  return td::Format(Self::OPEN_TIMER_FORMAT, s / 60, s % 60);
}

// A car's top speed is its game model's, read from a copy that never wakes (built under
// an inactive holder, so no physics or car systems start) and then dropped.
float TopSpeedOf(td::Application& app, const ContentSettings::CarState& car) {
  td::GameObject* holder = app.CreateGameObject("TopSpeedProbe");
  holder->SetActive(false);
  // Stays 0 when no model could be made or the model has no CarController.
  float speed = 0;
  if (td::GameObject* copy = car.InstantiateGameModel(td::Vector3::Zero(), td::Quaternion::Identity(),
                                                       holder->transform()))
    if (auto* controller = copy->GetComponent<td::vehicle::CarController>()) speed = controller->maxspeed;
  // The copy is a child of the holder, so it goes with it.
  app.Destroy(holder);
  return speed;
}

}  // namespace

void Self::Register(td::TypeBuilder<GarageController2>& t) {
  t.Method("Next", &Self::Next);
  t.Method("Previous", &Self::Previous);
  t.Method("OnBtnExit", &Self::OnBtnExit);
  t.Method("OnSelectLevelButtonClick", &Self::OnSelectLevelButtonClick);
  t.Method("OnStartChasisPaint", &Self::OnStartChasisPaint);
  t.Method("OnStartWheelPaint", &Self::OnStartWheelPaint);
  t.Method("SetToneValue", &Self::SetToneValue);
  t.Method("OnApplyTuningState", &Self::OnApplyTuningState);
  t.Method("OnCloseDialog", &Self::OnCloseDialog);
  t.Method("OnApplyWatchingRewardVideo", &Self::OnApplyWatchingRewardVideo);
  t.Method("OnCarNumberChanged", &Self::OnCarNumberChanged);
  t.Method("OnCarNumberSaved", &Self::OnCarNumberSaved);
  t.Method("OnStartPainting", &Self::OnStartPainting);
  t.Method("OnFinishPainting", &Self::OnFinishPainting);
  t.Method("OnApplyPainting", &Self::OnApplyPainting);
  t.Method("OnCleanPainting", &Self::OnCleanPainting);
  t.Method("OpenedTimeColor", &Self::OpenedTimeColor);
  t.Method("OnBtnMore", &Self::OnBtnMore);
  t.Method("OnBtnRate", &Self::OnBtnRate);
  t.Method("UpdateButtons", &Self::UpdateButtons);
  t.Method("OnOpenPaintMenu", &Self::OnOpenPaintMenu);
  t.Method("OnColorButtonClick", &Self::OnColorButtonClick);
  t.Method("OnWheelColorButtonClick", &Self::OnWheelColorButtonClick);
  t.Method("UpdateColorButtons", &Self::UpdateColorButtons);
  t.Method("UpdateCurrentCar", &Self::UpdateCurrentCar);
  t.Method("BuyCurrentCar", &Self::BuyCurrentCar);
  t.Method("OpenCurrentCarByVideo", &Self::OpenCurrentCarByVideo);
  t.Field("showDebugInfo", &Self::showDebugInfo);
  t.Field("currentCarIndex", &Self::currentCarIndex);
  t.Field("currentCarId", &Self::currentCarId);
  t.Field("firstLaunchDate", &Self::firstLaunchDate);
  t.Field("paintType", &Self::paintType);
  t.Property("currentCar", [](const Self& g) { return static_cast<td::Object*>(td::Alive(g.currentCar)); });
  t.Property("carCount", [](const Self& g) { return g.contentSettings ? static_cast<int>(g.contentSettings->cars.size()) : 0; });
  t.Property("currentCarAvailable", [](const Self& g) {
    auto state = g.CurrentState();
    return state && state->Available();
  });
  t.Property("priceText", [](const Self& g) { const td::Text* x = td::Alive(g.priceText); return x ? x->text : std::string(); });
  t.Property("powerText", [](const Self& g) { const td::Text* x = td::Alive(g.powerText); return x ? x->text : std::string(); });
  t.Property("maxSpeedText", [](const Self& g) { const td::Text* x = td::Alive(g.maxSpeedText); return x ? x->text : std::string(); });
  t.Property("carLockTimerText", [](const Self& g) { const td::Text* x = td::Alive(g.carLockTimerText); return x ? x->text : std::string(); });
  t.Property("updateText", [](const Self& g) { const td::Text* x = td::Alive(g.updateText); return x ? x->text : std::string(); });
}

// ---- set-up ---------------------------------------------------------------------------

void Self::Start() {
  contentSettings = ContentSettings::Instance();
  td::vehicle::VehicleSettings::Instance().controllerType = td::vehicle::ControllerType::MOBILE;
  // Children without a ColorButton are skipped, so the position in this list, not among the
  // children, is the colour index used everywhere below.
  buttons.clear();
  if (td::Transform* parent = td::Alive(colorButtons))
    for (td::Transform* child : parent->Children())
      if (auto* b = child->gameObject()->GetComponent<ColorButton>()) buttons.emplace_back(b);
  // Needs contentSettings from above, and must run before UpdateCurrentCar, which picks its model
  // by position in the container.
  LoadCars();
  if (td::GameObject* d = td::Alive(dialogTimeRemain)) timedDialog = d->GetComponent<TimeDialogHolder>();
  if (td::GameObject* d = td::Alive(dialogShowVideo)) videoDialog = d->GetComponent<DialogHolder>();

  // No catalogue: nothing to show (the loader has logged why).
  if (!contentSettings || contentSettings->cars.empty()) return;
  const auto& cars = contentSettings->cars;
  auto current = contentSettings->CurrentCarOrFirst();
  // When the stored id does not match the car actually chosen, it is corrected here, since
  // UpdateCurrentCar reads the id back from PlayerInfo.
  if (current->id != PlayerInfo::CurrentCar()) PlayerInfo::SetCurrentCar(current->id);
  currentCarIndex = static_cast<int>(std::find(cars.begin(), cars.end(), current) - cars.begin());
  // UpdateCurrentCar does nothing until this is set, so a call that arrives before the models
  // exist has no effect.
  started_ = true;
  UpdateCurrentCar();
  // The starting point of the ByTime colour deadlines in GetRemainingTime.
  firstLaunchDate = PlayerInfo::FirstLaunchDate();
  Show(mainCanvas, true);
  Show(paintCanvas, false);

  auto& device = GetApplication().GetService<td::GraphicsDeviceInfo>();
  // Painting is offered only when the device's graphics type is not on the list of unsuitable
  // ones.
  const bool bad = std::ranges::find(badGraphicDeviceTypes, device.graphicsDeviceType) != badGraphicDeviceTypes.end();
  for (const auto& b : paintButtons) Show(b, !bad);
  SetText(updateText, showDebugInfo ? DebugInfo(device) : std::string());
}

std::string Self::DebugInfo(const td::GraphicsDeviceInfo& d) {
  // The order of these values must follow the placeholders in DEBUG_INFO_FORMAT.
  return td::Format(DEBUG_INFO_FORMAT, td::GraphicsDeviceTypeName(d.graphicsDeviceType), d.graphicsDeviceVersion,
                    d.supportsRenderTextures, d.graphicsMultiThreaded, d.graphicsShaderLevel, d.copyTextureSupport,
                    d.supportedRenderTargetCount, d.supportsShadows, d.supportsInstancing, d.graphicsDeviceVendor);
}

void Self::LoadCars() {
  td::Transform* container = td::Alive(carContainer);
  if (!contentSettings || !container) return;
  for (const auto& car : contentSettings->cars) {
    td::GameObject* model =
        car->InstantiateGarageModel(td::Vector3::Zero(), td::Quaternion::Identity(), container);
    // An unknown prefab (logged by the catalogue) keeps its place with an empty slot, so
    // positions in the container stay those of the catalogue.
    if (!model) model = GetApplication().CreateGameObject(car->id, container);
    model->transform()->SetLocalPosition(td::Vector3::Zero());
    model->transform()->SetLocalRotation(td::Quaternion::Identity());
    // Every model starts hidden; UpdateCurrentCar switches on the one at currentCarIndex.
    model->SetActive(false);
  }
}

void Self::OnEnable() {
  // The listener captures this, so its handle is kept for OnDisable to remove exactly this one.
  // While the garage is disabled, failed videos are not followed up.
  failListener_ = Tarn::AdsManagerV2::onRewardWatchFail().AddListener([this] { OnVideoFailed(); });
}

void Self::OnDisable() {
  if (failListener_) Tarn::AdsManagerV2::onRewardWatchFail().RemoveListener(*failListener_);
  failListener_.reset();
}

void Self::OnVideoFailed() {
  // A failed video may just mean there is no network, so the probe decides whether the
  // no-connection dialog appears. When the probe finds the device online, no dialog is opened
  // here.
  if (IsActiveAndEnabled()) StartRoutine(ConnectionCheck());
}

td::Routine Self::ConnectionCheck() {
  auto request = ConnectionCheckSettings::StartProbe(GetApplication());
  co_await td::Await(request);
  if (!ConnectionCheckSettings::Online(*request)) ScreenKit::ShowPanel(td::Alive(dialogNoConnection), true);
}

// ---- the car on show --------------------------------------------------------------------

std::shared_ptr<const ContentSettings::CarState> Self::CurrentState() const {
  // The state comes from the model on show rather than from currentCarId. A slot without a
  // CarStateHolder gives null, and then the buttons are left as they are and no purchase is
  // possible.
  const td::GameObject* car = td::Alive(currentCar);
  if (!car) return nullptr;
  const auto* holder = car->GetComponent<CarStateHolder>();
  return holder ? holder->state : nullptr;
}

void Self::UpdateCurrentCar() {
  td::Transform* container = td::Alive(carContainer);
  if (!started_ || !container) return;
  const auto children = container->Children();
  if (currentCarIndex < 0 || currentCarIndex >= static_cast<int>(children.size())) return;
  td::GameObject* model = children[currentCarIndex]->gameObject();
  model->SetActive(true);
  currentCar = model;
  // The id comes from PlayerInfo, so callers that change the car must store the new id there
  // first, as Start and ShowBrowsedCar do.
  currentCarId = PlayerInfo::CurrentCar();
  tuningController = model->GetComponent<CarTuningController>();
  // Filled without the change event, so showing a car is not taken for the player editing its
  // plate.
  if (td::InputField* field = td::Alive(numberField))
    if (CarTuningController* tuning = td::Alive(tuningController)) field->SetTextWithoutNotify(tuning->Number());
  UpdateButtonsAtEndOfFrame();

  auto state = contentSettings ? contentSettings->FindCarById(currentCarId) : nullptr;
  if (!state) return;
  SetText(powerText, td::Format("{0}", state->enginePower));
  auto known = topSpeeds_.find(state->id);
  // Probing builds a whole game model, so the speed is kept by car id and later visits to the same
  // car reuse it.
  if (known == topSpeeds_.end()) known = topSpeeds_.emplace(state->id, TopSpeedOf(GetApplication(), *state)).first;
  // The cast drops the fraction: 219.9 reads 219.
  SetText(maxSpeedText, td::Format("{0}", static_cast<int>(known->second)));
}

void Self::HideCurrentCar() {
  if (td::GameObject* car = td::Alive(currentCar)) car->SetActive(false);
}

void Self::ShowBrowsedCar(int index) {
  // An index off either end changes nothing. With five cars and index 4, Next asks for 5 and the
  // fifth car stays on show.
  if (!contentSettings || index < 0 || index >= static_cast<int>(contentSettings->cars.size())) return;
  // Must come before UpdateCurrentCar, which points currentCar at the new model; after that the
  // old one could no longer be hidden from here and both would be visible.
  HideCurrentCar();
  currentCarIndex = index;
  // Browsing alone makes a car the stored current one, whether or not it is available.
  PlayerInfo::SetCurrentCar(contentSettings->cars[index]->id);
  UpdateCurrentCar();
}

void Self::Next() { ShowBrowsedCar(currentCarIndex + 1); }
void Self::Previous() { ShowBrowsedCar(currentCarIndex - 1); }

void Self::UpdateButtonsAtEndOfFrame() {
  // Several requests may be pending in one frame. That does no harm, because UpdateButtons
  // rebuilds everything from the current state and can be repeated.
  if (IsActiveAndEnabled()) StartRoutine(UpdateButtonsLater());
}

td::Routine Self::UpdateButtonsLater() {
  co_await td::EndOfFrame();
  UpdateButtons();
}

void Self::UpdateButtons() {
  auto state = CurrentState();
  if (!state || !contentSettings) return;
  const int count = static_cast<int>(contentSettings->cars.size());
  // With three cars, index 0 shows only the next button, 1 shows both and 2 only the previous one.
  Show(btnNext, currentCarIndex < count - 1);
  Show(btnPrevious, currentCarIndex > 0);
  const bool available = state->Available();
  Show(availableCarButtons, available);
  Show(lockObject, !available);

  // A car that opens by time offers no purchase: the wait opens it whatever its lock type.
  const bool byTime = state->unlockByTimeIgnoreLockType;
  // AD_MONEY satisfies both tests, so such a car offers the purchase and the video side by side.
  const bool money = !byTime && (state->lockType == LockType::MONEY || state->lockType == LockType::AD_MONEY);
  const bool video = !byTime && (state->lockType == LockType::AD || state->lockType == LockType::AD_MONEY);
  if (td::Button* buy = td::Alive(buyButton)) {
    buy->gameObject()->SetActive(money);
    // This method runs again for every car shown, so the old listener has to go first; otherwise
    // one press would call BuyCurrentCar several times.
    buy->onClick.RemoveAllListeners();
    if (money) buy->onClick.AddListener([this] { BuyCurrentCar(); });
  }
  if (td::Button* ads = td::Alive(adsButton)) {
    ads->gameObject()->SetActive(video);
    ads->onClick.RemoveAllListeners();
    if (video) ads->onClick.AddListener([this] { OpenCurrentCarByVideo(); });
  }
  SetText(priceText, std::to_string(state->cost));

  // The old countdown ends before a new one may start, so two routines never write the same timer
  // label.
  StopCountdowns();
  if (available || !byTime) SetText(carLockTimerText, "");
  else carCountdown_ = StartRoutine(CarCountdown());
  // Set without notifying, so moving the slider to the car's stored tint does not come back as a
  // SetToneValue call.
  if (td::Slider* slider = td::Alive(toneSlider))
    if (CarTuningController* tuning = td::Alive(tuningController)) slider->SetValueWithoutNotify(tuning->ToneValue());
  // Listeners hear of a car only when it or its availability has changed; repeated refreshes stay
  // silent. Buying the car on show flips its availability, so it is announced a second time.
  if (td::Alive(announcedCar_) != td::Alive(currentCar) || announcedAvailable_ != available) {
    announcedCar_ = currentCar;
    announcedAvailable_ = available;
    onCarShown.Invoke(td::Alive(currentCar));
  }
}

PlayerMoney* Self::Money() const { return GetApplication().FindObjectOfType<PlayerMoney>(); }

bool Self::BuyCurrentCar() {
  auto state = CurrentState();
  PlayerMoney* money = Money();
  // The conditions behind the button are checked again, since this method is also registered by
  // name and can be called without the button being visible.
  if (!state || !money || state->Available() || state->unlockByTimeIgnoreLockType) return false;
  if (state->lockType != LockType::MONEY && state->lockType != LockType::AD_MONEY) return false;
  // An exact amount is enough: 500 buys a car that costs 500 and leaves 0.
  if (money->Money() < state->cost) return false;
  // Ownership first: a failed write keeps the money, and the label only changes once
  // both are stored.
  if (!state->SetAvailable(true)) return false;
  money->AddMoney(-state->cost);
  UpdateButtonsAtEndOfFrame();
  return true;
}

bool Self::OpenCurrentCarByVideo() {
  auto state = CurrentState();
  Tarn::AdsManagerV2* ads = Tarn::AdsManagerV2::Instance();
  if (!state || !ads || state->Available() || state->unlockByTimeIgnoreLockType) return false;
  if (state->lockType != LockType::AD && state->lockType != LockType::AD_MONEY) return false;
  // The result says whether a video was started, not whether the car is open. The callback holds
  // the state of the car the video was requested for, so browsing on in the meantime does not
  // redirect the reward.
  return ads->ShowRewardedVideoWithCallback(Tarn::AdShowingType::USE_ORDER, this, [this, state] {
    state->SetAvailable(true);
    UpdateButtonsAtEndOfFrame();
  });
}

std::string Self::CarTimerText(int64_t deadlineTicks, int64_t nowTicks) {
  // A deadline already passed gives a negative difference, which HmsText shows as zero.
  return HmsText(CAR_TIMER_FORMAT, deadlineTicks - nowTicks);
}

td::Routine Self::CarCountdown() {
  for (;;) {
    // Read anew on each pass, so the routine follows the model on show and ends when there is
    // none.
    auto state = CurrentState();
    if (!state) co_return;
    // The wait is over: the refresh swaps the lock for the available car's buttons, and this
    // routine has nothing left to count.
    if (state->Available() && state->unlockByTimeIgnoreLockType) {
      UpdateButtons();
      co_return;
    }
    // The deadline in exact ticks (the catalogue's double-precision product).
    SetText(carLockTimerText, CarTimerText(state->UnlockDeadlineTicks(), GetApplication().GetClock().UtcNowTicks()));
    // The pause is a number of frames turned into seconds by the latest frame time, so its length
    // varies with the frame rate.
    co_await td::Seconds(COUNTDOWN_FRAMES * td::Time::DeltaTime());
  }
}

void Self::StopCountdowns() {
  if (carCountdown_.IsRunning()) StopRoutine(carCountdown_);
  if (colorCountdown_.IsRunning()) StopRoutine(colorCountdown_);
}

// ---- colours ----------------------------------------------------------------------------

void Self::StartColorCountdown() {
  if (!IsActiveAndEnabled()) return;
  // Opening a paint menu again replaces the running countdown instead of adding a second one.
  if (colorCountdown_.IsRunning()) StopRoutine(colorCountdown_);
  colorCountdown_ = StartRoutine(ColorCountdown());
}

td::Routine Self::ColorCountdown() {
  for (;;) {
    UpdateColorButtons();
    co_await td::Seconds(COUNTDOWN_FRAMES * td::Time::DeltaTime());
  }
}

void Self::OnStartChasisPaint() {
  // The buttons must hold the entries of the chosen list before the countdown begins, because the
  // countdown reads only those copies.
  UpdateColors(PaintType::CHASIS);
  StartColorCountdown();
}

void Self::OnStartWheelPaint() {
  UpdateColors(PaintType::WHEEL);
  StartColorCountdown();
}

// Leaves the buttons' entries and paintType alone; only the locks and times are brought up to
// date.
void Self::OnOpenPaintMenu() { StartColorCountdown(); }

void Self::UpdateColors(PaintType type) {
  CarTuningController* tuning = td::Alive(tuningController);
  if (!tuning) return;
  paintType = type;
  // A reference, so a lock cleared below is cleared in the car's own list and not just on the
  // button.
  auto& list = type == PaintType::WHEEL ? tuning->wheelColors : tuning->colors;
  for (size_t i = 0; i < buttons.size(); ++i) {
    ColorButton* b = td::Alive(buttons[i]);
    if (!b) continue;
    // Surplus buttons are hidden: with 12 buttons and 9 colours, 9 to 11 disappear, and
    // UpdateColorButtons then passes over them.
    if (i >= list.size()) {
      b->gameObject()->SetActive(false);
      continue;
    }
    b->gameObject()->SetActive(true);
    CarTuningController::ColorState& entry = list[i];
    if (td::Image* image = td::Alive(b->image)) {
      image->sprite = entry.sprite;
      // Without an icon the button shows the colour itself.
      image->color = entry.sprite ? entry.spriteColor : entry.color;
    }
    if (td::Button* button = td::Alive(b->button)) {
      // The same button serves body and wheel colours in turn, so the listener of the previous
      // list must go or one click would change both.
      button->onClick.RemoveAllListeners();
      const int index = static_cast<int>(i);
      if (type == PaintType::WHEEL) button->onClick.AddListener([this, index] { OnWheelColorButtonClick(index); });
      else button->onClick.AddListener([this, index] { OnColorButtonClick(index); });
    }
    // A video colour already earned on this car loses its lock for good in the list, so the copy
    // taken below is unlocked too.
    if (entry.lockType == Lock::ByAd && PlayerInfo::IsRewardRecieved(currentCarId, static_cast<int>(i))) {
      entry.lockType = Lock::None;
      b->SetLocked(false);
    } else {
      b->SetLocked(entry.lockType != Lock::None);
    }
    b->colorEntity = entry;
  }
  UpdateColorButtons();
}

int64_t Self::GetRemainingTime(const CarTuningController::ColorState* c, int index) const {
  if (!c) return 0;
  const int64_t now = GetApplication().GetClock().UtcNowTicks();
  // The two timed locks count opposite things. For Timed it is how long the colour stays open:
  // rewarded 10 minutes ago with 30 unlocked minutes leaves 20. For ByTime it is how long it stays
  // closed: 24 lock hours, 5 hours after the first launch, leaves 19. The result can be negative;
  // the text helpers clamp it.
  switch (c->lockType) {
    case Lock::Timed:
      return AddTicksSaturating(PlayerInfo::GetLastTimedRewardTime(currentCarId, index),
                                TicksFromMinutes(c->unlockedMinutes)) - now;
    case Lock::ByTime:
      return AddTicksSaturating(firstLaunchDate, TicksFromHours(c->lockHours)) - now;
    default:
      return 0;
  }
}

void Self::UpdateColorButtons() {
  for (size_t i = 0; i < buttons.size(); ++i) {
    ColorButton* b = td::Alive(buttons[i]);
    if (!b || !b->gameObject()->IsActiveSelf()) continue;
    const auto& entry = b->colorEntity;
    const int64_t remaining = GetRemainingTime(&entry, static_cast<int>(i));
    std::string text;
    // The entry's own reward records may have changed since it was copied.
    CarTuningController::ColorState fresh = entry;
    // Done on a scratch copy, so neither the button's entry nor the car's list is altered by the
    // check.
    fresh.Init(static_cast<int>(i));
    if (fresh.IsAvailable()) {
      b->SetLocked(false);
      // An open Timed colour shows how long it remains open, while a closed ByTime colour shows
      // how long until it opens. In all other cases the text stays empty, which also wipes an
      // expired time.
      if (entry.lockType == Lock::Timed) text = OpenTimerText(remaining);
    } else {
      b->SetLocked(true);
      if (entry.lockType == Lock::ByTime) text = LockTimerText(remaining);
    }
    SetText(b->timeText, text);
  }
  // Null keeps the colour the dialog already holds and only recounts its time, so the open dialog
  // ticks along with the buttons.
  if (const td::GameObject* d = td::Alive(dialogTimeRemain); d && d->IsActiveSelf()) UpdateTimeRemainDialog(nullptr);
}

void Self::UpdateTimeRemainDialog(const CarTuningController::ColorState* state) {
  TimeDialogHolder* dialog = td::Alive(timedDialog);
  if (!dialog) return;
  if (state) {
    dialog->colorState = *state;
    dialog->hasColorState = true;
  }
  // With no colour kept yet the time reads zero. The index matters only to Timed entries, and
  // ColorClick passes ByTime ones here, so 0 will do.
  const int64_t remaining = GetRemainingTime(dialog->hasColorState ? &dialog->colorState : nullptr, 0);
  if (td::Image* image = td::Alive(dialog->image)) image->color = dialog->colorState.color;
  SetText(dialog->timeRemainingText, LockTimerText(remaining));
}

void Self::OnColorButtonClick(int index) { ColorClick(index, PaintType::CHASIS); }
void Self::OnWheelColorButtonClick(int index) { ColorClick(index, PaintType::WHEEL); }

// Returns true only when the colour was applied at once; an offered, waiting or merely previewed
// colour gives false.
bool Self::ColorClick(int index, PaintType type) {
  CarTuningController* tuning = td::Alive(tuningController);
  if (!tuning || index < 0 || index >= static_cast<int>(buttons.size())) return false;
  ColorButton* b = td::Alive(buttons[index]);
  if (!b) return false;
  // Closes whatever an earlier click opened, so a message about another colour does not stay up.
  ScreenKit::ShowPanel(td::Alive(dialogTimeRemain), false);
  ScreenKit::ShowPanel(td::Alive(dialogNoConnection), false);
  ScreenKit::ShowPanel(td::Alive(dialogNoVideo), false);
  const bool wheel = type == PaintType::WHEEL;
  // The colour goes on the car before its lock is checked, so a closed one can be seen first.
  // OnCloseDialog takes it off again through Reset.
  if (wheel) tuning->SetWheelColor(index);
  else tuning->SetCarColor(index);

  CarTuningController::ColorState entry = b->colorEntity;
  entry.Init(index);
  if (entry.IsAvailable()) {
    tuning->Apply();
    UpdateCurrentCar();
    return true;
  }
  switch (entry.lockType) {
    case Lock::ByAd:
    case Lock::Timed: {
      DialogHolder* dialog = td::Alive(videoDialog);
      if (!dialog) return false;
      if (td::Image* image = td::Alive(dialog->image)) {
        image->sprite = entry.sprite;
        image->color = entry.sprite ? entry.spriteColor : entry.color;
      }
      // A body colour is offered only on a car the player owns.
      auto state = CurrentState();
      // Wheel colours skip this test. For a body colour on a locked car the preview stays, but no
      // video is offered.
      if (!wheel && !(state && state->Available())) return false;
      // The reward arrives later, when the model may be gone or another car on show. The reference
      // is checked again inside, and it ties the reward to the car that was clicked.
      td::Ref<CarTuningController> car(tuning);
      dialog->Show([this, car, index, wheel] {
        CarTuningController* t = td::Alive(car);
        if (!t) return;
        auto& list = wheel ? t->wheelColors : t->colors;
        if (index >= static_cast<int>(list.size())) return;
        // Works on the car's own entry, since the button holds only a copy; UpdateColors at the
        // end copies the opened entry back to the button.
        list[index].Init(index);
        list[index].MakeAvailable();
        // Chosen again, because the preview may have been reset while the video played.
        if (wheel) t->SetWheelColor(index);
        else t->SetCarColor(index);
        t->Apply();
        if (td::Alive(videoDialog)) videoDialog->Hide();
        UpdateColors(wheel ? PaintType::WHEEL : PaintType::CHASIS);
      });
      return false;
    }
    case Lock::ByTime:
      ScreenKit::ShowPanel(td::Alive(dialogTimeRemain), true);
      UpdateTimeRemainDialog(&entry);
      return false;
    default:
      return false;  // Money: previewed until a Reset
  }
}

void Self::OpenedTimeColor(int colorNum) {
  if (colorNum < 0 || colorNum >= static_cast<int>(buttons.size())) return;
  if (ColorButton* b = td::Alive(buttons[colorNum])) {
    b->SetLocked(false);
    // Both copies are cleared: UpdateColorButtons reads the button's, and UpdateColors would bring
    // the lock back from the car's list.
    b->colorEntity.lockType = Lock::None;
  }
  if (CarTuningController* tuning = td::Alive(tuningController)) {
    auto& list = paintType == PaintType::WHEEL ? tuning->wheelColors : tuning->colors;
    if (colorNum < static_cast<int>(list.size())) list[colorNum].lockType = Lock::None;
  }
  ScreenKit::ShowPanel(td::Alive(dialogTimeRemain), false);
}

void Self::OnCloseDialog() {
  // Hide drops the pending reward action, then Reset removes the previewed colour; the final
  // update refreshes the plate field and buttons to match.
  if (DialogHolder* dialog = td::Alive(videoDialog)) dialog->Hide();
  if (CarTuningController* tuning = td::Alive(tuningController)) tuning->Reset();
  UpdateCurrentCar();
}

void Self::OnApplyWatchingRewardVideo() {
  // No action is passed along here, unlike the dialog's positive button.
  if (Tarn::AdsManagerV2* ads = Tarn::AdsManagerV2::Instance()) ads->ShowRewardedVideo(Tarn::AdShowingType::USE_ORDER);
}

// ---- tint, plate, paint -----------------------------------------------------------------

void Self::SetToneValue(float value) {
  // Changes the tint on the car only; OnApplyTuningState is the separate step that applies it.
  if (CarTuningController* tuning = td::Alive(tuningController)) tuning->SetTone(value);
}

void Self::OnApplyTuningState() {
  if (CarTuningController* tuning = td::Alive(tuningController)) tuning->Apply();
}

void Self::OnCarNumberChanged(const std::string& text) {
  if (CarTuningController* tuning = td::Alive(tuningController)) tuning->SetNumber(text);
}

// The text is ignored because OnCarNumberChanged has already handed it to the tuning controller.
void Self::OnCarNumberSaved(const std::string&) { OnApplyTuningState(); }

void Self::OnStartPainting() {
  Show(mainCanvas, false);
  Show(paintCanvas, true);
  // The brush works on the model on show; with no live car the target is null.
  if (BrushPaint* p = td::Alive(painter)) p->Target(td::Alive(currentCar));
}

void Self::OnFinishPainting() {
  Show(mainCanvas, true);
  Show(paintCanvas, false);
  // Reset discards whatever was not applied, so leaving the paint screen directly loses the
  // strokes. Callers that want to keep a change must call Apply first.
  if (CarTuningController* tuning = td::Alive(tuningController)) tuning->Reset();
  if (BrushPaint* p = td::Alive(painter)) p->Target(nullptr);
  StopCountdowns();
}

void Self::OnApplyPainting() {
  if (CarTuningController* tuning = td::Alive(tuningController)) {
    // The order matters: the decals are read from the car, then applied, and only then does
    // OnFinishPainting reset it.
    tuning->ReadDecalState();
    tuning->Apply();
  }
  OnFinishPainting();
}

void Self::OnCleanPainting() {
  if (CarTuningController* tuning = td::Alive(tuningController)) {
    tuning->ClearDecals();
    // Applying the cleared state first means the Reset in OnFinishPainting does not bring the old
    // decals back.
    tuning->Apply();
  }
  OnFinishPainting();
}

// ---- leaving ----------------------------------------------------------------------------

void Self::OnBtnExit() { GetApplication().LoadScene(Constants::MENU_SCENE); }

void Self::OnSelectLevelButtonClick() { Tarn::SceneLoader::LoadScene(TarnScene::SELECT_LEVEL, true, true); }

void Self::OnBtnMore() {
  // Without ad settings there is no address to open and the press does nothing.
  if (auto settings = Tarn::AdsSettingsV2::Instance()) td::share::Browser::OpenURL(settings->DeveloperURL());
}

void Self::OnBtnRate() {
  if (auto settings = Tarn::AdsSettingsV2::Instance()) td::share::Browser::OpenURL(settings->AppMarketURL());
}

}  // namespace game
