// SPDX-License-Identifier: MIT
#pragma once
// What one application has to draw: its cameras, lights and renderers, each kept here while
// it counts (a camera or light from its OnEnable to its OnDisable; a renderer while it is
// enabled and its object is active in the hierarchy), the way colliders join the physics
// world. A front end draws the frame from this list (FrontEnd.h) without walking objects.
//
// Order: each kind is in creation order of its components, whatever order they were
// enabled in, so re-enabling one puts it back in its old place and the drawing order of
// equal-depth cameras or equal renderers never depends on toggles.
//
// The queries leave out entries whose component or object is pending destruction (they
// are dropped when the destruction takes effect, at the end of the frame). During a scene
// or prefab build, cameras and lights join only when the build ends (their OnEnable);
// renderers join as they are added.

#include <cstddef>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Service.h"

namespace td {

class Camera;
class Light;
class Renderer;

class RenderList final : public Service {
 public:
  std::vector<Camera*> Cameras() const;
  std::vector<Light*> Lights() const;
  std::vector<Renderer*> Renderers() const;
  // The first of Cameras() that passes match, without building the list (the main camera
  // is looked up per car and frame).
  Camera* FirstCamera(bool (*match)(const Camera&)) const;
  // Entries held, pending destruction or not: what the components have not taken out.
  size_t EntryCount() const { return cameras_.size() + lights_.size() + renderers_.size(); }

  // Engine side: called by the components. Adding twice or removing an absent one is harmless.
  void Add(Camera& camera);
  void Remove(Camera& camera);
  void Add(Light& light);
  void Remove(Light& light);
  void Add(Renderer& renderer);
  void Remove(Renderer& renderer);

 private:
  template <class T>
  static void Insert(std::vector<Ref<T>>& list, T& item);
  template <class T>
  static void Erase(std::vector<Ref<T>>& list, T& item);
  template <class T>
  static bool Listed(const T* item);
  template <class T>
  static std::vector<T*> Live(const std::vector<Ref<T>>& list);

  std::vector<Ref<Camera>> cameras_;
  std::vector<Ref<Light>> lights_;
  std::vector<Ref<Renderer>> renderers_;
};

}  // namespace td
