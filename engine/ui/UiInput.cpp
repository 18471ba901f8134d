// SPDX-License-Identifier: MIT
#include "engine/ui/UiInput.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace td {

namespace {

// Turns the engine's touches, mouse and keys into pointer and typing events on interface objects.
// Each frame the routers find or create a Pointer per finger or mouse and take it through Press,
// Move and Release, which raycast the root canvases and remember the pressed and dragged objects
// between frames. Handlers receive a PointerEventData snapshot built from the Pointer, so it is
// rebuilt whenever that state changes. Tap runs the same Press and Release on a Pointer of its
// own, while PressControl skips the raycast and sends the events straight to a named object. The
// focused input field is shared: presses can end its edit, and keys go to it.
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

// The text ends up in the warning PressControl logs. A new enumerator without a case here falls
// through to "unknown".
const char* PressResultName(PressResult result) {
  switch (result) {
    case PressResult::PRESSED: return "pressed";
    case PressResult::NOT_FOUND: return "not found";
    case PressResult::INACTIVE: return "inactive";
    case PressResult::BLOCKED: return "blocked by a canvas group that stops raycasts";
    case PressResult::NOT_INTERACTABLE: return "not interactable";
    case PressResult::NO_CONTROL: return "no control on the object";
  }
  return "unknown";
}

UiInput::UiInput(Application& app) : app_(app) {}

void UiInput::AddCanvas(Canvas* canvas) {
  // Dead references are dropped here, so the list does not grow with canvases that went away
  // without RemoveCanvas.
  std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
  for (auto& r : canvases_)
    if (r.Get() == canvas) return;
  canvases_.emplace_back(canvas);
}

void UiInput::RemoveCanvas(Canvas* canvas) {
  std::erase_if(canvases_, [canvas](const Ref<Canvas>& r) { return !r || r.Get() == canvas; });
}

void UiInput::SetFocused(InputField* field) {
  InputField* old = focused_.Get();
  if (old == field) return;
  // Focus moves before the old field's edit ends, so code run by EndEdit already sees the new
  // field as focused. A ClearFocused call for the old field then changes nothing, because it
  // resets only a matching focus.
  focused_ = Ref<InputField>(field);
  if (old) old->EndEdit();
}

InputField* UiInput::GetFocusedInputField() const { return focused_.Get(); }

void UiInput::ClearFocused(InputField* field) {
  if (focused_.Get() == field) focused_.Reset();
}

// Unlike RaycastAll this ignores receivesPointer: a canvas that takes no pointer is still drawn.
std::vector<Canvas*> UiInput::RootCanvasesInDrawOrder() const {
  std::vector<Canvas*> roots;
  for (auto& r : canvases_)
    if (Canvas* c = r.Get(); c && c->IsActiveAndEnabled() && c->IsRootCanvas()) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    // Equal sorting orders are settled by instance id, lower first. RaycastAll sorts by exactly
    // the reverse rule, so the canvas drawn last is hit first; change both together.
    return a->GetInstanceID() < b->GetInstanceID();
  });
  return roots;
}

std::vector<RaycastResult> UiInput::RaycastAll(Vector2 point) {
  std::vector<RaycastResult> out;
  // A NaN or infinite point hits nothing, so a press there finds no target.
  if (!Finite(point)) return out;
  std::vector<Canvas*> roots;
  for (auto& r : canvases_)
    if (Canvas* c = r.Get(); c && c->IsActiveAndEnabled() && c->receivesPointer && c->IsRootCanvas()) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
    return a->GetInstanceID() > b->GetInstanceID();
  });
  for (Canvas* canvas : roots) {
    RectTransform* canvasRect = canvas->GetRectTransform();
    // Refreshing once from the canvas down brings the rectangles up to date before they are
    // tested. A canvas without a RectTransform has its graphics refreshed one by one below.
    if (canvasRect) canvasRect->RefreshHierarchy();
    std::vector<Graphic*> graphics = canvas->CollectGraphics();
    // Walks from the last graphic to the first so the topmost comes out first. The index is also
    // the reported depth: of three graphics, the top one has depth 2.
    for (int i = static_cast<int>(graphics.size()) - 1; i >= 0; --i) {
      Graphic* g = graphics[i];
      if (!g->raycastTarget) continue;
      RectTransform* rect = g->GetRectTransform();
      if (!rect) continue;
      if (!canvasRect) rect->Refresh();
      if (!rect->ContainsNow(point)) continue;
      if (!CanvasGroup::EffectOn(*g->gameObject()).blocksRaycasts) continue;
      // The graphic's own hit test takes a point in its local space, so the screen point is
      // converted first.
      Vector3 local = rect->transform()->InverseTransformPoint(Vector3(point.x, point.y, 0));
      if (!g->IsRaycastLocationValid(Vector2(local.x, local.y))) continue;
      out.push_back({g->gameObject(), g, canvas, canvas->sortingOrder, i, point});
    }
  }
  return out;
}

GameObject* UiInput::TopmostAt(Vector2 point) {
  auto hits = RaycastAll(point);
  return hits.empty() ? nullptr : hits.front().gameObject;
}

PointerEventData UiInput::MakeData(const Pointer& p) const {
  PointerEventData d;
  d.pointerId = p.id;
  d.position = p.position;
  d.delta = p.delta;
  d.pressPosition = p.pressPosition;
  d.dragging = p.dragging;
  d.eligibleForClick = p.eligibleForClick;
  d.useDragThreshold = p.useDragThreshold;
  d.pointerCurrentRaycast = p.hit.Get();
  d.pointerPress = p.press.Get();
  d.pointerDrag = p.drag.Get();
  return d;
}

// Starts a press from a clean state, whatever the Pointer held before. The order is: end a foreign
// edit, send PointerDown, choose the pressed object, then look for a drag receiver.
void UiInput::Press(Pointer& p, Vector2 position) {
  p.down = true;
  p.position = p.pressPosition = position;
  p.delta = Vector2::Zero();
  p.dragging = false;
  p.eligibleForClick = true;
  p.useDragThreshold = true;
  p.press.Reset();
  p.drag.Reset();
  GameObject* hit = TopmostAt(position);
  p.hit = Ref<GameObject>(hit);

  // A press anywhere but on the field being edited ends its edit.
  if (InputField* field = focused_.Get()) {
    GameObject* target = FindEventHandler<IPointerDownHandler>(hit);
    if (target != field->gameObject()) field->EndEdit();
  }

  // Taken before p.press is set, so pointerPress is still null while PointerDown handlers run.
  PointerEventData d = MakeData(p);
  GameObject* press = ExecuteEventHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  // Nobody took PointerDown, so the nearest click receiver holds the press; otherwise an object
  // handling only clicks could not be clicked.
  if (!press) press = FindEventHandler<IPointerClickHandler>(hit);
  p.press = Ref<GameObject>(press);

  GameObject* drag = FindEventHandler<IDragHandler>(hit);
  p.drag = Ref<GameObject>(drag);
  if (drag) {
    d = MakeData(p);
    ExecuteEvent<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) {
      h.OnInitializePotentialDrag(d);
    });
    // The handler may have cleared the flag in its event data. It is copied back because Move
    // reads the Pointer, not the snapshot.
    p.useDragThreshold = d.useDragThreshold;
  }
}

void UiInput::Move(Pointer& p, Vector2 position, Vector2 delta) {
  p.position = position;
  p.delta = delta;
  if (!p.down) return;
  GameObject* drag = p.drag.Get();
  bool moving = delta.SqrMagnitude() > 0;
  // A finger that rests sends no Drag, and without a drag receiver a move only updates the
  // position.
  if (!drag || !moving) return;
  if (!p.dragging) {
    // Clamped because the comparison squares it: -10 would otherwise act like 10. With a threshold
    // of 10, a move of (6, 8) from the press gives 36 + 64 = 100 and starts the drag.
    float threshold = std::max(0.0f, dragThreshold);
    bool far = !p.useDragThreshold || (position - p.pressPosition).SqrMagnitude() >= threshold * threshold;
    if (!far) return;
    PointerEventData d = MakeData(p);
    ExecuteEvent<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    p.dragging = true;
    // The drag takes the pointer from a different pressed object: that press ends unclicked.
    GameObject* press = p.press.Get();
    // When the pressed object is also the drag receiver, the press stays and the click remains
    // possible on release.
    if (press != drag) {
      if (press) {
        d = MakeData(p);
        ExecuteEvent<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
      }
      p.eligibleForClick = false;
      p.press.Reset();
    }
  }
  PointerEventData d = MakeData(p);
  ExecuteEvent<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

// Cancelling suppresses only the click; PointerUp and EndDrag are still sent, so handlers can
// leave their pressed or dragging state.
GameObject* UiInput::Release(Pointer& p, Vector2 position, bool cancelled) {
  p.position = position;
  GameObject* hit = TopmostAt(position);
  p.hit = Ref<GameObject>(hit);
  GameObject* clicked = nullptr;
  PointerEventData d = MakeData(p);
  if (GameObject* press = p.press.Get()) {
    ExecuteEvent<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // Re-read: an up handler may have destroyed or hidden things.
    press = p.press.Get();
    // The click receiver is looked up from whatever is under the pointer now, so releasing over a
    // button's child label still clicks the button. If the pressed object took PointerDown but
    // handles no clicks, nothing is clicked, even when a parent does.
    if (!cancelled && press && p.eligibleForClick && FindEventHandler<IPointerClickHandler>(hit) == press) {
      d = MakeData(p);
      if (ExecuteEvent<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); }))
        clicked = press;
    }
  }
  if (p.dragging)
    if (GameObject* drag = p.drag.Get()) {
      d = MakeData(p);
      ExecuteEvent<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
  p.down = false;
  p.dragging = false;
  p.eligibleForClick = false;
  p.press.Reset();
  p.drag.Reset();
  return clicked;
}

void UiInput::RouteTouches() {
  Input& in = app_.GetInput();
  std::vector<int> finished;
  for (int i = 0; i < in.TouchCount(); ++i) {
    Touch t = in.GetTouch(i);
    // Negative ids are kept for the mouse and the drivers, so such a touch must not claim their
    // Pointer.
    if (t.fingerId < 0) continue;
    Pointer& p = pointers_[t.fingerId];
    p.id = t.fingerId;
    switch (t.phase) {
      case TouchPhase::Began:
        // A new touch under an id still held down first closes the old press, without a click,
        // where it was last seen.
        if (p.down) Release(p, p.position, true);
        Press(p, t.position);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        if (p.down) Move(p, t.position, t.deltaPosition);
        break;
      case TouchPhase::Ended:
        if (p.down) {
          // Delivers the last stretch of movement, which may itself start a drag, before the
          // release.
          if (t.position != p.position) Move(p, t.position, t.deltaPosition);
          Release(p, t.position, false);
        }
        finished.push_back(t.fingerId);
        break;
      case TouchPhase::Canceled:
        if (p.down) Release(p, t.position, true);
        finished.push_back(t.fingerId);
        break;
    }
  }
  for (int id : finished) pointers_.erase(id);
}

void UiInput::RouteMouse() {
  Input& in = app_.GetInput();
  Pointer& m = pointers_[MOUSE_POINTER_ID];
  m.id = MOUSE_POINTER_ID;
  bool touching = in.TouchCount() > 0;
  // Fingers held from earlier frames count too. The id test leaves out the mouse's own entry,
  // created just above.
  for (auto& [id, p] : pointers_)
    if (id >= 0 && p.down) touching = true;
  Vector2 position = in.MousePosition();
  // While fingers are down the pointer is theirs; a mouse press already running goes on.
  if (touching && !m.down) return;
  // Press and release are tested separately, so a button that goes down and up within one frame
  // still gives a full click.
  if (in.GetMouseButtonDown(0) && !m.down) Press(m, position);
  else if (m.down) Move(m, position, position - m.position);
  if (in.GetMouseButtonUp(0) && m.down) Release(m, position, false);
}

void UiInput::RouteKeys() {
  InputField* field = focused_.Get();
  if (!field) return;
  Input& in = app_.GetInput();
  if (in.GetKeyDown(KeyCode::Backspace)) field->Backspace();
  bool shift = in.GetKey(KeyCode::LeftShift) || in.GetKey(KeyCode::RightShift);
  std::string typed;
  for (int k = static_cast<int>(KeyCode::A); k <= static_cast<int>(KeyCode::Z); ++k)
    if (in.GetKeyDown(static_cast<KeyCode>(k)))
      typed.push_back(static_cast<char>((shift ? 'A' : 'a') + (k - static_cast<int>(KeyCode::A))));
  for (int k = static_cast<int>(KeyCode::Alpha0); k <= static_cast<int>(KeyCode::Alpha9); ++k)
    if (in.GetKeyDown(static_cast<KeyCode>(k))) typed.push_back(static_cast<char>('0' + (k - static_cast<int>(KeyCode::Alpha0))));
  if (in.GetKeyDown(KeyCode::Space)) typed.push_back(' ');
  if (!typed.empty()) field->Type(typed);
  if (in.GetKeyDown(KeyCode::Return))
    if (InputField* f = focused_.Get()) f->EndEdit();
}

void UiInput::OnFrameStart() {
  if (!inputEnabled) return;
  // Touches go first because RouteMouse checks which fingers are down. Keys go last, so a field
  // focused by this frame's press receives this frame's keys.
  RouteTouches();
  RouteMouse();
  RouteKeys();
}

TapResult UiInput::Tap(Vector2 screenPoint) {
  TapResult result;
  if (!Finite(screenPoint)) return result;
  Pointer p;
  p.id = DRIVER_POINTER_ID;
  Press(p, screenPoint);
  // Read before Release, which overwrites p.hit with its own raycast.
  result.hit = p.hit.Get();
  bool canAct = false;
  if (GameObject* press = p.press.Get()) {
    Selectable* control = press->GetComponent<Selectable>();
    // Judged before the click runs, since a handler may disable its own control. An object without
    // a Selectable counts as able to act.
    canAct = !control || (control->IsActiveAndEnabled() && control->IsInteractable());
  }
  result.clicked = Release(p, screenPoint, false);
  result.accepted = result.clicked && canAct;
  return result;
}

GameObject* UiInput::ResolveControl(std::string_view nameOrPath) const {
  if (nameOrPath.empty()) return nullptr;
  size_t slash = nameOrPath.find('/');
  // "Canvas/Panel/BuyButton" splits into "Canvas" and "Panel/BuyButton". Without a slash the head
  // is the whole name and the rest is empty.
  std::string_view head = nameOrPath.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view() : nameOrPath.substr(slash + 1);
  GameObject* inactive = nullptr;
  for (auto& owned : app_.Objects()) {
    GameObject* go = owned.get();
    if (go->IsPendingDestroy() || go->GetName() != head) continue;
    if (!rest.empty()) {
      Transform* t = go->transform()->Find(rest);
      // Keeps searching, because another object with the same first name may have the path.
      if (!t || t->gameObject()->IsPendingDestroy()) continue;
      go = t->gameObject();
    }
    if (go->IsActiveInHierarchy()) return go;
    // The first inactive match is only a fallback, which lets PressControl report INACTIVE rather
    // than NOT_FOUND.
    if (!inactive) inactive = go;
  }
  return inactive;
}

PressResult UiInput::PressControl(std::string_view nameOrPath) {
  auto fail = [&](PressResult r) {
    app_.GetLog().Warning("UiInput.PressControl '" + std::string(nameOrPath) + "': " + PressResultName(r));
    return r;
  };
  GameObject* go = ResolveControl(nameOrPath);
  if (!go) return fail(PressResult::NOT_FOUND);
  // The order of the checks decides the reported reason: a control both blocked and not
  // interactable gives BLOCKED.
  if (!go->IsActiveInHierarchy()) return fail(PressResult::INACTIVE);
  Selectable* control = go->GetComponent<Selectable>();
  if (control && !control->IsActiveAndEnabled()) return fail(PressResult::INACTIVE);
  if (!control && !HasEventHandler<IPointerClickHandler>(go) && !HasEventHandler<IPointerDownHandler>(go)) {
    bool disabledReceiver = false;
    // Looks at the components directly to tell a receiver that exists but is not available from no
    // receiver at all.
    for (auto& c : go->Components())
      if (dynamic_cast<IPointerClickHandler*>(c.get()) || dynamic_cast<IPointerDownHandler*>(c.get()))
        disabledReceiver = true;
    return fail(disabledReceiver ? PressResult::INACTIVE : PressResult::NO_CONTROL);
  }
  if (!CanvasGroup::EffectOn(*go).blocksRaycasts) return fail(PressResult::BLOCKED);
  if (control && !control->IsInteractable()) return fail(PressResult::NOT_INTERACTABLE);

  Pointer p;
  p.id = DRIVER_POINTER_ID;
  Vector2 centre;
  if (auto* rect = go->GetComponent<RectTransform>()) centre = rect->GetScreenRect().Center();
  else centre = Vector2(go->transform()->GetPosition().x, go->transform()->GetPosition().y);
  p.down = true;
  p.position = p.pressPosition = centre;
  p.eligibleForClick = true;
  // Set by hand instead of by raycast, so whatever covers the control does not matter.
  p.hit = Ref<GameObject>(go);
  p.press = Ref<GameObject>(go);
  if (InputField* field = focused_.Get(); field && field->gameObject() != go) field->EndEdit();
  PointerEventData d = MakeData(p);
  ExecuteEvent<IPointerDownHandler>(go, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  d = MakeData(p);
  ExecuteEvent<IPointerUpHandler>(go, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  d = MakeData(p);
  ExecuteEvent<IPointerClickHandler>(go, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  return PressResult::PRESSED;
}

}  // namespace td
