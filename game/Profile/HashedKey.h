// SPDX-License-Identifier: MIT
#pragma once
// Hashed preference keys: some progress is stored under the decimal text of a 32-bit hash
// of a key text ("player_money" is stored under "929481820"). Stored progress is found
// again only with exactly this hash, so it must never change.
//
// The hash runs over UTF-16 code units c0, c1, ...: two accumulators start at 5381;
// units at even positions update h1 = (h1 * 33) ^ c, units at odd positions
// h2 = (h2 * 33) ^ c; the result is h1 + h2 * 1566083941, all modulo 2^32, read signed.

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

int32_t KeyTextHash(std::u16string_view text);
// UTF-8 text is converted to UTF-16 first (ill-formed bytes become U+FFFD), so a
// non-ASCII car id hashes as its UTF-16 form does.
int32_t KeyTextHash(std::string_view utf8);
// The stored key: decimal digits with a leading "-" when negative.
std::string HashedKey(std::string_view utf8);

}  // namespace game
