// SPDX-License-Identifier: MIT
#pragma once
// Base64 with the standard alphabet (A-Z a-z 0-9 + /) and "=" padding.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace td {

std::string Base64Encode(std::span<const uint8_t> data);
std::string Base64Encode(std::string_view bytes);
// Strict: the length must be a multiple of four, only alphabet characters, and "=" only
// as one or two final padding characters, with the bits under the padding zero (each
// byte string has one text). No whitespace. On failure out is cleared and
// the result is false.
bool Base64Decode(std::string_view text, std::vector<uint8_t>& out);

}  // namespace td
