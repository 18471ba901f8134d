// SPDX-License-Identifier: MIT
#pragma once
// Whole-file writes that a reader never sees half done.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace td {

// Writes `bytes` to `target` through a side file ("<target>.part") renamed into place, so
// the target holds either its old content or all of the new; a failed write removes the
// side file. Creates the target's folder. Returns an empty string on success, else the
// reason ("cannot create the folder ...", "cannot open the file: ...", ...).
std::string WriteFileAtomically(const std::filesystem::path& target, std::span<const uint8_t> bytes);
std::string WriteFileAtomically(const std::filesystem::path& target, std::string_view text);

}  // namespace td
