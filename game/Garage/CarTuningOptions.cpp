// SPDX-License-Identifier: MIT
#include "game/Garage/CarTuningOptions.h"

#include <cstdint>
#include <limits>

#include "engine/core/Application.h"
#include "engine/core/JsonFields.h"

namespace game {
namespace {

using Json = nlohmann::json;
using Lock = CarTuningController::LockType;

// Lock texts accepted in a colour entry. LockName compares them exactly, so "money" does not match
// "Money". Its error message spells the same names out by hand, so a new lock has to be added in
// both places.
constexpr struct {
  const char* name;
  Lock lock;
} LOCK_NAMES[] = {{"None", Lock::None}, {"Money", Lock::Money}, {"ByAd", Lock::ByAd}, {"ByTime", Lock::ByTime},
                  {"Timed", Lock::Timed}};

// The part lists by their field name: a new kind of part is one more line.
constexpr struct {
  const char* key;
  // A member pointer, so the one loop in ReadOptions can fill the matching list of whichever
  // option set it was handed.
  std::vector<PartOption> CarTuningOptions::*list;
} PART_LISTS[] = {{"spoilers", &CarTuningOptions::spoilers},
                  {"hoods", &CarTuningOptions::hoods},
                  {"wheelSets", &CarTuningOptions::wheelSets}};

// Field readers that report success for an absent field and leave `out` as it was. That is what
// lets ReadOptions lay one level over another: whatever the JSON omits keeps the value from the
// level below.
class OptionsReader : public td::JsonFields {
 public:
  OptionsReader(const Json& object, std::string where, std::string& error)
      : td::JsonFields(object, std::move(where), error, false) {}

  // [r, g, b] or [r, g, b, a], each 0..1.
  bool Colour(const char* key, td::Color& out) {
    const Json* v = Find(key);
    if (!v) return true;
    const char* what = "a list of 3 or 4 numbers from 0 to 1 (red, green, blue, alpha)";
    if (!v->is_array() || v->size() < 3 || v->size() > 4) return Fail(key, what);
    // Filled apart from `out`, so a bad third channel cannot leave a half-changed colour. With
    // three channels the alpha stays as td::Color initialises it.
    td::Color c;
    for (size_t i = 0; i < v->size(); ++i) {
      const Json& channel = (*v)[i];
      if (!channel.is_number()) return Fail(key, what);
      const double d = channel.get<double>();
      // The negated range also refuses NaN, for which both comparisons are false. The check runs
      // on the double, before narrowing to float.
      if (!(d >= 0 && d <= 1)) return Fail(key, what);
      c[static_cast<int>(i)] = static_cast<float>(d);
    }
    out = c;
    return true;
  }

  bool LockName(const char* key, Lock& out) {
    const Json* v = Find(key);
    if (!v) return true;
    // get_ref throws on a value that is not a string, so other types skip the loop and end in the
    // same failure as an unknown name.
    if (v->is_string())
      for (const auto& named : LOCK_NAMES)
        if (v->get_ref<const std::string&>() == named.name) {
          out = named.lock;
          return true;
        }
    return Fail(key, "one of \"None\", \"Money\", \"ByAd\", \"ByTime\", \"Timed\"");
  }

  bool Price(const char* key, int& out) { return Int(key, 0, std::numeric_limits<int>::max(), out); }

  bool Amount(const char* key, float& out) {
    return Number(key, 0, std::numeric_limits<float>::max(), out, "a number, 0 or more");
  }

  // A list field, each entry an object read by `read(entry, where)`; `nonEmpty` refuses [].
  template <class T, class ReadEntry>
  bool List(const char* key, std::vector<T>& out, bool nonEmpty, ReadEntry read) {
    const Json* v = Find(key);
    if (!v) return true;
    if (!v->is_array() || (nonEmpty && v->empty()))
      return Fail(key, nonEmpty ? "a list of at least one entry" : "a list");
    // Entries start from T's own defaults, not from the entry at the same index one level below. A
    // car listing one body colour over a default list of three ends up with one.
    std::vector<T> list(v->size());
    for (size_t i = 0; i < v->size(); ++i) {
      const std::string where = PathOf(key) + "[" + std::to_string(i) + "]";
      if (!(*v)[i].is_object()) {
        Error() = where + " must be an object";
        return false;
      }
      if (!read((*v)[i], where, list[i])) return false;
    }
    // Reached only when every entry was read, so a failure leaves the previous list whole.
    out = std::move(list);
    return true;
  }
};

// The lock and price pairing is checked last because it needs `out.lock` settled: {"color": [1, 0,
// 0], "price": 500} keeps the lock None and is refused for its price.
bool ReadColour(const Json& entry, const std::string& where, ColorOption& out, std::string& error) {
  OptionsReader r(entry, where, error);
  if (!r.OnlyFields({"color", "lock", "price", "lockHours", "unlockedMinutes"})) return false;
  if (!r.Require("color")) return false;
  if (!r.Colour("color", out.color) || !r.LockName("lock", out.lock) || !r.Price("price", out.price) ||
      !r.Amount("lockHours", out.lockHours) || !r.Amount("unlockedMinutes", out.unlockedMinutes))
    return false;
  // A price on another lock would never be asked; a Money colour without one is a slip.
  const bool priced = r.Find("price") != nullptr;
  // Presence counts, not the amount: a Money colour with price 0 passes, while price 0 on a ByAd
  // colour fails.
  if (out.lock == Lock::Money && !priced) return r.Fail("price", "given for a Money lock");
  if (out.lock != Lock::Money && priced) return r.Fail("price", "left out unless the lock is \"Money\"");
  return true;
}

// An empty object is a valid part and costs 0.
bool ReadPart(const Json& entry, const std::string& where, PartOption& out, std::string& error) {
  OptionsReader r(entry, where, error);
  return r.OnlyFields({"price"}) && r.Price("price", out.price);
}

// Lays the fields `j` gives over `out`.
bool ReadOptions(const Json& j, const std::string& where, CarTuningOptions& out, std::string& error) {
  if (!j.is_object()) {
    error = where + " must be an object";
    return false;
  }
  OptionsReader r(j, where, error);
  std::vector<std::string_view> fields = {"glassColor", "bodyColors", "wheelColors"};
  for (const auto& part : PART_LISTS) fields.push_back(part.key);
  if (!r.OnlyFieldsIn(fields)) return false;
  auto colour = [&error](const Json& e, const std::string& at, ColorOption& o) { return ReadColour(e, at, o, error); };
  auto part = [&error](const Json& e, const std::string& at, PartOption& o) { return ReadPart(e, at, o, error); };
  if (!r.Colour("glassColor", out.glassColor) || !r.List("bodyColors", out.bodyColors, true, colour) ||
      !r.List("wheelColors", out.wheelColors, true, colour))
    return false;
  // Empty lists are accepted here, unlike the colours above, so "spoilers": [] removes the default
  // spoilers from one car.
  for (const auto& list : PART_LISTS)
    if (!r.List(list.key, out.*list.list, false, part)) return false;
  return true;
}

}  // namespace

CarTuningOptions CarTuningOptions::PlainLook() {
  CarTuningOptions plain;
  plain.glassColor = td::Color(0.1f, 0.12f, 0.15f, 0.5f);
  plain.bodyColors = {ColorOption{}};
  plain.wheelColors = {ColorOption{td::Color(0.2f, 0.2f, 0.2f, 1)}};
  return plain;
}

// Everything is read into `loaded` and moved to `out` at the end, so a failure anywhere leaves
// `out` unchanged.
bool CarTuningSettings::FromJson(const Json& j, CarTuningSettings& out, std::string& error) {
  if (!j.is_object()) {
    error = "the car tuning options are not a JSON object";
    return false;
  }
  td::JsonFields top(j, "", error, false);
  if (!top.OnlyFields({"type", "default", "cars"})) return false;
  CarTuningSettings loaded;
  // Has to come before the cars, since each of them starts as a copy of these defaults whatever
  // the order in the JSON.
  if (const Json* defaults = top.Find("default"))
    if (!ReadOptions(*defaults, "default", loaded.defaults, error)) return false;
  if (const Json* cars = top.Find("cars")) {
    if (!cars->is_object()) return top.Fail("cars", "an object of option sets by car id");
    for (auto it = cars->begin(); it != cars->end(); ++it) {
      const std::string where = "cars[" + td::JsonFields::Quoted(it.key()) + "]";
      if (it.key().empty()) {
        error = where + " must be named by a car id";
        return false;
      }
      // If "default" gives three body colours and a car gives only spoilers, that car keeps the
      // three colours.
      CarTuningOptions options = loaded.defaults;
      if (!ReadOptions(it.value(), where, options, error)) return false;
      loaded.cars.emplace(it.key(), std::move(options));
    }
  }
  out = std::move(loaded);
  return true;
}

// An unknown id is no error and gets the defaults. The reference points into this object, so keep
// the pointer from Instance() for as long as it is used.
const CarTuningOptions& CarTuningSettings::For(std::string_view carId) const {
  auto it = cars.find(carId);
  return it != cars.end() ? it->second : defaults;
}

std::shared_ptr<const CarTuningSettings> CarTuningSettings::Instance() {
  return td::Settings<CarTuningSettings>::Get();
}

}  // namespace game
