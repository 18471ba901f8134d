// SPDX-License-Identifier: MIT
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/Application.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactEvents.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"

namespace td {

// Passes each physics component class to RegisterType, one call per type: the Collider base and
// its four shapes, the rigidbody, and the contact, trigger and collision event components.
void RegisterPhysicsTypes() {
  RegisterType<Collider>();
  RegisterType<BoxCollider>();
  RegisterType<SphereCollider>();
  RegisterType<CapsuleCollider>();
  RegisterType<MeshCollider>();
  RegisterType<Rigidbody>();
  RegisterType<ContactEvents>();
  RegisterType<TriggerEvents>();
  RegisterType<CollisionEvents>();
}

}  // namespace td
