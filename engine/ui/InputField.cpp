// SPDX-License-Identifier: MIT
#include "engine/ui/InputField.h"

#include "engine/core/Application.h"
#include "engine/text/Utf.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PropertyAccess.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"

namespace td {

namespace {

// Code points of UTF-8 text; ill-formed bytes arrive as U+FFFD.
std::u32string CodePoints(std::string_view text) {
  // The conversion goes through UTF-16, so characters above U+FFFF come as surrogate pairs and
  // must be joined again below.
  std::u16string units = Utf8ToUtf16(text);
  std::u32string out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    char16_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      // Each half carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
      out.push_back(0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else {
      // A surrogate without its partner is no character and would become ill-formed UTF-8 in
      // AppendUtf8.
      out.push_back(u >= 0xD800 && u <= 0xDFFF ? char32_t{0xFFFD} : char32_t{u});
    }
  }
  return out;
}

// The lead byte tells the length and each later byte carries 6 bits: U+00E9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Counts the bytes that are not continuation bytes (10xxxxxx), which is right only for well-formed
// text: C3 A9 counts as 1.
size_t CountCodePoints(std::string_view utf8) {
  size_t n = 0;
  for (char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

// Type and Backspace do nothing until Activate has focused the field, whereas EnterText focuses it
// itself.
void InputField::Register(TypeBuilder<InputField>& t) {
  ui_detail::AddAccessor<InputField>(
      "text", [](const InputField& f) { return f.GetText(); }, [](InputField& f, std::string v) { f.SetText(std::move(v)); });
  ui_detail::AddAccessor<InputField>(
      "characterLimit", [](const InputField& f) { return f.GetCharacterLimit(); },
      [](InputField& f, int v) { f.SetCharacterLimit(v); });
  t.Property("isFocused", [](const InputField& f) { return f.IsFocused(); });
  t.Field("readOnly", &InputField::readOnly);
  t.Method("SetText", &InputField::SetText);
  t.Method("EnterText", &InputField::EnterText);
  t.Method("Activate", &InputField::Activate);
  t.Method("EndEdit", &InputField::EndEdit);
  t.Method("Backspace", &InputField::Backspace);
  t.Call("Type", ValueKind::STRING, [](InputField& f, const Value& v) { f.Type(v.AsString()); });
}

// `before` is the text already in the field; it sets the starting length, whether '-' may still
// come first and whether a point is taken. Type passes the current text, while Apply passes
// nothing because it checks the whole text anew. Only the accepted part of `text` is returned.
std::string InputField::Filter(std::string_view text, std::string_view before) const {
  std::string out;
  size_t count = CountCodePoints(before);
  bool empty = before.empty();
  bool hasPoint = before.find('.') != std::string_view::npos;
  for (char32_t c : CodePoints(text)) {
    // Only accepted characters use up the limit: with a limit of 5 and 3 characters before, the
    // next 2 accepted ones enter and the rest is cut.
    if (characterLimit_ > 0 && count >= static_cast<size_t>(characterLimit_)) break;
    bool lineBreak = c == '\n' || c == '\t';
    if (lineBreak && lineType_ == LineType::SINGLE_LINE) continue;
    // A carriage return is dropped here too, so "\r\n" leaves just "\n" in a multi-line field.
    if (!lineBreak && (c < 0x20 || c == 0x7F)) continue;  // control characters never enter a field
    bool accept = true;
    switch (contentType_) {
      case ContentType::STANDARD:
      case ContentType::PASSWORD: break;
      case ContentType::INTEGER_NUMBER: accept = IsDigit(c) || (c == '-' && empty); break;
      // `empty` and `hasPoint` follow what was accepted, not what was offered: "a-1.2.3" becomes
      // "-1.23".
      case ContentType::DECIMAL_NUMBER: accept = IsDigit(c) || (c == '-' && empty) || (c == '.' && !hasPoint); break;
      case ContentType::ALPHANUMERIC: accept = IsDigit(c) || IsAsciiLetter(c); break;
      case ContentType::PIN: accept = IsDigit(c); break;
    }
    if (!accept) continue;
    if (c == '.') hasPoint = true;
    AppendUtf8(out, c);
    empty = false;
    ++count;
  }
  return out;
}

void InputField::Apply(std::string text, bool notify) {
  std::string filtered = Filter(text, {});
  // Compares after filtering, so input that the rules reduce to the present text raises no event.
  // The label is still refreshed, since a change to PASSWORD can keep the text but must mask it.
  if (filtered == text_) {
    UpdateLabel();
    return;
  }
  text_ = std::move(filtered);
  // The text and the label are both up to date before listeners run.
  UpdateLabel();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string text) { Apply(std::move(text), true); }
void InputField::SetTextWithoutNotify(std::string text) { Apply(std::move(text), false); }

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = limit < 0 ? 0 : limit;
  Apply(text_, true);
}

void InputField::SetContentType(ContentType type) {
  contentType_ = type;
  Apply(text_, true);
}

void InputField::SetLineType(LineType type) {
  lineType_ = type;
  Apply(text_, true);
}

bool InputField::Activate() {
  if (!MayAct() || readOnly) return false;
  // Returns true without registering with UiInput again.
  if (focused_) return true;
  focused_ = true;
  GetApplication().GetService<UiInput>().SetFocused(this);
  return true;
}

void InputField::EndEdit() {
  if (!focused_) return;
  // Cleared before any outside call, so a listener that ends the edit again or disables the field
  // stops at the guard and onEndEdit is raised once.
  focused_ = false;
  // Looked up with a null check, so the edit ends and onEndEdit is raised even when there is no
  // UiInput.
  if (UiInput* input = GetApplication().FindService<UiInput>()) input->ClearFocused(this);
  onEndEdit.Invoke(text_);
}

void InputField::Type(std::string_view typed) {
  if (!focused_ || readOnly) return;
  // Filtering against the current text makes the limit and the number rules span both parts; "."
  // typed after "1.5" is refused in a decimal field.
  std::string added = Filter(typed, text_);
  if (added.empty()) return;
  text_ += added;
  UpdateLabel();
  onValueChanged.Invoke(text_);
}

// Removes one code point, so a combining accent goes before the letter it sits on.
void InputField::Backspace() {
  if (!focused_ || readOnly || text_.empty()) return;
  // The text is well-formed UTF-8: drop continuation bytes, then the lead byte.
  while (!text_.empty() && (static_cast<unsigned char>(text_.back()) & 0xC0) == 0x80) text_.pop_back();
  if (!text_.empty()) text_.pop_back();
  UpdateLabel();
  onValueChanged.Invoke(text_);
}

bool InputField::EnterText(std::string text) {
  if (!Activate()) return false;
  // When the filtered text equals the old one onValueChanged stays silent, but EndEdit still
  // raises onEndEdit.
  Apply(std::move(text), true);
  EndEdit();
  return true;
}

void InputField::UpdateLabel() {
  if (Text* label = textComponent.Get()) {
    // One star per code point, not per byte, so the mask does not show how the text is encoded.
    if (contentType_ == ContentType::PASSWORD || contentType_ == ContentType::PIN)
      label->text = std::string(CountCodePoints(text_), '*');
    else
      label->text = text_;
  }
  if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  // The result is ignored: a read-only field gets the base class's press handling but no focus.
  Activate();
}

void InputField::OnEnable() { UpdateLabel(); }

void InputField::OnDisable() {
  Selectable::OnDisable();
  // EndEdit does not ask whether the field may act, so a running edit is closed and reported even
  // while the field is being disabled.
  EndEdit();
}

}  // namespace td
