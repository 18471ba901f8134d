// SPDX-License-Identifier: MIT
// Sliders, toggles, input fields, images and the operations and fields registered by name.

#include <cmath>

#include "UiFixture.h"
#include "engine/core/Event.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace td {
namespace {

using test::UiScene;

// Drives the UI controls the way a player or a scenario would and checks their values, their
// events and the visuals attached to them. The scene structs extend UiScene with one ready control
// and a listener that records its events, so tests compare whole event lists. Input arrives as
// taps, or as touches and keys followed by a Step. Read and Write go through the type's property
// table instead of the C++ members, which tests the names registered for each control.
Value Read(Object* o, const char* property) {
  const PropertyInfo* p = o->GetType().FindProperty(property);
  EXPECT_NE(p, nullptr) << property;
  // EXPECT_NE does not leave the function, so a missing property has to be handled here before the
  // pointer is used.
  return p ? p->get(*o) : Value();
}

// A missing property or setter is reported as a test failure, while a value that the setter
// refuses only makes this return false. Tests can therefore expect a refusal.
bool Write(Object* o, const char* property, const Value& v) {
  const PropertyInfo* p = o->GetType().FindProperty(property);
  EXPECT_TRUE(p && p->set) << property;
  return p && p->set && p->set(*o, v);
}

// Members are initialised in the order they are declared, so go has to stand before slider, which
// is added to it.
struct SliderScene : UiScene {
  GameObject* go = Place("Tone", {100, 100, 400, 40});
  Slider* slider = go->AddComponent<Slider>();
  std::vector<float> events;
  SliderScene() {
    go->AddComponent<Image>();
    slider->onValueChanged.AddListener([this](float v) { events.push_back(v); });
  }
};

TEST(UiSlider, ValueStaysWithinTheLimitsAndReportsOnlyChanges) {
  struct Case {
    const char* name;
    float min, max;
    bool whole;
    float set;
    float want;
  };
  // Swapped limits still bound the value: between 10 and 0, setting 12 gives 10. Halves go to the
  // even neighbour, so 2.5 becomes 2 and 3.5 becomes 4.
  const Case cases[] = {
      {"inside", 0, 10, false, 2.5f, 2.5f},
      {"above the maximum", 0, 10, false, 15, 10},
      {"below the minimum", 0, 10, false, -3, 0},
      {"reversed limits still bound the value", 10, 0, false, 12, 10},
      {"whole numbers round halves to even", 0, 10, true, 2.5f, 2},
      {"whole numbers round 3.5 up to 4", 0, 10, true, 3.5f, 4},
      {"infinity clamps", 0, 10, false, INFINITY, 10},
  };
  for (const auto& c : cases) {
    // A new scene for each row keeps the limits and the rounding of one row out of the next.
    SliderScene s;
    s.slider->SetMinValue(c.min);
    s.slider->SetMaxValue(c.max);
    s.slider->SetWholeNumbers(c.whole);
    s.slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(s.slider->GetValue(), c.want) << c.name;
  }

  SliderScene s;
  s.slider->SetMaxValue(10);
  s.slider->SetValue(4);
  s.slider->SetValue(4);    // unchanged: no event
  s.slider->SetValue(NAN);  // ignored
  // The value is now 6 with no event, which is why lowering the maximum to 5 has something to move
  // and report.
  s.slider->SetValueWithoutNotify(6);
  s.slider->SetMaxValue(5);  // moves the value: reported
  EXPECT_EQ(s.events, (std::vector<float>{4, 5}));
  EXPECT_FLOAT_EQ(s.slider->GetNormalizedValue(), 1.0f);
  s.slider->SetMinValue(5);
  EXPECT_FLOAT_EQ(s.slider->GetNormalizedValue(), 0.0f);  // equal limits
}

TEST(UiSlider, PressAndDragSetTheValueAlongTheTrackAndMoveTheFill) {
  SliderScene s;
  GameObject* fillArea = s.Place("FillArea", {0, 0, 400, 40}, s.go->transform());
  GameObject* fill = CreateUiObject(s.app, "Fill", fillArea->transform());
  // The slider shows its value through this rectangle: the right anchor follows the normalized
  // value, 0.25 for a quarter.
  s.slider->fillRect = fill->GetComponent<RectTransform>();
  s.slider->SetMaxValue(100);

  Input& in = s.app.GetInput();
  // The track runs from x = 100 to 500, so (200 - 100) / 400 is 0.25, or 25 of 100.
  in.BeginTouch(0, {200, 120});  // a quarter along the track
  s.app.Step(0.02);
  EXPECT_NEAR(s.slider->GetValue(), 25, 1e-3f);
  EXPECT_NEAR(s.slider->fillRect->GetAnchorMax().x, 0.25f, 1e-5f);
  // Three pixels are enough to move it: 103 / 400 gives 25.75.
  in.MoveTouch(0, {203, 120});  // the slider drags without a threshold
  s.app.Step(0.02);
  EXPECT_NEAR(s.slider->GetValue(), 25.75f, 1e-3f);
  // The drag stays with the slider although the touch has left its rectangle, and the position is
  // clamped to the end of the track.
  in.MoveTouch(0, {900, 400});  // past the end, off the slider
  s.app.Step(0.02);
  EXPECT_FLOAT_EQ(s.slider->GetValue(), 100);
  in.EndTouch(0);
  s.app.Step(0.02);
  // One event for the press and one for each move; the release adds none.
  ASSERT_EQ(s.events.size(), 3u);

  s.slider->SetDirection(SliderDirection::RIGHT_TO_LEFT);
  // x = 400 is three quarters from the left, so a quarter from the right, where the value now
  // starts.
  s.Input().Tap({400, 120});
  EXPECT_NEAR(s.slider->GetValue(), 25, 1e-3f);
  s.slider->interactable = false;
  // If the slider still reacted, x = 150 would give 87.5.
  s.Input().Tap({150, 120});
  EXPECT_NEAR(s.slider->GetValue(), 25, 1e-3f);
}

TEST(UiToggle, ClicksFlipAndAGroupKeepsOneOn) {
  UiScene ui;
  GameObject* groupObject = ui.Place("Controls", {0, 0, 600, 100});
  auto* group = groupObject->AddComponent<ToggleGroup>();
  std::vector<std::string> log;
  std::vector<Toggle*> toggles;
  const char* names[] = {"Accelerometer", "Arrows", "Wheel"};
  for (int i = 0; i < 3; ++i) {
    // The toggles stand side by side, each 200 wide, so x = 450 falls on the third, Wheel.
    GameObject* go = ui.Place(names[i], {200.0f * i, 0, 200, 100}, groupObject->transform());
    go->AddComponent<Image>();
    auto* t = go->AddComponent<Toggle>();
    GameObject* check = ui.Place(std::string(names[i]) + "Check", {0, 0, 20, 20}, go->transform());
    t->graphic = check->AddComponent<Image>();
    // The listener outlives this pass of the loop, so it captures its own copy of the name; the
    // log is captured by reference and shared by all three.
    std::string name = names[i];
    t->onValueChanged.AddListener([&log, name](bool on) { log.push_back(name + (on ? " on" : " off")); });
    toggles.push_back(t);
  }
  // Switched on before it joins the group, so the group starts with one toggle on. The log is
  // cleared afterwards to leave setup events out.
  toggles[0]->SetIsOn(true);
  toggles[0]->SetGroup(group);
  toggles[1]->SetGroup(group);
  toggles[2]->SetGroup(group);
  log.clear();

  ui.Input().Tap({450, 50});
  EXPECT_TRUE(toggles[2]->IsOn());
  EXPECT_FALSE(toggles[0]->IsOn());
  // The toggle that goes off reports before the one that comes on.
  EXPECT_EQ(log, (std::vector<std::string>{"Accelerometer off", "Wheel on"}));
  // The check mark is hidden through its renderer alpha, not by disabling the image.
  EXPECT_FLOAT_EQ(toggles[0]->graphic->rendererAlpha, 0.0f);
  EXPECT_FLOAT_EQ(toggles[2]->graphic->rendererAlpha, 1.0f);
  log.clear();
  ui.Input().Tap({450, 50});  // the toggle that is on cannot be switched off by a click
  EXPECT_TRUE(toggles[2]->IsOn());
  EXPECT_TRUE(log.empty());
  // With this set, a click may switch off the last toggle that is on.
  group->allowSwitchOff = true;
  ui.Input().Tap({450, 50});
  EXPECT_FALSE(group->AnyTogglesOn());

  // Outside a group a click flips; by name too.
  toggles[1]->SetGroup(nullptr);
  EXPECT_EQ(ui.Input().PressControl("Arrows"), PressResult::PRESSED);
  EXPECT_TRUE(toggles[1]->IsOn());
  // Writing the property goes through the registered setter, and the getter then shows the new
  // state.
  EXPECT_TRUE(Write(toggles[1], "isOn", Value(false)));
  EXPECT_EQ(Read(toggles[1], "isOn"), Value(false));
}

// The log outlives the application: ending the edit at teardown still reports.
struct FieldLog {
  std::vector<std::string> log;
};

// Bases are destroyed in reverse order, so FieldLog has to come before UiScene: the log is then
// still alive while the scene is torn down and the listeners run.
struct FieldScene : FieldLog, UiScene {
  GameObject* go = Place("Plate", {100, 100, 300, 60});
  InputField* field = go->AddComponent<InputField>();
  Text* label = Place("PlateText", {0, 0, 300, 60}, go->transform())->AddComponent<Text>();
  Image* placeholder = Place("PlateHint", {0, 0, 300, 60}, go->transform())->AddComponent<Image>();
  FieldScene() {
    go->AddComponent<Image>();
    // The label and the placeholder cover the field, so both are taken out of pointer hits to let
    // a tap reach the field's own image.
    label->raycastTarget = false;
    placeholder->raycastTarget = false;
    field->textComponent = label;
    field->placeholder = placeholder;
    field->onValueChanged.AddListener([this](std::string t) { log.push_back("changed " + t); });
    field->onEndEdit.AddListener([this](std::string t) { log.push_back("end " + t); });
  }
};

TEST(UiInputField, TextEventsFollowChangesAndTheEndOfAnEdit) {
  FieldScene f;
  f.field->SetText("A123");
  f.field->SetText("A123");  // unchanged
  EXPECT_EQ(f.log, std::vector<std::string>{"changed A123"});
  EXPECT_EQ(f.label->text, "A123");
  // The hint shows only while the text is empty; it comes back at the end of this test, after
  // SetText("").
  EXPECT_FALSE(f.placeholder->IsEnabled());
  f.log.clear();

  // EnterText performs a whole edit in one call: it replaces the text, reports the change and the
  // end, and leaves the field without focus.
  EXPECT_TRUE(f.field->EnterText("B777"));
  EXPECT_EQ(f.log, (std::vector<std::string>{"changed B777", "end B777"}));
  EXPECT_FALSE(f.field->IsFocused());
  f.log.clear();

  // Keys typed while the field is focused by a tap; Return ends the edit.
  Input& in = f.app.GetInput();
  f.Input().Tap({150, 120});
  EXPECT_TRUE(f.field->IsFocused());
  EXPECT_EQ(f.Input().GetFocusedInputField(), f.field);
  // Three keys go down in one step. Backspace takes B777 to B77, and the held shift makes the X a
  // capital.
  in.PressKey(KeyCode::Backspace);
  in.PressKey(KeyCode::LeftShift);
  in.PressKey(KeyCode::X);
  f.app.Step(0.02);
  // Shift has to be up before the next key, so that Alpha5 types a plain 5.
  in.ReleaseKey(KeyCode::LeftShift);
  in.ReleaseKey(KeyCode::X);
  in.ReleaseKey(KeyCode::Backspace);
  in.PressKey(KeyCode::Alpha5);
  in.PressKey(KeyCode::Return);
  f.app.Step(0.02);
  // Each key that edits the text reports its own change, and Return reports one end with the final
  // text.
  EXPECT_EQ(f.log, (std::vector<std::string>{"changed B77", "changed B77X", "changed B77X5", "end B77X5"}));
  f.log.clear();

  // A press elsewhere, or disabling the field, ends the edit.
  f.Input().Tap({150, 120});
  f.Input().Tap({1000, 600});
  f.Input().Tap({150, 120});
  f.field->SetEnabled(false);
  // One end comes from the tap outside and one from disabling the field. The text was not edited
  // in between, so no change is reported.
  EXPECT_EQ(f.log, (std::vector<std::string>{"end B77X5", "end B77X5"}));
  EXPECT_EQ(f.Input().GetFocusedInputField(), nullptr);
  EXPECT_FALSE(f.field->EnterText("C"));  // disabled: nothing changes
  f.field->SetEnabled(true);
  // A field that is enabled but not interactable refuses the entry just as a disabled one does.
  f.field->interactable = false;
  EXPECT_FALSE(f.field->EnterText("C"));
  EXPECT_EQ(f.field->GetText(), "B77X5");
  f.field->SetText("");
  EXPECT_TRUE(f.placeholder->IsEnabled());
}

TEST(UiInputField, RulesApplyToEveryTextTypedOrStored) {
  struct Case {
    const char* name;
    ContentType type;
    LineType lines;
    int limit;
    // A std::string, because one input contains a zero byte that would end a C string.
    std::string input;
    std::string want;
  };
  // Characters that break a rule are dropped one by one and the rest is kept. In "-12-3x4" the
  // first minus is in front and stays, the second minus and the x go, leaving "-1234". The limit
  // counts characters, so three of them can take five bytes when two are accented.
  const Case cases[] = {
      {"standard keeps anything printable", ContentType::STANDARD, LineType::SINGLE_LINE, 0, "Plate 42!", "Plate 42!"},
      {"single line drops breaks and tabs", ContentType::STANDARD, LineType::SINGLE_LINE, 0, "a\nb\tc", "abc"},
      {"multi line keeps them", ContentType::STANDARD, LineType::MULTI_LINE, 0, "a\nb", "a\nb"},
      {"control characters never enter", ContentType::STANDARD, LineType::MULTI_LINE, 0, std::string("a\0b\x7f", 4),
       "ab"},
      {"limit counts characters, not bytes", ContentType::STANDARD, LineType::SINGLE_LINE, 3, "\xC3\xA9t\xC3\xA9s",
       "\xC3\xA9t\xC3\xA9"},
      {"broken UTF-8 becomes the replacement character", ContentType::STANDARD, LineType::SINGLE_LINE, 0,
       "a\xC3(\xFF", "a\xEF\xBF\xBD(\xEF\xBF\xBD"},
      {"integer: digits and a leading minus", ContentType::INTEGER_NUMBER, LineType::SINGLE_LINE, 0, "-12-3x4", "-1234"},
      {"decimal: one point", ContentType::DECIMAL_NUMBER, LineType::SINGLE_LINE, 0, "3.1.4", "3.14"},
      {"alphanumeric: ASCII letters and digits", ContentType::ALPHANUMERIC, LineType::SINGLE_LINE, 0,
       "AB-12 \xC3\xA9", "AB12"},
      {"pin: digits only", ContentType::PIN, LineType::SINGLE_LINE, 4, "12a345", "1234"},
  };
  for (const auto& c : cases) {
    FieldScene f;
    // The rules are set before the text, so that SetText filters the input by them.
    f.field->SetContentType(c.type);
    f.field->SetLineType(c.lines);
    f.field->SetCharacterLimit(c.limit);
    f.field->SetText(c.input);
    EXPECT_EQ(f.field->GetText(), c.want) << c.name;
  }

  // Typing continues from the text there: a minus after digits, a second point are refused.
  FieldScene f;
  f.field->SetContentType(ContentType::DECIMAL_NUMBER);
  f.field->SetCharacterLimit(5);
  f.field->SetText("1.5");
  f.field->Type("9");  // not focused: ignored
  ASSERT_TRUE(f.field->Activate());
  // After "1.5" the minus and the second point are refused and only the 2 enters, giving "1.52".
  f.field->Type("-.2");
  // Four of the five characters are used, so the 3 fits and the 4 and 5 are dropped.
  f.field->Type("345");
  EXPECT_EQ(f.field->GetText(), "1.523");
  // Masked types show stars, one per character; a shorter limit cuts the text.
  f.field->SetContentType(ContentType::PASSWORD);
  f.field->SetCharacterLimit(2);
  // The stored text stays readable through GetText; the stars appear only in the label.
  EXPECT_EQ(f.field->GetText(), "1.");
  EXPECT_EQ(f.label->text, "**");
}

TEST(UiGraphics, FilledImageMeshCustomDrawHookAndGroupAlpha) {
  UiScene ui;
  GameObject* gauge = ui.Place("Fuel", {0, 0, 200, 20});
  auto* image = gauge->AddComponent<Image>();
  auto texture = std::make_shared<Texture2D>(64, 32);
  // The sprite covers the left half of the 64 pixel wide texture, so its u runs from 0 to 0.5 and
  // a quarter of it ends at 0.125.
  image->sprite = Sprite::Create(texture, Rect(0, 0, 32, 32), Vector2(0.5f, 0.5f));
  image->type = ImageType::FILLED;
  image->fillMethod = FillMethod::HORIZONTAL;
  image->SetFillAmount(0.25f);
  // The same mesh is passed to each BuildMesh call. The counts checked later hold only because a
  // build replaces the earlier content.
  UiMesh mesh;
  image->BuildMesh(mesh);
  ASSERT_EQ(mesh.vertices.size(), 4u);
  EXPECT_EQ(mesh.indices.size(), 6u);
  // Rect in own units runs from the pivot (bottom-left here): 50 of 200 wide, uv 0..0.125.
  EXPECT_FLOAT_EQ(mesh.vertices[2].position.x, 50);
  EXPECT_FLOAT_EQ(mesh.vertices[2].uv.x, 0.125f);
  // Filling now starts at the right end, so the quarter covers 150 to 200 and the left edge moves
  // to 150.
  image->fillOrigin = 1;
  image->BuildMesh(mesh);
  EXPECT_FLOAT_EQ(mesh.vertices[0].position.x, 150);
  // A negative amount is held at 0, and an empty fill produces no vertices at all.
  image->SetFillAmount(-1);
  image->BuildMesh(mesh);
  EXPECT_TRUE(mesh.vertices.empty());
  image->SetFillAmount(NAN);
  EXPECT_FLOAT_EQ(image->GetFillAmount(), 0.0f);
  EXPECT_TRUE(Write(image, "fillAmount", Value(3.0)));
  EXPECT_EQ(Read(image, "fillAmount"), Value(1.0));
  // The native size is that of the sprite's 32 by 32 rectangle, not of the whole texture.
  image->SetNativeSize();
  EXPECT_EQ(gauge->GetComponent<RectTransform>()->GetSizeDelta(), Vector2(32, 32));

  GameObject* chart = ui.Place("Chart", {0, 100, 100, 100});
  auto* custom = chart->AddComponent<CustomGraphic>();
  // The callback receives the graphic and its rectangle and builds the mesh itself: three corners
  // first, then one triangle that refers to them by index.
  custom->populate = [](const CustomGraphic& g, const Rect& rect, UiMesh& m) {
    m.vertices.push_back({Vector3(rect.XMin(), rect.YMin(), 0), g.color, {}});
    m.vertices.push_back({Vector3(rect.XMax(), rect.YMin(), 0), g.color, {}});
    m.vertices.push_back({Vector3(rect.XMin(), rect.YMax(), 0), g.color, {}});
    m.AddTriangle(0, 1, 2);
  };
  custom->BuildMesh(mesh);
  EXPECT_EQ(mesh.vertices.size(), 3u);

  auto* group = chart->AddComponent<CanvasGroup>();
  group->SetAlpha(0.5f);
  custom->color.a = 0.5f;
  // The graphic's own alpha and that of the group multiply: 0.5 * 0.5.
  EXPECT_FLOAT_EQ(custom->DrawAlpha(), 0.25f);
  // Invisible still catches the pointer.
  group->SetAlpha(0);
  EXPECT_EQ(ui.Input().Tap({50, 150}).hit, chart);
}

TEST(UiRegistration, ScenariosReachControlsByName) {
  UiScene ui;
  Button* b = ui.MakeButton("Garage", {0, 0, 100, 100});
  std::string error;
  // Press and Click both end in the button's click event, so its name is recorded twice.
  EXPECT_TRUE(CallByName(b, "Press", Value(), &error)) << error;
  EXPECT_TRUE(CallByName(b, "Click", Value(), &error)) << error;
  EXPECT_EQ(ui.TakeClicks(), (std::vector<std::string>{"Garage", "Garage"}));
  EXPECT_EQ(Read(b, "interactable"), Value(true));
  EXPECT_EQ(Read(b, "isActiveAndEnabled"), Value(true));  // from the engine's base types

  GameObject* title = ui.Place("Title", {0, 0, 10, 10});
  auto* text = title->AddComponent<Text>();
  EXPECT_TRUE(Write(text, "text", Value("Garage")));
  EXPECT_EQ(text->text, "Garage");

  auto* group = title->AddComponent<CanvasGroup>();
  // An integer is accepted for a float property and clamped: -2 reads back as 0.
  EXPECT_TRUE(Write(group, "alpha", Value(-2)));
  EXPECT_EQ(Read(group, "alpha"), Value(0.0));

  SliderScene s;
  // This slider keeps its initial limits, so 7 is cut to 1 and the write still succeeds. Text that
  // is not a number is refused.
  EXPECT_TRUE(Write(s.slider, "value", Value(7)));
  EXPECT_EQ(Read(s.slider, "value"), Value(1.0));
  EXPECT_FALSE(Write(s.slider, "value", Value("loud")));

  FieldScene f;
  EXPECT_TRUE(CallByName(f.field, "EnterText", Value("X1"), &error)) << error;
  EXPECT_EQ(Read(f.field, "text"), Value("X1"));

  // Types are looked up by their text name, so a renamed or unregistered control fails here with
  // the name that was not found.
  for (const char* type : {"RectTransform", "Canvas", "CanvasGroup", "Image", "RawImage", "Text", "Button", "Toggle",
                           "ToggleGroup", "Slider", "InputField", "EventTrigger", "CustomGraphic", "CanvasScaler"})
    EXPECT_NE(TypeRegistry::Instance().Find(type), nullptr) << type;
}

}  // namespace
}  // namespace td
