// SPDX-License-Identifier: MIT
#pragma once
// A one-line (or multi-line) text entry, as the player's number plate or nickname.
//
// The text is always well-formed UTF-8 within the rules of the field: bytes that are not
// UTF-8 become U+FFFD, characters the content type does not accept are dropped, a
// single-line field drops line breaks and tabs, and characterLimit (code points; 0 = no
// limit) cuts what is longer. The rules apply to every way the text changes, typed or set
// by code, since stored texts are outside data.
//
// Editing: a press on the field (or Activate) focuses it; while focused, UiInput passes it
// the keys typed (letters, digits, space, Backspace; Return ends the edit); a press
// elsewhere, disabling the field, or EndEdit ends the edit. onValueChanged(text) is raised
// whenever the text changes; onEndEdit(text) when a focused field loses focus.
// textComponent shows the text (masked with '*' for PASSWORD and PIN); placeholder is
// enabled exactly while the text is empty.

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace td {

class Graphic;
class Text;

enum class ContentType {
  STANDARD,        // anything
  INTEGER_NUMBER,  // digits, '-' first
  DECIMAL_NUMBER,  // digits, one '.', '-' first
  ALPHANUMERIC,    // ASCII letters and digits
  PIN,             // digits, shown masked
  PASSWORD,        // anything, shown masked
};

enum class LineType { SINGLE_LINE, MULTI_LINE };

class InputField : public Selectable {
  TD_TYPE(InputField, Selectable)

 public:
  static void Register(TypeBuilder<InputField>& t);

  SceneEvent1<std::string> onValueChanged;
  SceneEvent1<std::string> onEndEdit;
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  bool readOnly = false;

  const std::string& GetText() const { return text_; }
  // Replaces the text (rules above); raises onValueChanged when it changed.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);

  int GetCharacterLimit() const { return characterLimit_; }
  // Negative counts as 0 (no limit). Cuts the current text when it is longer.
  void SetCharacterLimit(int limit);
  ContentType GetContentType() const { return contentType_; }
  // Filters the current text to the new type.
  void SetContentType(ContentType type);
  LineType GetLineType() const { return lineType_; }
  void SetLineType(LineType type);

  bool IsFocused() const { return focused_; }
  // Focuses the field when it may act (active, enabled, interactable, not read-only).
  bool Activate();
  // Ends a running edit: unfocuses and raises onEndEdit. Nothing when not focused.
  void EndEdit();

  // Keyboard side, while focused (ignored otherwise): appends what `typed` holds that the
  // rules accept; removes the last character.
  void Type(std::string_view typed);
  void Backspace();
  // Driver convenience: focus, replace the whole text as the player would, end the edit.
  // False (nothing changes) when the field may not act.
  bool EnterText(std::string text);

  void OnPointerDown(PointerEventData& data) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string Filter(std::string_view text, std::string_view before) const;
  void Apply(std::string text, bool notify);
  void UpdateLabel();

  std::string text_;
  int characterLimit_ = 0;
  ContentType contentType_ = ContentType::STANDARD;
  LineType lineType_ = LineType::SINGLE_LINE;
  bool focused_ = false;
};

}  // namespace td
