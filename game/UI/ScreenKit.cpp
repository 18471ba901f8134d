// SPDX-License-Identifier: MIT
#include "game/UI/ScreenKit.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTypes.h"
#include "game/Profile/PlayerMoney.h"
#include "game/UI/Messages.h"
#include "game/UI/Backdrop.h"
#include "game/UI/IconArt.h"
#include "game/UI/PanelFades.h"

namespace game {

// Builds interface objects by stacking small steps: Place makes a positioned object, Label and
// Panel add a graphic to it, and the larger pieces (buttons, toggles, dialogs, popups) are put
// together from those. The kit keeps only the application reference; what it makes hangs under the
// parent passed in, and callers get a plain pointer back. Captions and icons are children with
// fixed names, which is how AddIcon finds a caption made earlier. FadingPanel gives a panel the
// GUIGroup that ShowPanel later looks for.
td::GameObject* ScreenKit::Canvas(const std::string& name, int sortingOrder) {
  td::GameObject* go = td::CreateUiObject(app_, name);
  go->AddComponent<td::Canvas>()->sortingOrder = sortingOrder;
  return go;
}

td::GameObject* ScreenKit::Place(td::GameObject* parent, const std::string& name, td::Rect rect) {
  td::GameObject* go = td::CreateUiObject(app_, name, parent ? parent->transform() : nullptr);
  auto* r = go->GetComponent<td::RectTransform>();
  // With both anchors and the pivot at the parent's bottom-left corner, the size delta is the
  // plain size and the anchored position is the rectangle's own corner.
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

// Doesn't go through Place, because a pivot in the corner would make the picture scale about that
// corner; anchors and pivot stay as CreateUiObject leaves them.
td::Image* ScreenKit::CentredPicture(td::GameObject* parent, const std::string& name, td::Vector2 size,
                                     td::Vector2 at) {
  td::GameObject* go = td::CreateUiObject(app_, name, parent ? parent->transform() : nullptr);
  go->GetComponent<td::RectTransform>()->SetSizeDelta(size);
  go->transform()->SetLocalPosition(td::Vector3(at.x, at.y, 0));
  auto* image = go->AddComponent<td::Image>();
  image->raycastTarget = false;
  return image;
}

td::Text* ScreenKit::MoneyLabel(td::GameObject* parent, const std::string& name, td::Rect rect, PlayerMoney& money) {
  td::Text* label = Label(parent, name, rect, std::to_string(money.Money()));
  td::Ref<td::Text> shown(label);
  // The listener is not removed when the label goes, so it holds a Ref and checks it on each
  // update; a raw pointer would dangle once the label is destroyed.
  money.onMoneyUpdate.AddListener([shown](std::string text) {
    if (td::Text* t = td::Alive(shown)) t->text = std::move(text);
  });
  return label;
}

td::Button* ScreenKit::Button(td::GameObject* parent, const std::string& name, td::Rect rect,
                              const std::string& caption, td::Object* target, const char* method, td::Value arg) {
  td::GameObject* go = Place(parent, name, rect);
  auto* image = go->AddComponent<td::Image>();
  image->sprite = IconArt::ButtonFace(app_, static_cast<int>(rect.width), static_cast<int>(rect.height));
  auto* button = go->AddComponent<td::Button>();
  button->targetGraphic = image;
  // Without a target or with an empty method name nothing is bound here, and the caller can add
  // its own listener to onClick.
  if (target && method && *method) button->onClick.Bind(target, method, std::move(arg));
  Label(go, CAPTION_NAME, td::Rect(0, 0, rect.width, rect.height), caption)->color = CAPTION_COLOR;
  return button;
}

td::Toggle* ScreenKit::Toggle(td::GameObject* parent, const std::string& name, td::Rect rect,
                              const std::string& caption, td::ToggleGroup* group) {
  td::GameObject* go = Place(parent, name, rect);
  const float side = rect.height;
  td::GameObject* box = Place(go, "Box", td::Rect(0, 0, side, side));
  auto* boxImage = box->AddComponent<td::Image>();
  // The mark is half the box's side, inset by a quarter: a height of 40 gives a 40 x 40 box with a
  // 20 x 20 mark at (10, 10).
  td::GameObject* mark = Place(box, "Checkmark", td::Rect(side / 4, side / 4, side / 2, side / 2));
  auto* markImage = mark->AddComponent<td::Image>();
  markImage->color = CAPTION_COLOR;
  markImage->raycastTarget = false;
  auto* toggle = go->AddComponent<td::Toggle>();
  toggle->targetGraphic = boxImage;
  toggle->graphic = markImage;
  if (group) toggle->SetGroup(group);
  // The caption starts 10 units right of the box and takes the remaining width: in a 200 x 40
  // rectangle it runs from 50 to 200.
  Label(go, CAPTION_NAME, td::Rect(side + 10, 0, rect.width - side - 10, rect.height), caption);
  return toggle;
}

td::Image* ScreenKit::AddIcon(td::GameObject* holder, game::Icon icon, td::Color color) {
  auto* rect = holder->GetComponent<td::RectTransform>();
  const td::Vector2 size = rect ? rect->GetSizeDelta() : td::Vector2(64, 64);
  const td::Rect area(0, 0, size.x, size.y);
  // The width limit keeps the icon inside narrow holders: 200 x 100 gives min(62, 160) = 62, while
  // 40 x 100 gives min(62, 32) = 32.
  const float side = std::min(area.height * ICON_SHARE, area.width * 0.8f);
  // The caption must already exist at this point; one added after the icon is neither found nor
  // moved.
  td::Transform* caption = holder->transform()->Find(CAPTION_NAME);
  // With a caption, the icon takes the upper part and the caption a line under it.
  const float centreY = caption ? area.height - side * 0.5f - area.height * 0.08f : area.height * 0.5f;
  // In a 200 x 100 holder with a caption, centreY is 100 - 31 - 8 = 61, so the icon sits at (69,
  // 30) and leaves 8 units free above it.
  td::GameObject* go = Place(holder, ICON_NAME, {(area.width - side) * 0.5f, centreY - side * 0.5f, side, side});
  auto* image = go->AddComponent<td::Image>();
  image->sprite = IconArt::SpriteOf(app_, icon);
  image->color = color;
  image->raycastTarget = false;
  if (caption) {
    auto* text = caption->gameObject()->GetComponent<td::Text>();
    auto* place = caption->gameObject()->GetComponent<td::RectTransform>();
    // The caption gets the height left under the icon, 100 - 62 - 8 = 30 units in that holder, and
    // never less than 12.
    const float line = std::max(12.0f, area.height - side - area.height * 0.08f);
    if (place) {
      place->SetAnchoredPosition(td::Vector2::Zero());
      place->SetSizeDelta(td::Vector2(area.width, line));
    }
    // Only ever shrinks the font: a line of 30 units caps it at 24, and a smaller size is kept.
    if (text) text->fontSize = std::min(text->fontSize, static_cast<int>(line * 0.8f));
  }
  return image;
}

td::Image* ScreenKit::Backdrop(td::GameObject* canvas) {
  td::GameObject* go = Place(canvas, "Backdrop", FULL_SCREEN);
  // Moves the picture behind its siblings even when the canvas already has children.
  go->transform()->SetSiblingIndex(0);
  auto* image = go->AddComponent<td::Image>();
  image->sprite = game::Backdrop::SpriteOf(app_);
  image->raycastTarget = false;
  return image;
}

td::GameObject* ScreenKit::FadingPanel(td::GameObject* parent, const std::string& name, td::Rect rect, td::Color color,
                                       bool realTime) {
  td::GameObject* go = Panel(parent, name, rect, color);
  go->AddComponent<td::CanvasGroup>();
  go->AddComponent<GUIGroup>()->realTime = realTime;
  go->SetActive(false);
  return go;
}

td::GameObject* ScreenKit::Dialog(td::GameObject* parent, const std::string& name, const std::string& message) {
  const td::Rect area = DIALOG_AREA;
  td::GameObject* dialog = FadingPanel(parent, name, area, td::Color(0.1f, 0.1f, 0.1f, 0.9f));
  Label(dialog, "Message", {0, 110, area.width, 100}, message);
  // The button is bound to the panel's GUIGroup, so OK closes the dialog through the group and not
  // by deactivating the object directly. At x 150 and 200 wide it is centred in the 500 units of
  // the dialog.
  Button(dialog, "BtnOk", {150, 20, 200, 60}, "OK", dialog->GetComponent<GUIGroup>(), "Hide");
  return dialog;
}

td::GameObject* ScreenKit::Popup(td::GameObject* parent, const std::string& name, td::Rect rect,
                                 const std::string& message, float seconds) {
  td::GameObject* popup = Panel(parent, name, rect, td::Color(0.1f, 0.1f, 0.1f, 0.9f));
  popup->AddComponent<td::CanvasGroup>()->SetAlpha(0);
  Label(popup, "Message", {0, 0, rect.width, rect.height}, message);
  // Deactivated before TimedPopup is added, so durationSeconds is set by the time the popup is
  // first shown.
  popup->SetActive(false);
  popup->AddComponent<TimedPopup>()->durationSeconds = seconds;
  return popup;
}

// Two objects share the work: the holder carries the position and MessageHolder, its child the
// text and FloatingMessages. The returned label is the child.
td::Text* ScreenKit::FloatingMessage(td::GameObject* parent, td::Rect rect, const std::string& text) {
  td::GameObject* holder = Place(parent, "FloatingMessage", rect);
  holder->AddComponent<MessageHolder>();
  td::Text* label = Label(holder, "Message", {0, 0, rect.width, rect.height}, text);
  label->gameObject()->AddComponent<FloatingMessages>();
  return label;
}

void ScreenKit::ShowPanel(td::GameObject* panel, bool shown) {
  // An object marked for destruction can still be reached through its pointer, so it is skipped as
  // well as null.
  if (!panel || panel->IsPendingDestroy()) return;
  if (auto* group = panel->GetComponent<GUIGroup>()) group->SetVisible(shown);
  else panel->SetActive(shown);
}

}  // namespace game
