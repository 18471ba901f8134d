// SPDX-License-Identifier: MIT
#pragma once
// UTF-8 <-> UTF-16 conversion. Ill-formed input never fails: each maximal ill-formed
// subsequence becomes U+FFFD (overlong forms, encoded surrogates, values above
// U+10FFFF, truncated sequences, stray continuation bytes; unpaired UTF-16 surrogates).

#include <string>
#include <string_view>

namespace td {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

}  // namespace td
