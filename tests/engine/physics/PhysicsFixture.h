// SPDX-License-Identifier: MIT
#pragma once
// Shared pieces of the physics tests: a behaviour that journals its contact callbacks
// ("object.Hook other") and builders for boxes and bodies.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace td::test {

// Gives the physics tests a ready application and a way to read what its contact callbacks did.
// Box builds a collider, Body makes it a rigidbody, Watch attaches a Probe whose callbacks write
// to the fixture's journal, and Step runs the frames in which they fire. Tests then read the
// journal through Lines or directly, and a react function can act from inside a callback.
class Probe : public Behaviour {
  TD_TYPE(Probe, Behaviour)

 public:
  // Not owned: Watch points it at the fixture's journal. Null turns journaling off.
  std::vector<std::string>* journal = nullptr;
  // Called after journaling: (this, hook, other collider).
  std::function<void(Probe&, const std::string&, Collider*)> react;
  // Stay adds none, so after a single contact the front is its Enter and the back its Exit.
  std::vector<Collision> collisions;  // copies, read while the objects live

  void OnTriggerEnter(Collider* other) override { Note("TriggerEnter", other); }
  void OnTriggerStay(Collider* other) override { Note("TriggerStay", other); }
  void OnTriggerExit(Collider* other) override { Note("TriggerExit", other); }
  void OnCollisionEnter(const Collision& c) override { collisions.push_back(c); Note("CollisionEnter", c.collider); }
  void OnCollisionStay(const Collision& c) override { Note("CollisionStay", c.collider); }
  void OnCollisionExit(const Collision& c) override { collisions.push_back(c); Note("CollisionExit", c.collider); }

  // Writes the line before react runs, so a reaction that destroys objects still leaves its trace,
  // such as "crate.CollisionEnter floor".
  void Note(const std::string& hook, Collider* other) {
    if (journal) journal->push_back(GetName() + "." + hook + " " + (other ? other->GetName() : "null"));
    if (react) react(*this, hook, other);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  Application app;
  std::vector<std::string> journal;

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) app.Step(0.02);
  }
  std::vector<std::string> Take() {
    // A moved-from vector has no promised contents, hence the clear.
    auto out = std::move(journal);
    journal.clear();
    return out;
  }
  // Journal lines containing `hook`.
  std::vector<std::string> Lines(const std::string& hook) const {
    std::vector<std::string> out;
    for (auto& l : journal)
      if (l.find(hook) != std::string::npos) out.push_back(l);
    return out;
  }
  PhysicsWorld& World() { return app.GetService<PhysicsWorld>(); }

  GameObject* Box(const std::string& name, Vector3 position, Vector3 size = Vector3::One(), bool trigger = false,
                  int layer = 0, Transform* parent = nullptr) {
    GameObject* go = app.CreateGameObject(name, parent);
    go->SetLayer(layer);
    // World position, also under a parent; size goes to the collider and leaves the transform's
    // scale alone.
    go->transform()->SetPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return go;
  }
  Probe* Watch(GameObject* go) {
    auto* p = go->AddComponent<Probe>();
    p->journal = &journal;
    return p;
  }
  Rigidbody* Body(GameObject* go, bool kinematic = false, bool gravity = true) {
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetIsKinematic(kinematic);
    rb->SetUseGravity(gravity);
    return rb;
  }
};

}  // namespace td::test
