// SPDX-License-Identifier: MIT
#include "engine/core/GameObject.h"

#include "engine/core/Application.h"

namespace td {

// Owns an object's components, finds objects by name or tag, and passes activity changes and
// messages down the hierarchy. SetActive changes the object's own flag, and
// UpdateActiveInHierarchy combines it with the parent's state, wakes or deactivates the components
// and then descends to the children. Components added later join through AttachComponent, which
// wakes them at once on an active object. Loops that run hooks or operations walk snapshots of Ref
// handles, because that code may change the lists.
void GameObject::Register(TypeBuilder<GameObject>& t) {
  t.Method("SetActive", &GameObject::SetActive);
  t.Property("activeSelf", [](const GameObject& g) { return g.IsActiveSelf(); });
  t.Property("activeInHierarchy", [](const GameObject& g) { return g.IsActiveInHierarchy(); });
  t.Property("name", [](const GameObject& g) { return g.GetName(); });
  t.Property("tag", [](const GameObject& g) { return g.GetTag(); });
  t.Property("layer", [](const GameObject& g) { return g.GetLayer(); });
}

GameObject::GameObject(Application& app, std::string name) : app_(&app) {
  SetName(std::move(name));
  auto t = std::make_unique<Transform>();
  // The transform is put in directly, not through AttachComponent, so it sits at index 0, where
  // the destructor relies on finding it.
  t->gameObject_ = this;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // The transform goes last: other components' destructors may still read it.
  while (components_.size() > 1) components_.pop_back();
  components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return Application::Current().CreateGameObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view name) {
  Application& app = Application::Current();
  size_t slash = name.find('/');
  if (slash == std::string_view::npos) return app.FindObjectByName(name);
  std::string_view rootName = name.substr(0, slash);
  // Several roots may share the name, so the search goes on to the next one when the rest of the
  // path is not found or leads to an inactive object. For "Canvas/Panel" the root is "Canvas" and
  // its transform looks up "Panel".
  for (auto& go : app.Objects()) {
    if (go->transform()->GetParent() || go->GetName() != rootName || !go->IsActiveInHierarchy()) continue;
    if (Transform* t = go->transform()->Find(name.substr(slash + 1)))
      if (t->gameObject()->IsActiveInHierarchy()) return t->gameObject();
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  for (auto& go : Application::Current().Objects())
    if (go->IsActiveInHierarchy() && !go->IsPendingDestroy() && go->CompareTag(tag)) return go.get();
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (auto& go : Application::Current().Objects())
    if (go->IsActiveInHierarchy() && !go->IsPendingDestroy() && go->CompareTag(tag)) out.push_back(go.get());
  return out;
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    app_->GetLog().Error("A layer is 0..31; " + std::to_string(layer) + " ignored on " + GetName());
    return;
  }
  layer_ = layer;
}

void GameObject::SetActive(bool active) {
  // Compares the own flag only: under an inactive parent the flag still changes, but no hooks run
  // until the parent becomes active.
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateActiveInHierarchy();
}

void GameObject::UpdateActiveInHierarchy() {
  Transform* parent = transform_->GetParent();
  bool now = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
  // Stops the descent too: children depend on this object only through activeInHierarchy_, so when
  // it is unchanged, so are they.
  if (now == activeInHierarchy_) return;
  // Stored before the hooks run, so they see the new state and the children below compute theirs
  // from it.
  activeInHierarchy_ = now;
  // Snapshot: hooks may add, remove or destroy components.
  std::vector<Ref<Component>> comps;
  comps.reserve(components_.size());
  for (auto& c : components_) comps.emplace_back(c.get());
  for (auto& r : comps) {
    Component* c = r.Get();
    if (!c || activeInHierarchy_ != now) continue;  // a hook changed the activity again
    if (now) {
      app_->WakeComponent(*c);
    } else {
      // A behaviour is deactivated before its component leaves the scene.
      if (auto* b = dynamic_cast<Behaviour*>(c)) app_->DeactivateBehaviour(*b);
      c->ExitScene();
    }
  }
  // Taken after the component hooks, so it holds the children as those left them. A child that a
  // later hook moves to another parent is skipped by the parent test.
  std::vector<Ref<Transform>> children(transform_->Children().begin(), transform_->Children().end());
  for (auto& child : children)
    if (Transform* t = child.Get())
      if (t->GetParent() == transform_) t->gameObject()->UpdateActiveInHierarchy();
}

void GameObject::AttachComponent(std::unique_ptr<Component> c, unsigned hooks) {
  c->gameObject_ = this;
  // Taken before the move, which leaves c null.
  Component* raw = c.get();
  components_.push_back(std::move(c));
  // The application learns of the component and its hook bits before any wake-up.
  app_->OnComponentAttached(*raw, hooks);
  if (activeInHierarchy_) app_->WakeComponent(*raw);
}

Component* GameObject::GetComponentByName(std::string_view typeName) const {
  for (auto& c : components_)
    if (!c->IsPendingDestroy() && c->GetType().IsA(typeName)) return c.get();
  return nullptr;
}

bool GameObject::SendMessage(std::string_view method, const Value& arg, SendMessageOptions options) {
  bool received = false;
  if (activeInHierarchy_) {
    std::vector<Ref<Component>> comps;
    for (auto& c : components_) comps.emplace_back(c.get());
    for (auto& r : comps) {
      Component* c = r.Get();
      if (!c || c->IsPendingDestroy() || !c->GetType().FindMethod(method)) continue;
      std::string error;
      // A component whose argument does not convert is logged and does not count as a receiver, so
      // with REQUIRE_RECEIVER a second error may follow.
      if (CallByName(c, method, arg, &error)) received = true;
      else app_->GetLog().Error("SendMessage " + std::string(method) + " to " + GetName() + ": " + error);
    }
  }
  if (!received && options == SendMessageOptions::REQUIRE_RECEIVER)
    app_->GetLog().Error("SendMessage " + std::string(method) + " has no receiver on " + GetName() + "!");
  return received;
}

bool GameObject::BroadcastMessage(std::string_view method, const Value& arg, SendMessageOptions options) {
  // The inner calls never require a receiver, so only the outermost call reports that nobody in
  // the whole hierarchy took the message.
  bool received = SendMessage(method, arg, SendMessageOptions::DONT_REQUIRE_RECEIVER);
  std::vector<Ref<Transform>> children(transform_->Children().begin(), transform_->Children().end());
  for (auto& c : children)
    if (Transform* t = c.Get())
      received = t->gameObject()->BroadcastMessage(method, arg, SendMessageOptions::DONT_REQUIRE_RECEIVER) || received;
  if (!received && options == SendMessageOptions::REQUIRE_RECEIVER)
    app_->GetLog().Error("BroadcastMessage " + std::string(method) + " has no receiver on " + GetName() + "!");
  return received;
}

bool GameObject::SurvivesLoads() const {
  // Only the root's flag counts; one set on a child has no effect while it has a parent.
  return transform_->GetRoot()->gameObject()->survivesLoads_;
}

}  // namespace td
