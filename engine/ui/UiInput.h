// SPDX-License-Identifier: MIT
#pragma once
// The application's pointer routing for the interface: a service that reads the engine's
// input once per frame, at OnFrameStart (after this frame's input became visible, before
// Start, the fixed steps and Update), so the listeners of a click run before this frame's
// Update sees the same press.
//
// Pointers: the mouse's primary button (pointer id -1) while no touch is down, and each
// touch (its finger id). For each pointer:
//   press    raycast at the point; PointerDown goes to the first object from the topmost
//            target up that receives it (or, when none does, the press is kept by the first
//            that receives clicks); a focused input field other than the pressed object
//            ends its edit.
//   move     once the pointer is dragThreshold pixels from its press (or at once when the
//            drag receiver cleared useDragThreshold), BeginDrag; then Drag on every move.
//            A drag that goes to another object than the pressed one releases the press
//            (PointerUp) and cancels its click.
//   release  PointerUp to the pressed object; Click when the release is over the same
//            click receiver; EndDrag when dragging. A cancelled touch clicks nothing.
// Touches that begin and end between two frames are seen as a press in one frame and a
// release in the next (the engine input keeps every edge).
//
// Drivers (scenarios, tests) use Tap, which presses and releases at a point at once, and
// PressControl, which presses a control found by name, wherever it is on the screen.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Service.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEvents.h"

namespace td {

class Application;
class Canvas;
class Graphic;
class InputField;

struct RaycastResult {
  GameObject* gameObject = nullptr;  // the graphic's object
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;          // its root canvas
  int sortingOrder = 0;
  int depth = 0;                     // draw position within its canvas, 0 = bottom
  Vector2 screenPosition;
};

struct TapResult {
  GameObject* hit = nullptr;       // topmost raycast target, null when the tap hit nothing
  GameObject* clicked = nullptr;   // the object whose click receivers ran, or null
  // A click reached a receiver that could act on it (a control that is not interactable
  // takes the click without acting).
  bool accepted = false;
};

enum class PressResult {
  PRESSED,
  NOT_FOUND,         // no object by that name or path
  INACTIVE,          // the object or its control is inactive or disabled
  BLOCKED,           // a canvas group above stops raycasts: the player cannot reach it
  NOT_INTERACTABLE,  // the control (or a canvas group above) is not interactable
  NO_CONTROL,        // the object has neither a control nor a click receiver
};
const char* PressResultName(PressResult result);

class UiInput final : public Service {
 public:
  static constexpr int MOUSE_POINTER_ID = -1;
  static constexpr int DRIVER_POINTER_ID = -100;

  explicit UiInput(Application& app);

  // Pixels a pressed pointer must move before a drag starts.
  float dragThreshold = 10.0f;
  // False: the engine input is not routed (Tap and PressControl still work).
  bool inputEnabled = true;

  // Raycast targets under a screen point, topmost first. Pointers valid until the end of
  // the frame.
  std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
  bool IsPointerOverUi(Vector2 screenPoint) { return !RaycastAll(screenPoint).empty(); }

  // Press and release at a screen point, at once, with the routing above.
  TapResult Tap(Vector2 screenPoint);
  // Presses a control by object name or path ("Canvas/Panel/BuyButton"; the first segment
  // names any object, the rest walks its children); active objects win over inactive
  // ones of the same name. The control receives PointerDown, PointerUp and Click at its
  // centre, whatever covers it. Any result but PRESSED is logged as a Warning.
  PressResult PressControl(std::string_view nameOrPath);

  // The active root canvases, bottom first (sortingOrder, then creation): the order a
  // front end draws them in. Pointers valid until the end of the frame.
  std::vector<Canvas*> RootCanvasesInDrawOrder() const;

  // The input field being edited, or null.
  InputField* GetFocusedInputField() const;

  void OnFrameStart() override;

  // Engine side: canvases announce themselves while enabled; input fields their focus.
  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);
  void SetFocused(InputField* field);
  void ClearFocused(InputField* field);

 private:
  struct Pointer {
    int id = 0;
    bool down = false;
    Vector2 position;
    Vector2 pressPosition;
    Vector2 delta;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    Ref<GameObject> hit;
    Ref<GameObject> press;
    Ref<GameObject> drag;
  };
  PointerEventData MakeData(const Pointer& p) const;
  GameObject* TopmostAt(Vector2 point);
  void Press(Pointer& p, Vector2 position);
  void Move(Pointer& p, Vector2 position, Vector2 delta);
  // Returns the object whose click receivers ran.
  GameObject* Release(Pointer& p, Vector2 position, bool cancelled);
  void RouteMouse();
  void RouteTouches();
  void RouteKeys();
  GameObject* ResolveControl(std::string_view nameOrPath) const;

  Application& app_;
  std::vector<Ref<Canvas>> canvases_;
  std::map<int, Pointer> pointers_;
  Ref<InputField> focused_;
};

}  // namespace td
