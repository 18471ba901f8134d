// SPDX-License-Identifier: MIT
#pragma once

namespace td {
class Application;
}

namespace game {
// The ads module's entry: registers the ads manager, the scene showers, the store filter,
// the share button and the link opener (AdsManagerV2, AdsShower, MarketObject,
// NativeShare, URLLinker), after the engine's types and the ad networks' own it builds on.
// Calling it again is harmless.
void RegisterAds(td::Application& app);
}  // namespace game
