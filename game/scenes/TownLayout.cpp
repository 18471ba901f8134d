// SPDX-License-Identifier: MIT
#include "game/scenes/TownLayout.h"

#include <cmath>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Resources.h"

namespace game {
namespace {

using Json = nlohmann::json;

// Turns a JSON document into a TownLayout, or reports the first fault and its path. FromJson
// chains the top-level fields with &&, and LayoutReader's readers share one shape, (value, path,
// out) returning bool, so that Member, Required and List can take them as member pointers and nest
// them: Races, ReadRace, ReadLayout, ReadRaceGate. A false result must be passed straight up,
// since the error and field strings are shared by the whole reading and a later fault would
// overwrite them. The caller's layout changes only when everything has passed. Of fetches a layout
// through the resource cache and falls back to a default one.
constexpr double MAX = TownLayout::MAX_COORDINATE;

// Reads a layout's values, each named by its path in the document ("roads[1].size"). The
// first fault ends the reading: `error` says what is wrong, `field` where.
class LayoutReader {
 public:
  // Keeps references to the caller's two strings, so both must outlive the reader.
  LayoutReader(std::string& error, std::string& field) : error_(error), field_(field) {}

  // Returns false in every case, so a reader can report and stop in one statement, "return
  // Fail(...)". The `what` text must read on from "must be".
  bool Fail(const std::string& path, const std::string& what) {
    field_ = path;
    // A top-level field is quoted, as the field reader quotes it.
    const bool topLevel = path.find_first_of(".[") == std::string::npos;
    // "races" gives "races" in quotes, then "must be a list of ..."; roads[1].size has a dot and a
    // bracket and stays unquoted. field_ holds the bare path in both cases.
    error_ = (topLevel ? "\"" + path + "\"" : path) + " must be " + what;
    return false;
  }

  // The field reader gets the same error and field strings as Fail and the matching MUST_BE
  // wording, so faults found by either reach the caller in one form.
  td::JsonFields Fields(const Json& object, const std::string& where) {
    return td::JsonFields(object, where, error_, td::JsonFields::Options{false, td::JsonFields::Wording::MUST_BE, &field_});
  }

  // Member `key` of the object `f` reads, through `read(value, path, out)`, when it is there.
  template <class T, class Read>
  bool Member(td::JsonFields& f, const char* key, T& out, Read read) {
    // An absent member counts as success and leaves `out` as it was, which is how optional parts
    // of a layout keep their defaults.
    const Json* v = f.Find(key);
    return !v || (this->*read)(*v, f.PathOf(key), out);
  }
  // The same for a member that must be there.
  template <class T, class Read>
  bool Required(td::JsonFields& f, const char* key, T& out, Read read) {
    // A missing key stops here without a call to Fail; the message is left to f.Require.
    const Json* v = f.Require(key);
    return v && (this->*read)(*v, f.PathOf(key), out);
  }

  // Reads each entry with `read` and extends the path with its index, so entry 1 of "roads" is
  // "roads[1]". `entries` is the plural noun for the message. An empty array passes, so callers
  // that need at least one entry check that themselves, before or after the call.
  template <class T, class Read>
  bool List(const Json& v, const std::string& path, std::vector<T>& out, const char* entries, Read read) {
    if (!v.is_array() || v.size() > TownLayout::MAX_ENTRIES)
      return Fail(path, "a list of at most " + std::to_string(TownLayout::MAX_ENTRIES) + " " + entries);
    // Sized up front, so each entry starts from T's defaults and its reader overwrites only what
    // the document gives.
    std::vector<T> items(v.size());
    for (size_t i = 0; i < v.size(); ++i)
      if (!(this->*read)(v[i], path + "[" + std::to_string(i) + "]", items[i])) return false;
    // Replaces the old contents instead of adding to them, and only once every entry has passed: a
    // given list displaces a default one whole.
    out = std::move(items);
    return true;
  }

  // Point and Size hide the flag of Three, giving each the three-argument shape that Member,
  // Required and List call.
  bool Point(const Json& v, const std::string& path, td::Vector3& out) { return Three(v, path, out, false); }
  bool Size(const Json& v, const std::string& path, td::Vector3& out) { return Three(v, path, out, true); }

  // Fixes the noun and the entry reader, so that a list of boxes can itself be passed to Member,
  // which has no parameter for either.
  bool Boxes(const Json& v, const std::string& path, std::vector<Box>& out) {
    return List(v, path, out, "boxes", &LayoutReader::ReadBox);
  }
  bool Points(const Json& v, const std::string& path, std::vector<td::Vector3>& out) {
    return List(v, path, out, "points", &LayoutReader::Point);
  }

  // OnlyFields runs first, so an unknown or misspelt key is reported before a missing one. The
  // other object readers follow the same order.
  bool ReadBox(const Json& v, const std::string& path, Box& out) {
    if (!v.is_object()) return Fail(path, "a box, {\"centre\": [x, y, z], \"size\": [x, y, z]}");
    td::JsonFields f = Fields(v, path);
    return f.OnlyFields({"centre", "size"}) && Required(f, "centre", out.centre, &LayoutReader::Point) &&
           Required(f, "size", out.size, &LayoutReader::Size);
  }

  // A road's centre and size stand beside lanes in the document, though the struct nests them in a
  // box.
  bool ReadRoad(const Json& v, const std::string& path, TownLayout::Road& out) {
    if (!v.is_object()) return Fail(path, "a road, {\"centre\": [x, y, z], \"size\": [x, y, z], \"lanes\": 2}");
    td::JsonFields f = Fields(v, path);
    return f.OnlyFields({"centre", "size", "lanes"}) && Required(f, "centre", out.box.centre, &LayoutReader::Point) &&
           Required(f, "size", out.box.size, &LayoutReader::Size) &&
           f.Int("lanes", 1, TownLayout::MAX_LANES, out.lanes,
                 "a whole number of lanes from 1 to " + std::to_string(TownLayout::MAX_LANES));
  }

  // Shared by the player, the spawn points, mission and race starts, convoy cars, waiting
  // passengers and race gates: a change to a pose's fields changes all of them.
  bool ReadPose(const Json& v, const std::string& path, Pose& out) {
    if (!v.is_object()) return Fail(path, "a pose, {\"position\": [x, y, z], \"yaw\": degrees}");
    td::JsonFields f = Fields(v, path);
    return f.OnlyFields({"position", "yaw"}) && Required(f, "position", out.position, &LayoutReader::Point) &&
           f.Number("yaw", -360, 360, out.yaw, "a number of degrees from -360 to 360");
  }

  // Exactly as many poses as the town has spawn points.
  template <size_t N>
  bool Spawns(const Json& v, const std::string& path, std::array<Pose, N>& out) {
    // The count must be exact because the array has a fixed length and the builder walks all of
    // it. Entries are written straight into `out`, so a fault at the third leaves two new ones
    // behind; FromJson then drops its local layout, and the caller never sees them.
    if (!v.is_array() || v.size() != N) return Fail(path, "a list of " + std::to_string(N) + " poses");
    for (size_t i = 0; i < N; ++i)
      if (!ReadPose(v[i], path + "[" + std::to_string(i) + "]", out[i])) return false;
    return true;
  }

  bool ReadIndicatorZone(const Json& v, const std::string& path, TownLayout::IndicatorZone& out) {
    if (!v.is_object()) return Fail(path, "a zone, {\"centre\": [x, y, z], \"size\": [x, y, z], \"direction\": \"LEFT\"}");
    td::JsonFields f = Fields(v, path);
    if (!f.OnlyFields({"centre", "size", "direction"}) || !Required(f, "centre", out.box.centre, &LayoutReader::Point) ||
        !Required(f, "size", out.box.size, &LayoutReader::Size))
      return false;
    std::string direction;
    // The comparison is exact, so "left" in lower case is refused.
    if (!f.RequiredString("direction", direction)) return false;
    if (direction == "LEFT") out.direction = BlinkerDirection::LEFT;
    else if (direction == "RIGHT") out.direction = BlinkerDirection::RIGHT;
    else return Fail(f.PathOf("direction"), "\"LEFT\" or \"RIGHT\"");
    return true;
  }

  bool ReadMissionMarker(const Json& v, const std::string& path, TownLayout::MissionMarker& out) {
    if (!v.is_object()) return Fail(path, "a mission marker, {\"id\": ..., \"start\": pose, \"destination\": box}");
    td::JsonFields f = Fields(v, path);
    if (!f.OnlyFields({"id", "kind", "seconds", "start", "destination"}) || !Id(f, out.id) ||
        !f.String("kind", out.kind) ||
        !f.Number("seconds", 1, 3600, out.seconds, "a number of seconds from 1 to 3600"))
      return false;
    // Whatever out.kind holds now is tested, a default included, so the default must itself be in
    // MISSION_KINDS for a marker that names no kind. The message below spells the kinds out by
    // hand and has to be extended along with that list.
    bool known = false;
    for (const char* kind : TownLayout::MISSION_KINDS) known = known || out.kind == kind;
    if (!known) return Fail(f.PathOf("kind"), "one of \"delivery\", \"object\", \"case\", \"boxes\", \"wheels\", \"freight\"");
    return Required(f, "start", out.start, &LayoutReader::ReadPose) &&
           Required(f, "destination", out.destination, &LayoutReader::ReadBox);
  }

  // A mission's id names its object and keys its stored lock.
  bool Id(td::JsonFields& f, std::string& out) { return f.RequiredString("id", out); }

  bool Poses(const Json& v, const std::string& path, std::vector<Pose>& out) {
    // Only arrays are counted here. Any other value goes on to List, which refuses it with its own
    // message. The limit is the convoy's own, on top of List's general MAX_ENTRIES.
    if (v.is_array() && (v.empty() || v.size() > TownLayout::MAX_CONVOY_CARS))
      return Fail(path, "a list of 1 to " + std::to_string(TownLayout::MAX_CONVOY_CARS) + " poses");
    return List(v, path, out, "poses", &LayoutReader::ReadPose);
  }
  bool Route(const Json& v, const std::string& path, std::vector<td::Vector3>& out) {
    // List would let an empty route through, so it is refused first.
    if (v.is_array() && v.empty()) return Fail(path, "a route of at least one point");
    return Points(v, path, out);
  }

  // Paths grow with the nesting: a bad position in the third car of the first convoy is reported
  // as convoys[0].cars[2].position.
  bool ReadConvoy(const Json& v, const std::string& path, TownLayout::Convoy& out) {
    if (!v.is_object())
      return Fail(path, "a convoy, {\"id\": ..., \"start\": box, \"cars\": [pose, ...], \"route\": [[x, y, z], ...], \"destination\": box}");
    td::JsonFields f = Fields(v, path);
    return f.OnlyFields({"id", "start", "cars", "route", "destination"}) && Id(f, out.id) &&
           Required(f, "start", out.start, &LayoutReader::ReadBox) && Required(f, "cars", out.cars, &LayoutReader::Poses) &&
           Required(f, "route", out.route, &LayoutReader::Route) &&
           Required(f, "destination", out.destination, &LayoutReader::ReadBox);
  }

  bool ReadPassengerRoute(const Json& v, const std::string& path, TownLayout::PassengerRoute& out) {
    if (!v.is_object()) return Fail(path, "a passenger's route, {\"wait\": pose, \"walkTo\": [x, y, z], \"destination\": box}");
    td::JsonFields f = Fields(v, path);
    return f.OnlyFields({"wait", "walkTo", "destination"}) && Required(f, "wait", out.wait, &LayoutReader::ReadPose) &&
           Required(f, "walkTo", out.walkTo, &LayoutReader::Point) &&
           Required(f, "destination", out.destination, &LayoutReader::ReadBox);
  }
  bool PassengerRoutes(const Json& v, const std::string& path, std::vector<TownLayout::PassengerRoute>& out) {
    // ReadPassengerRun relies on this: with no routes its last index would be -1 and no firstRoute
    // could be valid.
    if (v.is_array() && v.empty()) return Fail(path, "a list of at least one route");
    return List(v, path, out, "routes", &LayoutReader::ReadPassengerRoute);
  }

  bool ReadPassengerRun(const Json& v, const std::string& path, TownLayout::PassengerRun& out) {
    if (!v.is_object()) return Fail(path, "a passenger run, {\"id\": ..., \"firstRoute\": 0, \"routes\": [route, ...]}");
    td::JsonFields f = Fields(v, path);
    // The routes are read before firstRoute, whatever their order in the document, because their
    // number sets its range.
    if (!f.OnlyFields({"id", "firstRoute", "routes"}) || !Id(f, out.id) ||
        !Required(f, "routes", out.routes, &LayoutReader::PassengerRoutes))
      return false;
    // Three routes give last = 2, so firstRoute may be 0, 1 or 2.
    const int last = static_cast<int>(out.routes.size()) - 1;
    return f.Int("firstRoute", 0, last, out.firstRoute, "the index of one of the routes, 0 to " + std::to_string(last));
  }

  bool ReadRaceGate(const Json& v, const std::string& path, TownLayout::RaceGate& out) {
    if (!v.is_object()) return Fail(path, "a race gate, {\"pose\": pose, \"width\": metres}");
    td::JsonFields f = Fields(v, path);
    if (!f.OnlyFields({"pose", "width"}) || !Required(f, "pose", out.pose, &LayoutReader::ReadPose)) return false;
    // Presence is checked apart from the value, so a gate without a width does not slip through
    // with the struct's default.
    if (!f.Require("width")) return false;
    // The range given to Number starts at 0, so the second test is what refuses a width of exactly
    // 0. Fail then sets the same wording for both cases.
    if (!f.Number("width", 0, MAX, out.width, "a number of metres above 0") || out.width <= 0)
      return Fail(f.PathOf("width"), "a number of metres above 0");
    return true;
  }

  // One track layout is itself a list of gates, so paths carry two indices in a row, as in
  // races[0].layouts[1][3].width.
  bool ReadLayout(const Json& v, const std::string& path, std::vector<TownLayout::RaceGate>& out) {
    if (v.is_array() && v.empty()) return Fail(path, "a track layout of at least one race gate");
    return List(v, path, out, "race gates", &LayoutReader::ReadRaceGate);
  }

  bool ReadRace(const Json& v, const std::string& path, TownLayout::Race& out) {
    if (!v.is_object())
      return Fail(path, "a race, {\"name\": ..., \"zone\": box, \"start\": pose, \"layouts\": [[gate, ...]]}");
    td::JsonFields f = Fields(v, path);
    if (!f.OnlyFields({"name", "laps", "blockTime", "zone", "start", "layouts"}) || !f.RequiredString("name", out.name))
      return false;
    // RequiredString asks for a string, and an empty one needs this test of its own.
    if (out.name.empty()) return Fail(f.PathOf("name"), "a race's name, not empty");
    if (!f.Int("laps", 1, TownLayout::MAX_LAPS, out.laps,
               "a whole number of laps from 1 to " + std::to_string(TownLayout::MAX_LAPS)) ||
        !f.Number("blockTime", 1, 3600, out.blockTime, "a number of seconds from 1 to 3600") ||
        !Required(f, "zone", out.zone, &LayoutReader::ReadBox) || !Required(f, "start", out.start, &LayoutReader::ReadPose))
      return false;
    const Json* layouts = f.Require("layouts");
    if (!layouts) return false;
    const std::string at = f.PathOf("layouts");
    const std::string what = "a list of 1 to " + std::to_string(TownLayout::MAX_RACE_LAYOUTS) + " track layouts";
    // Checked here because the range is narrower than List's and needs a lower bound. This test
    // also covers a value that is no list, so all three cases give one message.
    if (!layouts->is_array() || layouts->empty() || layouts->size() > TownLayout::MAX_RACE_LAYOUTS) return Fail(at, what);
    return List(*layouts, at, out.layouts, "track layouts", &LayoutReader::ReadLayout);
  }

  // Races by names of their own: the name keys the race's best time in the profile.
  bool Races(const Json& v, const std::string& path, std::vector<TownLayout::Race>& out) {
    // The names are compared only after the whole list has been read, so a fault inside any race
    // is reported ahead of a repeated name.
    if (!List(v, path, out, "races", &LayoutReader::ReadRace)) return false;
    // Each race is compared with those before it, so the later of a pair is blamed: names A, B, A
    // give a fault at races[2].name. The comparison is exact, capitals included.
    for (size_t i = 0; i < out.size(); ++i)
      for (size_t k = 0; k < i; ++k)
        if (out[k].name == out[i].name)
          return Fail(path + "[" + std::to_string(i) + "].name", "a name no other race of the town has");
    return true;
  }

  bool ReadTrafficPath(const Json& v, const std::string& path, TownLayout::TrafficPath& out) {
    if (!v.is_object()) return Fail(path, "a traffic path, {\"points\": [[x, y, z], ...], \"loop\": true}");
    td::JsonFields f = Fields(v, path);
    // The message for speed has its 40 typed in, while the limit is MAX_TRAFFIC_SPEED; a change to
    // the constant needs the text changed too.
    if (!f.OnlyFields({"points", "loop", "cars", "speed"}) || !Required(f, "points", out.points, &LayoutReader::Points) ||
        !f.Bool("loop", out.loop) ||
        !f.Int("cars", 1, TownLayout::MAX_TRAFFIC_CARS, out.cars,
               "a whole number of cars from 1 to " + std::to_string(TownLayout::MAX_TRAFFIC_CARS)) ||
        !f.Number("speed", 0.5, TownLayout::MAX_TRAFFIC_SPEED, out.speed, "a number of metres a second from 0.5 to 40"))
      return false;
    // Points accepts lists of no or one point, so the minimum is set here. It comes last: a path
    // with one point and a bad speed is reported for its speed.
    if (out.points.size() < 2) return Fail(f.PathOf("points"), "at least two points");
    return true;
  }

  bool ReadStreetProp(const Json& v, const std::string& path, TownLayout::StreetProp& out) {
    if (!v.is_object()) return Fail(path, "a street prop, {\"kind\": \"light\", \"position\": [x, y, z], \"yaw\": 0}");
    td::JsonFields f = Fields(v, path);
    std::string kind;
    // position and yaw stand directly in the prop's object and go into out.pose, so ReadPose,
    // which expects an object of its own, cannot be used.
    if (!f.OnlyFields({"kind", "position", "yaw"}) || !f.RequiredString("kind", kind) ||
        !Required(f, "position", out.pose.position, &LayoutReader::Point) ||
        !f.Number("yaw", -360, 360, out.pose.yaw, "degrees from -360 to 360"))
      return false;
    if (kind == "light") out.kind = TownLayout::StreetProp::Kind::TRAFFIC_LIGHT;
    else if (kind == "post") out.kind = TownLayout::StreetProp::Kind::POST;
    else return Fail(f.PathOf("kind"), "\"light\" or \"post\"");
    return true;
  }

  bool ReadPickUp(const Json& v, const std::string& path, TownLayout::PickUp& out) {
    if (!v.is_object()) return Fail(path, "a pick-up spot, {\"kind\": ..., \"position\": [x, y, z]}");
    td::JsonFields f = Fields(v, path);
    return f.OnlyFields({"kind", "position"}) && f.RequiredString("kind", out.kind) &&
           Required(f, "position", out.position, &LayoutReader::Point);
  }

  bool ReadColour(const Json& v, const std::string& path, td::Color& out) {
    const char* what = "a colour, [r, g, b] from 0 to 1";
    if (!v.is_array() || v.size() != 3) return Fail(path, what);
    float rgb[3];
    for (size_t i = 0; i < 3; ++i) {
      // A value that is no number becomes NaN instead of reaching get<double>(), which would throw
      // for a string.
      const double d = v[i].is_number() ? v[i].get<double>() : std::nan("");
      // Written as a negated range on purpose of NaN: every comparison with NaN is false, so the
      // negation refuses it, where "d < 0 || d > 1" would let it pass.
      if (!(d >= 0 && d <= 1)) return Fail(path, what);
      rgb[i] = static_cast<float>(d);
    }
    // Documents give no alpha; the colour is always opaque.
    out = td::Color(rgb[0], rgb[1], rgb[2], 1);
    return true;
  }
  // Each colour goes through Member, so a palette may name just the ones it changes and the rest
  // keep their defaults.
  bool ReadPalette(const Json& v, const std::string& path, TownLayout::Palette& out) {
    if (!v.is_object()) return Fail(path, "a palette, {\"ground\": [r, g, b], ..., \"walls\": [[r, g, b], ...]}");
    td::JsonFields f = Fields(v, path);
    if (!f.OnlyFields({"ground", "road", "pavement", "foliage", "roof", "walls"}) ||
        !Member(f, "ground", out.ground, &LayoutReader::ReadColour) ||
        !Member(f, "road", out.road, &LayoutReader::ReadColour) ||
        !Member(f, "pavement", out.pavement, &LayoutReader::ReadColour) ||
        !Member(f, "foliage", out.foliage, &LayoutReader::ReadColour) ||
        !Member(f, "roof", out.roof, &LayoutReader::ReadColour))
      return false;
    const Json* walls = f.Find("walls");
    // Without walls the default wall colours stay. A given list may not be empty, and it replaces
    // them all.
    if (!walls) return true;
    const std::string at = f.PathOf("walls");
    if (!walls->is_array() || walls->empty() || walls->size() > TownLayout::MAX_WALL_COLOURS)
      return Fail(at, "a list of 1 to " + std::to_string(TownLayout::MAX_WALL_COLOURS) + " colours");
    return List(*walls, at, out.walls, "colours", &LayoutReader::ReadColour);
  }

  // Member for lists whose entry reader has no wrapper like Boxes or Points: the noun and the
  // reader are passed in at the call. An absent key is again a success.
  template <class T, class Read>
  bool ListOf(td::JsonFields& f, const char* key, std::vector<T>& out, const char* entries, Read read) {
    const Json* v = f.Find(key);
    return !v || List(*v, f.PathOf(key), out, entries, read);
  }

 private:
  // Three finite numbers within MAX of 0; a size's are above 0.
  bool Three(const Json& v, const std::string& path, td::Vector3& out, bool size) {
    // Cast to int because std::to_string prints a double with six decimals.
    const std::string limit = std::to_string(static_cast<int>(MAX));
    const std::string what = size ? "three numbers above 0 and at most " + limit
                                  : "three numbers from -" + limit + " to " + limit;
    if (!v.is_array() || v.size() != 3) return Fail(path, what);
    float xyz[3];
    for (size_t i = 0; i < 3; ++i) {
      const double d = v[i].is_number() ? v[i].get<double>() : std::nan("");
      // isfinite refuses the NaN that stands for a non-number. Both ends of the range are allowed
      // for a point, while a size must be above 0: a 0 is a valid coordinate but not a valid
      // width.
      if (!std::isfinite(d) || d > MAX || (size ? d <= 0 : d < -MAX)) return Fail(path, what);
      xyz[i] = static_cast<float>(d);
    }
    // Assigned only after all three numbers have passed, so a fault leaves `out` untouched.
    out = td::Vector3(xyz[0], xyz[1], xyz[2]);
    return true;
  }

  std::string& error_;
  std::string& field_;
};

}  // namespace

bool TownLayout::FromJson(const Json& j, TownLayout& out, std::string& error, std::string& field) {
  LayoutReader r(error, field);
  if (!j.is_object()) {
    error = "a town layout is a JSON object";
    return false;
  }
  // Everything is read into this local, which starts with the defaults that absent fields keep. On
  // a fault it is dropped and `out` stays as the caller had it.
  TownLayout read;
  td::JsonFields f = r.Fields(j, "");
  // The && chain stops at the first fault, which keeps its message from being overwritten. A new
  // top-level field needs both its name in OnlyFields and a reading step below; "type" is accepted
  // but not read here.
  const bool ok =
      f.OnlyFields({"type", "groundSize", "roads", "houses", "singlePlayerSpawns", "multiplayerSpawns", "player",
                    "enableGasoline", "gasStations", "sirenPlaces", "indicatorZones", "missionMarkers", "races",
                    "trafficPaths", "water", "pickUps", "convoys", "passengerRuns", "streetProps", "palette"}) &&
      f.Number("groundSize", 1, MAX, read.groundSize, "a number of metres from 1 to " + std::to_string(static_cast<int>(MAX))) &&
      r.ListOf(f, "roads", read.roads, "roads", &LayoutReader::ReadRoad) && r.Member(f, "houses", read.houses, &LayoutReader::Boxes) &&
      r.Member(f, "singlePlayerSpawns", read.singlePlayerSpawns, &LayoutReader::Spawns<LevelScenes::SPAWN_POINT_COUNT>) &&
      r.Member(f, "multiplayerSpawns", read.multiplayerSpawns, &LayoutReader::Spawns<LevelScenes::SPAWN_POINT_COUNT>) &&
      r.Member(f, "player", read.player, &LayoutReader::ReadPose) && f.Bool("enableGasoline", read.enableGasoline) &&
      r.Member(f, "gasStations", read.gasStations, &LayoutReader::Points) &&
      r.Member(f, "sirenPlaces", read.sirenPlaces, &LayoutReader::Points) &&
      r.ListOf(f, "indicatorZones", read.indicatorZones, "zones", &LayoutReader::ReadIndicatorZone) &&
      r.ListOf(f, "missionMarkers", read.missionMarkers, "mission markers", &LayoutReader::ReadMissionMarker) &&
      r.Member(f, "races", read.races, &LayoutReader::Races) &&
      r.ListOf(f, "trafficPaths", read.trafficPaths, "traffic paths", &LayoutReader::ReadTrafficPath) &&
      r.Member(f, "water", read.water, &LayoutReader::Boxes) &&
      r.ListOf(f, "pickUps", read.pickUps, "pick-up spots", &LayoutReader::ReadPickUp) &&
      r.ListOf(f, "convoys", read.convoys, "convoys", &LayoutReader::ReadConvoy) &&
      r.ListOf(f, "passengerRuns", read.passengerRuns, "passenger runs", &LayoutReader::ReadPassengerRun) &&
      r.ListOf(f, "streetProps", read.streetProps, "street props", &LayoutReader::ReadStreetProp) &&
      r.Member(f, "palette", read.palette, &LayoutReader::ReadPalette);
  if (!ok) return false;
  out = std::move(read);
  return true;
}

// The town's name is appended as it is, with no file extension.
std::string TownLayout::PathOf(const std::string& town) { return std::string(FOLDER) + "/" + town; }

// Never returns null: when the cache yields no layout, the caller gets a default one, made anew at
// each such call.
std::shared_ptr<const TownLayout> TownLayout::Of(td::Application& app, const std::string& town) {
  if (auto layout = app.GetService<td::ResourceCache>().Load<TownLayout>(PathOf(town))) return layout;
  return std::make_shared<const TownLayout>();
}

}  // namespace game
