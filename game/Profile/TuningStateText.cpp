// SPDX-License-Identifier: MIT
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

// Looks up a car's tuning text in the player prefs under its hashed key and turns such a text into
// one readable line. DescribeTuningState cuts the text at '|' with FirstPieces, reads the pieces
// in stored order and stops at the first that fails, so the answer names one bad piece at most.
// The decal piece is cut again at '-' and '_', and each texture is measured as a PNG. The
// functions share no state and write no prefs.
std::string StoredTuningState::PrefsTagOf(std::string_view carId) {
  return HashedKey(td::Format(PREFS_TAG_FORMAT, carId));
}

std::string StoredTuningState::Of(std::string_view carId) { return PlayerPrefs::GetString(PrefsTagOf(carId), ""); }

size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF7) return 4;
  // 0xF8 to 0xFF begin no UTF-8 sequence and count as one byte; so do stray continuation bytes
  // (0x80 to 0xBF), which fall through to the end.
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

size_t TuningStateLength(std::string_view text) {
  // A sequence cut off by the end of the text still counts as one: the step is clamped to the
  // size, so pos cannot run past it.
  size_t count = 0;
  for (size_t pos = 0; pos < text.size(); ++count)
    pos = std::min(text.size(), pos + Utf8SequenceLength(static_cast<unsigned char>(text[pos])));
  return count;
}

std::vector<std::string_view> FirstPieces(std::string_view text, char separator, size_t count) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  // For "a|b|c" with count 2 this gives "a" and "b", and "c" is dropped. An empty text gives one
  // empty piece. The pieces are views, so they are valid only while the caller's text lives.
  while (pieces.size() < count) {
    const size_t end = text.find(separator, start);
    pieces.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return pieces;
}

bool ParseTuningTint(std::string_view text, float& out) {
  std::string s(text);
  // "0,35" becomes "0.35". With a '.' already present the commas stay, so a grouped number is not
  // quietly turned into another value.
  if (s.find('.') == std::string::npos) std::ranges::replace(s, ',', '.');
  float value = 0;
  if (!td::ParseFloat(s, value) || !std::isfinite(value)) return false;
  out = value;
  return true;
}

// More decal texts than a car could carry are counted, not decoded one by one.
constexpr size_t MAX_DESCRIBED_DECALS = 16;

std::string DescribeTuningState(std::string_view state) {
  if (state.empty()) return "empty (the car shows its default look)";
  const std::vector<std::string_view> pieces = FirstPieces(state, '|', 5);
  auto quoted = [](std::string_view s) { return "\"" + std::string(s) + "\""; };
  auto unreadable = [&](const char* what, size_t i) {
    if (i >= pieces.size()) return std::string("unreadable: no ") + what;
    return "unreadable: " + std::string(what) + " " + quoted(pieces[i]) + " does not read";
  };
  int32_t color = 0, wheel = 0;
  float tint = 0;
  // Each size check stands before its index, so a short text is reported as missing a piece
  // instead of being read past its end.
  if (pieces.size() < 1 || !td::ParseInt(pieces[0], color)) return unreadable("body colour", 0);
  if (pieces.size() < 2) return unreadable("plate", 1);
  if (pieces.size() < 3 || !td::ParseInt(pieces[2], wheel)) return unreadable("wheel colour", 2);
  if (pieces.size() < 4 || !ParseTuningTint(pieces[3], tint)) return unreadable("tint", 3);
  if (pieces.size() < 5) return unreadable("decal state", 4);

  std::string decals;
  for (char c : pieces[4])
    if (c != '[' && c != ']') decals += c;
  const std::vector<std::string_view> parts = FirstPieces(decals, '-', 2);
  std::string decalText = "no decals";
  // Counted before any splitting: "True-a_b" has one '_' and so 2 textures. Standard Base64 uses
  // neither '-' nor '_', so both can separate.
  const size_t textureCount = parts.size() > 1 ? static_cast<size_t>(std::ranges::count(parts[1], '_')) + 1 : 0;
  // parts[0] exists even for an empty decal text, because FirstPieces gives at least one piece
  // when count is above 0.
  if (td::ToLowerAscii(td::TrimView(parts[0])) == "true" && textureCount > MAX_DESCRIBED_DECALS) {
    decalText = std::to_string(textureCount) + " decals";
  } else if (td::ToLowerAscii(td::TrimView(parts[0])) == "true" && parts.size() > 1) {
    const std::vector<std::string_view> textures = FirstPieces(parts[1], '_', textureCount);
    std::string sizes;
    for (std::string_view t : textures) {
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
