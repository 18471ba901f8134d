// SPDX-License-Identifier: MIT
#pragma once
// What the game offers a scenario writer, as text: the scene table, a prefab, and one scene's
// objects (as the paths `press` and `active` take), its buttons with their screen
// rectangles, and each component type on it with its readable properties and callable
// operations.

#include <string>
#include <vector>

namespace td {
class Application;
}

namespace td::runner {

// The scene table's names in build-index order.
std::vector<std::string> SceneNames(const Application& app);
// "0 Init\n1 Menu\n..."
std::string ListScenes(const Application& app);
// Frames DescribeScene runs after building a scene, to see what its components create.
inline constexpr int START_FRAMES = 3;

// Builds the named scene in `app` and describes it, then runs START_FRAMES frames and adds
// what they created (a level's player car with its components); "" with `error` set (and
// the closest name, or the table) when the table has no such scene.
std::string DescribeScene(Application& app, const std::string& name, std::string& error);
// Builds the registered prefab in `app` and describes its objects and components; "" with
// `error` set (the closest name, or the list of prefabs) when none has that name.
std::string DescribePrefab(Application& app, const std::string& name, std::string& error);

}  // namespace td::runner
