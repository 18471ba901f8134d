#pragma once

namespace td {
class Application;
}

namespace game {
// The ads module's entry: registers the ads manager (AdsManagerV2). Calling it again is
// harmless.
void RegisterAds(td::Application& app);
}  // namespace game
