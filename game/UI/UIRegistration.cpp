#include "game/UI/UIRegistration.h"

#include "engine/core/TypeInfo.h"
#include "game/UI/GestureDetector.h"

namespace game {

void RegisterUI(td::Application&) { td::RegisterType<Tarn::GestureDetector>(); }

}  // namespace game
