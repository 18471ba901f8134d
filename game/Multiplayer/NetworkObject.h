// SPDX-License-Identifier: MIT
#pragma once
// Networked components of the game's objects.
//
// NetworkObject: base of networked components that switch off listed behaviours
// (componentsToDisable) on objects the local client does not own. An object created
// through the network is owned by its creator for its whole life. A scene view (an object
// placed in the scene, not created through the network) counts as owned locally outside a
// room, so a single-player game keeps its day cycle; in a room the master client owns it.
// That is checked when the object starts and again when a room is joined or left and when
// the master changes (and when the connection ends): the listed behaviours are switched off while the object is not
// owned and switched back on (those this component switched off) once it is.
//
// NetworkTransform streams its object's position and rotation (Euler angles, degrees) and
// sets them directly on the copies; NetworkSun streams the rotation only (with the day
// cycle in componentsToDisable, the owner's sun turns for everybody). A record with a
// non-finite value is dropped whole.

#include <vector>

#include "engine/core/Behaviour.h"
#include "platform/network/NetworkCallbacks.h"
#include "platform/network/NetworkView.h"

namespace game {

class NetworkObject : public td::net::NetworkBehaviour, private td::net::NetworkCallbacks {
  TD_TYPE(NetworkObject, td::net::NetworkBehaviour)

 public:
  static void Register(td::TypeBuilder<NetworkObject>& t);

  std::vector<td::Ref<td::Behaviour>> componentsToDisable;

  // Networked: created by the local player. A scene view: outside a room, or the master.
  bool IsOwnedLocally() const;
  // A view created through the network (not one placed in the scene).
  bool IsNetworkedObject() const;

  void Start() override;
  void OnDestroy() override;

 protected:
  // Switches componentsToDisable to match the current ownership.
  void CheckOwnership();

 private:
  void OnJoinedRoom() override { CheckOwnership(); }
  void OnLeftRoom() override { CheckOwnership(); }
  void OnMasterClientSwitched(const td::net::Player&) override { CheckOwnership(); }
  // A lost connection leaves the room without OnLeftRoom.
  void OnDisconnected(td::net::DisconnectCause) override { CheckOwnership(); }

  std::vector<td::Ref<td::Behaviour>> disabledHere_;
  bool listening_ = false;
};

class NetworkTransform : public NetworkObject {
  TD_TYPE(NetworkTransform, NetworkObject)

 public:
  static void Register(td::TypeBuilder<NetworkTransform>& t);
  void OnSerializeNetworkView(td::net::Stream& stream, const td::net::NetworkMessageInfo& info) override;
};

class NetworkSun : public NetworkObject {
  TD_TYPE(NetworkSun, NetworkObject)

 public:
  static void Register(td::TypeBuilder<NetworkSun>& t);
  void OnSerializeNetworkView(td::net::Stream& stream, const td::net::NetworkMessageInfo& info) override;
};

}  // namespace game
