// SPDX-License-Identifier: MIT
#pragma once
// A screen-space canvas on a 1280 x 720 screen and helpers that place controls on it by
// their rectangle in canvas units, bottom-left anchored.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiTypes.h"

namespace td::test {

struct UiScene {
  Application app;
  Canvas* canvas = nullptr;
  std::vector<std::string> clicks;

  explicit UiScene(float scaleFactor = 1.0f) {
    RegisterUiTypes();
    GameObject* root = CreateUiObject(app, "Canvas");
    canvas = root->AddComponent<Canvas>();
    canvas->SetScaleFactor(scaleFactor);
  }

  UiInput& Input() { return app.GetService<UiInput>(); }
  Transform* Root() const { return canvas->transform(); }

  // An object with a RectTransform at `rect` (canvas units, parent's bottom-left corner).
  GameObject* Place(const std::string& name, Rect rect, Transform* parent = nullptr) {
    GameObject* go = CreateUiObject(app, name, parent ? parent : Root());
    auto* r = go->GetComponent<RectTransform>();
    r->SetAnchors(Vector2::Zero(), Vector2::Zero());
    r->SetPivot(Vector2::Zero());
    r->SetSizeDelta(rect.Size());
    r->SetAnchoredPosition(rect.Position());
    return go;
  }

  // A button with its image; each click appends the button's name to `clicks`.
  Button* MakeButton(const std::string& name, Rect rect, Transform* parent = nullptr) {
    GameObject* go = Place(name, rect, parent);
    go->AddComponent<Image>();
    auto* b = go->AddComponent<Button>();
    b->onClick.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }

  std::vector<std::string> TakeClicks() {
    auto out = std::move(clicks);
    clicks.clear();
    return out;
  }
};

}  // namespace td::test
