// SPDX-License-Identifier: MIT
#pragma once
// What the engine side implements so that the client can create networked objects and
// feed their state streams, without the networking layer knowing objects or components.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/network/NetTypes.h"
#include "platform/network/NetValue.h"
#include "platform/network/Stream.h"

namespace td::net {

// Everything known about one networked instantiation, on the creating client and on the
// others. The object is named by viewIds[0] from then on.
struct InstantiationInfo {
  std::string resourceName;
  Vector3 position;
  Quaternion rotation;
  uint8_t group = 0;             // carried for the game; the service does no filtering by it
  std::vector<int32_t> viewIds;  // as many as ViewCount(resourceName) gave
  Player sender;                 // the creator and owner (its properties as of now)
  bool senderIsLocal = false;
  std::vector<NetValue> data;    // the creator's extra values
};

class NetworkObjectFactory {
 public:
  virtual ~NetworkObjectFactory() = default;
  // Views the networked template of that name carries (at least 1), or 0 when there is
  // no such networked template.
  virtual int ViewCount(std::string_view resourceName) const = 0;
  // Creates the object now. Returns false when it cannot; the client then forgets it.
  virtual bool Create(const InstantiationInfo& info) = 0;
  // Destroys the object created under that first view id (its owner left, the local
  // client left the room or lost the connection, or the service refused it). The client
  // has already dropped the stream observers of its views.
  virtual void Destroy(int32_t firstViewId) = 0;
};

struct StreamInfo {
  int32_t viewId = 0;
  int32_t senderActor = 0;  // the view's owner
  bool senderIsLocal = false;
};

// A component that streams the state of a view. On the owner's client it is called with a
// writing stream at the stream rate; on the others with each received record, reading.
// All observers of a view share one record in registration order, so they must be
// registered in the same order on every client (the order of the template).
class StreamObserver {
 public:
  virtual ~StreamObserver() = default;
  virtual void OnStream(Stream& stream, const StreamInfo& info) = 0;
};

}  // namespace td::net
