// SPDX-License-Identifier: MIT
#pragma once
// Building blocks for the game's screens, so every scene builder lays out and wires its
// interface the same way. Screens are laid out on a FULL_SCREEN canvas of 1280 x 720
// units, one unit a pixel, origin bottom-left; a child's rectangle is in its parent's
// units from the parent's bottom-left corner (Within turns a screen rectangle into that).
//
//   ScreenKit ui(app);
//   GameObject* canvas = ui.Canvas("CommonCanvas", 0);
//   GameObject* pause = ui.Panel(canvas, "PausePanel", area, td::Color(0, 0, 0, 0.8f));
//   ui.Button(pause, "BtnContinue", ScreenKit::Within(area, CONTINUE), "Continue", &game, "OnBtnContinue");
//
// A button's click calls the named operation of its target (bound by name, as scene
// bindings are), so scenarios and SendMessage reach the same operations.

#include <string>

#include "engine/core/Value.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace td {
class Application;
class Button;
class GameObject;
class Image;
class Object;
class Text;
class Toggle;
class ToggleGroup;
}  // namespace td

namespace game {

enum class Icon;
class PlayerMoney;

class ScreenKit {
 public:
  static constexpr td::Rect FULL_SCREEN{0, 0, 1280, 720};
  // Where dialogs open, centred on the screen.
  static constexpr td::Rect DIALOG_AREA{390, 250, 500, 220};
  static constexpr const char* CAPTION_NAME = "Text";
  static constexpr const char* ICON_NAME = "Icon";
  // An icon's height as a share of its holder's.
  static constexpr float ICON_SHARE = 0.62f;
  // A button's caption is dark grey, so it reads on the button's picture (white unless the
  // screen tints it); a plain label keeps the text's own colour.
  static constexpr td::Color CAPTION_COLOR{0.196f, 0.196f, 0.196f, 1.0f};

  explicit ScreenKit(td::Application& app) : app_(app) {}

  // A root canvas; higher sorting orders draw above and take pointers first.
  td::GameObject* Canvas(const std::string& name = "Canvas", int sortingOrder = 0);
  // An interface object whose rectangle is `rect` in the parent's units.
  td::GameObject* Place(td::GameObject* parent, const std::string& name, td::Rect rect);
  // A centred caption that lets taps through.
  td::Text* Label(td::GameObject* parent, const std::string& name, td::Rect rect, const std::string& text);
  // A coloured picture that holds other elements.
  td::GameObject* Panel(td::GameObject* parent, const std::string& name, td::Rect rect, td::Color color);
  // A picture of `size` units centred on `at`, a point of its parent's own space, that lets
  // taps through: the maps' pictures and the markers on them, which move and scale about
  // their centre.
  td::Image* CentredPicture(td::GameObject* parent, const std::string& name, td::Vector2 size,
                            td::Vector2 at = td::Vector2::Zero());
  // A label that shows the balance of `money` and follows its onMoneyUpdate.
  td::Text* MoneyLabel(td::GameObject* parent, const std::string& name, td::Rect rect, PlayerMoney& money);
  // A button with its picture and caption (a child CAPTION_NAME). With a target and an
  // operation, a click calls target.method(arg).
  td::Button* Button(td::GameObject* parent, const std::string& name, td::Rect rect, const std::string& caption,
                     td::Object* target = nullptr, const char* method = nullptr, td::Value arg = {});
  // A check box with its caption to the right: a square picture of the rectangle's height
  // whose child "Checkmark" shows while it is on. With a group, it is one of the group's
  // choices (one on at a time).
  td::Toggle* Toggle(td::GameObject* parent, const std::string& name, td::Rect rect, const std::string& caption,
                     td::ToggleGroup* group = nullptr);
  // A picture drawn by IconArt on `holder` (a button, or any placed object): a child
  // ICON_NAME that lets taps through, centred, ICON_SHARE of the holder's height; a
  // holder with a caption keeps it as a smaller line under the icon. A button's face is
  // IconArt's rounded face, drawn to the button's own size.
  td::Image* AddIcon(td::GameObject* holder, game::Icon icon, td::Color color = {1, 1, 1, 1});
  // The screen's background picture (Backdrop.h) over the whole of `canvas`, as its first
  // child so everything else draws above it; it lets taps through.
  td::Image* Backdrop(td::GameObject* canvas);
  // A hidden panel that fades in and out through its GUIGroup (ShowPanel); with realTime
  // the fade runs while the game is paused.
  td::GameObject* FadingPanel(td::GameObject* parent, const std::string& name, td::Rect rect, td::Color color,
                              bool realTime = false);
  // A hidden fading dialog in DIALOG_AREA with a message and a button "BtnOk" that hides it.
  td::GameObject* Dialog(td::GameObject* parent, const std::string& name, const std::string& message);
  // A hidden popup: each time it is shown it fades in, stays `seconds`, fades out and hides.
  td::GameObject* Popup(td::GameObject* parent, const std::string& name, td::Rect rect, const std::string& message,
                        float seconds);
  // A caption that rises from `rect` and fades, removed after its life (two seconds)
  // together with the object that places it.
  td::Text* FloatingMessage(td::GameObject* parent, td::Rect rect, const std::string& text);

  // Shows or hides a panel, through its GUIGroup when it has one (with its fade), else at
  // once; a gone panel is left alone.
  static void ShowPanel(td::GameObject* panel, bool shown);

  // `screen` relative to the bottom-left corner of `outer`, both in screen units.
  static constexpr td::Rect Within(const td::Rect& outer, const td::Rect& screen) {
    return td::Rect(screen.x - outer.x, screen.y - outer.y, screen.width, screen.height);
  }

 private:
  td::Application& app_;
};

}  // namespace game
