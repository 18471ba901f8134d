// SPDX-License-Identifier: MIT
#include "game/Flow/Build.h"

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "game/Profile/Constants.h"
#include "game/Profile/PlayerPrefs.h"

namespace game {
namespace {

// Keeps one set of build values in a service of the current application, next to a few small
// start-up components. BuildBehaviour writes its fields there through Build's static setters, and
// other code reads them through the getters. Patches does not use that service: it works with its
// own newVersionCode and the stored preference. The sleep and quit components act straight on the
// application.
struct BuildInfo final : td::Service {
  std::string bundleName;
  std::string version;
  int32_t code = 0;
};

BuildInfo& Info() { return td::Application::Current().GetService<BuildInfo>(); }

}  // namespace

std::string Build::BundleName() { return Info().bundleName; }
void Build::SetBundleName(std::string name) { Info().bundleName = std::move(name); }
std::string Build::Version() { return Info().version; }
void Build::SetVersion(std::string version) { Info().version = std::move(version); }
int32_t Build::Code() { return Info().code; }
void Build::SetCode(int32_t code) { Info().code = code; }

void BuildBehaviour::Register(td::TypeBuilder<BuildBehaviour>& t) {
  t.Field("bundleName", &BuildBehaviour::bundleName);
  t.Field("buildVersion", &BuildBehaviour::buildVersion);
  t.Field("code", &BuildBehaviour::code);
}

void BuildBehaviour::Awake() {
  Build::SetBundleName(bundleName);
  Build::SetVersion(buildVersion);
  Build::SetCode(code);
  // Reads the text back from the service, so the log shows what was really published.
  GetApplication().GetLog().Info(Build::Version());
}

void Patches::Register(td::TypeBuilder<Patches>& t) {
  t.Field("newVersionCode", &Patches::newVersionCode);
  t.Field("oldVersionCode", &Patches::oldVersionCode);
}

void Patches::Start() {
  // Without a stored code, oldVersionCode keeps the value the field already had, which is 0 unless
  // it was set.
  if (PlayerPrefs::HasKey(Constants::VERSION_CODE_PREF))
    oldVersionCode = PlayerPrefs::GetInt(Constants::VERSION_CODE_PREF, 0);
  // Must come after the read above, or the previous build's code would be lost before it was
  // remembered.
  PlayerPrefs::SetInt(Constants::VERSION_CODE_PREF, newVersionCode);
}

void LockScreenController::Register(td::TypeBuilder<LockScreenController>& t) {
  t.Field("useSystemSettings", &LockScreenController::useSystemSettings);
}

void LockScreenController::Awake() {
  // Applied once at wake-up; changing useSystemSettings later has no effect by itself.
  GetApplication().SetSleepTimeout(useSystemSettings ? td::Application::SYSTEM_SETTING : td::Application::NEVER_SLEEP);
}

void QuitOnEscapeOrBack::Update() {
  if (GetApplication().GetInput().GetKeyDown(td::KeyCode::Escape)) {
    GetApplication().GetLog().Info("Back key: quitting");
    GetApplication().Quit();
  }
}

}  // namespace game
