// SPDX-License-Identifier: MIT
#pragma once
// The car catalogue: the settings asset "Content/Content" (content/Content/Content.json,
// type "ContentSettings"), loaded once per application on first use and read only
// afterwards. The list order is the garage's order; entry 0 is the fallback car.
//
// Asset format (every car field is optional except "id"; defaults as below):
//   { "type": "ContentSettings",
//     "cars": [ { "id": "car_01", "name": "...", "localizedId": "...",
//                 "icon": "Icons/car_01.png",        PNG path inside the content folder
//                 "gameModel": "Car01", "garageModel": "Car01_Garage",   prefab names
//                 "prefabName": "Car01_Network",     networked template name
//                 "lockType": "MONEY" or 1, "cost": 1500, "achievement": "",
//                 "enginePower": 110,
//                 "unlockByTimeIgnoreLockType": false, "unlockHours": 24 } ] }
// A value of the wrong type, an out-of-range number or an icon path that leaves the
// content folder makes the whole asset invalid: Instance() is then null, and the error,
// naming the file and the entry ("cars[2].cost"), is logged once. So is a missing file or
// one of another type.
//
// What the player owns is not here: a car's availability lives in the preference store
// under UniquePrefsTag() (integer 1 available, -1 or absent locked).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/MissingPolicy.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/Profile/LockType.h"

namespace td {
class GameObject;
class Transform;
class Texture2D;
}  // namespace td

namespace game {

class ContentSettings {
 public:
  static constexpr const char* RESOURCE_TYPE = "ContentSettings";
  static constexpr const char* FOLDER_NAME = "Content";
  static constexpr const char* FILE_NAME = "Content";
  static constexpr const char* SETTINGS_FILE = "Content/Content";
  static constexpr const char* RESOURCE_PATH = SETTINGS_FILE;
  static constexpr const char* SETTINGS_NAME = "car catalogue";
  static constexpr td::MissingPolicy MISSING = td::MissingPolicy::NONE_WITH_ERROR;

  // One catalogue entry. Entries are created by the loader as shared objects, so a car
  // model's CarStateHolder can keep its entry alive; all operations are const because
  // the entry itself never changes (availability lives in the store).
  class CarState : public std::enable_shared_from_this<CarState> {
   public:
    static constexpr const char* AVAILABLE_TAG_FORMAT = "car_available_{0}";
    static constexpr int32_t STORED_AVAILABLE = 1;
    static constexpr int32_t STORED_LOCKED = -1;

    std::string name;
    std::string icon;  // PNG path relative to the content folder; empty: no icon
    std::string localizedId;
    std::string id;
    bool unlockByTimeIgnoreLockType = false;
    float unlockHours = 0;    // after the first launch, for a time-unlocked car
    std::string gameModel;    // prefab of the single-player car
    std::string prefabName;   // networked template of the multiplayer car
    std::string garageModel;  // prefab of the garage car
    LockType lockType = LockType::NONE;
    int32_t cost = 0;
    std::string achievement;
    int32_t enginePower = 0;

    // Availability in the current application's profile:
    //  - a time-unlocked car: available once UnlockDeadlineTicks() <= the UTC clock, or
    //    earlier when 1 is stored (a purchase, a video or a trigger skips the wait);
    //  - otherwise NONE (and any unlisted lock value) is available, every other lock
    //    type only with 1 stored.
    bool Available() const;
    // Stores 1 (true) or -1 (false). False when the store refused the write (logged).
    bool SetAvailable(bool available) const;
    // The hashed key of "car_available_{id}" (decimal text).
    std::string UniquePrefsTag() const;
    // First launch + unlockHours, in ticks: the moment a time-unlocked car opens and the
    // garage countdown reaches zero.
    int64_t UnlockDeadlineTicks() const;

    // Builds the prefab `original` under `parent` (top level when null) at the local
    // position and rotation given (world values without a parent), disables the copy's
    // network-only components (NetworkOnlyComponents) and points its CarStateHolder,
    // added when missing, at this entry. The copy's Awake/OnEnable run after all of that,
    // so they see the holder. Null (logged) for an unknown prefab.
    td::GameObject* InstantiateModel(std::string_view original, const td::Vector3& position,
                                     const td::Quaternion& rotation, td::Transform* parent = nullptr) const;
    td::GameObject* InstantiateGameModel(const td::Vector3& position, const td::Quaternion& rotation,
                                         td::Transform* parent = nullptr) const;
    td::GameObject* InstantiateGarageModel(const td::Vector3& position, const td::Quaternion& rotation,
                                           td::Transform* parent = nullptr) const;
    // Creates the networked template prefabName for every player of the room through the
    // networking client (interest group `group`; the level passes 0) and gives the local
    // copy a CarStateHolder pointing at this entry. Null when the client refuses (not in a
    // room, unknown template; the client logs why).
    td::GameObject* InstantiateMultiplayerModel(const td::Vector3& position, const td::Quaternion& rotation,
                                                uint8_t group = 0) const;

    // The icon, decoded from its PNG on first use and kept; null when there is none or it
    // cannot be read (one Error line per entry).
    std::shared_ptr<const td::Texture2D> Icon() const;

    // This entry as a shared object (a copy when it was not made as one).
    std::shared_ptr<const CarState> Shared() const;

   private:
    mutable std::shared_ptr<const td::Texture2D> iconTexture_;
    mutable bool iconLoaded_ = false;
  };

  std::vector<std::shared_ptr<const CarState>> cars;

  // The current application's catalogue; null when the asset is missing or invalid (the
  // cause is logged once, with the file and the position of the fault). Callers then
  // behave as when no car is found.
  static std::shared_ptr<const ContentSettings> Instance();

  // Null for an empty id; otherwise the first entry, in list order, whose id equals `id`
  // exactly (byte-wise, case-sensitive), or null.
  std::shared_ptr<const CarState> FindCarById(std::string_view id) const;
  // The player's current car, else the catalogue's first (a player who has chosen none
  // yet drives and sees that one); null for an empty catalogue.
  std::shared_ptr<const CarState> CurrentCarOrFirst() const;
  // The same on the current catalogue; null also when there is no catalogue.
  static std::shared_ptr<const CarState> FindCar(std::string_view id);

  static bool FromJson(const nlohmann::json& j, ContentSettings& out, std::string& error);
};

}  // namespace game
