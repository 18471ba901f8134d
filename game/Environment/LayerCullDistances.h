// SPDX-License-Identifier: MIT
#pragma once
// Per-layer view distances of the camera on its object, set when the component is
// created: starting from the camera's own distances, every entry in order gives each layer
// of its mask its distance (a later entry wins for a layer named twice).

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"

namespace game {

class LayerCullDistances : public td::Behaviour {
  TD_TYPE(LayerCullDistances, td::Behaviour)

 public:
  struct LayerDistance {
    std::string name = "name";
    int mask = 0;  // layers, one bit each
    int distance = 500;
  };

  static void Register(td::TypeBuilder<LayerCullDistances>& t) { (void)t; }

  td::Ref<td::Camera> cam;
  std::vector<LayerDistance> layerDistances;

  void Awake() override;
};

}  // namespace game
