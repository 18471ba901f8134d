// SPDX-License-Identifier: MIT
#include "engine/render/RenderList.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/Renderer.h"

namespace td {

namespace {
// Instance ids are handed out in creation order; an entry whose component is gone (which
// the components prevent by removing themselves) sorts first and is dropped on the next
// insert.
template <class T>
uint64_t Id(const Ref<T>& r) {
  return r ? r->GetInstanceID() : 0;
}
}  // namespace

// Keeps the list ascending by instance id: with ids 3 and 9 held, inserting 5 stops the search at
// 9 and gives 3, 5, 9.
template <class T>
void RenderList::Insert(std::vector<Ref<T>>& list, T& item) {
  // Must come before the search: a dead entry between live ones reads as id 0, which breaks the
  // ascending order lower_bound relies on.
  std::erase_if(list, [](const Ref<T>& r) { return !r; });
  auto at = std::lower_bound(list.begin(), list.end(), item.GetInstanceID(),
                             [](const Ref<T>& r, uint64_t id) { return Id(r) < id; });
  // An item already held is exactly where the search lands, so a second Add leaves the list
  // unchanged.
  if (at != list.end() && at->Get() == &item) return;
  list.insert(at, Ref<T>(&item));
}

// Matches by address, not id, and sweeps out dead references in the same pass; the order of the
// remaining entries is kept.
template <class T>
void RenderList::Erase(std::vector<Ref<T>>& list, T& item) {
  std::erase_if(list, [&item](const Ref<T>& r) { return !r || r.Get() == &item; });
}

// Null, from a dead reference, is rejected first. A non-null item must still have its game object,
// which is used unchecked.
template <class T>
bool RenderList::Listed(const T* item) {
  return item && !item->IsPendingDestroy() && !item->gameObject()->IsPendingDestroy();
}

// The result is a snapshot of non-owning pointers in list order; it does not keep the components
// alive.
template <class T>
std::vector<T*> RenderList::Live(const std::vector<Ref<T>>& list) {
  std::vector<T*> out;
  out.reserve(list.size());
  for (const Ref<T>& r : list)
    if (T* item = r.Get(); Listed(item)) out.push_back(item);
  return out;
}

// Listed runs before match, so match never receives a null or dying camera. Gives null when no
// camera passes.
Camera* RenderList::FirstCamera(bool (*match)(const Camera&)) const {
  for (const Ref<Camera>& r : cameras_)
    if (Camera* c = r.Get(); Listed(c) && match(*c)) return c;
  return nullptr;
}

std::vector<Camera*> RenderList::Cameras() const { return Live(cameras_); }
std::vector<Light*> RenderList::Lights() const { return Live(lights_); }
std::vector<Renderer*> RenderList::Renderers() const { return Live(renderers_); }

void RenderList::Add(Camera& camera) { Insert(cameras_, camera); }
void RenderList::Remove(Camera& camera) { Erase(cameras_, camera); }
void RenderList::Add(Light& light) { Insert(lights_, light); }
void RenderList::Remove(Light& light) { Erase(lights_, light); }
void RenderList::Add(Renderer& renderer) { Insert(renderers_, renderer); }
void RenderList::Remove(Renderer& renderer) { Erase(renderers_, renderer); }

}  // namespace td
