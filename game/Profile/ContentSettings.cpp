// SPDX-License-Identifier: MIT
#include "game/Profile/ContentSettings.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "engine/core/Application.h"
#include "engine/core/JsonFields.h"
#include "engine/render/Texture2D.h"
#include "engine/text/Format.h"
#include "game/Profile/CarStateHolder.h"
#include "game/Profile/HashedKey.h"
#include "game/Profile/NetworkOnlyComponents.h"
#include "game/Profile/PlayerInfo.h"
#include "game/Profile/PlayerPrefs.h"
#include "game/Profile/UnlockTime.h"
#include "platform/network/Network.h"

namespace game {
namespace {

using Json = nlohmann::json;
using CarState = ContentSettings::CarState;

// Icons are small; a larger file is refused before it is read.
constexpr std::uintmax_t MAX_ICON_FILE_BYTES = 8u << 20;

// Reads one car entry; `where` is "cars[i]" for the error text.
class CarReader : public td::JsonFields {
 public:
  CarReader(const Json& entry, std::string where, std::string& error)
      : td::JsonFields(entry, std::move(where), error, true) {}

  // The upper bound is the int32_t maximum, so a value that passes always fits the field.
  bool Int32(const char* key, int32_t minimum, int32_t& out) {
    return Int(key, minimum, std::numeric_limits<int32_t>::max(), out);
  }
  bool Hours(const char* key, float& out) {
    return Number(key, 0, std::numeric_limits<float>::max(), out, "a number of hours, 0 or more");
  }
  // A missing key succeeds and leaves the field's default. A string must be a name
  // LockTypeFromName knows, while a number may be any 32-bit value.
  bool Lock(const char* key, LockType& out) {
    const Json* v = Find(key);
    if (!v) return true;
    const char* what = "NONE, MONEY, ACHIEVEMENT, AD, AD_MONEY or a 32-bit number";
    if (v->is_string()) {
      auto named = LockTypeFromName(v->get_ref<const std::string&>());
      if (!named) return Fail(key, what);
      out = *named;
      return true;
    }
    int32_t n = 0;
    if (!Int(key, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), n, what)) return false;
    // Numbers outside the listed lock types are kept as they are; Available() later treats such a
    // car as unlocked.
    out = static_cast<LockType>(n);
    return true;
  }
};

bool ReadCar(const Json& entry, size_t index, CarState& car, std::string& error) {
  const std::string where = "cars[" + std::to_string(index) + "]";
  // Tested before the reader is built, because the reader looks up keys and so needs an object.
  if (!entry.is_object()) {
    error = where + " must be an object";
    return false;
  }
  CarReader r(entry, where, error);
  // The && chain stops at the first field that fails, so the error text names that field and the
  // later ones are not read.
  bool ok = r.String("id", car.id) && r.String("name", car.name) && r.String("localizedId", car.localizedId) &&
            r.ContentPath("icon", car.icon) && r.Bool("unlockByTimeIgnoreLockType", car.unlockByTimeIgnoreLockType) &&
            r.Hours("unlockHours", car.unlockHours) && r.String("gameModel", car.gameModel) &&
            r.String("prefabName", car.prefabName) && r.String("garageModel", car.garageModel) &&
            r.Lock("lockType", car.lockType) && r.Int32("cost", 0, car.cost) &&
            r.String("achievement", car.achievement) &&
            r.Int32("enginePower", std::numeric_limits<int32_t>::min(), car.enginePower);
  if (!ok) return false;
  // A car without an id could never be chosen, stored or unlocked.
  if (car.id.empty()) return r.Fail("id", "a non-empty string");
  return true;
}

// Ends the deferral of Awake/OnEnable begun by InstantiateModel, also on early returns.
class DeferredWake {
 public:
  // Begin and End must stay paired, which the destructor guarantees on each way out of the scope.
  // Copying is deleted because a second object would end the same deferral twice.
  explicit DeferredWake(td::Application& app) : app_(app) { app_.BeginDeferredAwake(); }
  ~DeferredWake() { app_.EndDeferredAwake(); }
  DeferredWake(const DeferredWake&) = delete;
  DeferredWake& operator=(const DeferredWake&) = delete;

 private:
  td::Application& app_;
};

}  // namespace

// ---- catalogue ----------------------------------------------------------------------

bool ContentSettings::FromJson(const Json& j, ContentSettings& out, std::string& error) {
  if (!j.is_object()) {
    error = "the catalogue is not a JSON object";
    return false;
  }
  auto list = j.find("cars");
  if (list == j.end() || !list->is_array()) {
    error = "cars must be a list of car entries";
    return false;
  }
  // Entries are collected in a local catalogue and moved to `out` only when the last one has
  // passed, so a failure halfway leaves the caller's object untouched.
  ContentSettings loaded;
  loaded.cars.reserve(list->size());
  for (size_t i = 0; i < list->size(); ++i) {
    // Made with make_shared so that Shared() can later hand out this very entry and not a copy.
    auto car = std::make_shared<CarState>();
    if (!ReadCar((*list)[i], i, *car, error)) return false;
    loaded.cars.push_back(std::move(car));
  }
  out = std::move(loaded);
  return true;
}

std::shared_ptr<const ContentSettings> ContentSettings::Instance() { return td::Settings<ContentSettings>::Get(); }

std::shared_ptr<const CarState> ContentSettings::FindCarById(std::string_view id) const {
  if (id.empty()) return nullptr;
  // Loading does not reject duplicate ids, so list order decides: of two entries with the same id
  // the earlier one is returned.
  for (const auto& car : cars)
    if (car && car->id == id) return car;
  return nullptr;
}

std::shared_ptr<const CarState> ContentSettings::CurrentCarOrFirst() const {
  // The first car also stands in when the stored id names a car that is not in the catalogue.
  if (auto current = FindCarById(PlayerInfo::CurrentCar())) return current;
  return cars.empty() ? nullptr : cars.front();
}

std::shared_ptr<const CarState> ContentSettings::FindCar(std::string_view id) {
  if (id.empty()) return nullptr;
  // The local pointer holds the catalogue during the search. The returned entry has shared
  // ownership of its own and does not depend on it.
  auto catalogue = Instance();
  return catalogue ? catalogue->FindCarById(id) : nullptr;
}

// ---- availability -------------------------------------------------------------------

std::string CarState::UniquePrefsTag() const { return HashedKey(td::Format(AVAILABLE_TAG_FORMAT, id)); }

int64_t CarState::UnlockDeadlineTicks() const {
  // The reader accepts hours up to the largest float, so the sum has to stop at the range limit
  // and not wrap round into the past. An unlockHours of 24 puts the deadline one day after the
  // first launch.
  return AddTicksSaturating(PlayerInfo::FirstLaunchDate(), TicksFromHours(unlockHours));
}

bool CarState::Available() const {
  // A missing key reads as STORED_LOCKED, so a car nobody has touched counts as not stored.
  const bool stored = PlayerPrefs::GetInt(UniquePrefsTag(), STORED_LOCKED) == STORED_AVAILABLE;
  if (unlockByTimeIgnoreLockType) {
    // The clock opens it; a purchase, a video or a trigger opens it early.
    if (stored) return true;
    // lockType plays no part in this branch. Nothing is written when the deadline passes; the
    // answer is worked out anew on each call.
    return UnlockDeadlineTicks() <= td::Application::Current().GetClock().UtcNowTicks();
  }
  // A MONEY car with no stored value falls through to the last line and is locked; after
  // SetAvailable(true) the same call returns true.
  if (lockType == LockType::NONE || !IsKnownLockType(lockType)) return true;
  return stored;
}

bool CarState::SetAvailable(bool available) const {
  return PlayerPrefs::SetInt(UniquePrefsTag(), available ? STORED_AVAILABLE : STORED_LOCKED);
}

// ---- models -------------------------------------------------------------------------

std::shared_ptr<const CarState> CarState::Shared() const {
  // The lock fails for an entry no shared_ptr owns, such as one on the stack. A holder must not
  // point at that, so it gets a copy with its own lifetime.
  if (auto self = weak_from_this().lock()) return self;
  return std::make_shared<CarState>(*this);
}

td::GameObject* CarState::InstantiateModel(std::string_view original, const td::Vector3& position,
                                           const td::Quaternion& rotation, td::Transform* parent) const {
  td::Application& app = td::Application::Current();
  // Must come before Instantiate and live until the return: its destructor lets Awake and OnEnable
  // run once the position, the disabled components and the holder are in place. On a null copy it
  // still closes the deferral.
  DeferredWake wake(app);
  td::GameObject* copy = app.Instantiate(original, parent);
  if (!copy) return nullptr;
  copy->transform()->SetLocalPosition(position);
  copy->transform()->SetLocalRotation(rotation);
  // A model made here is local only.
  app.GetService<NetworkOnlyComponents>().DisableOn(*copy);
  // A prefab may already carry a holder; reusing it avoids a second one, and its state is
  // overwritten either way.
  auto* holder = copy->GetComponent<CarStateHolder>();
  if (!holder) holder = copy->AddComponent<CarStateHolder>();
  holder->state = Shared();
  return copy;
}

td::GameObject* CarState::InstantiateGameModel(const td::Vector3& position, const td::Quaternion& rotation,
                                               td::Transform* parent) const {
  return InstantiateModel(gameModel, position, rotation, parent);
}

td::GameObject* CarState::InstantiateGarageModel(const td::Vector3& position, const td::Quaternion& rotation,
                                                 td::Transform* parent) const {
  return InstantiateModel(garageModel, position, rotation, parent);
}

// Unlike InstantiateModel, this neither defers Awake nor disables network-only components, and the
// holder is attached only after the client has returned the model. Only the local copy gets its
// holder here.
td::GameObject* CarState::InstantiateMultiplayerModel(const td::Vector3& position, const td::Quaternion& rotation,
                                                      uint8_t group) const {
  td::GameObject* model = td::net::Network::Instantiate(prefabName, position, rotation, group);
  if (!model) return nullptr;
  auto* holder = model->GetComponent<CarStateHolder>();
  if (!holder) holder = model->AddComponent<CarStateHolder>();
  holder->state = Shared();
  return model;
}

// ---- icon ---------------------------------------------------------------------------

std::shared_ptr<const td::Texture2D> CarState::Icon() const {
  // After a failed attempt iconTexture_ is still null, so later calls return null from here
  // without touching the file again.
  if (iconLoaded_ || icon.empty()) return iconTexture_;
  // Set before the work starts, so each failure below counts as the one attempt and its error is
  // logged once.
  iconLoaded_ = true;
  td::Application& app = td::Application::Current();
  const std::filesystem::path file = app.ContentDir() / icon;
  std::error_code ec;
  // The error_code overload reports a missing file through `ec` and does not throw; `size` means
  // something only when `ec` is clear. The limit is 8 * 1,048,576 = 8,388,608 bytes, and a file of
  // exactly that size is accepted.
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > MAX_ICON_FILE_BYTES) {
    app.GetLog().Error("Car " + id + ": icon " + file.string() +
                       (ec ? " cannot be read" : " is larger than " + std::to_string(MAX_ICON_FILE_BYTES) + " bytes"));
    return nullptr;
  }
  // If the file cannot be opened at this point the buffer stays empty and goes to the decoder as
  // it is.
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto texture = std::make_shared<td::Texture2D>(0, 0);
  texture->name = id + "_icon";
  td::ImageLoadResult result = texture->TryLoadImage(bytes);
  if (!result) {
    app.GetLog().Error("Car " + id + ": icon " + file.string() + " is not a usable PNG: " + result.error);
    return nullptr;
  }
  // Assigned only after a successful decode, so a half-loaded texture is never handed out.
  iconTexture_ = std::move(texture);
  return iconTexture_;
}

}  // namespace game
