// SPDX-License-Identifier: MIT
#include "game/Missions/RaceInfo.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Profile/Constants.h"

namespace game {
namespace {

// Connects a race's start zone to its listeners and to the texts that describe the race. Trigger
// callbacks pass through one player test before the zone raises its events with itself as the
// argument. The panel holder is independent of the zones: it shows whichever race it was last
// handed. Scene references are looked up through td::Alive at each use, so a missing text or image
// is skipped.
void SetText(const td::Ref<td::Text>& text, const std::string& value) {
  if (td::Text* t = td::Alive(text)) t->text = value;
}

std::string NameOf(const td::Object* o) { return o ? o->GetName() : std::string(); }

}  // namespace

void RaceInfo::Register(td::TypeBuilder<RaceInfo>& t) {
  t.Field("raceName", &RaceInfo::raceName);
  t.Field("laps", &RaceInfo::laps);
  t.Field("isMultiplayer", &RaceInfo::isMultiplayer);
  t.Field("blockTime", &RaceInfo::blockTime);
  t.Field("loadingScene", &RaceInfo::loadingScene);
  t.Field("layers", &RaceInfo::layers);
  t.Property("spawnPoint", [](const RaceInfo& r) { return NameOf(td::Alive(r.spawnPoint)); });
  t.Property("nameText", [](const RaceInfo& r) {
    const td::Text* text = td::Alive(r.nameText);
    return text ? text->text : std::string();
  });
}

// Runs once, so a raceName or laps changed later does not reach these texts.
void RaceInfo::Start() {
  SetText(nameText, raceName);
  SetText(lapsText, std::to_string(laps));
  if (td::Image* image = td::Alive(previewImage)) image->sprite = previewSprite;
}

// Tag and layer must both match; a null collider is rejected before its object is read.
bool RaceInfo::IsPlayer(const td::Collider* other) const {
  return other && other->gameObject()->CompareTag(Constants::PLAYER_TAG) &&
         td::Physics::IsMaskContainsLayer(layers, other->gameObject()->GetLayer());
}

// No state is kept between calls, so listeners get one event for each matching collider that
// enters.
void RaceInfo::OnTriggerEnter(td::Collider* other) {
  if (IsPlayer(other)) onRaceEnter(*this);
}

void RaceInfo::OnTriggerExit(td::Collider* other) {
  if (IsPlayer(other)) onRaceExit(*this);
}

void RaceInfoHolder::Register(td::TypeBuilder<RaceInfoHolder>& t) {
  t.Method("SetRaceInfo", &RaceInfoHolder::SetRaceInfo);
  t.Property("raceInfo", [](const RaceInfoHolder& h) { return NameOf(td::Alive(h.raceInfo)); });
  t.Property("raceName", [](const RaceInfoHolder& h) {
    const td::Text* text = td::Alive(h.raceNameText);
    return text ? text->text : std::string();
  });
  t.Property("laps", [](const RaceInfoHolder& h) {
    const td::Text* text = td::Alive(h.lapsText);
    return text ? text->text : std::string();
  });
}

void RaceInfoHolder::SetRaceInfo(RaceInfo* info) {
  raceInfo = info;
  // Null clears the held race but leaves the last race's name and laps in the texts.
  if (!info) return;
  SetText(raceNameText, info->raceName);
  SetText(lapsText, std::to_string(info->laps));
}

}  // namespace game
