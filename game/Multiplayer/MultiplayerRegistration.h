// SPDX-License-Identifier: MIT
#pragma once

namespace td {
class Application;
}

namespace game {
// The multiplayer module's entry: registers the matchmaker (PhotonMatchmakerBehaviour) and
// the profile card of a car (ProfileHolder), after what it builds on: the engine's, the
// networking and vehicle packages' types and the Environment and Garage modules. Calling it
// again is harmless.
void RegisterMultiplayer(td::Application& app);
}  // namespace game
