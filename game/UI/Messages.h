// SPDX-License-Identifier: MIT
#pragma once
// Short-lived messages that run on their own once enabled:
// TimedPopup         each time it is enabled: fades its panel in over fadeTime (in
//                    fixed-step increments), keeps it for durationSeconds, fades it out and
//                    deactivates the object; disabling it stops the cycle where it is.
// FloatingMessages   a text that rises at `speed` units per second and fades out within a
//                    second, removed after lifeTime.
// ExpandingMessages  a text that grows by `speed` per second on each axis and fades out
//                    within two seconds in `color`, removed after lifeTime.
// MessageHolder      the placed object a message rises or grows from; it removes itself
//                    once the messages under it are gone, so none is left behind empty.
// All of them go by game time, so a paused game holds them.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace td {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace td

namespace game {

class TimedPopup : public td::Behaviour {
  TD_TYPE(TimedPopup, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<TimedPopup>& t);

  float durationSeconds = 60;
  float fadeTime = 1;
  float timer = 0;
  td::Ref<td::CanvasGroup> group;

  void OnEnable() override;
  void OnDisable() override;

 private:
  td::Routine ProcessPopup();
  void SetAlpha();
};

// What the two messages share: the start, the life and the text's colour.
class TransientMessage : public td::Behaviour {
  TD_TYPE(TransientMessage, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<TransientMessage>& t);

  float speed = 100;
  float lifeTime = 2;
  td::Ref<td::RectTransform> myRectTransform;
  td::Ref<td::Text> myText;
  float alpha = 1;

  void Start() override;

 protected:
  TransientMessage() = default;
  void SetTextColor(td::Color rgb);

 private:
  td::Routine Live();
};

class FloatingMessages : public TransientMessage {
  TD_TYPE(FloatingMessages, TransientMessage)

 public:
  static void Register(td::TypeBuilder<FloatingMessages>&) {}
  void Update() override;
};

class ExpandingMessages : public TransientMessage {
  TD_TYPE(ExpandingMessages, TransientMessage)

 public:
  static void Register(td::TypeBuilder<ExpandingMessages>& t);
  td::Color color = td::Color::White();
  void Update() override;
};

class MessageHolder : public td::Behaviour {
  TD_TYPE(MessageHolder, td::Behaviour)

 public:
  static void Register(td::TypeBuilder<MessageHolder>&) {}
  void LateUpdate() override;
};

}  // namespace game
