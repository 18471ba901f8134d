// SPDX-License-Identifier: MIT
#pragma once
// A bench player: a network client whose networked template "Car" carries one view, with
// one stream observer for its own car and one shared by every other player's car.

#include <memory>
#include <string_view>

#include "engine/log/Log.h"
#include "platform/network/NetworkClient.h"
#include "platform/network/NetworkObjectFactory.h"

namespace td::bench {

template <class CarStream>
struct CarPlayer : net::NetworkObjectFactory {
  Log log;
  std::unique_ptr<net::NetworkClient> client;
  CarStream own;
  CarStream others;
  int remoteCars = 0;

  int ViewCount(std::string_view name) const override { return name == "Car" ? 1 : 0; }
  bool Create(const net::InstantiationInfo& info) override {
    client->AddStreamObserver(info.viewIds.front(), info.senderIsLocal ? &own : &others);
    if (!info.senderIsLocal) ++remoteCars;
    return true;
  }
  void Destroy(int32_t) override {}
};

}  // namespace td::bench
