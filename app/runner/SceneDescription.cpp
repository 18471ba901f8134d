// SPDX-License-Identifier: MIT
#include "app/runner/SceneDescription.h"

#include <algorithm>
#include <map>
#include <set>

#include "app/scenario/Suggestions.h"
#include "engine/automation/InputDriver.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/text/Numbers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace td::runner {
namespace {

// Describes scenes and prefabs as text by building them in the given application and walking their
// object trees. DescribeObject does the walk, adding to an object list, a button list and a map of
// component types, which ComponentsText then prints once per type. DescribeScene walks twice,
// before and after a few frames, to tell what was loaded from what was created on start. Both
// describing functions change the application, since what they build stays in it, while SceneNames
// and ListScenes only read the scene table. Name lists go through Join, which sorts first because
// std::unique drops only adjacent duplicates.
std::string Join(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "none" : out;
}

// Cuts to one decimal toward zero instead of rounding: 12.39 becomes 123.9, then 123, then 12.3.
std::string Pixels(float v) { return FormatDoubleGeneral(static_cast<double>(static_cast<int>(v * 10.0f)) / 10.0); }

void DescribeObject(GameObject& go, const std::string& path, std::string& objects, std::string& buttons,
                    std::map<std::string, const TypeInfo*>& types) {
  objects += "  " + path + (go.IsActiveInHierarchy() ? "" : " (inactive)");
  std::vector<std::string> names;
  for (const auto& c : go.Components()) {
    names.push_back(c->GetType().Name());
    // The map is keyed by type name and emplace keeps the first entry, so a type used by many
    // objects is described once, in alphabetical order.
    types.emplace(c->GetType().Name(), &c->GetType());
  }
  objects += ": " + Join(names) + "\n";
  if (go.GetComponent<Button>()) {
    // A button is listed only when it has a rectangle to report.
    if (auto* rect = go.GetComponent<RectTransform>()) {
      const Rect r = rect->GetScreenRect();
      buttons += "  " + path + " [x " + Pixels(r.x) + ", y " + Pixels(r.y) + ", w " + Pixels(r.width) + ", h " +
                 Pixels(r.height) + "]" + (go.IsActiveInHierarchy() ? "" : " (inactive)") + "\n";
    }
  }
  // Recurses depth first, so a parent's line precedes its children's and the path grows by one
  // name per level, as in "Canvas/Menu/Play". Inactive children are visited too.
  for (Transform* child : go.transform()->Children())
    DescribeObject(*child->gameObject(), path + "/" + child->gameObject()->GetName(), objects, buttons, types);
}

// Objects, buttons and the component types of the given root objects.
struct Described {
  std::string objects, buttons;
  std::map<std::string, const TypeInfo*> types;
};

void DescribeRoots(const std::vector<GameObject*>& roots, Described& out) {
  for (GameObject* go : roots) DescribeObject(*go, go->GetName(), out.objects, out.buttons, out.types);
}

std::vector<GameObject*> Roots(Application& app, const std::set<const GameObject*>& leaveOut = {}) {
  std::vector<GameObject*> roots;
  // Objects already marked for destruction are passed over. leaveOut lets DescribeScene skip the
  // roots it has described before.
  for (const auto& go : app.Objects())
    if (!go->transform()->GetParent() && !go->IsPendingDestroy() && !leaveOut.count(go.get())) roots.push_back(go.get());
  return roots;
}

std::string ComponentsText(const std::map<std::string, const TypeInfo*>& types) {
  std::string out = "components:\n";
  for (const auto& [typeName, type] : types) {
    out += "  " + typeName + "\n";
    out += "    properties: " + Join(type->PropertyNames()) + "\n";
    out += "    operations: " + Join(type->MethodNames()) + "\n";
  }
  return out;
}

}  // namespace

std::vector<std::string> SceneNames(const Application& app) {
  std::vector<std::string> names;
  for (const SceneEntry& e : app.SceneTable()) names.push_back(e.name);
  return names;
}

std::string ListScenes(const Application& app) {
  std::string out;
  for (const SceneEntry& e : app.SceneTable()) out += std::to_string(e.buildIndex) + " " + e.name + "\n";
  return out;
}

std::string DescribeScene(Application& app, const std::string& name, std::string& error) {
  const SceneEntry* entry = nullptr;
  for (const SceneEntry& e : app.SceneTable())
    if (e.name == name) entry = &e;
  if (!entry) {
    error = "no scene \"" + name + "\" in the scene table" +
            scenario::DidYouMeanOrList(name, SceneNames(app), "the scene table");
    return "";
  }
  // The lookup precedes the load, so an unknown name leaves the application as it was.
  app.LoadSceneNow(entry->buildIndex);
  Described built;
  std::vector<GameObject*> loaded = Roots(app);
  DescribeRoots(loaded, built);
  // What the scene's components create as it starts (a level's player car, say) exists
  // only after its first frames.
  const std::set<const GameObject*> before(loaded.begin(), loaded.end());
  InputDriver(app, 1.0 / 60.0).Frames(START_FRAMES);
  Described started;
  // Starts from the loaded scene's types so that the one component section at the end covers both
  // walks.
  started.types = built.types;
  DescribeRoots(Roots(app, before), started);
  std::string out = "scene " + entry->name + " (build index " + std::to_string(entry->buildIndex) + ")\n";
  out += "objects:\n" + built.objects;
  out += "buttons (screen pixels, origin bottom-left):\n" + (built.buttons.empty() ? "  none\n" : built.buttons);
  out += "created when it starts (first " + std::to_string(START_FRAMES) + " frames):\n" +
         (started.objects.empty() ? "  none\n" : started.objects);
  return out + ComponentsText(started.types);
}

std::string DescribePrefab(Application& app, const std::string& name, std::string& error) {
  // Tested before building, so an unknown name gets suggestions while a null from Instantiate can
  // be reported as a failed build.
  if (!app.GetPrefabs().Contains(name)) {
    error = "no prefab \"" + name + "\" is registered" +
            scenario::DidYouMeanOrList(name, app.GetPrefabs().Names(), "the prefabs");
    return "";
  }
  // Held until the return, so both the building and the walk happen inside the scope.
  Application::Scope scope(app);
  GameObject* root = app.Instantiate(name);
  if (!root) {
    error = "the prefab \"" + name + "\" cannot be built (the log says why)";
    return "";
  }
  Described d;
  DescribeRoots({root}, d);
  std::string out = "prefab " + name + "\nobjects:\n" + d.objects;
  // Unlike a scene's, a prefab's button section is left out when empty.
  if (!d.buttons.empty()) out += "buttons (screen pixels, origin bottom-left):\n" + d.buttons;
  return out + ComponentsText(d.types);
}

}  // namespace td::runner
