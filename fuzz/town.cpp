// SPDX-License-Identifier: MIT
// Town layout files: any text read as a layout either gives one whose values are in the
// documented bounds or is refused with a reason, and a refused field is placed in the text
// (or not at all) without a read past its end.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/JsonFile.h"
#include "game/scenes/TownLayout.h"

namespace {

using game::TownLayout;

bool Inside(td::Vector3 v) {
  for (float c : {v.x, v.y, v.z})
    if (!std::isfinite(c) || std::abs(c) > TownLayout::MAX_COORDINATE) return false;
  return true;
}

bool Sound(const game::Box& b) {
  return Inside(b.centre) && Inside(b.size) && b.size.x > 0 && b.size.y > 0 && b.size.z > 0;
}

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const td::JsonFile parsed = td::JsonFile::Parse(text);
  if (!parsed) return 0;
  TownLayout layout;
  std::string error, field;
  if (!TownLayout::FromJson(parsed.value, layout, error, field)) {
    Check(!error.empty());
    if (const auto at = td::JsonFile::FindField(text, field)) Check(at->line >= 1 && at->column >= 1);
    return 0;
  }
  Check(layout.groundSize >= 1 && layout.groundSize <= TownLayout::MAX_COORDINATE);
  Check(layout.roads.size() <= TownLayout::MAX_ENTRIES);
  for (const auto& road : layout.roads) Check(Sound(road.box) && road.lanes >= 1 && road.lanes <= TownLayout::MAX_LANES);
  for (const auto* boxes : {&layout.houses, &layout.water}) {
    Check(boxes->size() <= TownLayout::MAX_ENTRIES);
    for (const game::Box& b : *boxes) Check(Sound(b));
  }
  for (const auto& zone : layout.indicatorZones) Check(Sound(zone.box));
  for (const auto& spawns : {layout.singlePlayerSpawns, layout.multiplayerSpawns})
    for (const game::Pose& p : spawns) Check(Inside(p.position) && std::abs(p.yaw) <= 360);
  for (const auto& marker : layout.missionMarkers) Check(!marker.id.empty() && Sound(marker.destination));
  for (const auto& race : layout.races) {
    Check(!race.name.empty() && race.laps >= 1 && race.laps <= TownLayout::MAX_LAPS && Sound(race.zone));
    Check(!race.layouts.empty() && race.layouts.size() <= TownLayout::MAX_RACE_LAYOUTS);
    for (const auto& gates : race.layouts) {
      Check(!gates.empty());
      for (const auto& gate : gates) Check(gate.width > 0);
    }
  }
  return 0;
}
