// SPDX-License-Identifier: MIT
#pragma once
// Starting the game somewhere other than its first scene (--start-scene and its level
// options), for the runner and the window alike.

#include <string>

#include "app/cli/JumpInOptions.h"

namespace td {
class Application;
}

namespace td::runner {

// The one-line reason the booted game cannot start where `jump` says (a scene not in the
// table, with the closest name or the table; a car not in the catalogue, with its ids; an
// unknown game type), or "" when it can.
std::string CheckJumpIn(Application& app, const cli::JumpIn& jump);

// Loads the first scene (it publishes the build's identity) and at once the named one,
// handing it the game type and start point and making the car the profile's current one.
// Call after CheckJumpIn held.
void StartJumpIn(Application& app, const cli::JumpIn& jump);

}  // namespace td::runner
