// SPDX-License-Identifier: MIT
#pragma once
// Small helpers for the catalogue tests: entries made in code, content folders written
// to a temporary directory, a test prefab that records what its Awake saw.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "game/Profile/CarStateHolder.h"
#include "game/Profile/ContentSettings.h"

namespace game::test {

inline std::shared_ptr<ContentSettings::CarState> MakeCar(std::string id, LockType lock = LockType::NONE) {
  auto car = std::make_shared<ContentSettings::CarState>();
  car->id = std::move(id);
  car->lockType = lock;
  return car;
}

// A content folder of its own, removed afterwards.
class TempContent {
 public:
  explicit TempContent(const std::string& name) {
    dir_ = std::filesystem::temp_directory_path() /
           ("td_catalogue_" + name + "_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "Content");
  }
  ~TempContent() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& Dir() const { return dir_; }
  void Write(const std::string& relative, const std::string& text) const {
    std::filesystem::create_directories((dir_ / relative).parent_path());
    std::ofstream(dir_ / relative, std::ios::binary) << text;
  }
  void WriteCatalogue(const std::string& text) const { Write("Content/Content.json", text); }
  td::ApplicationOptions Options() const {
    td::ApplicationOptions o;
    o.contentDir = dir_;
    return o;
  }

 private:
  std::filesystem::path dir_;
};

// Notes, when it wakes, which catalogue entry the model's holder points at.
class HolderProbe : public td::Behaviour {
  TD_TYPE(HolderProbe, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<HolderProbe>&) {}
  std::string carIdAtAwake = "<not awake>";
  td::Vector3 localPositionAtAwake;
  void Awake() override {
    auto* holder = GetComponent<CarStateHolder>();
    carIdAtAwake = holder ? holder->CarId() : "<no holder>";
    localPositionAtAwake = transform()->GetLocalPosition();
  }
};

}  // namespace game::test
