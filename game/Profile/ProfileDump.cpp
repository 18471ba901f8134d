// SPDX-License-Identifier: MIT
#include "game/Profile/ProfileDump.h"

#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/DateTime.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/text/Numbers.h"
#include "game/Profile/ExtendedPrefs.h"
#include "game/Profile/ProfileAnnotations.h"

namespace game {

// Writes a snapshot of the preference store as indented JSON, one object per key with its kind,
// its value and, where they apply, a date and a note. Notes and integers are gathered into maps
// first, so that the final pass can find the other half of a date wherever it stands among the
// entries. The ordered JSON type keeps the keys in the order the store lists them.
std::string ProfileToJson(const td::PrefsStore& store, const ContentSettings* catalogue,
                          const std::vector<std::string>& keyTexts) {
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  const std::vector<td::PrefEntry> entries = store.Entries();
  std::map<std::string, std::string> notes;
  // With neither a catalogue nor key texts no notes are made at all, not even for the balance.
  if (catalogue || !keyTexts.empty())
    for (auto& a : ProfileAnnotations(entries, catalogue, keyTexts)) notes[a.key] = a.note;
  // A date is stored as ticks split over "<key>_lowBits" and "<key>_highBits"; both halves
  // show it as ISO 8601 beside their raw values, when it falls within the years 1970-2200.
  std::map<std::string, int32_t> ints;
  for (const td::PrefEntry& e : entries)
    if (e.kind == td::PrefKind::INT) ints[e.key] = std::get<int32_t>(e.value);
  // Both limits are parsed once, on the first call; the dereference relies on the literals being
  // valid ISO 8601.
  static const int64_t EARLIEST = *td::ParseIso8601("1970-01-01T00:00:00Z");
  static const int64_t LATEST = *td::ParseIso8601("2200-01-01T00:00:00Z");
  auto dateOf = [&](const std::string& key) -> std::string {
    static const std::string LOW = "_lowBits", HIGH = "_highBits";
    std::string base;
    // "first_launch_lowBits" gives the base "first_launch". The size test rejects a key that is
    // nothing but the suffix.
    if (key.size() > LOW.size() && key.ends_with(LOW)) base = key.substr(0, key.size() - LOW.size());
    else if (key.size() > HIGH.size() && key.ends_with(HIGH)) base = key.substr(0, key.size() - HIGH.size());
    else return "";
    auto low = ints.find(base + LOW), high = ints.find(base + HIGH);
    // One half alone, or a half that is not an int, gives no date.
    if (low == ints.end() || high == ints.end()) return "";
    const int64_t ticks = ExtendedPrefs::JoinLong(low->second, high->second);
    // The range separates dates from other integer pairs. Ticks of 0, meaning never, fall below it
    // and show no date.
    return ticks >= EARLIEST && ticks < LATEST ? td::FormatIso8601(ticks) : "";
  };
  for (const td::PrefEntry& e : entries) {
    nlohmann::ordered_json entry;
    entry["kind"] = td::PrefKindName(e.kind);
    switch (e.kind) {
      case td::PrefKind::INT: entry["value"] = std::get<int32_t>(e.value); break;
      case td::PrefKind::FLOAT: {
        float f = std::get<float>(e.value);
        // Widening 0.1f directly would print 0.10000000149011612. Infinity and NaN have no JSON
        // number, so they are written as text instead.
        double shortest = 0;
        // The float's shortest text read as a double, so 0.1f prints as 0.1.
        if (std::isfinite(f) && td::ParseDouble(td::FormatFloatRoundTrip(f), shortest)) entry["value"] = shortest;
        else entry["value"] = td::FormatFloatRoundTrip(f);
        break;
      }
      case td::PrefKind::STRING: entry["value"] = std::get<std::string>(e.value); break;
    }
    if (e.kind == td::PrefKind::INT)
      if (std::string date = dateOf(e.key); !date.empty()) entry["date"] = date;
    if (auto n = notes.find(e.key); n != notes.end()) entry["note"] = n->second;
    doc[e.key] = std::move(entry);
  }
  // Stored strings may hold ill-formed UTF-8. The replace handler turns it into U+FFFD, where the
  // default one would throw and lose the whole dump.
  return doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace game
