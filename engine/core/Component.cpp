// SPDX-License-Identifier: MIT
#include "engine/core/Component.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace td {

// Answers a component's name, tag, transform and application from its game object, tracks whether
// the component is in the live scene, and calls registered operations by name. EnterScene and
// ExitScene share the inScene_ flag, which turns repeated calls into no-ops. CallByName looks the
// method up in the target's type, converts the argument to the declared kind and only then makes
// the call.
void Component::Register(TypeBuilder<Component>& t) {
  t.Property("name", [](const Component& c) { return c.GetName(); });
  t.Property("tag", [](const Component& c) { return c.GetTag(); });
}

void Component::EnterScene() {
  if (inScene_ || IsPendingDestroy()) return;
  // Set before the hook, so a nested EnterScene from OnSceneEnter does nothing.
  inScene_ = true;
  OnSceneEnter();
}

// Pending destruction is not tested here, unlike in EnterScene, so a component being destroyed can
// still get its OnSceneExit.
void Component::ExitScene() {
  if (!inScene_) return;
  inScene_ = false;
  OnSceneExit();
}

Transform* Component::transform() const { return gameObject_->transform(); }
Application& Component::GetApplication() const { return gameObject_->GetApplication(); }
const std::string& Component::GetName() const { return gameObject_->GetName(); }
void Component::SetName(std::string name) { gameObject_->SetName(std::move(name)); }
const std::string& Component::GetTag() const { return gameObject_->GetTag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

bool Component::SendMessage(std::string_view method, const Value& arg, SendMessageOptions options) const {
  return gameObject_->SendMessage(method, arg, options);
}

bool CallByName(Object* target, std::string_view method, const Value& arg, std::string* error) {
  if (!target) {
    if (error) *error = "the target is gone";
    return false;
  }
  const MethodInfo* m = target->GetType().FindMethod(method);
  if (!m) {
    if (error) *error = target->GetType().Name() + " has no operation " + std::string(method);
    return false;
  }
  Value converted;
  if (m->argument == ValueKind::NONE) {
    converted = Value();
  } else if (m->argument == ValueKind::ANY) {
    converted = arg;
  } else if (arg.IsNone()) {
    // An omitted argument becomes the zero value of the declared kind, so the operation still
    // receives the kind it registered.
    Value zero = m->argument == ValueKind::BOOL ? Value(false)
                 : m->argument == ValueKind::INT ? Value(0)
                 : m->argument == ValueKind::FLOAT ? Value(0.0)
                 : m->argument == ValueKind::STRING ? Value(std::string()) : Value(static_cast<Object*>(nullptr));
    converted = zero;
  } else if (!arg.ConvertTo(m->argument, converted)) {
    if (error)
      *error = std::string(method) + " takes " + ValueKindName(m->argument) + ", got " + ValueKindName(arg.Kind()) +
               " \"" + arg.AsString() + "\"";
    return false;
  }
  m->call(*target, converted);
  return true;
}

}  // namespace td
