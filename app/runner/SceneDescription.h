#pragma once
// What the game offers a scenario writer, as text: the scene table, and one scene's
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
// Builds the named scene in `app` and describes it; "" with `error` set (and the closest
// name) when the table has no such scene.
std::string DescribeScene(Application& app, const std::string& name, std::string& error);

}  // namespace td::runner
