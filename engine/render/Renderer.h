// SPDX-License-Identifier: MIT
#pragma once
// Renderers: what an object is drawn with. A renderer holds an ordered list of material
// slots; a front end draws slot i on the mesh's sub-mesh i.
//
// Shared versus instance. Materials are shared objects: a material set on several
// renderers is one object, and a change to it shows on all of them.
//   - GetSharedMaterials / GetSharedMaterialAt give the materials in the slots, whatever
//     they are, without copying. Writing to one changes every renderer that uses it.
//   - GetMaterials / GetMaterialAt give this renderer's own instances: the first read of a
//     slot replaces the shared material in it by a copy that this renderer owns (named
//     "<name> (Instance)"), and later reads return that same copy. The original is not
//     changed and stays in every other renderer that uses it.
//   - After a slot has been instanced, the slot holds the instance, so the shared read of
//     that slot gives the instance too: shared reads always give what the renderer draws.
//   - Setting materials (either setter) puts the given objects in the slots as shared
//     materials: the renderer does not own them, and the next instance read copies them.
// An empty slot (null material) stays null on either read.
//
// A renderer is in its application's render list (RenderList.h) while it is enabled and
// its object is active in the hierarchy.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace td {

class RenderList;

class Renderer : public Component {
  TD_TYPE(Renderer, Component)

 public:
  static void Register(TypeBuilder<Renderer>& t);

  // A disabled renderer is not drawn; it keeps its materials.
  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object active in the hierarchy.
  bool IsVisibleInScene() const;

  int GetMaterialCount() const { return static_cast<int>(slots_.size()); }

  std::vector<std::shared_ptr<Material>> GetSharedMaterials() const;
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // Slot 0; null when there is none.
  std::shared_ptr<Material> GetSharedMaterial() const { return GetSharedMaterialAt(0); }
  // Replaces slot 0 (creating it when the list is empty).
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // Null for an index outside the slots.
  std::shared_ptr<Material> GetSharedMaterialAt(int index) const;
  // False (nothing changes) for an index outside the slots.
  bool SetSharedMaterialAt(int index, std::shared_ptr<Material> material);

  // Instances every slot that is not yet this renderer's own.
  std::vector<std::shared_ptr<Material>> GetMaterials();
  void SetMaterials(std::vector<std::shared_ptr<Material>> materials) { SetSharedMaterials(std::move(materials)); }
  std::shared_ptr<Material> GetMaterial() { return GetMaterialAt(0); }
  void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
  // Instances that slot only; null for an index outside the slots.
  std::shared_ptr<Material> GetMaterialAt(int index);
  // True when the slot holds an instance this renderer made.
  bool IsInstanceAt(int index) const;

  // World-space box around what is drawn; a renderer without geometry gives a box of size
  // zero at the object's position.
  virtual Bounds GetBounds() const;

  // Whether some camera saw it at the last presentation (RendererVisibility.h). Only
  // renderers that someone watches are checked; a renderer leaves the view at once when it
  // leaves the scene (disabled, its object inactive or destroyed).
  bool IsVisible() const { return visible_; }
  // Called with true when it becomes visible, false when it becomes invisible. Adding the
  // first watcher starts the per-frame check for this renderer.
  Event<bool>::Id AddVisibilityListener(std::function<void(bool)> listener);
  void RemoveVisibilityListener(Event<bool>::Id id);
  bool HasVisibilityListeners() const { return visibilityListeners_ > 0; }
  // Engine side: the visibility pass's verdict; raises the change.
  void SetVisible(bool visible);

 protected:
  Renderer() = default;
  ~Renderer() override;
  void OnSceneEnter() override { UpdateListing(); }
  void OnSceneExit() override { UpdateListing(); }

 private:
  void UpdateListing();

  struct Slot {
    std::shared_ptr<Material> material;
    bool owned = false;
  };
  void Instance(Slot& slot);

  std::vector<Slot> slots_;
  bool enabled_ = true;
  bool visible_ = false;
  int visibilityListeners_ = 0;
  Event<bool> visibilityChanged_;
  RenderList* list_ = nullptr;  // while listed
};

// Draws the MeshFilter's mesh of the same object.
class MeshRenderer final : public Renderer {
  TD_TYPE(MeshRenderer, Renderer)

 public:
  static void Register(TypeBuilder<MeshRenderer>& t) { (void)t; }
  MeshRenderer() = default;

  // The shared mesh's bounds under the object's transform.
  Bounds GetBounds() const override;
};

}  // namespace td
