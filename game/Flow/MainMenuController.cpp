// SPDX-License-Identifier: MIT
#include "game/Flow/MainMenuController.h"

#include "engine/core/Application.h"
#include "game/Ads/AdsSettings.h"
#include "game/Flow/SceneLoader.h"
#include "game/Profile/PlayerInfo.h"
#include "game/UI/ScreenKit.h"
#include "platform/share/Browser.h"

namespace game {

// Handles the main menu's buttons, whose handlers are registered here by name. Play, garage and
// free ride change scene through the preloader, the store and social buttons open a page in the
// browser, and exit shows a panel whose OK handler quits. Awake prepares the state that does not
// depend on a button: the catalogue and the first launch date.
void MainMenuController::Register(td::TypeBuilder<MainMenuController>& t) {
  t.Method("OnBtnPlay", &MainMenuController::OnBtnPlay);
  t.Method("OnBtnGarage", &MainMenuController::OnBtnGarage);
  t.Method("OnBtnFreeRide", &MainMenuController::OnBtnFreeRide);
  t.Method("OnBtnMore", &MainMenuController::OnBtnMore);
  t.Method("OnBtnRate", &MainMenuController::OnBtnRate);
  t.Method("OnBtnExit", &MainMenuController::OnBtnExit);
  t.Method("OnBtnExitOk", &MainMenuController::OnBtnExitOk);
  t.Method("OnBtnExitTryOurGames", &MainMenuController::OnBtnExitTryOurGames);
  t.Method("OnBtnVk", &MainMenuController::OnBtnVk);
  t.Method("OnBtnFb", &MainMenuController::OnBtnFb);
  t.Method("LoadingScreen", &MainMenuController::LoadingScreen);
  t.Field("playLevel", &MainMenuController::playLevel);
  t.Field("freeRideLevel", &MainMenuController::freeRideLevel);
  t.Field("garageLevel", &MainMenuController::garageLevel);
  t.Field("vkLink", &MainMenuController::vkLink);
  t.Field("fbLink", &MainMenuController::fbLink);
}

void MainMenuController::Awake() {
  // Loaded here, so that a broken catalogue shows in the log on the first menu visit rather
  // than when a level or the garage first needs it.
  contentSettings = ContentSettings::Instance();
  // Zero means no date has been recorded yet. Without this check each menu visit would overwrite
  // the first one's ticks.
  if (PlayerInfo::FirstLaunchDate() == 0) PlayerInfo::SetFirstLaunchDate(GetApplication().GetClock().UtcNowTicks());
}

// The first true sends the load through the preloader, where the second, async, is not read. The
// target is a registered field, not a constant, as it is for the garage and free ride below.
void MainMenuController::OnBtnPlay() { Tarn::SceneLoader::LoadScene(playLevel, true, true); }
void MainMenuController::OnBtnGarage() { Tarn::SceneLoader::LoadScene(garageLevel, true, true); }
void MainMenuController::OnBtnFreeRide() { Tarn::SceneLoader::LoadScene(freeRideLevel, true, true); }

namespace {
// Without the ads settings there are no store links: nothing is opened (the loader has
// logged why).
std::string StoreLink(bool developerPage) {
  // Holding the shared pointer keeps the settings alive while the URL is read. Null settings give
  // an empty link, which the button handlers pass on to OpenURL unchanged.
  auto settings = Tarn::AdsSettingsV2::Instance();
  if (!settings) return "";
  return developerPage ? settings->DeveloperURL() : settings->AppMarketURL();
}
}  // namespace

void MainMenuController::OnBtnMore() { td::share::Browser::OpenURL(StoreLink(true)); }
void MainMenuController::OnBtnRate() { td::share::Browser::OpenURL(StoreLink(false)); }

void MainMenuController::OnBtnExit() {
  ScreenKit::ShowPanel(td::Alive(exitPanel), true);
}

void MainMenuController::OnBtnExitOk() { GetApplication().Quit(); }

// Opens the same page as OnBtnRate: false selects AppMarketURL, not the developer's page.
void MainMenuController::OnBtnExitTryOurGames() {
  td::share::Browser::OpenURL(StoreLink(false));
}

void MainMenuController::OnBtnVk() { OpenSocialLink(vkLink); }
void MainMenuController::OnBtnFb() { OpenSocialLink(fbLink); }

// An unset link is logged and goes no further, so OpenURL is never called from here with an empty
// string.
void MainMenuController::OpenSocialLink(const std::string& link) {
  if (link.empty()) {
    GetApplication().GetLog().Info(NO_SOCIAL_LINK_MESSAGE);
    return;
  }
  td::share::Browser::OpenURL(link);
}

void MainMenuController::LoadingScreen() {
  // The two references are checked separately, so a menu that lacks one of the objects still gets
  // the other half of the switch.
  if (auto* panel = menuPanel.Get()) panel->SetActive(false);
  if (auto* label = loadingLbl.Get()) label->SetActive(true);
}

}  // namespace game
