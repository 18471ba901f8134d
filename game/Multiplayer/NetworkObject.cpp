// SPDX-License-Identifier: MIT
#include "game/Multiplayer/NetworkObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "platform/network/Network.h"
#include "platform/network/NetworkService.h"

namespace game {

// Settles whether the local client owns an object, switches the listed behaviours to match, and
// streams plain poses for the simpler networked objects. Start makes the first ownership check
// and, for objects not created through the network, subscribes to the room callbacks that repeat
// it; OnDestroy ends that subscription. disabledHere_ carries what was switched off from one check
// to the next. NetworkTransform and NetworkSun inherit this and add only their records.
void NetworkObject::Register(td::TypeBuilder<NetworkObject>& t) {
  t.Property("IsOwnedLocally", [](const NetworkObject& o) { return o.IsOwnedLocally(); });
}

bool NetworkObject::IsNetworkedObject() const {
  const td::net::NetworkView* view = GetNetworkView();
  return view && view->IsNetworked();
}

bool NetworkObject::IsOwnedLocally() const {
  if (const td::net::NetworkView* view = GetNetworkView(); view && view->IsNetworked()) return view->IsMine();
  // FindService may give null, and HasClient is asked before Client, so a game without networking
  // ends here as owned.
  auto* service = GetApplication().FindService<td::net::NetworkService>();
  if (!service || !service->HasClient() || !service->Client().InRoom()) return true;
  return service->Client().IsMasterClient();
}

void NetworkObject::CheckOwnership() {
  if (IsOwnedLocally()) {
    // Only behaviours recorded by an earlier check are switched on; one that was already off for
    // another reason stays off.
    for (auto& ref : disabledHere_)
      if (td::Behaviour* b = td::Alive(ref)) b->SetEnabled(true);
    disabledHere_.clear();
    return;
  }
  for (auto& ref : componentsToDisable) {
    td::Behaviour* b = td::Alive(ref);
    // Skipping behaviours that are already off makes repeated checks harmless and keeps them out
    // of disabledHere_.
    if (!b || !b->IsEnabled()) continue;
    b->SetEnabled(false);
    disabledHere_.push_back(ref);
  }
}

void NetworkObject::Start() {
  CheckOwnership();
  // Only a scene view's owner changes (with the room and its master).
  if (!IsNetworkedObject() && !listening_) {
    GetApplication().GetService<td::net::NetworkService>().AddCallbacks(this, this);
    listening_ = true;
  }
}

void NetworkObject::OnDestroy() {
  // Only an object that subscribed in Start has anything to undo; the service may already be gone
  // by now, hence FindService.
  if (!listening_) return;
  if (auto* service = GetApplication().FindService<td::net::NetworkService>()) service->RemoveCallbacks(this);
  listening_ = false;
}

namespace {

bool Finite(const td::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void NetworkTransform::Register(td::TypeBuilder<NetworkTransform>&) {}

void NetworkTransform::OnSerializeNetworkView(td::net::Stream& stream, const td::net::NetworkMessageInfo&) {
  td::Transform* self = transform();
  if (stream.IsWriting()) {
    stream.SendNext(self->GetPosition());
    stream.SendNext(self->GetEulerAngles());
    return;
  }
  const td::Vector3 position = stream.ReceiveVector3();
  const td::Vector3 euler = stream.ReceiveVector3();
  // Both vectors are read and checked before either is applied, so a bad rotation cannot leave a
  // new position behind.
  if (stream.Failed() || !Finite(position) || !Finite(euler)) return;
  self->SetPosition(position);
  self->SetEulerAngles(euler);
}

void NetworkSun::Register(td::TypeBuilder<NetworkSun>&) {}

void NetworkSun::OnSerializeNetworkView(td::net::Stream& stream, const td::net::NetworkMessageInfo&) {
  if (stream.IsWriting()) {
    stream.SendNext(transform()->GetEulerAngles());
    return;
  }
  const td::Vector3 euler = stream.ReceiveVector3();
  if (stream.Failed() || !Finite(euler)) return;
  transform()->SetEulerAngles(euler);
}

}  // namespace game
