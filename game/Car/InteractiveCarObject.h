#pragma once
// A part of a car the walking player can work when near it (a door, the trunk, the hood):
// shown when the player comes into reach and hidden when the player leaves. The concrete
// parts (a button over the part, an animated lid) derive from it and say what showing
// means; the walking player's PlayerBehaviour only calls Show and Hide.

#include "engine/core/Behaviour.h"

namespace game {

class InteractiveCarObject : public td::Behaviour {
  TD_TYPE(InteractiveCarObject, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<InteractiveCarObject>& t);

  virtual void Show() = 0;
  virtual void Hide() = 0;
};

}  // namespace game
