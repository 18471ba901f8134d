// SPDX-License-Identifier: MIT
// The garage scene: the car in the showroom (Showroom.h), a drag on it orbiting the
// camera, the browse and purchase screen, the colour buttons, tint and plate, the dialogs, and the paint studio with its
// four camera views. Everything is wired to GarageController2 by operation name, as
// scene bindings are, so scenarios press the same buttons a player does.

#include "game/scenes/GarageScene.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rect.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/RenderServices.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/Driving/OrbitCameras.h"
#include "game/Garage/BrushButton.h"
#include "game/Garage/BrushPaint.h"
#include "game/Garage/ColorButton.h"
#include "game/Garage/DialogHolder.h"
#include "game/Garage/GarageController2.h"
#include "game/Garage/PaintCameraController.h"
#include "game/Garage/PaintController.h"
#include "game/Garage/TuningController.h"
#include "game/Garage/GarageGUIController.h"
#include "game/Garage/CarPartCategory.h"
#include "game/Profile/CarLocked.h"
#include "game/Profile/CarStateHolder.h"
#include "game/UI/PanelFades.h"
#include "game/Profile/Constants.h"
#include "game/Profile/PlayerMoney.h"
#include "game/UI/ScreenKit.h"
#include "game/UI/WorldKit.h"
#include "game/scenes/Ambience.h"
#include "game/scenes/Showroom.h"
#include "game/scenes/SoundRecipes.h"

namespace game {
namespace {

using td::GameObject;
using td::Rect;

// A small lock icon in the top-right corner of a button.
GameObject* LockIcon(ScreenKit& ui, GameObject* button, const Rect& rect) {
  GameObject* lock = ui.Place(button, "Lock", {rect.width - 26, rect.height - 26, 22, 22});
  auto* image = lock->AddComponent<td::Image>();
  image->color = td::Color(0.15f, 0.15f, 0.15f, 0.9f);
  image->raycastTarget = false;
  return lock;
}

ColorButton* MakeColorButton(ScreenKit& ui, GameObject* parent, const std::string& name, const Rect& rect) {
  td::Button* button = ui.Button(parent, name, rect, "");
  GameObject* go = button->gameObject();
  auto* c = go->AddComponent<ColorButton>();
  c->button = button;
  c->image = go->GetComponent<td::Image>();
  c->lockObject = LockIcon(ui, go, rect);
  c->timeText = ui.Label(go, "Time", {0, 0, rect.width, 20}, "");
  c->timeText->fontSize = 11;
  return c;
}

td::Slider* MakeSlider(ScreenKit& ui, GameObject* parent, const std::string& name, const Rect& rect) {
  GameObject* track = ui.Panel(parent, name, rect, td::Color(0.3f, 0.3f, 0.3f, 1));
  GameObject* fill = ui.Panel(track, "Fill", {0, 0, rect.width, rect.height}, td::Color(0.4f, 0.6f, 0.9f, 1));
  fill->GetComponent<td::Image>()->raycastTarget = false;
  GameObject* handle = ui.Panel(track, "Handle", {0, 0, 16, rect.height}, td::Color::White());
  handle->GetComponent<td::Image>()->raycastTarget = false;
  // The slider moves their anchors with its value; their own size adds to that.
  auto* fillRect = fill->GetComponent<td::RectTransform>();
  fillRect->SetAnchors(td::Vector2::Zero(), td::Vector2::One());  // the track's full height
  fillRect->SetAnchoredPosition(td::Vector2::Zero());
  fillRect->SetSizeDelta(td::Vector2::Zero());
  auto* handleRect = handle->GetComponent<td::RectTransform>();
  handleRect->SetAnchors(td::Vector2::Zero(), td::Vector2(0, 1));
  handleRect->SetAnchoredPosition(td::Vector2::Zero());
  handleRect->SetSizeDelta(td::Vector2(16, 0));
  auto* slider = track->AddComponent<td::Slider>();
  slider->fillRect = fillRect;
  slider->handleRect = handleRect;
  return slider;
}

td::InputField* MakeField(ScreenKit& ui, GameObject* parent, const std::string& name, const Rect& rect) {
  GameObject* go = ui.Place(parent, name, rect);
  go->AddComponent<td::Image>();
  auto* text = ui.Label(go, "Text", {10, 0, rect.width - 20, rect.height}, "");
  text->color = ScreenKit::CAPTION_COLOR;
  auto* field = go->AddComponent<td::InputField>();
  field->textComponent = text;
  field->SetCharacterLimit(GarageScene::PLATE_CHARACTERS);
  return field;
}

// The brush on the camera: a brush object with the preview projector below it.
BrushPaint* BuildPainter(td::Application& app, GameObject& camera) {
  auto* painter = camera.AddComponent<BrushPaint>();
  painter->paintOnTouch = false;  // strokes come from the paint surface (BuildPaintScreen)
  GameObject* brush = app.CreateGameObject("Brush", camera.transform());
  GameObject* preview = app.CreateGameObject("BrushPreview", brush->transform());
  auto* projector = preview->AddComponent<td::Projector>();
  projector->material = std::make_shared<td::Material>(app.GetService<td::ShaderService>().Get("Standard"),
                                                       "brush preview");
  projector->orthographic = true;
  projector->SetEnabled(false);
  painter->Brush = brush->transform();
  return painter;
}

struct Dialogs {
  GameObject* video;
  GameObject* timeRemain;
  GameObject* noConnection;
  GameObject* noVideo;
};

// Above both screens, so the paint studio's brush offers show too.
Dialogs BuildDialogs(ScreenKit& ui, GarageController2& garage) {
  GameObject* canvas = ui.Canvas("DialogCanvas", 10);
  const Rect area = ScreenKit::DIALOG_AREA;
  GameObject* video = ui.FadingPanel(canvas, "DialogShowVideo", area, td::Color::White());
  auto* holder = video->AddComponent<DialogHolder>();
  holder->image = ui.Panel(video, "Icon", {210, 140, 80, 60}, td::Color::White())->GetComponent<td::Image>();
  ui.Label(video, "Message", {0, 90, 500, 40}, "Watch a video to open it?");
  ui.Button(video, "BtnWatch", {40, 20, 200, 60}, "Watch", holder, "OnPositiveButtonClick");
  ui.Button(video, "BtnClose", {260, 20, 200, 60}, "Close", &garage, "OnCloseDialog");

  GameObject* time = ui.FadingPanel(canvas, "DialogTimeRemain", area, td::Color::White());
  auto* timed = time->AddComponent<TimeDialogHolder>();
  timed->image = ui.Panel(time, "Icon", {210, 140, 80, 60}, td::Color::White())->GetComponent<td::Image>();
  ui.Label(time, "Message", {0, 100, 500, 30}, "Opens in");
  timed->timeRemainingText = ui.Label(time, "TimeRemaining", {0, 70, 500, 30}, "");
  ui.Button(time, "BtnOk", {150, 10, 200, 50}, "OK", timed, "Hide");

  return {video, time, ui.Dialog(canvas, "DialogNoConnection", "No connection to the internet"),
          ui.Dialog(canvas, "DialogNoVideo", "No video available right now")};
}

// The part tuning of the car on show: one button per category (a category the car lacks
// does nothing), its parts with their lock icons, the price with its buy button or the
// installed label. It follows the car GarageController2 shows.
void BuildPartsPanel(ScreenKit& ui, GarageController2& garage, GameObject& owned) {
  const Rect area{200, 270, 780, 300};
  GameObject* panel = ui.FadingPanel(&owned, "PartsPanel", area, td::Color(0, 0, 0, 0.45f));
  auto* tuning = panel->AddComponent<TuningController>();
  tuning->isGarage = true;
  ui.Button(&owned, "BtnParts", {860, 20, 120, 60}, "Parts", panel->GetComponent<GUIGroup>(), "SetVisible",
            td::Value(true));
  ui.Button(panel, "BtnClose", {700, 250, 70, 40}, "Close", panel->GetComponent<GUIGroup>(), "SetVisible",
            td::Value(false));

  GameObject* categories = ui.Place(panel, "Categories", {10, 10, 200, 230});
  const char* names[CAR_PART_CATEGORY_COUNT] = {"Front bumper", "Rear bumper", "Sills", "Spoiler", "Rear lights",
                                                "Headlights", "Ride height", "Tint", "Wheels"};
  for (int i = 0; i < CAR_PART_CATEGORY_COUNT; ++i)
    ui.Button(categories, "Category" + std::to_string(i), Rect(0, 204.0f - 25.0f * i, 200, 24), names[i], tuning,
              "OnBtnCategory", td::Value(i));
  GameObject* parts = ui.Place(panel, "Parts", {230, 130, 540, 110});
  for (int i = 0; i < GarageScene::PART_BUTTONS; ++i) {
    const Rect rect(10.0f + 130.0f * i, 5, 120, 100);
    GameObject* button =
        ui.Button(parts, "Part" + std::to_string(i), rect, "Part " + std::to_string(i + 1), tuning, "OnBtnPart",
                  td::Value(i))->gameObject();
    LockIcon(ui, button, rect)->transform()->SetAsFirstSibling();  // the lock image is a part button's first child
  }
  auto* gui = panel->AddComponent<GarageGUIController>();
  gui->partPriceLbl = ui.Label(panel, "PartPrice", {230, 70, 300, 40}, "")->gameObject();
  gui->partBuyBtn = ui.Button(panel, "BtnBuyPart", {550, 70, 200, 50}, "Buy part", tuning, "BuyPartWithMoney")
                        ->gameObject();
  gui->partInstalledLbl = ui.Label(panel, "PartInstalled", {230, 70, 300, 40}, "Installed")->gameObject();
  gui->prefacePrice = "Price: ";
  tuning->categoriesPanel = categories->transform();
  tuning->partsPanel = parts->transform();
  tuning->garageGuiCtrl = gui;

  td::Ref<TuningController> follower(tuning);
  garage.onCarShown.AddListener([follower](GameObject* car) {
    TuningController* t = td::Alive(follower);
    if (!t) return;
    // The part tuning offers its panels on an owned car only.
    if (car)
      if (auto* locked = car->GetComponent<CarLocked>())
        if (auto* holder = car->GetComponent<CarStateHolder>(); holder && holder->state)
          locked->carLocked = !holder->state->Available();
    t->SetCurrentCarGarage(car);
  });
}

// The browse and purchase screen with the colour, tint and plate controls.
GameObject* BuildMainScreen(ScreenKit& ui, GarageController2& garage, PlayerMoney& money, MouseOrbitImproved& orbit) {
  GameObject* canvas = ui.Canvas("MainCanvas", 0);
  // Under every control: a drag on the showroom turns the view round the car, a pinch zooms.
  GameObject* view = ui.Place(canvas, "ShowroomView", ScreenKit::FULL_SCREEN);
  view->AddComponent<td::Image>()->color = td::Color(0, 0, 0, 0);
  view->AddComponent<OrbitDragArea>()->orbit = &orbit;
  ui.Button(canvas, "BtnExit", {20, 650, 140, 50}, "Menu", &garage, "OnBtnExit");
  ui.Button(canvas, "BtnMore", {180, 650, 140, 50}, "More games", &garage, "OnBtnMore");
  ui.Button(canvas, "BtnRate", {340, 650, 140, 50}, "Rate", &garage, "OnBtnRate");
  ui.MoneyLabel(canvas, "MoneyLabel", {1000, 660, 260, 40}, money);

  GameObject* stats = ui.Panel(canvas, "Stats", {20, 520, 260, 110}, td::Color(0, 0, 0, 0.35f));
  ui.Label(stats, "PowerCaption", {10, 60, 120, 40}, "Power");
  garage.powerText = ui.Label(stats, "PowerText", {130, 60, 120, 40}, "");
  ui.Label(stats, "SpeedCaption", {10, 10, 120, 40}, "Top speed");
  garage.maxSpeedText = ui.Label(stats, "MaxSpeedText", {130, 10, 120, 40}, "");

  garage.btnPrevious = ui.Button(canvas, "BtnPrevious", {20, 330, 80, 80}, "<", &garage, "Previous")->gameObject();
  garage.btnNext = ui.Button(canvas, "BtnNext", {1180, 330, 80, 80}, ">", &garage, "Next")->gameObject();

  const Rect lockArea{440, 20, 400, 150};
  GameObject* lock = ui.Panel(canvas, "LockPanel", lockArea, td::Color(0, 0, 0, 0.45f));
  garage.priceText = ui.Label(lock, "PriceText", {0, 100, 400, 40}, "");
  garage.buyButton = ui.Button(lock, "BtnBuy", {20, 20, 170, 60}, "Buy");
  garage.adsButton = ui.Button(lock, "BtnVideo", {210, 20, 170, 60}, "Watch video");
  garage.carLockTimerText = ui.Label(lock, "CarLockTimer", {0, 20, 400, 80}, "");
  garage.lockObject = lock;

  // The colour buttons; a body or wheel colour may be previewed on a car not yet owned.
  ui.Button(canvas, "BtnBodyColor", {20, 200, 160, 50}, "Body colour", &garage, "OnStartChasisPaint");
  ui.Button(canvas, "BtnWheelColor", {20, 140, 160, 50}, "Wheel colour", &garage, "OnStartWheelPaint");
  const Rect colorArea{200, 180, 880, 70};
  GameObject* colors = ui.Place(canvas, "ColorButtons", colorArea);
  for (int i = 0; i < GarageScene::COLOR_BUTTONS; ++i) {
    GameObject* b = MakeColorButton(ui, colors, "Color" + std::to_string(i), Rect(10.0f + 108.0f * i, 5, 96, 60))
                        ->gameObject();
    b->SetActive(false);  // shown by the body or wheel colour button
  }
  garage.colorButtons = colors->transform();

  GameObject* owned = ui.Place(canvas, "CarButtons", ScreenKit::FULL_SCREEN);
  td::Button* paint = ui.Button(owned, "BtnPaint", {440, 20, 190, 60}, "Paint", &garage, "OnStartPainting");
  ui.Button(owned, "BtnDrive", {650, 20, 190, 60}, "Drive", &garage, "OnSelectLevelButtonClick");
  garage.paintButtons = {td::Ref<GameObject>(paint->gameObject())};

  const Rect tuneArea{1000, 420, 260, 210};
  GameObject* tune = ui.Panel(owned, "TunePanel", tuneArea, td::Color(0, 0, 0, 0.35f));
  ui.Label(tune, "TintCaption", {10, 160, 240, 40}, "Glass tint");
  td::Slider* tone = MakeSlider(ui, tune, "ToneSlider", {20, 130, 220, 24});
  tone->onValueChanged.Bind(&garage, "SetToneValue");
  ui.Button(tune, "BtnApplyTint", {60, 80, 140, 40}, "Apply tint", &garage, "OnApplyTuningState");
  ui.Label(tune, "PlateCaption", {10, 50, 240, 30}, "Number plate");
  td::InputField* plate = MakeField(ui, tune, "NumberField", {20, 5, 220, 44});
  plate->onValueChanged.Bind(&garage, "OnCarNumberChanged");
  plate->onEndEdit.Bind(&garage, "OnCarNumberSaved");
  garage.toneSlider = tone;
  garage.numberField = plate;
  garage.availableCarButtons = owned;

  BuildPartsPanel(ui, garage, *owned);

  garage.updateText = ui.Label(canvas, "DebugText", {300, 300, 680, 300}, "");
  garage.updateText->fontSize = 12;
  return canvas;
}

// The paint studio: categories, then the brushes of one; the four views; apply, clean or
// leave without keeping the strokes.
GameObject* BuildPaintScreen(ScreenKit& ui, GarageController2& garage, BrushPaint& painter, DialogHolder& dialog,
                             MouseOrbitImproved& orbit) {
  GameObject* canvas = ui.Canvas("PaintCanvas", 1);
  // Under every control: the pointer on the car aims the brush.
  GameObject* surface = ui.Place(canvas, "PaintSurface", ScreenKit::FULL_SCREEN);
  surface->AddComponent<td::Image>()->color = td::Color(0, 0, 0, 0);
  auto* aim = surface->AddComponent<td::EventTrigger>();
  td::Ref<BrushPaint> brush(&painter);
  // Strokes come through the surface, under the studio's buttons, so a tap on a button is
  // the button's and never also a stamp on the car behind it.
  for (auto type : {td::EventTriggerType::POINTER_DOWN, td::EventTriggerType::DRAG})
    aim->AddListener(type, [brush, type](td::PointerEventData&) {
      BrushPaint* p = td::Alive(brush);
      if (!p) return;
      p->UpdateBrushPosition();
      if (type == td::EventTriggerType::POINTER_DOWN || p->everyFrame) p->DoPaint();
    });
  GameObject* studio = ui.Place(canvas, "Studio", ScreenKit::FULL_SCREEN);
  auto* paint = studio->AddComponent<PaintController>();
  paint->painter = &painter;
  paint->dialog = &dialog;

  ui.Button(canvas, "BtnApply", {20, 650, 140, 50}, "Apply", &garage, "OnApplyPainting");
  ui.Button(canvas, "BtnClean", {180, 650, 140, 50}, "Clean", &garage, "OnCleanPainting");
  ui.Button(canvas, "BtnCancel", {340, 650, 140, 50}, "Cancel", &garage, "OnFinishPainting");

  const Rect barArea{140, 20, 1000, 100};
  GameObject* categories = ui.Panel(studio, "CategoriesView", barArea, td::Color(0, 0, 0, 0.35f));
  GameObject* categoryButtons = ui.Place(categories, "Categories", {0, 0, 1000, 100});
  for (int i = 0; i < GarageScene::CATEGORY_BUTTONS; ++i)
    MakeColorButton(ui, categoryButtons, "Category" + std::to_string(i), Rect(20.0f + 120.0f * i, 10, 100, 80));

  GameObject* brushes = ui.Panel(studio, "BrushesView", barArea, td::Color(0, 0, 0, 0.35f));
  ui.Button(brushes, "BtnBack", {10, 20, 90, 60}, "Back", paint, "OnBackPressed");
  GameObject* brushButtons = ui.Place(brushes, "Brushes", {110, 0, 890, 100});
  for (int i = 0; i < GarageScene::BRUSH_BUTTONS; ++i) {
    const Rect rect(10.0f + 108.0f * i, 10, 96, 80);
    td::Button* button = ui.Button(brushButtons, "Brush" + std::to_string(i), rect, "");
    GameObject* go = button->gameObject();
    auto* b = go->AddComponent<BrushButton>();
    b->button = button;
    GameObject* picture = ui.Place(go, "Picture", {8, 8, rect.width - 16, rect.height - 16});
    b->image = picture->AddComponent<td::RawImage>();
    b->image->color = ScreenKit::CAPTION_COLOR;
    b->image->raycastTarget = false;
    b->lockObject = LockIcon(ui, go, rect);
  }
  paint->categoriesView = categories;
  paint->paintView = brushes;
  paint->categoriesContainer = categoryButtons->transform();
  paint->buttonsContainer = brushButtons->transform();

  auto* views = canvas->AddComponent<PaintCameraController>();
  const char* names[] = {"front", "back", "left", "right"};
  const char* captions[] = {"Front", "Back", "Left", "Right"};
  for (int i = 0; i < 4; ++i)
    ui.Button(canvas, std::string("BtnView") + captions[i], Rect(1140, 560.0f - 70.0f * i, 120, 60), captions[i],
              views, "OnCameraChange", td::Value(names[i]));
  // The studio turns the view only through these buttons: a drag on the car is a brush
  // stroke (the showroom's drag area is hidden with the main screen), never also a turn
  // that would smear it.
  td::Ref<MouseOrbitImproved> turned(&orbit);
  views->onCameraChanged.AddListener([turned](td::Vector2 angles) {
    // The views give pitch then yaw; the orbit takes yaw then pitch.
    if (MouseOrbitImproved* o = td::Alive(turned)) o->SetAngle(td::Vector2(angles.y, angles.x));
  });
  return canvas;
}

}  // namespace

void BuildGarage(td::Application& app) {
  WorldKit world(app);
  Showroom scene = Showroom::Build(app);
  GameObject* main = world.Object("Garage");
  main->SetTag(Constants::MAIN_TAG);
  SoundRecipes::AddMoneySound(*main);
  auto* money = main->AddComponent<PlayerMoney>();
  money->withSound = true;
  auto* garage = main->AddComponent<GarageController2>();
  garage->carContainer = scene.container->transform();
  BrushPaint* painter = BuildPainter(app, *scene.camera);
  garage->painter = painter;

  ScreenKit ui(app);
  GameObject* mainCanvas = BuildMainScreen(ui, *garage, *money, *scene.orbit);
  Dialogs dialogs = BuildDialogs(ui, *garage);
  GameObject* paintCanvas =
      BuildPaintScreen(ui, *garage, *painter, *dialogs.video->GetComponent<DialogHolder>(), *scene.orbit);
  garage->mainCanvas = mainCanvas;
  garage->paintCanvas = paintCanvas;
  garage->dialogShowVideo = dialogs.video;
  garage->dialogTimeRemain = dialogs.timeRemain;
  garage->dialogNoConnection = dialogs.noConnection;
  garage->dialogNoVideo = dialogs.noVideo;
  // Painting on a first-generation mobile device runs out of render targets.
  garage->badGraphicDeviceTypes = {td::GraphicsDeviceType::OPENGL_ES2};
  Ambience::AddMusic(app);
}

}  // namespace game
