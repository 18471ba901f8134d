// SPDX-License-Identifier: MIT
#pragma once
// The garage: one catalogue car on show at a time, its stats, its price or lock, buying
// it with money or opening it by a rewarded video, and its look (body and wheel colours
// with their locks and countdowns, glass tint, plate, free-hand paint) through the car's
// CarTuningController: Set... previews, Apply stores, Reset returns to the last applied
// look.
//
// Catalogue cars are browsed in catalogue order; each is a garage model under
// carContainer, created at start and hidden, and shown (its stored look reloaded) when
// browsed to. The car on show is the profile's current car, so it is the car driven next.
//
// Locks of a car (LockType): MONEY shows the buy button, AD the video button, AD_MONEY
// both. A car that opens by time (unlockByTimeIgnoreLockType) shows its countdown
// "Time to unlock\n{0}:{1:00}:{2:00}" instead and can be neither bought nor opened by
// video: the time opens it anyway. A purchase is stored before the money label changes.
//
// Countdowns (the car's, the colour buttons') are routines that step every three frame
// durations; leaving the paint screen stops them. A failed rewarded video runs the
// connection check, which shows dialogNoConnection when the probe address cannot be
// reached.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/GraphicsDeviceInfo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/Garage/BrushPaint.h"
#include "game/Garage/ColorButton.h"
#include "game/Garage/DialogHolder.h"
#include "game/Garage/CarTuningController.h"
#include "game/Profile/ContentSettings.h"

namespace game {

class PlayerMoney;

class GarageController2 : public td::Behaviour {
  TD_TYPE(GarageController2, td::Behaviour)

 public:
  enum class PaintType { CHASIS = 0, WHEEL = 1 };

  static constexpr const char* CAR_TIMER_FORMAT = "Time to unlock\n{0}:{1:00}:{2:00}";
  static constexpr const char* OPEN_TIMER_FORMAT = "{0:00}:{1:00}";
  static constexpr const char* LOCK_TIMER_FORMAT = "{0:00}:{1:00}:{2:00}";
  static constexpr const char* DEBUG_INFO_FORMAT =
      "type: {0}\nversion: {1}\nRenderTextures support: {2}\nMulti thread: {3}\nShader level: {4}\n"
      "Copy textures: {5}\nRender target count: {6}\nShadows: {7}\nDrawcall instancing: {8}\n"
      "Graphics device vendor: {9}";
  // Countdowns step every this many frame durations.
  static constexpr float COUNTDOWN_FRAMES = 3;

  static void Register(td::TypeBuilder<GarageController2>& t);

  // ---- scene references -------------------------------------------------------------
  td::Ref<td::GameObject> dialogNoConnection, dialogNoVideo, dialogShowVideo, dialogTimeRemain;
  td::Ref<td::GameObject> btnNext, btnPrevious;
  td::Ref<td::Transform> colorButtons;
  td::Ref<td::Button> buyButton;
  td::Ref<td::Text> priceText;
  td::Ref<td::Button> adsButton;
  td::Ref<td::GameObject> availableCarButtons;
  td::Ref<td::GameObject> lockObject;
  td::Ref<td::Text> carLockTimerText;
  td::Ref<td::Slider> toneSlider;
  td::Ref<td::GameObject> mainCanvas, paintCanvas;
  td::Ref<td::Transform> carContainer;
  td::Ref<td::InputField> numberField;
  td::Ref<BrushPaint> painter;
  td::Ref<td::Text> powerText, maxSpeedText;
  td::Ref<td::Text> updateText;
  bool showDebugInfo = false;
  std::vector<td::Ref<td::GameObject>> paintButtons;
  std::vector<td::GraphicsDeviceType> badGraphicDeviceTypes;

  // ---- state --------------------------------------------------------------------------
  int currentCarIndex = 0;
  std::string currentCarId;
  td::Ref<td::GameObject> currentCar;
  td::Ref<CarTuningController> tuningController;
  std::vector<td::Ref<ColorButton>> buttons;
  td::Ref<TimeDialogHolder> timedDialog;
  td::Ref<DialogHolder> videoDialog;
  int64_t firstLaunchDate = 0;
  std::shared_ptr<const ContentSettings> contentSettings;
  PaintType paintType = PaintType::CHASIS;
  // Raised when another car is shown or the car on show becomes owned (the part tuning
  // follows it).
  td::Event<td::GameObject*> onCarShown;

  // ---- bound to the garage's controls ---------------------------------------------------
  void Next();
  void Previous();
  void OnBtnExit();
  void OnSelectLevelButtonClick();
  void OnStartChasisPaint();
  void OnStartWheelPaint();
  void SetToneValue(float value);
  void OnApplyTuningState();
  void OnCloseDialog();
  void OnApplyWatchingRewardVideo();
  void OnCarNumberChanged(const std::string& text);
  void OnCarNumberSaved(const std::string& text);
  void OnStartPainting();
  void OnFinishPainting();
  void OnApplyPainting();
  void OnCleanPainting();
  void OpenedTimeColor(int colorNum);
  void OnBtnMore();
  void OnBtnRate();
  void UpdateButtons();

  // ---- what the buttons wire themselves to --------------------------------------------
  void OnOpenPaintMenu();
  void OnColorButtonClick(int index);
  void OnWheelColorButtonClick(int index);
  void UpdateColors(PaintType type);
  void UpdateColorButtons();
  // With a colour: it becomes the dialog's; without: the dialog's colour is refreshed.
  void UpdateTimeRemainDialog(const CarTuningController::ColorState* state);
  int64_t GetRemainingTime(const CarTuningController::ColorState* colorState, int index) const;
  void UpdateCurrentCar();
  void LoadCars();
  // Buying the car on show with money: false (nothing changes) when it is owned, opens by
  // time, is not sold for money or the balance is short.
  bool BuyCurrentCar();
  // Opening the car on show by a rewarded video: false when no video could be started.
  bool OpenCurrentCarByVideo();

  // The catalogue entry of the car on show; null without one.
  std::shared_ptr<const ContentSettings::CarState> CurrentState() const;
  // The text the car countdown shows at `now` for a car that opens at `deadline`.
  static std::string CarTimerText(int64_t deadlineTicks, int64_t nowTicks);
  // The debug text for a device.
  static std::string DebugInfo(const td::GraphicsDeviceInfo& device);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  PlayerMoney* Money() const;
  void HideCurrentCar();
  void ShowBrowsedCar(int index);
  void UpdateButtonsAtEndOfFrame();
  void StartColorCountdown();
  void StopCountdowns();
  void OnVideoFailed();
  td::Routine UpdateButtonsLater();
  td::Routine CarCountdown();
  td::Routine ColorCountdown();
  td::Routine ConnectionCheck();
  bool ColorClick(int index, PaintType type);

  td::RoutineHandle carCountdown_;
  td::RoutineHandle colorCountdown_;
  std::optional<td::Event<>::Id> failListener_;
  bool started_ = false;
  td::Ref<td::GameObject> announcedCar_;
  bool announcedAvailable_ = false;
  std::map<std::string, float> topSpeeds_;  // km/h by car id, read once per garage
};

}  // namespace game
