#include "game/Profile/TuningStateText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/PngCodec.h"
#include "engine/text/Base64.h"
#include "engine/text/Format.h"
#include "engine/text/Numbers.h"
#include "engine/text/Strings.h"
#include "game/Profile/HashedKey.h"
#include "game/Profile/PlayerPrefs.h"

namespace game {

std::string StoredTuningState::PrefsTagOf(std::string_view carId) {
  return HashedKey(td::Format(PREFS_TAG_FORMAT, carId));
}

std::string StoredTuningState::Of(std::string_view carId) { return PlayerPrefs::GetString(PrefsTagOf(carId), ""); }

bool ParseTuningTint(std::string_view text, float& out) {
  std::string s(text);
  if (s.find('.') == std::string::npos) std::ranges::replace(s, ',', '.');
  float value = 0;
  if (!td::ParseFloat(s, value) || !std::isfinite(value)) return false;
  out = value;
  return true;
}

std::string DescribeTuningState(std::string_view state) {
  if (state.empty()) return "empty (the car shows its default look)";
  std::vector<std::string> pieces = td::Split(state, '|');
  auto quoted = [](std::string_view s) { return "\"" + std::string(s) + "\""; };
  auto unreadable = [&](const char* what, size_t i) {
    if (i >= pieces.size()) return std::string("unreadable: no ") + what;
    return "unreadable: " + std::string(what) + " " + quoted(pieces[i]) + " does not read";
  };
  int32_t color = 0, wheel = 0;
  float tint = 0;
  if (pieces.size() < 1 || !td::ParseInt(pieces[0], color)) return unreadable("body colour", 0);
  if (pieces.size() < 2) return unreadable("plate", 1);
  if (pieces.size() < 3 || !td::ParseInt(pieces[2], wheel)) return unreadable("wheel colour", 2);
  if (pieces.size() < 4 || !ParseTuningTint(pieces[3], tint)) return unreadable("tint", 3);
  if (pieces.size() < 5) return unreadable("decal state", 4);

  std::string decals;
  for (char c : pieces[4])
    if (c != '[' && c != ']') decals += c;
  std::vector<std::string> parts = td::Split(decals, '-');
  std::string decalText = "no decals";
  if (td::ToLowerAscii(td::TrimView(parts[0])) == "true" && parts.size() > 1) {
    std::vector<std::string> textures = td::Split(parts[1], '_');
    std::string sizes;
    for (const std::string& t : textures) {
      std::vector<uint8_t> bytes;
      uint32_t w = 0, h = 0;
      std::string size = td::Base64Decode(t, bytes) && td::ReadPngSize(bytes, w, h)
                             ? std::to_string(w) + " x " + std::to_string(h)
                             : std::string("not a PNG");
      sizes += (sizes.empty() ? "" : ", ") + size;
    }
    decalText = std::to_string(textures.size()) + (textures.size() == 1 ? " decal (" : " decals (") + sizes + ")";
  }
  return "colour " + std::to_string(color) + ", plate " + quoted(pieces[1]) + ", wheel colour " + std::to_string(wheel) +
         ", tint " + td::FormatFloatGeneral(tint) + ", " + decalText;
}

}  // namespace game
