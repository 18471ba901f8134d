// SPDX-License-Identifier: MIT
#pragma once
// The painter of a car model (its body, or its wheels) and the renderers it paints.
//
// CarPainterRenderer sits on a renderer's object and names which of the renderer's
// materials is the paint. CarPainterV2 gathers, each time it is enabled, the paint
// renderers on its object and its active descendants that name it as their painter, and
// paints them all with the car colour rule (CarColorRule.h). The decals the brush painter
// stamps live in the paint renderers' shared paint materials.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace game {

class CarPainterV2;

class CarPainterRenderer : public td::Behaviour {
  TD_TYPE(CarPainterRenderer, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<CarPainterRenderer>& t);

  td::Ref<CarPainterV2> painter;
  int materialIndex = 0;
  td::Ref<td::Renderer> mRenderer;  // looked up on first use

  // The renderer on the same object; null when there is none.
  td::Renderer* selfRenderer();
  // The renderer's own instance of the paint slot (made on the first read); null when the
  // index is outside the renderer's materials.
  std::shared_ptr<td::Material> paintMaterial();
  // Copies every property of `material` into that instance; false (nothing changes) when
  // the index is outside.
  bool paintMaterial(const td::Material& material);
  // The same on the slot's shared material, which every user of it shows.
  std::shared_ptr<td::Material> paintSharedMaterial();
  bool paintSharedMaterial(const td::Material& material);
};

class CarPainterV2 : public td::Behaviour {
  TD_TYPE(CarPainterV2, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<CarPainterV2>& t);

  std::vector<td::Ref<CarPainterRenderer>> mRenderers;

  // A colour entry: a fresh copy of `material` gets the colour, then its properties go
  // into every paint renderer's own paint material. Nothing for a null material.
  virtual void SetColor(const std::shared_ptr<td::Material>& material, td::Color color);
  // The colour into every paint renderer's own paint material; a paint renderer whose
  // index is outside its renderer's materials is skipped.
  virtual void SetColor(td::Color color);
  // Any colour entry with a `material` and a `color` (the tuning state's colours).
  template <class Entry>
    requires requires(const Entry& e) { e.material; e.color; }
  void SetColor(const Entry& entry) {
    SetColor(entry.material, entry.color);
  }

  // The live paint renderers gathered when last enabled.
  std::vector<CarPainterRenderer*> renderers() const;

  void OnEnable() override;
};

}  // namespace game
