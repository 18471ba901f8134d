// SPDX-License-Identifier: MIT
#pragma once
// Build information of the running game (bundle name, version text, version code),
// published by the first scene's BuildBehaviour. One set per application; empty and 0
// until published.

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"

namespace game {

struct Build {
  static std::string BundleName();
  static void SetBundleName(std::string name);
  static std::string Version();
  static void SetVersion(std::string version);
  static int32_t Code();
  static void SetCode(int32_t code);
};

// First-scene component: publishes its fields as the build information when it wakes and
// writes the version text to the log.
class BuildBehaviour : public td::Behaviour {
  TD_TYPE(BuildBehaviour, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<BuildBehaviour>& t);

  std::string bundleName = "com.company.product";  // placeholder; the scene sets the real one
  std::string buildVersion = "1.0";
  int32_t code = 1;

  void Awake() override;
};

// First-scene component: remembers the version code of the previously launched build
// ("VersionCode"; 0 when none is stored) and stores this build's code. Nothing acts on
// the old code yet; it is kept for migrations.
class Patches : public td::Behaviour {
  TD_TYPE(Patches, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<Patches>& t);

  int32_t newVersionCode = 0;
  int32_t oldVersionCode = 0;

  void Start() override;
};

// Screen sleep policy: the system's setting, or never asleep while the game runs.
class LockScreenController : public td::Behaviour {
  TD_TYPE(LockScreenController, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<LockScreenController>& t);

  bool useSystemSettings = true;

  void Awake() override;
};

// Quits the application when the back key (Escape) goes down.
class QuitOnEscapeOrBack : public td::Behaviour {
  TD_TYPE(QuitOnEscapeOrBack, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<QuitOnEscapeOrBack>&) {}
  void Update() override;
};

}  // namespace game
