/*
 * Builds interface objects from a plain rectangle; PlaceLabel goes through PlaceUi and puts a text
 * component on the result.
 */
#include "game/scenes/SceneUi.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"

namespace game {

td::GameObject* PlaceUi(td::Application& app, td::GameObject* parent, const std::string& name, td::Rect rect) {
  td::GameObject* go = td::CreateUiObject(app, name, parent->transform());
  auto* r = go->GetComponent<td::RectTransform>();
  // With both anchors and the pivot at zero, the size delta is the full size and the anchored
  // position is the bottom-left corner, so rect carries over unchanged.
  r->SetAnchors(td::Vector2::Zero(), td::Vector2::Zero());
  r->SetPivot(td::Vector2::Zero());
  r->SetSizeDelta(rect.Size());
  r->SetAnchoredPosition(rect.Position());
  return go;
}

td::Text* PlaceLabel(td::Application& app, td::GameObject* parent, const std::string& name, td::Rect rect,
                     const std::string& text) {
  auto* t = PlaceUi(app, parent, name, rect)->AddComponent<td::Text>();
  t->text = text;
  t->alignment = td::TextAnchor::MIDDLE_CENTER;
  t->raycastTarget = false;
  return t;
}

}  // namespace game
