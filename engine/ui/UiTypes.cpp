// SPDX-License-Identifier: MIT
#include "engine/ui/UiTypes.h"

#include "engine/core/EngineTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace td {

// Fills the type registry for the interface in one call, engine types first and then each
// component type, from layout and canvases through graphics to controls; a new component type
// needs its own line here before it can be reached by name.
void RegisterUiTypes() {
  RegisterEngineTypes();
  RegisterType<RectTransform>();
  RegisterType<Canvas>();
  RegisterType<CanvasScaler>();
  RegisterType<CanvasGroup>();
  RegisterType<Graphic>();
  RegisterType<CustomGraphic>();
  RegisterType<Image>();
  RegisterType<RawImage>();
  RegisterType<Text>();
  RegisterType<EventTrigger>();
  RegisterType<Selectable>();
  RegisterType<Button>();
  RegisterType<ToggleGroup>();
  RegisterType<Toggle>();
  RegisterType<Slider>();
  RegisterType<InputField>();
}

}  // namespace td
