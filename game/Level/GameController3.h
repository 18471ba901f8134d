// SPDX-License-Identifier: MIT
#pragma once
// The level controller, on the level's main object (tagged "MAIN") beside the HUD
// controller GuiController3. It decides whether the level runs as a single-player game or
// as a multiplayer free ride, spawns the player's car from the catalogue and binds it as
// the player's car (whatever follows it - the camera, the maps, the route arrow, the HUD,
// the walking player - follows through the player's car events), pauses and resumes,
// answers the HUD buttons and runs the multiplayer entry (connect, nickname, join, spawn at
// a free spawn point).
//
// Start (when the scene's objects start):
//   finds the walking player and the route arrow, takes the catalogue; withdraws the
//   level's time scale request (so the level runs at 1 unless another request stands);
//   an empty singlePlayerSpawnPoints gets a child "0" at its own pose; with nicknameField
//   set, it shows the stored nickname. Multiplayer: connects with the multiplayer
//   settings' version, no car yet. Single player: spawns at child "spawn_pos" of
//   singlePlayerSpawnPoints (defaultSingplePlayerSpawnPoint when none is handed over;
//   child 0 for an index outside the children). Then singlePlayerContent shows only in
//   single player, multiplayerCanvas and the preloader only in multiplayer, commonCanvas
//   only in single player; the nickname entry is hidden.
//
// InitializePlayer logs "Initialize player", shows commonCanvas, creates the car of
// PlayerInfo::CurrentCar (the catalogue's first car for an unknown id) - networked in
// multiplayer - enables its Gasoline exactly when enableGasoline, sets its mass with
// dynamicMass, disables its ProfileHolder, hands the car to the level's PlayerCarBinding,
// which raises it to the car's followers (PlayerCarBinding.h), and shows the driver's hands
// for the camera's view. PlayerEnterCarNear and PlayerExitcar are that binding's GetIn and
// GetOut, and a room switch releases the car that goes with the room.
//
// Pause: in single player time stands (the time scale request PAUSE_REQUEST of
// Constants::FREEZE_TIME; another request that stands, lower or not, still counts, and
// continuing withdraws only this one) and sound is held; in multiplayer only the pause
// panel shows. The back key toggles it too. Leaving the level (Restart, Garage, Menu)
// withdraws the request and lets sound go on at once, and so does the level controller
// going away while it pauses, so a new scene never starts frozen.
//
// Multiplayer events (after the base matchmaker's handling):
//   CONNECTED, FAIL_TO_JOIN_ROOM, FAIL_TO_CREATE_ROOM  preloader off, nickname entry on
//   ROOM_JOINED          connection screens off, HUD on; after SPAWN_SETTLE_STEPS physics
//                        steps the car spawns at a free point
//   SWITCH_ROOM_STARTED  connection screens and preloader on, HUD and nickname entry off
//   DISCONNECTED         to the garage through the preloader (unless the level is being
//                        left already by Restart, Garage or Menu)
// The multiplayer spawn point is drawn uniformly among the free ones; when every point
// is occupied the one used longest ago (never used counts as longest) is taken
// (SpawnPointChooser).
//
// Siren: SirenTaked(time) gives the car its siren and (with sirenClips) a siren horn;
// with time > 0 a timer of `time` game seconds ends it. When a siren ends, the other
// pending timers are cancelled, so a stale timer never ends a later siren; a second
// pick-up during the first still ends with the earlier timer.
//
// Refuel: while enabled the controller listens to the ads manager's rewarded-video event
// and refuels the car for each watched video. OnBtnRefuel asks for a video; when the ads
// manager exists but shows none, a connection check (ConnectionCheck.h) shows the
// no-connection or the no-video dialog.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/Car/CarChildren.h"
#include "game/Flow/GameType.h"
#include "game/Level/PlayerCarBinding.h"
#include "game/Level/SpawnPointChooser.h"
#include "game/Multiplayer/PhotonMatchmakerBehaviour.h"
#include "game/Profile/ContentSettings.h"

namespace td {
class InputField;
}
namespace td::vehicle {
class CarCamera;
class CarController;
class CarEnterExit;
}  // namespace td::vehicle

namespace game {

class ContentSettings;
class GPSNavigator;
class MinimapController;
class GuiController3;
class NavigationTransform;
class PlayerController;

class GameController3 : public PhotonMatchmakerBehaviour {
  TD_TYPE(GameController3, PhotonMatchmakerBehaviour)

 public:
  static constexpr const char* SPAWN_POSITION_TAG = "spawn_pos";
  static constexpr const char* GAME_TYPE_TAG = "game_type";
  // The driver's hands among the car's children.
  static constexpr const char* HANDS_OBJECT_NAME = CarChildren::HANDS;
  // Seconds the handle highlights show after OnBtnShowHandles.
  static constexpr float SHOW_HANDLES_SECONDS = 5;
  // Physics steps the multiplayer spawn waits after joining, so that the spawn points
  // have seen the cars that were in the room already.
  static constexpr int SPAWN_SETTLE_STEPS = 3;
  // The level's request on the time scale (td::TimeScaleRequests).
  static constexpr const char* PAUSE_REQUEST = "pause";

  static void Register(td::TypeBuilder<GameController3>& t);

  // ---- scene values
  int32_t defaultSingplePlayerSpawnPoint = 0;
  td::Ref<td::Transform> singlePlayerSpawnPoints;
  // The view the route arrow measures and turns by, whose mode shows the driver's hands
  // and which the camera button cycles (it follows the car through its PlayerCarCamera).
  td::Ref<td::vehicle::CarCamera> cameraController;
  float resetCarDelaySeconds = 2;
  bool enableGasoline = false;
  // The level's maps, for whoever needs them; they follow the player's car themselves.
  td::Ref<GPSNavigator> map;
  td::Ref<MinimapController> minimap;
  bool dynamicMass = false;
  float massValue = 1500;
  std::vector<std::shared_ptr<const td::AudioClip>> sirenClips;
  GameType defaultGameType = GameType::FREE_RIDE;
  td::Ref<td::Transform> multiplayerSpawnPoints;
  td::Ref<td::GameObject> singlePlayerContent;
  td::Ref<td::GameObject> multiplayerCanvas;
  td::Ref<td::GameObject> commonCanvas;
  td::Ref<td::GameObject> nicknameUI;
  td::Ref<td::InputField> nicknameField;
  td::Ref<td::GameObject> preloader;

  // ---- runtime
  bool isPause = false;
  td::Ref<PlayerController> playerController;
  td::Ref<GuiController3> guiCtrl;
  td::Ref<NavigationTransform> navigator;
  td::Ref<td::vehicle::CarController> carController;
  td::Ref<td::vehicle::CarEnterExit> CarEnter;
  td::Ref<td::Transform> car;
  float lastResetTime = 0;  // real-time seconds of the last accepted reset press
  std::shared_ptr<const ContentSettings> contentSettings;

  // ---- offered to other parts
  // The hand-off store's "game_type" (defaultGameType when absent) is
  // MULTIPLAYER_FREE_RIDE; read afresh on every call.
  bool IsMultiplayer() const;
  td::Transform* GetPlayerCar() const { return td::Alive(car); }
  void SetPlayerCar(td::Transform* newCar) { car = newCar; }
  // false switches the running car's damage off; true changes nothing on it.
  void SetCarDamage(bool damage);
  void SetManualTransmission(bool manualTransmission);
  // 0 tilt, 1 arrow buttons, 2 steering wheel; other values change nothing.
  void SetControlType(int controlType);
  // The stored transmission and control type (Constants' keys) applied to the vehicle
  // package's settings; the stored damage is applied to each new car. Run at Start.
  void ApplyStoredDrivingOptions();
  void SirenTaked(float time);
  void SirenEnded();
  // Fills the tank (convoy mission reward).
  void OnFreightMissionComplete();
  void PlayerEnterCarNear();
  void PlayerExitcar();
  void InitializePlayer(td::Vector3 position, td::Quaternion rotation, bool isMultiplayer);
  void InitializePhotonPlayer();
  // Driver's hands shown exactly in the cockpit view.
  void UpdateHands();

  // ---- pause
  void SetPause();
  void PauseTime();
  void UnpauseTime();

  // ---- HUD buttons
  void OnBtnRestart();
  void OnBtnGarage();
  void OnBtnMenu();
  void OnBtnContinue() { SetPause(); }
  // True when the press was accepted (more than resetCarDelaySeconds of real time after
  // the last accepted one).
  bool OnBtnResetCar();
  void OnBtnChangeCam();
  void OnBtnShowHandles();
  void OnBtnEmergency();
  void OnBtnLeftLight();
  void OnBtnRightLight();
  void OnBtnFrontLight();
  void OnBtnHorn();
  void OnBtnHornUp();
  void OnBtnHornSingle();
  void OnBtnSirene();
  // -1 asks for reverse, 1 for first gear, only while the car is in first gear (index 0).
  void OnBtnChangeGear(int gear);
  void OnBtnRefuel();
  void RefuelWithCans();
  // Publishes the nickname, the car the player drives and that car's stored tuning state
  // (PlayerCarEntry: what the other players see is the car this player is shown in).
  void OnNicknameEntered();

  // ---- matchmaker
  using PhotonMatchmakerBehaviour::OnMatchmakerEvent;
  void OnMatchmakerEvent(MatchmakerEventType e, const MatchmakerEventArg& arg) override;

  // ---- engine hooks
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;

  // Siren timers still waiting.
  size_t PendingSirenTimers() const;

 private:
  td::Routine SirenTimer(float time);
  td::Routine ConnectionCheck();
  td::Routine SpawnWhenPointsKnown();
  void LeaveLevel(int buildIndex, bool markFirstRun);
  void ResumeTime();
  // Withdraws PAUSE_REQUEST; the time scale becomes what the other requests make it.
  void ReleaseTime();
  // The binding of the player's car, made from the level's camera and walking player.
  PlayerCarBinding Binding() const;
  // The catalogue entry of the car the player drives: PlayerInfo::CurrentCar, else the
  // catalogue's first car (a fresh profile has no current car); null without a catalogue.
  std::shared_ptr<const ContentSettings::CarState> PlayerCarEntry() const;
  template <class T>
  T* OnCar() const;

  std::optional<td::Event<>::Id> rewardListener_;
  std::optional<td::Event<bool>::Id> handsListener_;
  std::vector<td::RoutineHandle> sirenTimers_;
  // The multiplayer spawn point choice, remembering which point was used when.
  SpawnPointChooser spawnChooser_;
  bool leaving_ = false;
  td::RoutineHandle spawnRoutine_;
};

}  // namespace game
