#include "game/Car/InteractiveCarObject.h"

namespace game {

void InteractiveCarObject::Register(td::TypeBuilder<InteractiveCarObject>& t) {
  t.Method("Show", &InteractiveCarObject::Show);
  t.Method("Hide", &InteractiveCarObject::Hide);
}

}  // namespace game
