// SPDX-License-Identifier: MIT
#pragma once
// The engine side of a networked object: the NetworkView component that names a view (its
// id, owner and instantiation data) and the NetworkBehaviour base of components that take
// part in it (the instantiation hook and the state stream).
//
// A networked template is a registered prefab that is also registered with the
// NetworkService as networked. Its hierarchy holds as many NetworkView components as the
// template has views (one is added to the root when the prefab has none); views are given
// their ids in hierarchy order (the root first, then children depth first). Each view
// streams the NetworkBehaviour components on its own object, in component order — the same
// order on every client, since every client builds the object from the same template.
//
// A scene view is a NetworkView placed in the scene with a sceneViewId (IsSceneViewId: the
// same id on every client, given by the scene's own numbering). Its stream runs from the
// room's master client to the other members; outside a room nobody writes it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "platform/network/NetworkObjectFactory.h"
#include "platform/network/Stream.h"

namespace td::net {

class NetworkView;

// Who sent what a callback is about.
struct NetworkMessageInfo {
  int32_t viewId = 0;
  int32_t senderActor = 0;  // the view's owner
  bool senderIsLocal = false;
  // The sender as of the instantiation (name and properties). Filled for the
  // instantiation hook only; a stream record carries just the actor number, look the
  // player up through the service when more is needed.
  std::optional<Player> sender;
};

// Base of components that belong to a networked object.
class NetworkBehaviour : public td::Behaviour {
  TD_TYPE(NetworkBehaviour, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<NetworkBehaviour>& t);

  // Once per created object, on every client, after the hierarchy's Awake/OnEnable and
  // before Start; only on objects active in the hierarchy.
  virtual void OnNetworkInstantiate(const NetworkMessageInfo& info) { (void)info; }
  // On the owner's client with a writing stream at the stream rate, on the others with
  // each received record (reading). Called whether or not the component is enabled, so
  // that writer and readers always agree on the record's layout.
  virtual void OnSerializeNetworkView(Stream& stream, const NetworkMessageInfo& info) {
    (void)stream;
    (void)info;
  }

  // The view of this object or of its nearest ancestor that has one; null when none.
  NetworkView* GetNetworkView() const;
  // The view exists and belongs to the local player.
  bool IsMine() const;
};

class NetworkView : public td::Behaviour {
  TD_TYPE(NetworkView, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<NetworkView>& t);

  // Set by the scene before the view starts; ignored on a view created through the network.
  int32_t sceneViewId = 0;

  // 0 for a view that was not created through the network (a template built directly).
  int32_t ViewId() const { return viewId_; }
  int32_t OwnerActor() const { return ownerActor_; }
  // Created by the local player. Fixed for the object's life: ownership never moves.
  bool IsMine() const { return mine_; }
  bool IsNetworked() const { return viewId_ != 0; }
  // What the creator sent with the instantiation; empty for a view not created through
  // the network.
  const std::vector<NetValue>& InstantiationData() const;
  // The whole instantiation (resource name, group, sender as of then), or null.
  const InstantiationInfo* Instantiation() const { return instantiation_.get(); }

  void Start() override;
  void OnDestroy() override;

  // Engine side: set by the NetworkService before the object wakes.
  void Bind(int32_t viewId, std::shared_ptr<const InstantiationInfo> info);
  // Runs the stream of the NetworkBehaviours on this object, in component order.
  void Serialize(Stream& stream, const StreamInfo& info);

 private:
  int32_t viewId_ = 0;
  int32_t ownerActor_ = 0;
  bool mine_ = false;
  std::shared_ptr<const InstantiationInfo> instantiation_;
};

// Registers NetworkView and NetworkBehaviour by name. Idempotent.
void RegisterNetworkTypes();

}  // namespace td::net
