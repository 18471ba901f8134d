// SPDX-License-Identifier: MIT
#pragma once
// The main menu: records the first launch date on the first visit and sends the player to
// play, the garage, free ride, the store pages or out of the game. Button handlers are
// registered by name for the scene's buttons.

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/Flow/TarnScene.h"
#include "game/Profile/ContentSettings.h"

namespace game {

class MainMenuController : public td::Behaviour {
  TD_TYPE(MainMenuController, td::Behaviour)

 public:
  static constexpr const char* NO_SOCIAL_LINK_MESSAGE = "Social Group Link not defined";

  static void Register(td::TypeBuilder<MainMenuController>& t);

  TarnScene playLevel = TarnScene::SELECT_LEVEL;
  TarnScene freeRideLevel = TarnScene::LEVEL_1;
  TarnScene garageLevel = TarnScene::GARAGE;
  std::string vkLink;  // social group pages; empty when not set
  std::string fbLink;
  td::Ref<td::GameObject> menuPanel;
  td::Ref<td::GameObject> loadingLbl;
  td::Ref<td::GameObject> exitPanel;
  td::Ref<td::GameObject> btnTryOurGames;

  // The car catalogue, loaded when the menu opens (null when it cannot be read).
  std::shared_ptr<const ContentSettings> contentSettings;

  // Loads the car catalogue; sets PlayerInfo's first launch date to now (UTC ticks) when it
  // is still 0.
  void Awake() override;

  void OnBtnPlay();
  void OnBtnGarage();
  void OnBtnFreeRide();
  void OnBtnMore();             // the developer's store page (ads settings)
  void OnBtnRate();             // this game's store page (ads settings)
  void OnBtnExit();             // shows the exit panel
  void OnBtnExitOk();           // quits
  void OnBtnExitTryOurGames();  // this game's store page
  void OnBtnVk();
  void OnBtnFb();
  void LoadingScreen();         // hides the menu panel, shows the loading label

 private:
  void OpenSocialLink(const std::string& link);
};

}  // namespace game
