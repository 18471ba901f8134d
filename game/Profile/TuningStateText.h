// SPDX-License-Identifier: MIT
#pragma once
// Reading a car's stored tuning state without the car: the pieces of
// "colour|plate|wheel colour|tint|[True-png_png]" as the tuning component reads them, for
// the component itself (the tint) and for the profile listing, which shows a state
// decoded beside its hashed key (the decals by count and size, never their text), and
// for the level, which publishes the player's stored look without a tuning component.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Where a car's tuning state is stored: the hashed key of "{carId}_tuningstate".
struct StoredTuningState {
  static constexpr const char* PREFS_TAG_FORMAT = "{0}_tuningstate";
  static std::string PrefsTagOf(std::string_view carId);
  // The stored state of the car, "" when none is stored.
  static std::string Of(std::string_view carId);
};

// A tuning state's length in characters: Unicode code points of its UTF-8 text (a byte that
// leads no sequence counts as one). The unit of every tuning state bound, stored or published.
size_t TuningStateLength(std::string_view text);
// Length of the UTF-8 sequence `lead` begins (1 for a byte that leads none).
size_t Utf8SequenceLength(unsigned char lead);

// The first `count` pieces of `text` between `separator`s (empty pieces count), the last of
// them ending at the next separator; what follows is never split. The string comes from
// outside, so a megabyte of separators costs one pass, not a megabyte of pieces.
std::vector<std::string_view> FirstPieces(std::string_view text, char separator, size_t count);

// The tint as written on any device: "." or "," as the decimal point, no grouping, white
// space and a sign allowed; "NaN" and "Infinity" are not tints. out is left alone on false.
bool ParseTuningTint(std::string_view text, float& out);

// "colour 2, plate "A123BC", wheel colour 0, tint 0.35, no decals"; decals as
// "2 decals (512 x 512, 1 x 1)"; a piece that does not read is named:
// "unreadable: wheel colour "x" is not an integer".
std::string DescribeTuningState(std::string_view state);

}  // namespace game
