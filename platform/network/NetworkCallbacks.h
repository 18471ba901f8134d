// SPDX-License-Identifier: MIT
#pragma once
// The client's callbacks, all delivered on the main thread from NetworkClient::Pump. Every
// method has an empty default so a listener overrides only what it handles.
//
// Sequences the client guarantees:
// - Connect → OnConnectedToMaster, or OnDisconnected(cause) when the connection is refused
//   or fails before it is up.
// - JoinRandomRoom → OnJoinedRoom or OnJoinRandomFailed; CreateRoom → OnJoinedRoom or
//   OnCreateRoomFailed.
// - LeaveRoom → OnLeftRoom, then OnConnectedToMaster (no lobby is joined by itself).
// - Disconnect → OnDisconnected(NONE) on the next pump (no OnLeftRoom).
// - Loss of an established connection → OnConnectionFailed(cause), then OnDisconnected(cause).
// - Another player's properties arrive before that player's instantiations.

#include "platform/network/NetTypes.h"

namespace td::net {

class NetworkCallbacks {
 public:
  virtual ~NetworkCallbacks() = default;

  virtual void OnConnectedToMaster() {}
  virtual void OnJoinedRoom() {}
  virtual void OnLeftRoom() {}
  virtual void OnCreateRoomFailed(ErrorCode /*code*/, const std::string& /*message*/) {}
  virtual void OnJoinRandomFailed(ErrorCode /*code*/, const std::string& /*message*/) {}
  virtual void OnConnectionFailed(DisconnectCause /*cause*/) {}
  virtual void OnDisconnected(DisconnectCause /*cause*/) {}
  virtual void OnPlayerConnected(const Player& /*player*/) {}
  virtual void OnPlayerDisconnected(const Player& /*player*/) {}
  virtual void OnMasterClientSwitched(const Player& /*newMaster*/) {}
  // `changed` holds the keys set (and nulls for keys deleted) by that update.
  virtual void OnPlayerPropertiesChanged(const Player& /*player*/, const PropertyTable& /*changed*/) {}
  virtual void OnRoomPropertiesChanged(const PropertyTable& /*changed*/) {}
};

}  // namespace td::net
