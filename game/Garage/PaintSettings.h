// SPDX-License-Identifier: MIT
#pragma once
// The paint studio's brush catalogue: the settings asset "Content/Paint"
// (content/Content/Paint.json), loaded once per application on first use.
//
//   { "type": "PaintSettings",
//     "categories": [ { "name": "Stars", "id": "stars", "icon": "Brushes/stars.png",
//                       "lockedFrom": 3,
//                       "brushes": ["Brushes/star_0.png", "Brushes/star_1.png"] } ] }
//
// Paths are PNG files inside the content folder. `lockedFrom` is the first locked brush
// (-1, the default: none); `id` names the category's unlock records, so it is required,
// unique and never changes. A brush that is unlocked is stored as int 1 under the hashed
// key of "brush_{id}_{index}". A wrong type, a path that leaves the content folder or a
// picture that does not decode makes the whole asset invalid: Instance() is then null and
// the fault, naming the file and the entry ("categories[1].brushes[2]"), is logged once.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/MissingPolicy.h"
#include "engine/render/Texture2D.h"

namespace game {

class PaintSettings {
 public:
  static constexpr const char* RESOURCE_TYPE = "PaintSettings";
  static constexpr const char* FOLDER_NAME = "Content";
  static constexpr const char* FILE_NAME = "Paint";
  static constexpr const char* SETTINGS_FILE = "Content/Paint";
  static constexpr const char* RESOURCE_PATH = SETTINGS_FILE;
  static constexpr const char* SETTINGS_NAME = "brush catalogue";
  static constexpr td::MissingPolicy MISSING = td::MissingPolicy::NONE_WITH_ERROR;
  // Brush pictures are small stamps; larger files or sides are refused.
  static constexpr int MAX_BRUSH_SIDE = 1024;

  struct BrushCategory {
    static constexpr const char* BRUSH_TAG_FORMAT = "brush_{0}_{1}";
    static constexpr int NONE_LOCKED = -1;

    std::string name;
    std::string id;
    std::shared_ptr<td::Texture2D> icon;  // null without one
    int lockedFrom = NONE_LOCKED;
    std::vector<std::shared_ptr<td::Texture2D>> brushes;

    // The unhashed record text "brush_{id}_{index}" and its stored (hashed) key.
    std::string BrushKeyText(int index) const;
    std::string BrushPrefsTag(int index) const;
    // Unlocked by a record of 1, or not locked by lockedFrom.
    bool IsBrushAvailable(int index) const;
    // Stores the unlock; false when the store refused it (logged).
    bool UnlockBrush(int index) const;
  };

  std::vector<BrushCategory> categories;

  // Every brush's record text ("brush_shapes_3"), for naming the hashed keys in a dump.
  std::vector<std::string> BrushKeyTexts() const;

  // The current application's catalogue; null when the asset is missing or invalid.
  static std::shared_ptr<const PaintSettings> Instance();

  static bool FromJson(const nlohmann::json& j, PaintSettings& out, std::string& error);
};

}  // namespace game
