// SPDX-License-Identifier: MIT
#include "game/UI/UIRegistration.h"

#include "engine/core/EngineTypes.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/UiTypes.h"
#include "game/UI/ControlRelays.h"
#include "game/UI/DelayedCalls.h"
#include "game/UI/GestureDetector.h"
#include "game/UI/Messages.h"
#include "game/UI/PanelFades.h"
#include "game/UI/PanelMotion.h"
#include "game/UI/Pictures.h"

namespace game {

// Registers the types the interface kit needs in a fixed order: the engine's core types, the
// engine's interface types, then the kit's own behaviours. The application argument is unused,
// since the registration calls take no application. A type's own static Register, where its fields
// and methods are named, is written beside its class.
void RegisterUI(td::Application&) {
  // What the module builds on first (the modules it declares); registering twice is harmless.
  td::RegisterEngineTypes();
  td::RegisterUiTypes();
  // Qualified because this type lives in a namespace of its own, outside game.
  td::RegisterType<Tarn::GestureDetector>();
  td::RegisterType<DelayedCalls>();
  td::RegisterType<GUIGroup>();
  td::RegisterType<CanvasGroupFader>();
  td::RegisterType<CanvasGroupShower>();
  td::RegisterType<TranslatingPanel>();
  td::RegisterType<GuiDoScale>();
  td::RegisterType<BringToTop>();
  td::RegisterType<ImageList>();
  td::RegisterType<RandomImage>();
  td::RegisterType<ButtonEvent>();
  td::RegisterType<InputFieldController>();
  td::RegisterType<TimedPopup>();
  td::RegisterType<TransientMessage>();
  td::RegisterType<FloatingMessages>();
  td::RegisterType<ExpandingMessages>();
  td::RegisterType<MessageHolder>();
}

}  // namespace game
