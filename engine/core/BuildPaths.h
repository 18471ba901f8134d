#pragma once
// Folders fixed when the tree is configured. They are compiled into one generated source
// file (BuildPaths.cpp in the build folder) rather than into every compile's flags, so
// that a checkout in another folder reuses the compiler cache for everything else.

namespace td {

// The content folder of the source tree (settings assets, images): the fallback when
// neither ApplicationOptions::contentDir nor TOWNDRIVE_CONTENT names one.
const char* BuildContentDir();
// Where an installed tree keeps the content, relative to the folder of the executable
// ("../share/towndrive/content").
const char* InstalledContentDir();

}  // namespace td
