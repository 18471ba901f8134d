#pragma once
// Interface building blocks shared by the scene builders.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Rect.h"
#include "engine/ui/Text.h"

namespace game {

// An interface object whose rectangle is `rect` in the parent's units, from the parent's
// bottom-left corner.
td::GameObject* PlaceUi(td::Application& app, td::GameObject* parent, const std::string& name, td::Rect rect);
// A centred caption that lets taps through.
td::Text* PlaceLabel(td::Application& app, td::GameObject* parent, const std::string& name, td::Rect rect,
                     const std::string& text);

}  // namespace game
