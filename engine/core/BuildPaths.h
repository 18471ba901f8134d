// SPDX-License-Identifier: MIT
#pragma once
// Where the content lies relative to an executable. No absolute folder of the machine that
// built it is compiled in: an installed tree and a build tree both find their content from
// where the executable lies, so either can move.

#include <filesystem>

namespace td {

// The name of the link configuring leaves at the top of a build folder, to the source
// tree's content folder.
inline constexpr const char* BUILD_CONTENT_LINK = "towndrive-content";

// In a build tree: BUILD_CONTENT_LINK in the executable's folder or one above it (up to
// eight levels); empty when the executable lies in no build tree.
std::filesystem::path BuildContentDir();
// Where an installed tree keeps the content, relative to the folder of the executable
// ("../share/towndrive/content"); generated (BuildPaths.cpp in the build folder) from the
// install folders.
const char* InstalledContentDir();

}  // namespace td
