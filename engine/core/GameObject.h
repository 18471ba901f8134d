// SPDX-License-Identifier: MIT
#pragma once
// A game object: a name, a tag, a layer, an own active flag, a transform and components.
// Objects are created through the application (GameObject::Create, Instantiate) and
// destroyed at the end of the frame (Destroy).

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace td {

class Application;

class GameObject final : public Object {
  TD_TYPE(GameObject, Object)

 public:
  static void Register(TypeBuilder<GameObject>& t);
  ~GameObject() override;

  // Creates an object in the current application's scene, optionally under a parent.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  // The first active object with that name ("Canvas/Panel" walks children), or null.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  Application& GetApplication() const { return *app_; }
  Transform* transform() const { return transform_; }

  const std::string& GetTag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int GetLayer() const { return layer_; }
  void SetLayer(int layer);

  bool IsActiveSelf() const { return activeSelf_; }
  bool IsActiveInHierarchy() const { return activeInHierarchy_; }
  // Activation runs Awake/OnEnable, deactivation runs OnDisable and stops routines, for
  // this object and the descendants whose activity changes.
  void SetActive(bool active);

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  // By registered type name (a base type's name matches derived components).
  Component* GetComponentByName(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Calls the operation registered under `method` on every component that has it.
  // Returns true when at least one received it; with REQUIRE_RECEIVER a message nobody
  // takes is logged as an error. Inactive objects receive nothing.
  bool SendMessage(std::string_view method, const Value& arg = Value(),
                   SendMessageOptions options = SendMessageOptions::REQUIRE_RECEIVER);
  bool BroadcastMessage(std::string_view method, const Value& arg = Value(),
                        SendMessageOptions options = SendMessageOptions::DONT_REQUIRE_RECEIVER);

  // Survives scene loads (set on the root of the hierarchy).
  bool SurvivesLoads() const;

  GameObject(Application& app, std::string name);

 private:
  friend class Application;
  friend class Transform;
  void AttachComponent(std::unique_ptr<Component> c, unsigned hooks);
  void UpdateActiveInHierarchy();
  template <class T>
  static unsigned HooksOf();

  Application* app_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool survivesLoads_ = false;
  uint64_t creationOrder_ = 0;
};

// Hook bits: which per-frame hooks a type overrides, so the frame loop calls only those.
enum HookBits : unsigned {
  HOOK_FIXED_UPDATE = 1,
  HOOK_UPDATE = 2,
  HOOK_LATE_UPDATE = 4,
  HOOK_ON_GUI = 8,
};

template <class T>
unsigned GameObject::HooksOf() {
  if constexpr (!std::is_base_of_v<Behaviour, T>) {
    return 0;
  } else {
    unsigned h = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Behaviour::FixedUpdate)>) h |= HOOK_FIXED_UPDATE;
    if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Behaviour::Update)>) h |= HOOK_UPDATE;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Behaviour::LateUpdate)>) h |= HOOK_LATE_UPDATE;
    if constexpr (!std::is_same_v<decltype(&T::OnGUI), decltype(&Behaviour::OnGUI)>) h |= HOOK_ON_GUI;
    return h;
  }
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from td::Component");
  static_assert(!std::is_same_v<T, Transform>, "every object has its transform already");
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = c.get();
  AttachComponent(std::move(c), HooksOf<T>());
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (!c->IsPendingDestroy())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (!c->IsPendingDestroy())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_->Children())
    if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (Transform* child : transform_->Children())
    for (T* t : child->gameObject()->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t; t = t->GetParent()) {
    if (!t->gameObject()->activeInHierarchy_) continue;
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return gameObject_->GetComponentInChildren<T>(inc); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
  return gameObject_->GetComponentsInChildren<T>(inc);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

// Shows or hides the handle's object while it is alive (Alive); a gone one is left alone.
inline void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* go = Alive(object)) go->SetActive(shown);
}

}  // namespace td
