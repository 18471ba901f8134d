// SPDX-License-Identifier: MIT
#include "engine/render/Renderer.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderList.h"
#include "engine/render/RendererVisibility.h"

namespace td {

// Ties a renderer to the render list, tells listeners when its visibility changes, and manages its
// material slots. Enabling or disabling goes through UpdateListing, which joins or leaves the list
// and reports the renderer invisible on leaving. Slots hold shared materials until a caller asks
// for an instance, which then replaces the shared one in its slot.
void Renderer::Register(TypeBuilder<Renderer>& t) {
  t.Property("enabled", [](const Renderer& r) { return r.IsEnabled(); });
  t.Method("SetEnabled", &Renderer::SetEnabled);
  t.Property("materialCount", [](const Renderer& r) { return r.GetMaterialCount(); });
  t.Property("sharedMaterialName", [](const Renderer& r) {
    auto m = r.GetSharedMaterial();
    return m ? m->name : std::string();
  });
}

Renderer::~Renderer() {
  // The destruction has normally taken it out already; this covers a teardown that did not.
  if (list_) list_->Remove(*this);
}

void Renderer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  UpdateListing();
}

// list_ is non-null exactly while the renderer is listed, so repeated calls with unchanged state
// do nothing.
void Renderer::UpdateListing() {
  bool listed = enabled_ && IsInScene();
  if (listed && !list_) {
    list_ = &GetApplication().GetService<RenderList>();
    list_->Add(*this);
  } else if (!listed && list_) {
    list_->Remove(*this);
    list_ = nullptr;
    // Done last because listeners run inside this call: one that enables the renderer again finds
    // list_ already null and can relist it.
    SetVisible(false);
  }
}

Event<bool>::Id Renderer::AddVisibilityListener(std::function<void(bool)> listener) {
  GetApplication().GetService<RendererVisibility>();  // the pass runs from now on
  ++visibilityListeners_;
  return visibilityChanged_.AddListener(std::move(listener));
}

void Renderer::RemoveVisibilityListener(Event<bool>::Id id) {
  // Counts down only when the id was really registered, so removing the same id twice cannot skew
  // the count.
  if (visibilityChanged_.RemoveListener(id)) --visibilityListeners_;
}

// Listeners hear only changes, and visible_ is already updated when they run.
void Renderer::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  visibilityChanged_.Invoke(visible);
}

// Tells whether the renderer may be drawn at all; it does not consult visible_, the state
// SetVisible keeps.
bool Renderer::IsVisibleInScene() const {
  return enabled_ && gameObject() && gameObject()->IsActiveInHierarchy() && !IsPendingDestroy();
}

std::vector<std::shared_ptr<Material>> Renderer::GetSharedMaterials() const {
  std::vector<std::shared_ptr<Material>> out;
  out.reserve(slots_.size());
  for (const Slot& s : slots_) out.push_back(s.material);
  return out;
}

// Assigned materials count as shared again, so the next GetMaterials copies them even if the old
// slots held instances.
void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  slots_.clear();
  slots_.reserve(materials.size());
  for (auto& m : materials) slots_.push_back({std::move(m), false});
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  // A renderer without slots gains its first one here, whereas SetSharedMaterialAt refuses an
  // index that does not exist.
  if (slots_.empty()) slots_.emplace_back();
  slots_[0] = {std::move(material), false};
}

std::shared_ptr<Material> Renderer::GetSharedMaterialAt(int index) const {
  if (index < 0 || index >= GetMaterialCount()) return nullptr;
  return slots_[size_t(index)].material;
}

bool Renderer::SetSharedMaterialAt(int index, std::shared_ptr<Material> material) {
  if (index < 0 || index >= GetMaterialCount()) return false;
  slots_[size_t(index)] = {std::move(material), false};
  return true;
}

// Copies at most once per slot: "Paint" becomes "Paint (Instance)", and later calls keep that
// copy. Other users of the original are unaffected; an empty slot stays empty.
void Renderer::Instance(Slot& slot) {
  if (slot.owned || !slot.material) return;
  auto copy = std::make_shared<Material>(*slot.material);
  copy->name += " (Instance)";
  slot.material = std::move(copy);
  slot.owned = true;
}

std::vector<std::shared_ptr<Material>> Renderer::GetMaterials() {
  for (Slot& s : slots_) Instance(s);
  // The slots now hold the copies, so the shared getters return the instances too from here on.
  return GetSharedMaterials();
}

std::shared_ptr<Material> Renderer::GetMaterialAt(int index) {
  if (index < 0 || index >= GetMaterialCount()) return nullptr;
  Slot& s = slots_[size_t(index)];
  Instance(s);
  return s.material;
}

bool Renderer::IsInstanceAt(int index) const {
  return index >= 0 && index < GetMaterialCount() && slots_[size_t(index)].owned;
}

// Fallback without geometry: a default-sized box moved to the object's position.
Bounds Renderer::GetBounds() const {
  Bounds b;
  b.center = transform()->GetPosition();
  return b;
}

Bounds MeshRenderer::GetBounds() const {
  const MeshFilter* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->GetSharedMesh()) return Renderer::GetBounds();
  // Mesh bounds are in local space, so they are carried into world space to match the fallback.
  return filter->GetSharedMesh()->GetBounds().Transformed(transform()->LocalToWorldMatrix());
}

}  // namespace td
