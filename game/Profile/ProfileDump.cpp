#include "game/Profile/ProfileDump.h"

#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/prefs/PrefsStore.h"
#include "engine/text/Numbers.h"
#include "game/Profile/ProfileAnnotations.h"

namespace game {

std::string ProfileToJson(const td::PrefsStore& store, const ContentSettings* catalogue) {
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  const std::vector<td::PrefEntry> entries = store.Entries();
  std::map<std::string, std::string> notes;
  if (catalogue)
    for (auto& a : ProfileAnnotations(entries, catalogue)) notes[a.key] = a.note;
  for (const td::PrefEntry& e : entries) {
    nlohmann::ordered_json entry;
    entry["kind"] = td::PrefKindName(e.kind);
    switch (e.kind) {
      case td::PrefKind::INT: entry["value"] = std::get<int32_t>(e.value); break;
      case td::PrefKind::FLOAT: {
        float f = std::get<float>(e.value);
        double shortest = 0;
        // The float's shortest text read as a double, so 0.1f prints as 0.1.
        if (std::isfinite(f) && td::ParseDouble(td::FormatFloatGeneral(f), shortest)) entry["value"] = shortest;
        else entry["value"] = td::FormatFloatGeneral(f);
        break;
      }
      case td::PrefKind::STRING: entry["value"] = std::get<std::string>(e.value); break;
    }
    if (auto n = notes.find(e.key); n != notes.end()) entry["note"] = n->second;
    doc[e.key] = std::move(entry);
  }
  return doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace game
