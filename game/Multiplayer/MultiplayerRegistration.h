#pragma once

namespace td {
class Application;
}

namespace game {
// The multiplayer module's entry: registers the matchmaker (PhotonMatchmakerBehaviour) and
// the profile card of a car (ProfileHolder). The networking package's own types come from
// td::net::RegisterNetworkTypes, which Boot calls first. Calling it again is harmless.
void RegisterMultiplayer(td::Application& app);
}  // namespace game
