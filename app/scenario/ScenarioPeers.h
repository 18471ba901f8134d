// SPDX-License-Identifier: MIT
#pragma once
// Scripted players for scenarios: players run by the in-process room service that the
// game plays against, so a script can fill a room. What a player publishes, which
// networked car a car id names, the free ride room of the current map, the multiplayer
// spawn points and the layout of a car's stream record are the game's; the game answers
// them through PeerGame (the runner links no game code). Without a PeerGame, or when the
// game's network service has no in-process server (a --server run), the peer steps fail
// with the reason.

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/scenario/Scenario.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "platform/network/NetTypes.h"
#include "platform/network/NetValue.h"

namespace td {
class Application;
class GameObject;
namespace net {
class ScriptedPeer;
}
}  // namespace td

namespace td::scenario {

class PeerGame {
 public:
  virtual ~PeerGame() = default;
  // What the game publishes for a player with this car, nickname and tuning state.
  virtual net::PropertyTable PlayerProperties(const std::string& car, const std::string& nickname,
                                              const std::string& tuningState) const = 0;
  // The nickname a player's properties show.
  virtual std::string Nickname(const net::PropertyTable& properties) const = 0;
  // The game version the game connects with (players of other versions never meet).
  virtual std::string GameVersion() const = 0;
  // The networked template of a car id; "" when the catalogue has no such car.
  virtual std::string CarTemplate(const std::string& car) const = 0;
  // The free ride room of the current map, as the game would create it, and its lobby.
  virtual net::RoomOptions FreeRideRoom() const = 0;
  virtual net::Lobby RoomLobby() const = 0;
  // A free multiplayer spawn point of the current level; false when there is none.
  virtual bool SpawnPoint(Vector3& position, Quaternion& rotation) const = 0;
  // The stream record of the car `carTemplate` at that pose, moving at that velocity.
  virtual std::vector<net::NetValue> CarRecord(const std::string& carTemplate, const Vector3& position,
                                               const Quaternion& rotation, const Vector3& velocity) = 0;
};

class ScenarioPeers {
 public:
  explicit ScenarioPeers(Application& app) : app_(app) {}

  PeerGame* game = nullptr;

  // Each returns the failure, or nothing when it worked. A drive runs its frames through
  // `runFrames(n)` (false when the game stopped), streaming one record per frame.
  std::optional<std::string> Join(const std::string& name, const actions::PeerJoin& join);
  template <class RunFrames>
  std::optional<std::string> Drive(const std::string& name, const actions::PeerDrive& drive, double frameSeconds,
                                   RunFrames runFrames);
  std::optional<std::string> Leave(const std::string& name);
  // `found` says what was seen when the expectation holds.
  std::optional<std::string> Check(const actions::ExpectOpponent& e, std::string& found);

 private:
  struct Scripted {
    net::ScriptedPeer* peer = nullptr;
    std::string carTemplate;
    int32_t view = 0;
    Vector3 position;
    Quaternion rotation = Quaternion::Identity();
  };
  std::optional<std::string> Ready() const;
  // The driving peer streams its car standing at `position` with `velocity`.
  void Stream(Scripted& s, const Vector3& position, const Vector3& velocity);
  // The root of the live networked object owned by that actor, or null.
  GameObject* CarOf(int32_t actor) const;

  Application& app_;
  std::map<std::string, Scripted> peers_;
  std::map<std::string, std::vector<int32_t>> actorsByNickname_;  // every actor that used it
};

template <class RunFrames>
std::optional<std::string> ScenarioPeers::Drive(const std::string& name, const actions::PeerDrive& drive,
                                                double frameSeconds, RunFrames runFrames) {
  if (auto why = Ready()) return why;
  auto it = peers_.find(name);
  if (it == peers_.end() || it->second.view == 0) return "no scripted player " + name + " with a car";
  Scripted& s = it->second;
  const Vector3 from = s.position;
  const Vector3 to = drive.relative ? from + drive.target : drive.target;
  const int64_t frames = std::max<int64_t>(1, static_cast<int64_t>(std::llround(drive.seconds / frameSeconds)));
  const Vector3 velocity = (to - from) / static_cast<float>(frames * frameSeconds);
  for (int64_t i = 1; i <= frames; ++i) {
    Stream(s, Vector3::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)), i < frames ? velocity : Vector3::Zero());
    if (!runFrames(1)) return "the game stopped during the drive";
  }
  return std::nullopt;
}

}  // namespace td::scenario
