// SPDX-License-Identifier: MIT
#pragma once
// The game's entry point: registers every module with an application, in the order below
// (each module only after the modules it builds on), so that the scene table can be loaded.
// The runner, the level tests and the benchmarks call it before loading the first scene.
// Each module's entry registers what it builds on itself, so a module's tests call only
// that entry; the list here is the whole game in one visible order.
//
//   engine      core, render, ui, audio, physics types
//   platform    networking, vehicle package, ad network types
//   game        Profile, Ads, Car, Garage, UI, Navigation, Environment, Multiplayer, Flow,
//               Level, Missions: their component types
//               scenes: interface and car prefabs, networked templates, the scene table
//
// Types are process-wide and registered once; prefabs, templates and scenes belong to the
// application. Booting a second application in the same process is safe.

namespace td {
class Application;
}

namespace game {

void Boot(td::Application& app);

}  // namespace game
