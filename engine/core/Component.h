// SPDX-License-Identifier: MIT
#pragma once
// A component is a part of a game object. Components are created only through
// GameObject::AddComponent and destroyed at the end of the frame through Destroy.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Value.h"

namespace td {

class Application;
class GameObject;
class Transform;

enum class SendMessageOptions { REQUIRE_RECEIVER, DONT_REQUIRE_RECEIVER };

class Component : public Object {
  TD_TYPE(Component, Object)

 public:
  static void Register(TypeBuilder<Component>& t);

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  Application& GetApplication() const;

  // The object's name: components share their object's name.
  const std::string& GetName() const override;
  void SetName(std::string name) override;
  const std::string& GetTag() const;
  bool CompareTag(std::string_view tag) const;

  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

  bool SendMessage(std::string_view method, const Value& arg = Value(),
                   SendMessageOptions options = SendMessageOptions::REQUIRE_RECEIVER) const;

 protected:
  Component() = default;

  // For components without the Behaviour lifecycle that mirror themselves into a service
  // (a renderer into the render list). OnSceneEnter: the component became part of the live
  // scene (attached to an object active in the hierarchy, or its object became active).
  // OnSceneExit: it stopped being part of it (its object was deactivated, or it or its
  // object is being destroyed). Each change is reported once.
  virtual void OnSceneEnter() {}
  virtual void OnSceneExit() {}
  bool IsInScene() const { return inScene_; }

 private:
  friend class GameObject;
  friend class Application;
  void EnterScene();
  void ExitScene();

  GameObject* gameObject_ = nullptr;
  bool inScene_ = false;
};

}  // namespace td
