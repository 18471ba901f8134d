// SPDX-License-Identifier: MIT
#pragma once
// A painter with a fixed list of renderers: the colour rule (CarColorRule.h) into the
// material at `materialIndex` of each. With `useClone` it paints each renderer's own
// material instance (only that object changes); without, the shared materials, which every
// object using them shows. Renderers that are gone, and slots outside a renderer's
// materials, are skipped.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace game {

class CarPainter : public td::Behaviour {
  TD_TYPE(CarPainter, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<CarPainter>& t);

  bool useClone = false;
  int materialIndex = 0;
  std::vector<td::Ref<td::Renderer>> renderers;

  // A colour entry: the entry's material (a fresh copy with `useClone`; without, the
  // template itself takes the colour) gets the colour, then its properties go into each
  // renderer's paint material. Nothing for a null material.
  virtual void SetColor(const std::shared_ptr<td::Material>& material, td::Color color);
  // The colour straight into each renderer's paint material.
  virtual void SetColor(td::Color color);
  template <class Entry>
    requires requires(const Entry& e) { e.material; e.color; }
  void SetColor(const Entry& entry) {
    SetColor(entry.material, entry.color);
  }

 private:
  // The renderer's own instance with useClone, else its shared material; null outside.
  std::shared_ptr<td::Material> PaintSlot(td::Renderer& renderer) const;
};

}  // namespace game
