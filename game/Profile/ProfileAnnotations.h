// SPDX-License-Identifier: MIT
#pragma once
// Readable notes for a dump of the preference store: hashed keys mean nothing to a
// person, so the profile listing names them. Given the store's entries and the car
// catalogue, it annotates
//   the balance key          "player_money = 1500"  (or "player_money = unreadable")
//   each car's availability  "car_available_car_02 (Courier Van) = available"
//   each car's tuning state  "car_02_tuningstate = colour 2, plate \"A1\", wheel colour 0, tint 0.35, no decals"
//   other hashed key texts given "brush_shapes_3 = 1" (the stored value as it is)
// An entry none of them explains gets no note. The catalogue may be null.

#include <string>
#include <vector>

#include "engine/prefs/PrefsStore.h"

namespace game {

class ContentSettings;

struct ProfileAnnotation {
  std::string key;   // the stored key, as in the entry
  std::string note;  // what it is, with its decoded value where there is one
};

// One note per annotated entry, in the entries' order.
std::vector<ProfileAnnotation> ProfileAnnotations(const std::vector<td::PrefEntry>& entries,
                                                  const ContentSettings* catalogue,
                                                  const std::vector<std::string>& keyTexts = {});

}  // namespace game
