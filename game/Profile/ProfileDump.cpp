#include "game/Profile/ProfileDump.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/prefs/PrefsStore.h"
#include "engine/text/Numbers.h"

namespace game {

std::string ProfileToJson(const td::PrefsStore& store) {
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  for (const td::PrefEntry& e : store.Entries()) {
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
    doc[e.key] = std::move(entry);
  }
  return doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace game
