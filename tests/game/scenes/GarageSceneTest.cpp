// SPDX-License-Identifier: MIT
// The garage scene as the game builds it, driven through its controls: browsing, buying
// and opening cars, colours with their locks and countdowns, the dialogs, the showroom's
// orbiting camera (also behind the menu).

#include <gtest/gtest.h>

#include <string>

#include "engine/automation/InputDriver.h"
#include "engine/core/Application.h"
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/GraphicsDeviceInfo.h"
#include "game/Ads/AdsManagerV2.h"
#include "game/Boot/Boot.h"
#include "game/Driving/OrbitCameras.h"
#include "game/Flow/TarnScene.h"
#include "game/Garage/BrushPaint.h"
#include "game/Garage/CarTuningController.h"
#include "game/Garage/GarageController2.h"
#include "game/Profile/CarStateHolder.h"
#include "game/Profile/ContentSettings.h"
#include "game/Profile/PlayerInfo.h"
#include "game/Profile/PlayerMoney.h"
#include "platform/ads/AdColonyClient.h"
#include "platform/ads/ChartboostClient.h"
#include "platform/ads/UnityAdsClient.h"
#include "platform/share/Browser.h"
#include "game/UI/ScreenKit.h"
#include "tests/game/Level/LevelContent.h"

namespace game {
namespace {

using td::ads::ShowResult;
using Lock = CarTuningController::LockType;

constexpr double FRAME = 1.0 / 60.0;
constexpr int64_t TICKS_PER_MINUTE = 600'000'000;
constexpr int64_t TICKS_PER_HOUR = 60 * TICKS_PER_MINUTE;
// The clock moves on with the frames; countdowns show whole seconds, truncated.
constexpr int64_t HALF_SECOND = 5'000'000;

bool Shown(const td::GameObject* go) { return go && go->IsActiveSelf(); }
template <class T>
bool Shown(const td::Ref<T>& ref) {
  const T* t = td::Alive(ref);
  if constexpr (std::is_same_v<T, td::GameObject>) return Shown(t);
  else return t && Shown(t->gameObject());
}

class GarageScene : public ::testing::Test {
 protected:
  GarageScene() : driver(app, FRAME) {
    app.GetService<td::share::Browser>().SetOpener(std::make_unique<td::share::RecordingUrlOpener>());
    Boot(app);
    now = *td::ParseIso8601("2026-03-01T12:00:00Z");
    app.GetClock().SetTicks(now);
    PlayerInfo::SetFirstLaunchDate(now - TICKS_PER_HOUR);
  }

  // The garage with `carId` on show (none: the profile's own choice).
  GarageController2& Open(const std::string& carId = "") {
    if (!carId.empty()) PlayerInfo::SetCurrentCar(carId);
    Tarn::AdsManagerV2::CreateManager();
    app.LoadSceneNow(Tarn::BuildIndex(TarnScene::GARAGE));
    driver.Frames(2);
    garage = app.FindObjectOfType<GarageController2>();
    EXPECT_NE(garage, nullptr);
    return *garage;
  }

  // Every ad network ready (or not), each video ending with `result`.
  void Ads(bool ready, ShowResult result) {
    auto set = [&](auto& client) {
      client.Ready().SetReady(ready);
      client.SetNextResult(result);
    };
    set(app.GetService<td::ads::UnityAdsClient>());
    set(app.GetService<td::ads::AdColonyClient>());
    set(app.GetService<td::ads::ChartboostClient>());
  }

  PlayerMoney& Money() { return *app.FindObjectOfType<PlayerMoney>(); }
  CarTuningController& Tuning() { return *td::Alive(garage->tuningController); }
  static bool Owned(const char* id) { return ContentSettings::FindCar(id)->Available(); }

  td::Application app;
  td::Application::Scope scope{app};
  td::InputDriver driver;
  int64_t now = 0;
  GarageController2* garage = nullptr;
};

TEST_F(GarageScene, FirstStartShowsTheFirstCarAndBrowsingStopsAtBothEnds) {
  GarageController2& g = Open();
  EXPECT_EQ(PlayerInfo::CurrentCar(), "car_01");
  EXPECT_EQ(g.currentCarIndex, 0);
  EXPECT_FALSE(Shown(g.btnPrevious));
  EXPECT_TRUE(Shown(g.btnNext));
  EXPECT_EQ(td::Alive(g.powerText)->text, "75");
  EXPECT_EQ(td::Alive(g.maxSpeedText)->text, "160");

  const int last = static_cast<int>(ContentSettings::Instance()->cars.size()) - 1;
  for (int i = 0; i < last; ++i) g.Next();
  driver.Frames(1);
  EXPECT_EQ(PlayerInfo::CurrentCar(), "car_06");
  EXPECT_TRUE(Shown(g.btnPrevious));
  EXPECT_FALSE(Shown(g.btnNext));
  EXPECT_EQ(td::Alive(g.powerText)->text, "200");
  // Only the car on show is out.
  int shown = 0;
  for (td::Transform* car : td::Alive(g.carContainer)->Children()) shown += car->gameObject()->IsActiveSelf();
  EXPECT_EQ(shown, 1);
}

// Lock type x owned x money: what the lock panel offers and what buying does.
TEST_F(GarageScene, BuyingFollowsTheLockTypeOwnershipAndBalance) {
  struct Case {
    const char* car;
    bool owned;
    int money;
    bool buyShown, videoShown, bought;
    int balanceAfter;
  };
  const Case cases[] = {
      {"car_01", false, 5000, false, false, false, 5000},  // NONE: always owned
      {"car_02", false, 1499, true, false, false, 1499},   // MONEY 1500, one short
      {"car_02", false, 1500, true, false, true, 0},
      {"car_02", true, 5000, true, false, false, 5000},    // owned already
      {"car_03", false, 99999, false, true, false, 99999},  // AD: no price to pay
      {"car_04", false, 3000, true, true, true, 0},        // AD_MONEY 3000
      // AD_MONEY 5000 that opens by time: the countdown only, no purchase.
      {"car_06", false, 99999, false, false, false, 99999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.car) + " money " + std::to_string(c.money));
    td::Application fresh;
    td::Application::Scope inner(fresh);
    td::InputDriver frames(fresh, FRAME);
    Boot(fresh);
    fresh.GetClock().SetTicks(now);
    PlayerInfo::SetFirstLaunchDate(now);
    if (c.owned) ContentSettings::FindCar(c.car)->SetAvailable(true);
    PlayerInfo::SetCurrentCar(c.car);
    fresh.LoadSceneNow(Tarn::BuildIndex(TarnScene::GARAGE));
    frames.Frames(2);
    auto& g = *fresh.FindObjectOfType<GarageController2>();
    auto& money = *fresh.FindObjectOfType<PlayerMoney>();
    money.SetMoney(c.money);
    const bool available = Owned(c.car);
    EXPECT_EQ(Shown(g.lockObject), !available);
    EXPECT_EQ(Shown(g.availableCarButtons), available);
    if (!available) {
      EXPECT_EQ(Shown(g.buyButton), c.buyShown);
      EXPECT_EQ(Shown(g.adsButton), c.videoShown);
    }
    // The purchase is stored before the label hears of the new balance.
    bool ownedAtLabel = false;
    money.onMoneyUpdate.AddListener([&](const std::string&) { ownedAtLabel = Owned(c.car); });
    EXPECT_EQ(g.BuyCurrentCar(), c.bought);
    frames.Frames(1);
    EXPECT_EQ(money.Money(), c.balanceAfter);
    EXPECT_EQ(ownedAtLabel, c.bought);
    if (c.bought) {
      EXPECT_TRUE(Owned(c.car));
      EXPECT_FALSE(Shown(g.lockObject));
      EXPECT_TRUE(Shown(g.availableCarButtons));
    } else {
      EXPECT_EQ(Owned(c.car), available);
    }
  }
}

TEST_F(GarageScene, ATimeLockedCarShowsItsCountdownAndOpensWhenItRunsOut) {
  // A 24 h lock with 23 h to go (and half a second, so the frames run stay within it).
  PlayerInfo::SetFirstLaunchDate(now - TICKS_PER_HOUR + HALF_SECOND);
  GarageController2& g = Open("car_06");
  driver.Frames(3);
  EXPECT_EQ(td::Alive(g.carLockTimerText)->text, "Time to unlock\n23:00:00");
  app.GetClock().SetTicks(now + 23 * TICKS_PER_HOUR - 60 * 10'000'000LL);
  driver.Frames(4);
  EXPECT_EQ(td::Alive(g.carLockTimerText)->text, "Time to unlock\n0:01:00");
  app.GetClock().SetTicks(now + 24 * TICKS_PER_HOUR);
  driver.Frames(5);
  EXPECT_TRUE(Owned("car_06"));
  EXPECT_EQ(td::Alive(g.carLockTimerText)->text, "");
  EXPECT_TRUE(Shown(g.availableCarButtons));
}

// Ten million hours in single precision land almost an hour off; the deadline is exact.
TEST_F(GarageScene, TheCarCountdownKeepsEveryHourOfALongLock) {
  ContentSettings::CarState car;
  car.unlockByTimeIgnoreLockType = true;
  car.unlockHours = 1e7f;
  PlayerInfo::SetFirstLaunchDate(now);
  EXPECT_EQ(GarageController2::CarTimerText(car.UnlockDeadlineTicks(), now), "Time to unlock\n10000000:00:00");
  EXPECT_EQ(GarageController2::CarTimerText(now - 5, now), "Time to unlock\n0:00:00");
}

TEST_F(GarageScene, AVideoCarOpensOnlyOnAWatchedVideo) {
  struct Case {
    ShowResult result;
    bool opens;
  };
  for (Case c : {Case{ShowResult::Skipped, false}, Case{ShowResult::Failed, false}, Case{ShowResult::Finished, true}}) {
    SCOPED_TRACE(td::ads::ShowResultName(c.result));
    GarageController2& g = Open("car_03");
    Ads(true, c.result);
    ASSERT_TRUE(td::Alive(g.adsButton)->Press());
    driver.Frames(3);
    EXPECT_EQ(Owned("car_03"), c.opens);
    if (!c.opens) {
      // A later video watched for something else opens nothing.
      Ads(true, ShowResult::Finished);
      g.OnApplyWatchingRewardVideo();
      driver.Frames(3);
      EXPECT_FALSE(Owned("car_03"));
    }
  }
}

// A failed video asks the probe address whether the device is online; only no answer at
// all shows the no-connection dialog.
TEST(GarageConnection, AFailedVideoShowsNoConnectionOnlyWhenTheProbeGetsNoAnswer) {
  for (bool online : {true, false}) {
    SCOPED_TRACE(online ? "online" : "offline");
    std::unique_ptr<test::OneShotHttpServer> server;
    if (online) server = std::make_unique<test::OneShotHttpServer>("204 No Content");
    test::ContentCopy content(online ? server->Url() : "http://127.0.0.1:9/");  // the discard port
    td::ApplicationOptions options;
    options.contentDir = content.Dir();
    td::Application app(options);
    td::Application::Scope scope(app);
    td::InputDriver driver(app, FRAME);
    Boot(app);
    Tarn::AdsManagerV2::CreateManager();
    PlayerInfo::SetCurrentCar("car_03");
    app.LoadSceneNow(Tarn::BuildIndex(TarnScene::GARAGE));
    driver.Frames(2);
    auto& unity = app.GetService<td::ads::UnityAdsClient>();
    unity.Ready().SetReady(true);
    unity.SetNextResult(ShowResult::Failed);
    GarageController2& g = *app.FindObjectOfType<GarageController2>();
    ASSERT_TRUE(g.OpenCurrentCarByVideo());
    auto* dialog = td::Alive(g.dialogNoConnection);
    for (int i = 0; i < 600 && !dialog->IsActiveSelf(); ++i) driver.Frames(1);
    if (online) driver.Frames(30);  // the answer has come; nothing more shows
    EXPECT_EQ(dialog->IsActiveSelf(), !online);
    EXPECT_FALSE(ContentSettings::FindCar("car_03")->Available());
  }
}

TEST_F(GarageScene, ColourButtonsCountDownTheirLocks) {
  // Body colours: 0 None, 1 Money, 2 ByAd, 3 ByTime (24 h), 4 Timed (10 min).
  PlayerInfo::SetFirstLaunchDate(now - 22 * TICKS_PER_HOUR + HALF_SECOND);
  PlayerInfo::SetLastRewardTime("car_01", 4, now - TICKS_PER_MINUTE + HALF_SECOND);
  GarageController2& g = Open("car_01");
  g.OnStartChasisPaint();
  driver.Frames(4);
  auto button = [&](int i) -> ColorButton& { return *td::Alive(g.buttons[i]); };
  EXPECT_EQ(button(3).TimeText(), "02:00:00");
  EXPECT_TRUE(button(3).IsLocked());
  EXPECT_EQ(button(4).TimeText(), "09:00");
  EXPECT_FALSE(button(4).IsLocked());
  EXPECT_FALSE(button(0).IsLocked());
  EXPECT_TRUE(button(1).IsLocked());
  EXPECT_FALSE(Shown(g.buttons[5]));  // five body colours only

  g.OnColorButtonClick(3);
  driver.Frames(4);
  EXPECT_TRUE(Shown(g.dialogTimeRemain));
  EXPECT_EQ(td::Alive(td::Alive(g.timedDialog)->timeRemainingText)->text, "02:00:00");

  // An open colour is applied and stored at once.
  g.OnColorButtonClick(4);
  EXPECT_EQ(Tuning().ColorIndex(), 4);
  EXPECT_EQ(Tuning().lastColorIndex, 4);
}

TEST_F(GarageScene, ALockedBodyColourOfACarNotOwnedIsOnlyPreviewedWhileAWheelColourOffersItsVideo) {
  GarageController2& g = Open("car_02");
  ASSERT_FALSE(Owned("car_02"));
  g.OnStartChasisPaint();
  g.OnColorButtonClick(2);  // ByAd
  driver.Frames(2);
  EXPECT_EQ(Tuning().ColorIndex(), 2);
  EXPECT_FALSE(Shown(g.dialogShowVideo));

  g.OnStartWheelPaint();
  g.OnWheelColorButtonClick(1);  // ByAd
  driver.Frames(2);
  EXPECT_EQ(Tuning().WheelColor(), 1);
  EXPECT_TRUE(Shown(g.dialogShowVideo));

  // Closing the offer returns to the last applied look and drops the offer.
  g.OnCloseDialog();
  driver.Seconds(0.3);  // the fade
  EXPECT_EQ(Tuning().ColorIndex(), 0);
  EXPECT_EQ(Tuning().WheelColor(), 0);
  EXPECT_FALSE(td::Alive(g.videoDialog)->HasAction());
  EXPECT_FALSE(Shown(g.dialogShowVideo));
}

TEST_F(GarageScene, AWatchedVideoOpensTheOfferedWheelColourAndAFailedOneDropsTheOffer) {
  GarageController2& g = Open("car_01");
  g.OnStartWheelPaint();
  g.OnWheelColorButtonClick(1);
  DialogHolder& dialog = *td::Alive(g.videoDialog);

  Ads(true, ShowResult::Failed);
  EXPECT_TRUE(dialog.OnPositiveButtonClick());
  driver.Frames(3);
  EXPECT_FALSE(PlayerInfo::IsRewardRecieved("car_01", 1));
  // Nothing is armed for the next video: one watched for fuel opens no colour.
  Ads(true, ShowResult::Finished);
  g.OnApplyWatchingRewardVideo();
  driver.Frames(3);
  EXPECT_FALSE(PlayerInfo::IsRewardRecieved("car_01", 1));

  // The offer still stands while its dialog is open: a retry that is watched opens it.
  EXPECT_TRUE(dialog.OnPositiveButtonClick());
  driver.Frames(3);
  EXPECT_TRUE(PlayerInfo::IsRewardRecieved("car_01", 1));
  EXPECT_EQ(Tuning().lastWheelColor, 1);
  EXPECT_FALSE(td::Alive(g.buttons[1])->IsLocked());
}

TEST_F(GarageScene, TintAndPlateArePreviewedUntilApplied) {
  GarageController2& g = Open("car_01");
  g.SetToneValue(0.8f);
  g.OnCarNumberChanged("ABC 12");
  EXPECT_FLOAT_EQ(Tuning().ToneValue(), 0.8f);
  EXPECT_EQ(Tuning().Number(), "ABC 12");
  EXPECT_NE(Tuning().lastNumber, "ABC 12");
  g.OnCarNumberSaved("ABC 12");
  EXPECT_EQ(Tuning().lastNumber, "ABC 12");
  EXPECT_FLOAT_EQ(Tuning().lastToneValue, 0.8f);
}

TEST_F(GarageScene, AnUnsuitableGraphicsDeviceHidesThePaintButton) {
  for (auto type : {td::GraphicsDeviceType::SOFTWARE, td::GraphicsDeviceType::OPENGL_ES2}) {
    app.GetService<td::GraphicsDeviceInfo>().graphicsDeviceType = type;
    GarageController2& g = Open("car_01");
    EXPECT_EQ(Shown(g.paintButtons.front()), type != td::GraphicsDeviceType::OPENGL_ES2);
  }
  const std::string info = GarageController2::DebugInfo(td::GraphicsDeviceInfo());
  EXPECT_EQ(info.substr(0, info.find('\n', info.find('\n') + 1)),
            "type: Software\nversion: towndrive software rasteriser 1.0");
  EXPECT_NE(info.find("\nShadows: False\nDrawcall instancing: False\nGraphics device vendor: towndrive"),
            std::string::npos);
}

// A tap on the car stamps the brush; a tap on a control over the car is the control's, and
// stamps nothing behind it.
TEST_F(GarageScene, APaintStrokeIsATapOnTheCarNotOnAButtonOverIt) {
  Open("car_01");
  ASSERT_TRUE(driver.Press("MainCanvas/CarButtons/BtnPaint") == td::PressResult::PRESSED);
  ASSERT_TRUE(driver.Press("PaintCanvas/Studio/CategoriesView/Categories/Category1") == td::PressResult::PRESSED);
  ASSERT_TRUE(driver.Press("PaintCanvas/BtnViewLeft") == td::PressResult::PRESSED);
  driver.Frames(2);
  auto* painter = app.FindObjectOfType<BrushPaint>();
  ASSERT_NE(painter, nullptr);
  const td::Vector2 onTheCar(640, 380);
  driver.Tap(onTheCar);
  driver.Frames(2);
  ASSERT_EQ(painter->StampCount(), 1) << "a tap on the car stamps";
  td::GameObject* canvas = app.FindObjectByName("PaintCanvas");
  ASSERT_NE(canvas, nullptr);
  ScreenKit(app).Button(canvas, "OverTheCar", {440, 200, 400, 320}, "Over");
  driver.Tap(onTheCar);
  driver.Frames(2);
  EXPECT_EQ(painter->StampCount(), 1) << "the button's tap is not a stroke";
}

// The showroom camera: a drag on the view turns it round the car and a pinch zooms, then
// it turns by itself again; a drag that starts on a control is the control's.
TEST_F(GarageScene, ADragOnTheShowroomOrbitsTheCarAndItIdlesAgainAfterTheDelay) {
  Open("car_01");
  auto* orbit = app.FindObjectOfType<MouseOrbitImproved>();
  ASSERT_NE(orbit, nullptr);
  float yaw = orbit->targetX;
  driver.Frames(10);
  EXPECT_GT(orbit->targetX, yaw) << "the view turns by itself";
  EXPECT_FALSE(orbit->isManualRotate);

  yaw = orbit->targetX;
  driver.Drag({150, 300}, {350, 300}, 0.5);
  EXPECT_TRUE(orbit->isManualRotate);
  // One degree a pixel; the first pixels before the drag threshold do not count.
  EXPECT_NEAR(orbit->targetX - yaw, 200, 15);
  const float dragged = orbit->targetX;
  driver.Seconds(4);
  EXPECT_FLOAT_EQ(orbit->targetX, dragged) << "no idle turn within the delay";
  td::Transform* pivot = td::Alive(orbit->target);
  ASSERT_NE(pivot, nullptr);
  EXPECT_NEAR(td::Vector3::Distance(orbit->transform()->GetPosition(), pivot->GetPosition()), orbit->distance, 1e-3f);
  driver.Seconds(1.5);
  EXPECT_FALSE(orbit->isManualRotate);
  EXPECT_GT(orbit->targetX, dragged);

  const float near = orbit->distance;
  driver.Pinch({640, 560}, 100, 600, 0.5);
  EXPECT_FLOAT_EQ(orbit->distance, orbit->maxDistance) << "a long spread stops at the far end";
  driver.Pinch({640, 560}, 600, 100, 0.5);
  EXPECT_LT(orbit->distance, near);
  EXPECT_GE(orbit->distance, orbit->minDistance);

  // The tint slider takes a drag begun on it; the view stays where it was.
  driver.Seconds(6);
  yaw = orbit->targetX;
  const float tint = td::Alive(garage->toneSlider)->GetValue();
  driver.Drag({1040, 550}, {1220, 550}, 0.3);
  EXPECT_FALSE(orbit->isManualRotate);
  EXPECT_NE(td::Alive(garage->toneSlider)->GetValue(), tint);
}

// Each paint view turns the camera to that side of the car and holds it there: no idle turn
// and no orbit from a brush stroke while painting.
TEST_F(GarageScene, ThePaintViewsSetTheOrbitsAngleAndStrokesDoNotTurnIt) {
  Open("car_01");
  ASSERT_TRUE(driver.Press("MainCanvas/CarButtons/BtnPaint") == td::PressResult::PRESSED);
  auto* orbit = app.FindObjectOfType<MouseOrbitImproved>();
  ASSERT_NE(orbit, nullptr);
  td::Transform* pivot = td::Alive(orbit->target);
  ASSERT_NE(pivot, nullptr);
  const struct {
    const char* button;
    float yaw;
  } views[] = {{"BtnViewFront", 180}, {"BtnViewRight", -90}, {"BtnViewBack", 0}, {"BtnViewLeft", 90}};
  for (const auto& v : views) {
    SCOPED_TRACE(v.button);
    ASSERT_TRUE(driver.Press(std::string("PaintCanvas/") + v.button) == td::PressResult::PRESSED);
    driver.Seconds(1);
    const td::Vector3 expected =
        pivot->GetPosition() + td::Quaternion::Euler(10, v.yaw, 0) * td::Vector3(0, 0, -orbit->distance);
    EXPECT_LT(td::Vector3::Distance(orbit->transform()->GetPosition(), expected), 0.05f);
  }
  ASSERT_TRUE(driver.Press("PaintCanvas/Studio/CategoriesView/Categories/Category1") == td::PressResult::PRESSED);
  const float yaw = orbit->targetX;
  const float pitch = orbit->targetY;
  driver.Drag({920, 380}, {1100, 420}, 0.3);
  driver.Frames(30);
  EXPECT_FLOAT_EQ(orbit->targetX, yaw);
  EXPECT_FLOAT_EQ(orbit->targetY, pitch);
  ASSERT_TRUE(driver.Press("PaintCanvas/BtnCancel") == td::PressResult::PRESSED);
  driver.Frames(10);
  EXPECT_GT(orbit->targetX, yaw) << "back in the showroom the view turns by itself again";
}

// Behind the menu the player's current car stands in the showroom with the camera idling
// round it; a drag over the menu is for its buttons and never turns the view.
TEST_F(GarageScene, TheMenuShowsTheCurrentCarWithTheCameraIdlingRoundIt) {
  ContentSettings::FindCar("car_02")->SetAvailable(true);
  PlayerInfo::SetCurrentCar("car_02");
  app.LoadSceneNow(Tarn::BuildIndex(TarnScene::MENU));
  driver.Frames(2);
  td::GameObject* container = app.FindObjectByName("CarContainer");
  ASSERT_NE(container, nullptr);
  const auto cars = container->transform()->Children();
  ASSERT_EQ(cars.size(), 1u);
  auto* holder = cars.front()->gameObject()->GetComponent<CarStateHolder>();
  ASSERT_TRUE(holder && holder->state);
  EXPECT_EQ(holder->state->id, "car_02");
  EXPECT_TRUE(cars.front()->gameObject()->IsActiveInHierarchy());

  auto* orbit = app.FindObjectOfType<MouseOrbitImproved>();
  ASSERT_NE(orbit, nullptr);
  const float yaw = orbit->targetX;
  driver.Drag({200, 300}, {400, 300}, 0.3);
  EXPECT_FALSE(orbit->isManualRotate);
  EXPECT_GT(orbit->targetX, yaw) << "the view kept turning by itself";
  EXPECT_EQ(app.GetActiveScene().name, "Menu");
}

TEST_F(GarageScene, ExitLeadsToTheMenuAndDriveToLevelSelectionThroughThePreloader) {
  Open("car_01").OnBtnExit();
  driver.Frames(2);
  EXPECT_EQ(app.GetActiveScene().name, "Menu");
  Open("car_01").OnSelectLevelButtonClick();
  driver.Frames(2);
  EXPECT_EQ(app.GetActiveScene().name, "Preview");
}

}  // namespace
}  // namespace game
