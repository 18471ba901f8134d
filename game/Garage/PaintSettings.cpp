// SPDX-License-Identifier: MIT
#include "game/Garage/PaintSettings.h"

#include <fstream>
#include <iterator>
#include <set>

#include "engine/core/Application.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Resources.h"
#include "engine/text/Format.h"
#include "game/Profile/HashedKey.h"
#include "game/Profile/PlayerPrefs.h"

namespace game {
namespace {

using Json = nlohmann::json;
// Turns the brush catalogue's JSON into loaded textures and answers which brushes are available.
// FromJson hands each category to ReadCategory, which loads its pictures through ReadPicture and
// LoadPicture; the first failure ends the whole read with its reason in the shared error string.
// Unlocks are not held in the catalogue: BrushCategory reads and writes them in PlayerPrefs under
// a key made from the category id and the brush index.
constexpr std::uintmax_t MAX_PICTURE_FILE_BYTES = 4u << 20;

// Reads a PNG of the content folder into `out`; false with the reason in `error`.
bool LoadPicture(const std::string& path, std::shared_ptr<td::Texture2D>& out, std::string& error) {
  const std::filesystem::path file = td::Application::Current().ContentDir() / path;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  // This overload of file_size reports a missing or unreadable file through ec instead of
  // throwing, so a bad path becomes an ordinary load error.
  if (ec) {
    error = "cannot be read";
    return false;
  }
  // 4u << 20 is 4,194,304 bytes, and a file of exactly that size passes. The test comes before the
  // read so that an oversized file is never pulled into memory.
  if (size > MAX_PICTURE_FILE_BYTES) {
    error = "is larger than " + std::to_string(MAX_PICTURE_FILE_BYTES) + " bytes";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto texture = std::make_shared<td::Texture2D>(0, 0);
  texture->name = path;
  td::ImageLoadResult loaded = texture->TryLoadImage(bytes);
  if (!loaded) {
    error = "is not a usable PNG: " + loaded.error;
    return false;
  }
  // The sides are known only after decoding. A side of 1024 passes and 1025 does not; `out` is
  // still untouched at this point.
  if (texture->Width() > PaintSettings::MAX_BRUSH_SIDE || texture->Height() > PaintSettings::MAX_BRUSH_SIDE) {
    error = "is larger than " + std::to_string(PaintSettings::MAX_BRUSH_SIDE) + " pixels a side";
    return false;
  }
  out = std::move(texture);
  return true;
}

bool ReadPicture(td::JsonFields& r, const char* key, const std::string& path, std::shared_ptr<td::Texture2D>& out) {
  // Tested before the path is joined to the content folder, so a refused path never reaches the
  // disk.
  if (!td::JsonFields::IsContentRelativePath(path)) return r.Fail(key, "a relative path inside the content folder");
  std::string why;
  if (!LoadPicture(path, out, why)) return r.Fail(key, "a PNG picture (" + path + " " + why + ")");
  return true;
}

bool ReadCategory(const Json& entry, const std::string& where, PaintSettings::BrushCategory& c, std::string& error) {
  if (!entry.is_object()) {
    error = where + " must be an object";
    return false;
  }
  td::JsonFields r(entry, where, error, true);
  std::string icon;
  // The chain stops at the first field that fails, so the error names that one.
  if (!r.OnlyFields({"name", "id", "icon", "lockedFrom", "brushes"}) || !r.String("name", c.name) ||
      !r.RequiredString("id", c.id) || !r.String("icon", icon) ||
      !r.Int("lockedFrom", -1, std::numeric_limits<int>::max(), c.lockedFrom, "a whole number, -1 or more"))
    return false;
  // An empty id would give record texts such as "brush__0", which name no category.
  if (c.id.empty()) return r.Fail("id", "a non-empty string");
  // An empty icon path counts as no icon and leaves c.icon null.
  if (!icon.empty() && !ReadPicture(r, "icon", icon, c.icon)) return false;
  const Json* brushes = r.Find("brushes");
  if (!brushes) return true;
  if (!brushes->is_array()) return r.Fail("brushes", "a list of picture paths");
  for (size_t i = 0; i < brushes->size(); ++i) {
    const std::string key = "brushes[" + std::to_string(i) + "]";
    const Json& path = (*brushes)[i];
    if (!path.is_string()) return r.Fail(key.c_str(), "a picture path");
    std::shared_ptr<td::Texture2D> brush;
    if (!ReadPicture(r, key.c_str(), path.get<std::string>(), brush)) return false;
    // The position in the list becomes the brush index in the unlock record, so reordering the
    // pictures would hand a player's unlocks to other brushes.
    c.brushes.push_back(std::move(brush));
  }
  return true;
}

}  // namespace

std::string PaintSettings::BrushCategory::BrushKeyText(int index) const {
  // Id "stars" and index 1 give "brush_stars_1".
  return td::Format(BRUSH_TAG_FORMAT, id, index);
}

std::string PaintSettings::BrushCategory::BrushPrefsTag(int index) const { return HashedKey(BrushKeyText(index)); }

bool PaintSettings::BrushCategory::IsBrushAvailable(int index) const {
  // The record is asked first, so a brush beyond lockedFrom stays available once unlocked. With
  // lockedFrom 3, brushes 0 to 2 are free and 3 onwards need a record.
  if (PlayerPrefs::GetInt(BrushPrefsTag(index), 0) == 1) return true;
  return lockedFrom == NONE_LOCKED || index < lockedFrom;
}

bool PaintSettings::BrushCategory::UnlockBrush(int index) const { return PlayerPrefs::SetInt(BrushPrefsTag(index), 1); }

bool PaintSettings::FromJson(const Json& j, PaintSettings& out, std::string& error) {
  if (!j.is_object()) {
    error = "expected an object";
    return false;
  }
  td::JsonFields r(j, "", error, false);
  if (!r.OnlyFields({"type", "categories"})) return false;
  PaintSettings s;
  if (const Json* list = r.Find("categories")) {
    if (!list->is_array()) return r.Fail("categories", "a list of brush categories");
    std::set<std::string> ids;
    for (size_t i = 0; i < list->size(); ++i) {
      const std::string where = "categories[" + std::to_string(i) + "]";
      BrushCategory c;
      if (!ReadCategory((*list)[i], where, c, error)) return false;
      // Two categories with one id would share their unlock records.
      if (!ids.insert(c.id).second) {
        error = where + ".id must be unique (\"" + c.id + "\" is used twice)";
        return false;
      }
      s.categories.push_back(std::move(c));
    }
  }
  // Assigned only after every category has passed, so a failed read leaves the caller's object as
  // it was. An asset without "categories" succeeds with an empty list.
  out = std::move(s);
  return true;
}

std::vector<std::string> PaintSettings::BrushKeyTexts() const {
  std::vector<std::string> texts;
  for (const BrushCategory& c : categories)
    for (int i = 0; i < static_cast<int>(c.brushes.size()); ++i) texts.push_back(c.BrushKeyText(i));
  return texts;
}

std::shared_ptr<const PaintSettings> PaintSettings::Instance() { return td::Settings<PaintSettings>::Get(); }

}  // namespace game
