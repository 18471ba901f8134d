// SPDX-License-Identifier: MIT
#include "game/Level/GameController3.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/TimeScaleRequests.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/web/WebClient.h"
#include "game/Ads/AdsManagerV2.h"
#include "game/Car/DriverHands.h"
#include "game/Car/Gasoline.h"
#include "game/Car/Horn.h"
#include "game/Car/Siren.h"
#include "game/Flow/SceneLoader.h"
#include "game/Flow/SceneTransaction.h"
#include "game/Flow/Tutorial.h"
#include "game/Flow/ConnectionCheck.h"
#include "game/Level/GuiController3.h"
#include "game/Level/PlayerCarBinding.h"
#include "game/Level/PlayerController.h"
#include "game/Level/SpawnPointController.h"
#include "game/Multiplayer/MultiplayerSettings.h"
#include "game/Multiplayer/PhotonMatchmaker.h"
#include "game/Multiplayer/ProfileHolder.h"
#include "game/Navigation/GPSNavigator.h"
#include "game/Navigation/MinimapController.h"
#include "game/Navigation/NavigationTransform.h"
#include "game/Profile/Constants.h"
#include "game/Profile/ContentSettings.h"
#include "game/Profile/HashedKey.h"
#include "game/Profile/PlayerInfo.h"
#include "game/Profile/PlayerPrefs.h"
#include "game/Profile/TuningStateText.h"
#include "game/UI/ScreenKit.h"
#include "platform/network/Network.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CarEnterExit.h"
#include "platform/vehicle/VehicleSettings.h"

namespace game {
namespace {

using td::vehicle::CarController;
using td::vehicle::IndicatorsOn;

using td::Show;

// Runs a level: applies the stored driving options, creates the player's car at a spawn point, and
// passes HUD presses on to that car and its components. Single player spawns the car straight from
// Start. Multiplayer connects, waits for a nickname, joins a room, lets a few physics steps pass
// and then spawns, through the same InitializePlayer. The car references set there are shared by
// the button handlers, which have to cope with their being empty until then. The garage, menu and
// restart buttons leave through LeaveLevel, whose leaving_ flag keeps the resulting disconnection
// from loading a second scene.
std::string MultiplayerVersion() {
  auto settings = MultiplayerSettings::Instance();
  return settings ? settings->version : MultiplayerSettings().version;
}

// Without a settings instance the limit comes from a default-constructed MultiplayerSettings, as
// the version does above, so joining a room never depends on the instance being there.
uint8_t MaxPlayersInRoom() {
  auto settings = MultiplayerSettings::Instance();
  return settings ? settings->maxPlayersInRoom : MultiplayerSettings().maxPlayersInRoom;
}

}  // namespace

void GameController3::Register(td::TypeBuilder<GameController3>& t) {
  t.Method("OnBtnRestart", &GameController3::OnBtnRestart);
  t.Method("OnBtnGarage", &GameController3::OnBtnGarage);
  t.Method("OnBtnMenu", &GameController3::OnBtnMenu);
  t.Method("OnBtnContinue", &GameController3::OnBtnContinue);
  t.Method("OnBtnResetCar", &GameController3::OnBtnResetCar);
  t.Method("OnBtnChangeCam", &GameController3::OnBtnChangeCam);
  t.Method("OnBtnShowHandles", &GameController3::OnBtnShowHandles);
  t.Method("OnBtnEmergency", &GameController3::OnBtnEmergency);
  t.Method("OnBtnLeftLight", &GameController3::OnBtnLeftLight);
  t.Method("OnBtnRightLight", &GameController3::OnBtnRightLight);
  t.Method("OnBtnFrontLight", &GameController3::OnBtnFrontLight);
  t.Method("OnBtnHorn", &GameController3::OnBtnHorn);
  t.Method("OnBtnHornUp", &GameController3::OnBtnHornUp);
  t.Method("OnBtnHornSingle", &GameController3::OnBtnHornSingle);
  t.Method("OnBtnSirene", &GameController3::OnBtnSirene);
  t.Method("OnBtnChangeGear", &GameController3::OnBtnChangeGear);
  t.Method("OnBtnRefuel", &GameController3::OnBtnRefuel);
  t.Method("RefuelWithCans", &GameController3::RefuelWithCans);
  t.Method("OnNicknameEntered", &GameController3::OnNicknameEntered);
  t.Method("SetPause", &GameController3::SetPause);
  t.Method("SetCarDamage", &GameController3::SetCarDamage);
  t.Method("SetManualTransmission", &GameController3::SetManualTransmission);
  t.Method("SetControlType", &GameController3::SetControlType);
  t.Method("SirenTaked", &GameController3::SirenTaked);
  t.Method("SirenEnded", &GameController3::SirenEnded);
  t.Method("OnFreightMissionComplete", &GameController3::OnFreightMissionComplete);
  t.Method("PlayerEnterCarNear", &GameController3::PlayerEnterCarNear);
  t.Method("PlayerExitcar", &GameController3::PlayerExitcar);
  t.Method("UpdateHands", &GameController3::UpdateHands);
  t.Field("defaultSingplePlayerSpawnPoint", &GameController3::defaultSingplePlayerSpawnPoint);
  t.Field("resetCarDelaySeconds", &GameController3::resetCarDelaySeconds);
  t.Field("enableGasoline", &GameController3::enableGasoline);
  t.Field("dynamicMass", &GameController3::dynamicMass);
  t.Field("massValue", &GameController3::massValue);
  t.Field("defaultGameType", &GameController3::defaultGameType);
  t.Field("isPause", &GameController3::isPause);
  t.Field("lastResetTime", &GameController3::lastResetTime);
  t.Property("IsMultiplayer", [](const GameController3& g) { return g.IsMultiplayer(); });
  t.Property("car", [](const GameController3& g) { return static_cast<td::Object*>(g.GetPlayerCar()); });
  t.Property("carName", [](const GameController3& g) {
    td::Transform* c = g.GetPlayerCar();
    return c ? c->GetName() : std::string();
  });
  // The player car's heading in degrees (0 along +z, 90 along +x), for scenarios.
  t.Property("carHeading", [](const GameController3& g) {
    td::Transform* c = g.GetPlayerCar();
    if (!c) return 0.0f;
    td::Vector3 f = c->GetForward();
    // x goes first so that the angle is measured from +z towards +x. atan2 gives -180 to 180, and
    // the next line moves the negative half up: a car facing -x comes out as -90 and is reported
    // as 270.
    float yaw = std::atan2(f.x, f.z) * 57.29578f;
    return yaw < 0 ? yaw + 360 : yaw;
  });
  t.Property("isPlayerIn", [](const GameController3& g) {
    td::vehicle::CarEnterExit* e = td::Alive(g.CarEnter);
    return e && e->isPlayerIn;
  });
}

// ---- queries ------------------------------------------------------------------------------

bool GameController3::IsMultiplayer() const {
  // Asked anew on each call, with defaultGameType as the fallback handed to the transaction.
  // Nothing here caches the mode, so pausing, leaving and spawning all follow the transaction's
  // current value.
  return SceneTransaction::Instance().Get<GameType>(GAME_TYPE_TAG, defaultGameType) == GameType::MULTIPLAYER_FREE_RIDE;
}

// Looks the component up on every call instead of keeping it, so the handlers follow a car that is
// replaced after a room switch. nullptr means either no car or no such component, and callers have
// to test for it.
template <class T>
T* GameController3::OnCar() const {
  td::Transform* c = GetPlayerCar();
  return c ? c->gameObject()->GetComponentInChildren<T>(true) : nullptr;
}

// Counts running timers only, since finished handles stay in the list until the next timed pick-up
// or SirenEnded removes them; the list's size could be too high.
size_t GameController3::PendingSirenTimers() const {
  size_t n = 0;
  for (const auto& h : sirenTimers_) n += h.IsRunning() ? 1 : 0;
  return n;
}

// ---- life cycle ---------------------------------------------------------------------------

void GameController3::OnEnable() {
  PhotonMatchmakerBehaviour::OnEnable();
  // The callbacks hold a Ref and test it with Alive, so a call that comes after this object is
  // gone does nothing.
  td::Ref<GameController3> self(this);
  rewardListener_ = AdsManagerV2::onRewardWatched().AddListener([self] {
    if (GameController3* me = td::Alive(self))
      if (auto* gasoline = me->OnCar<Gasoline>()) gasoline->FuelReward();
  });
  handsListener_ = DriverHands::AddListener([self](bool) {
    if (GameController3* me = td::Alive(self)) me->UpdateHands();
  });
}

void GameController3::OnDisable() {
  // Each enable adds its own listeners, so each disable has to remove them; otherwise one watched
  // video would call FuelReward once for every earlier enable. Resetting the handles keeps a
  // repeated disable from removing the same listener twice.
  if (rewardListener_) AdsManagerV2::onRewardWatched().RemoveListener(*rewardListener_);
  rewardListener_.reset();
  if (handsListener_) DriverHands::RemoveListener(*handsListener_);
  handsListener_.reset();
  PhotonMatchmakerBehaviour::OnDisable();
}

void GameController3::OnDestroy() {
  // Going away while paused (a scene loaded past the HUD's buttons) must not leave the next
  // scene frozen; without a standing pause the time scale is left as it is.
  auto* requests = GetApplication().FindService<td::TimeScaleRequests>();
  // ResumeTime rather than ReleaseTime, because PauseTime stopped the audio listener along with
  // the clock and both have to come back.
  if (requests && requests->Find(PAUSE_REQUEST)) ResumeTime();
  PhotonMatchmakerBehaviour::OnDestroy();
}

void GameController3::Start() {
  td::Application& app = GetApplication();
  playerController = PlayerController::FindIn(app);
  navigator = app.FindObjectOfType<NavigationTransform>();
  contentSettings = ContentSettings::Instance();
  // Taken again when the car spawns; taken here too so that the pause panel works before
  // a multiplayer car exists.
  guiCtrl = GetComponent<GuiController3>();
  // A level starts running, whatever a level before it left behind.
  ReleaseTime();
  // Has to follow the guiCtrl lookup: SetManualTransmission shows or hides the gear button through
  // it, and would skip the button without a word if it were still empty.
  ApplyStoredDrivingOptions();

  // An empty container gets one child at its own pose, so the fall back to index 0 below has a
  // point to return.
  if (td::Transform* points = singlePlayerSpawnPoints.Get(); points && points->GetChildCount() == 0) {
    td::GameObject* only = app.CreateGameObject("0", points);
    only->transform()->SetLocalPosition(td::Vector3::Zero());
    only->transform()->SetLocalRotation(td::Quaternion::Identity());
  }

  bool mp = IsMultiplayer();
  if (td::InputField* field = nicknameField.Get()) field->SetText(PlayerInfo::Nickname());

  if (mp) {
    Connect(MultiplayerVersion());
  } else if (td::Transform* points = singlePlayerSpawnPoints.Get()) {
    int32_t index = SceneTransaction::Instance().GetInt(SPAWN_POSITION_TAG, defaultSingplePlayerSpawnPoint);
    // Covers a stored index meant for another level as well as a bad default: with three points, 0
    // to 2 are kept, while 3 or -1 becomes 0.
    if (index < 0 || index >= points->GetChildCount()) index = 0;
    td::Transform* point = points->GetChild(index);
    InitializePlayer(point->GetPosition(), point->GetRotation(), false);
  } else {
    app.GetLog().Warning("GameController3: no single-player spawn points; the car starts at the level controller");
    InitializePlayer(transform()->GetPosition(), transform()->GetRotation(), false);
  }

  Show(singlePlayerContent, !mp);
  Show(multiplayerCanvas, mp);
  Show(commonCanvas, !mp);
  // The preloader stays until the matchmaker reports a connection or a failed join, when
  // OnMatchmakerEvent replaces it with the nickname panel.
  if (mp) Show(preloader, true);
  Show(nicknameUI, false);
}

void GameController3::Update() {
  if (GetApplication().GetInput().GetKeyDown(td::KeyCode::Escape)) SetPause();
  // On a keyboard, H is the horn button: it sounds while held.
  if (GetApplication().GetInput().GetKeyDown(td::KeyCode::H)) OnBtnHorn();
  if (GetApplication().GetInput().GetKeyUp(td::KeyCode::H)) OnBtnHornUp();
  if (GuiController3* gui = td::Alive(guiCtrl)) {
    // Without a living car the condition is false, so the reset button is hidden until a car is
    // bound.
    CarController* c = td::Alive(carController);
    // The package's speed as it reports it: signed, so the button also shows while reversing.
    Show(gui->resetBtn, c && c->speed < 1.0f);
  }
}

// ---- the player's car -----------------------------------------------------------------------

void GameController3::InitializePlayer(td::Vector3 position, td::Quaternion rotation, bool isMultiplayer) {
  // Both game modes end up here. When the catalogue has no car or the model cannot be created, the
  // method returns before binding, so the car references keep their previous values and the level
  // goes on.
  td::Application& app = GetApplication();
  app.GetLog().Info("Initialize player");
  Show(commonCanvas, true);

  std::shared_ptr<const ContentSettings::CarState> entry = PlayerCarEntry();
  if (!entry) {
    app.GetLog().Error("GameController3: the catalogue has no car; the level runs without one");
    return;
  }
  td::GameObject* model = isMultiplayer ? entry->InstantiateMultiplayerModel(position, rotation, 0)
                                        : entry->InstantiateGameModel(position, rotation);
  if (!model) {
    app.GetLog().Error("GameController3: the car " + entry->id + " could not be created");
    return;
  }

  if (auto* gasoline = model->GetComponentInChildren<Gasoline>(true)) gasoline->SetEnabled(enableGasoline);
  if (dynamicMass)
    if (auto* body = model->GetComponent<td::Rigidbody>()) body->SetMass(massValue);

  if (auto* card = model->GetComponentInChildren<ProfileHolder>(true)) card->SetEnabled(false);

  guiCtrl = GetComponent<GuiController3>();
  // Binding comes before the last two steps, which work on its results: SetCarDamage needs
  // carController, and UpdateHands needs the car.
  PlayerCar bound = Binding().Bind(*model);
  car = bound.root;
  carController = bound.controller;
  CarEnter = bound.enterExit;
  // Damage stays on only when exactly 1 is stored; with nothing stored the default 0 switches it
  // off. With 1 the car keeps the setting its model came with.
  if (PlayerPrefs::GetInt(Constants::CAR_DAMAGE_PREF, 0) != 1) SetCarDamage(false);
  UpdateHands();
}

// Null until Start has fetched the content settings, or when the catalogue offers no car.
// InitializePlayer and OnNicknameEntered both ask here, so the car announced to the room and the
// car spawned are chosen by the same rule.
std::shared_ptr<const ContentSettings::CarState> GameController3::PlayerCarEntry() const {
  if (!contentSettings) return nullptr;
  auto entry = contentSettings->CurrentCarOrFirst();
  return entry;
}

// Built for each use from the camera and walking player alive at that moment, so no binding
// outlives them. Either pointer may be null.
PlayerCarBinding GameController3::Binding() const {
  return PlayerCarBinding(td::Alive(cameraController), td::Alive(playerController));
}

// Hands are shown only in the first-person view, and a missing camera counts as another view. The
// result is not kept up to date by itself: call this after anything that changes the car or the
// camera mode, as InitializePlayer, OnBtnChangeCam and the DriverHands listener do.
void GameController3::UpdateHands() {
  td::vehicle::CarCamera* camera = td::Alive(cameraController);
  DriverHands::ShowFor(GetPlayerCar(), camera && camera->cameraMode == td::vehicle::CameraMode::FPS);
}

void GameController3::PlayerEnterCarNear() { Binding().GetIn(); }

void GameController3::PlayerExitcar() { Binding().GetOut(); }

// ---- options ------------------------------------------------------------------------------

void GameController3::ApplyStoredDrivingOptions() {
  // The HUD carries on-screen controls; the keyboard is read in every mode as well.
  td::vehicle::VehicleSettings::Instance().controllerType = td::vehicle::ControllerType::MOBILE;
  // Only a stored 1 means manual; a missing or different value gives automatic.
  SetManualTransmission(PlayerPrefs::GetInt(Constants::TRANSMISSION_PREF, 0) == 1);
  // SetControlType ignores numbers it does not know, which would leave the shared settings as the
  // previous level had them. The clamp makes sure one mode is applied: a stored 7 becomes 2 and -1
  // becomes 0.
  SetControlType(std::clamp(PlayerPrefs::GetInt(Constants::CONTROL_TYPE_PREF, 0), 0, 2));
}

// Works in one direction: false switches damage off on the current car, while true leaves that car
// as it is. A car spawned later goes by the stored option instead.
void GameController3::SetCarDamage(bool damage) {
  if (CarController* c = td::Alive(carController); c && !damage) c->SetUseDamage(false);
}

// automaticReverse is the opposite of the argument: with a manual gearbox the driver picks reverse
// with the gear button, so the button is shown exactly then. The setting is applied even when
// there is no GUI controller.
void GameController3::SetManualTransmission(bool manualTransmission) {
  td::vehicle::VehicleSettings::Instance().automaticReverse = !manualTransmission;
  if (GuiController3* gui = td::Alive(guiCtrl))
    if (td::Image* gears = gui->btnGears.Get()) gears->gameObject()->SetActive(manualTransmission);
}

// 0 steers by tilting the device, 2 by the on-screen wheel, and 1 by neither. Each case writes
// both flags, because the settings object is shared and a flag left over from the previous mode
// would keep two kinds of steering on. Other numbers change nothing.
void GameController3::SetControlType(int controlType) {
  auto& settings = td::vehicle::VehicleSettings::Instance();
  switch (controlType) {
    case 0:
      settings.accelerometerSteering = true;
      settings.steeringWheelSteering = false;
      break;
    case 1:
      settings.accelerometerSteering = false;
      settings.steeringWheelSteering = false;
      break;
    case 2:
      settings.accelerometerSteering = false;
      settings.steeringWheelSteering = true;
      break;
    default:
      break;
  }
}

// ---- siren --------------------------------------------------------------------------------

void GameController3::SirenTaked(float time) {
  if (GuiController3* gui = td::Alive(guiCtrl)) Show(gui->sirenBtn, true);
  if (Siren* siren = OnCar<Siren>()) siren->Spawn();
  // With no clips there is nothing to index, so the horn keeps the sound it has.
  if (!sirenClips.empty())
    if (Horn* horn = OnCar<Horn>()) {
      int pick = GetApplication().GetRandom().Range(0, static_cast<int>(sirenClips.size()));
      horn->SetCustomHorn(sirenClips[static_cast<size_t>(pick)]);
    }
  // A time of zero or less starts no timer, and the siren then stays until SirenEnded is called
  // from elsewhere. Finished handles are dropped first so that the list does not grow with every
  // pick-up.
  if (time > 0) {
    std::erase_if(sirenTimers_, [](const td::RoutineHandle& h) { return !h.IsRunning(); });
    sirenTimers_.push_back(StartRoutine(SirenTimer(time)));
  }
}

td::Routine GameController3::SirenTimer(float time) {
  co_await td::Seconds(time);
  SirenEnded();
}

void GameController3::SirenEnded() {
  // The siren is gone: timers of earlier pick-ups must not end a later one.
  std::vector<td::RoutineHandle> timers = std::move(sirenTimers_);
  // A moved-from vector is valid but its contents are unspecified; clearing it makes sure the next
  // pick-up starts from an empty list.
  sirenTimers_.clear();
  // Example: a 30-second siren is ended early at 10 seconds and a new one is taken at 20. Were the
  // first timer still running, it would remove the new siren at 30.
  for (const auto& h : timers)
    if (h.IsRunning()) StopRoutine(h);
  // From here on everything SirenTaked set up is undone: the button, the siren on the car and the
  // custom horn sound. A car that lacks one of the parts skips that step.
  if (GuiController3* gui = td::Alive(guiCtrl)) Show(gui->sirenBtn, false);
  if (Siren* siren = OnCar<Siren>()) siren->Detach();
  if (Horn* horn = OnCar<Horn>()) horn->Reset();
}

// ---- fuel ---------------------------------------------------------------------------------

void GameController3::OnFreightMissionComplete() {
  if (Gasoline* gasoline = OnCar<Gasoline>()) gasoline->BuyGasoline();
}

void GameController3::OnBtnRefuel() {
  AdsManagerV2* ads = AdsManagerV2::Instance();
  if (!ads) return;
  // Nothing is refuelled here. The reward comes later through the listener added in OnEnable; a
  // false result means no video was shown, and the connection check then finds out which
  // explanation to give.
  if (!ads->ShowRewardedVideo(Tarn::AdShowingType::USE_ORDER)) StartRoutine(ConnectionCheck());
}

td::Routine GameController3::ConnectionCheck() {
  auto request = ConnectionCheckSettings::StartProbe(GetApplication());
  co_await td::Await(request);
  // Looked up after the wait, not before it, because the controller may have gone while the
  // request was under way. If the probe got through, the lack of a video is the reason shown;
  // otherwise it is the connection.
  GuiController3* gui = td::Alive(guiCtrl);
  if (!gui) gui = GetComponent<GuiController3>();
  if (!gui) co_return;
  ScreenKit::ShowPanel(
      td::Alive(ConnectionCheckSettings::Online(*request) ? gui->noVideoDialog : gui->noConnectionDialog), true);
}

void GameController3::RefuelWithCans() {
  GuiController3* gui = td::Alive(guiCtrl);
  if (!gui) gui = GetComponent<GuiController3>();
  if (!gui) return;
  Show(gui->helpWhenFuelEnded, false);
  ScreenKit::ShowPanel(td::Alive(gui->refuelWithCansDialog), true);
}

// ---- pause --------------------------------------------------------------------------------

void GameController3::SetPause() {
  // A toggle, so the Escape key and the HUD can share it, and the panel and the clock have to
  // change in the same call to stay in step. In multiplayer the panel still opens and closes, but
  // the two time methods return early and the game runs on.
  isPause = !isPause;
  if (GuiController3* gui = td::Alive(guiCtrl)) gui->Pause(isPause);
  if (isPause) PauseTime();
  else UnpauseTime();
}

void GameController3::PauseTime() {
  if (IsMultiplayer()) return;
  // The freeze is filed under PAUSE_REQUEST, the same name ReleaseTime withdraws and OnDestroy
  // looks for; all three have to agree on it.
  GetApplication().GetService<td::TimeScaleRequests>().Request(PAUSE_REQUEST, Constants::FREEZE_TIME);
  td::AudioListener::SetPause(true);
}

void GameController3::UnpauseTime() {
  if (IsMultiplayer()) return;
  ResumeTime();
}

// Has no multiplayer check, unlike UnpauseTime, so LeaveLevel and OnDestroy can lift a pause
// whatever the mode is by then.
void GameController3::ResumeTime() {
  ReleaseTime();
  td::AudioListener::SetPause(false);
}

// Withdraws the time freeze only. Start uses this directly and so leaves the audio pause
// untouched.
void GameController3::ReleaseTime() { GetApplication().GetService<td::TimeScaleRequests>().Release(PAUSE_REQUEST); }

// ---- leaving ------------------------------------------------------------------------------

void GameController3::LeaveLevel(int buildIndex, bool markFirstRun) {
  // Leaving for the garage or the menu stores the mark; a restart passes false and leaves the
  // preference as it was.
  if (markFirstRun) PlayerPrefs::SetInt(HighlightHandleController::FIRST_RUN_PREF, 1);
  ResumeTime();
  // Set first: the disconnection is reported on a later frame, while the preloader is
  // still on its way, and must not turn this request into a trip to the garage.
  leaving_ = true;
  if (IsMultiplayer()) Disconnect();
  SceneLoader::LoadScene(buildIndex, true, true);
}

void GameController3::OnBtnRestart() { LeaveLevel(GetApplication().GetActiveScene().buildIndex, false); }
void GameController3::OnBtnGarage() { LeaveLevel(Tarn::BuildIndex(TarnScene::GARAGE), true); }
void GameController3::OnBtnMenu() { LeaveLevel(Tarn::BuildIndex(TarnScene::MENU), true); }

// ---- HUD buttons --------------------------------------------------------------------------

bool GameController3::OnBtnResetCar() {
  float now = td::Time::RealtimeSinceStartup();
  // Only decides whether a reset is allowed now; moving the car is up to the caller. Real time is
  // used, so the delay also runs out while the game is paused. With a delay of 5 and a reset at
  // 100, a press at 105 is refused and one at 105.1 accepted. A refused press does not touch
  // lastResetTime, so repeated pressing does not lengthen the wait.
  if (now <= lastResetTime + resetCarDelaySeconds) return false;
  lastResetTime = now;
  return true;
}

void GameController3::OnBtnChangeCam() {
  if (td::vehicle::CarCamera* camera = td::Alive(cameraController)) camera->ChangeCamera();
  UpdateHands();
}

void GameController3::OnBtnShowHandles() {
  if (auto* handles = OnCar<HighlightHandleController>()) handles->Show(SHOW_HANDLES_SECONDS);
}

void GameController3::OnBtnEmergency() {
  // The three indicator buttons share one state, so a press replaces whatever was on: from LEFT,
  // this button gives ALL, and a second press gives OFF, not LEFT again.
  if (CarController* c = td::Alive(carController))
    c->SetIndicators(c->indicatorsOn != IndicatorsOn::ALL ? IndicatorsOn::ALL : IndicatorsOn::OFF);
}

void GameController3::OnBtnLeftLight() {
  if (CarController* c = td::Alive(carController))
    c->SetIndicators(c->indicatorsOn != IndicatorsOn::LEFT ? IndicatorsOn::LEFT : IndicatorsOn::OFF);
}

void GameController3::OnBtnRightLight() {
  if (CarController* c = td::Alive(carController))
    c->SetIndicators(c->indicatorsOn != IndicatorsOn::RIGHT ? IndicatorsOn::RIGHT : IndicatorsOn::OFF);
}

void GameController3::OnBtnFrontLight() {
  if (CarController* c = td::Alive(carController)) c->ToggleHighBeam();
}

void GameController3::OnBtnHorn() {
  // Pairs with OnBtnHornUp: whoever calls this on press has to call that on release, as Update
  // does for the H key.
  if (Horn* horn = OnCar<Horn>()) horn->PlayHorn();
}

void GameController3::OnBtnHornUp() {
  if (Horn* horn = OnCar<Horn>()) horn->StopHorn();
}

void GameController3::OnBtnHornSingle() {
  if (Horn* horn = OnCar<Horn>()) horn->PlaySingleHorn(1);
}

void GameController3::OnBtnSirene() {
  if (Siren* siren = OnCar<Siren>()) siren->SetSirenActive(!siren->Active());
}

void GameController3::OnBtnChangeGear(int gear) {
  CarController* c = td::Alive(carController);
  // The argument is a direction, not a gear number: -1 asks for reverse and 1 for gear 0. Other
  // values are ignored, and so is any press while currentGear is not 0, for example in second
  // gear.
  if (!c || (gear != -1 && gear != 1) || c->currentGear != 0) return;
  c->ChangeGear(gear == -1 ? CarController::REVERSE_GEAR : 0);
}

// ---- multiplayer --------------------------------------------------------------------------

void GameController3::OnNicknameEntered() {
  if (!IsMultiplayer()) return;
  td::InputField* field = nicknameField.Get();
  std::string nickname = field ? field->GetText() : std::string();
  PlayerInfo::SetNickname(nickname);
  // The room's other players see it as this player's name too ("Player connected ...").
  td::net::Network::SetPlayerName(nickname);

  // The player's data is filled in and saved before JoinRace, so that nickname, car and tuning are
  // set by the time the room is entered.
  PhotonPlayerHolder holder = PhotonPlayerHolder::With(PhotonMatchmaker::Player());
  holder.SetNickname(nickname);
  std::string carId = PlayerInfo::CurrentCar();
  // The catalogue's entry overrides the stored car id, since InitializePlayer spawns that entry
  // and the two may differ when the stored car is not in the catalogue. Without an entry the
  // stored id is still sent, but no tuning.
  if (auto entry = PlayerCarEntry()) {
    carId = entry->id;
    holder.SetTuningState(StoredTuningState::Of(entry->id));
  }
  holder.SetCar(carId);
  holder.Save();

  JoinRace(RoomType::FREE_RIDE, GetApplication().GetActiveScene().name, MaxPlayersInRoom());
  Show(preloader, true);
}

void GameController3::OnMatchmakerEvent(MatchmakerEventType e, const MatchmakerEventArg& arg) {
  PhotonMatchmakerBehaviour::OnMatchmakerEvent(e, arg);
  switch (e) {
    // The nickname panel is both the first step after connecting and the way to try again after a
    // failed join or creation, so the three events are handled alike.
    case MatchmakerEventType::CONNECTED:
    case MatchmakerEventType::FAIL_TO_JOIN_ROOM:
    case MatchmakerEventType::FAIL_TO_CREATE_ROOM:
      Show(preloader, false);
      Show(nicknameUI, true);
      break;
    case MatchmakerEventType::ROOM_JOINED:
      Show(multiplayerCanvas, false);
      Show(commonCanvas, true);
      // A join that follows quickly on another could find the earlier routine still waiting; left
      // running, it would create a second car for this player.
      if (spawnRoutine_.IsRunning()) StopRoutine(spawnRoutine_);
      spawnRoutine_ = StartRoutine(SpawnWhenPointsKnown());
      break;
    case MatchmakerEventType::SWITCH_ROOM_STARTED:
      // Leaving the room destroys its networked objects, the car among them; the walking
      // player sitting in it must outlive it to get into the next room's car.
      Binding().Release();
      // Puts these canvases and panels back as Start leaves them in multiplayer, to wait for the
      // next matchmaker event.
      Show(multiplayerCanvas, true);
      Show(commonCanvas, false);
      Show(preloader, true);
      Show(nicknameUI, false);
      break;
    case MatchmakerEventType::DISCONNECTED:
      // A disconnection asked for by LeaveLevel finds the flag set and loads nothing, so the
      // chosen scene stands. Setting it here does the same for a repeated report.
      if (!leaving_) {
        leaving_ = true;
        SceneLoader::LoadScene(TarnScene::GARAGE, true, true);
      }
      break;
    default:
      break;
  }
}

// The common HUD is already visible while this waits, so its buttons can be pressed before a car
// is bound; the handlers' null checks cover that gap.
td::Routine GameController3::SpawnWhenPointsKnown() {
  // The cars already in the room arrive with the join; a spawn point's trigger reports a
  // car standing in it only from the second physics step after the car appeared.
  for (int i = 0; i < SPAWN_SETTLE_STEPS; ++i) co_await td::NextFixedStep();
  InitializePhotonPlayer();
}

void GameController3::InitializePhotonPlayer() {
  td::Transform* points = multiplayerSpawnPoints.Get();
  std::vector<td::Transform*> all;
  if (points) all = points->Children();
  std::vector<bool> occupied;
  occupied.reserve(all.size());
  // Adds one entry for every child, in order, so the index chosen below fits both lists. A child
  // without a SpawnPointController counts as free.
  for (td::Transform* child : all) {
    auto* spawn = child->gameObject()->GetComponent<SpawnPointController>();
    occupied.push_back(spawn && spawn->IsOccupied());
  }
  std::optional<size_t> index = spawnChooser_.Choose(occupied, GetApplication().GetRandom());
  if (!index) {
    GetApplication().GetLog().Warning("GameController3: no multiplayer spawn points; the car starts at the level controller");
    // The container's own pose is the first fallback and this object's pose the second, so a level
    // without spawn points still gets its car.
    td::Transform* at = points ? points : transform();
    InitializePlayer(at->GetPosition(), at->GetRotation(), true);
    return;
  }
  td::Transform* chosen = all[*index];
  InitializePlayer(chosen->GetPosition(), chosen->GetRotation(), true);
}

}  // namespace game
