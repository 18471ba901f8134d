#include "game/UI/ScreenKit.h"

#include "engine/core/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"

namespace game {

td::GameObject* ScreenKit::Canvas(const std::string& name, int sortingOrder) {
  td::GameObject* go = td::CreateUiObject(app_, name);
  go->AddComponent<td::Canvas>()->sortingOrder = sortingOrder;
  return go;
}

td::GameObject* ScreenKit::Place(td::GameObject* parent, const std::string& name, td::Rect rect) {
  td::GameObject* go = td::CreateUiObject(app_, name, parent ? parent->transform() : nullptr);
  auto* r = go->GetComponent<td::RectTransform>();
  r->SetAnchors(td::Vector2::Zero(), td::Vector2::Zero());
  r->SetPivot(td::Vector2::Zero());
  r->SetSizeDelta(rect.Size());
  r->SetAnchoredPosition(rect.Position());
  return go;
}

td::Text* ScreenKit::Label(td::GameObject* parent, const std::string& name, td::Rect rect, const std::string& text) {
  auto* t = Place(parent, name, rect)->AddComponent<td::Text>();
  t->text = text;
  t->alignment = td::TextAnchor::MIDDLE_CENTER;
  t->raycastTarget = false;
  return t;
}

td::GameObject* ScreenKit::Panel(td::GameObject* parent, const std::string& name, td::Rect rect, td::Color color) {
  td::GameObject* go = Place(parent, name, rect);
  go->AddComponent<td::Image>()->color = color;
  return go;
}

td::Button* ScreenKit::Button(td::GameObject* parent, const std::string& name, td::Rect rect,
                              const std::string& caption, td::Object* target, const char* method, td::Value arg) {
  td::GameObject* go = Place(parent, name, rect);
  auto* image = go->AddComponent<td::Image>();
  auto* button = go->AddComponent<td::Button>();
  button->targetGraphic = image;
  if (target && method && *method) button->onClick.Bind(target, method, std::move(arg));
  Label(go, CAPTION_NAME, td::Rect(0, 0, rect.width, rect.height), caption)->color = CAPTION_COLOR;
  return button;
}

td::GameObject* ScreenKit::Dialog(td::GameObject* parent, const std::string& name, const std::string& message) {
  const td::Rect area = DIALOG_AREA;
  td::GameObject* dialog = Panel(parent, name, area, td::Color(0.1f, 0.1f, 0.1f, 0.9f));
  Label(dialog, "Message", {0, 110, area.width, 100}, message);
  Button(dialog, "BtnOk", {150, 20, 200, 60}, "OK", dialog, "SetActive", td::Value(false));
  dialog->SetActive(false);
  return dialog;
}

}  // namespace game
