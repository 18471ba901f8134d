// SPDX-License-Identifier: MIT
// The brush catalogue, the studio's brush choice, the level's brush pick-up and the four
// paint views, on a content folder of the test's own.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "game/Garage/BrushButton.h"
#include "game/Garage/BrushPaint.h"
#include "game/Garage/BrushUnlockController.h"
#include "game/Garage/DialogHolder.h"
#include "game/Garage/GarageRegistration.h"
#include "game/Garage/PaintCameraController.h"
#include "game/Garage/PaintController.h"
#include "game/Garage/PaintSettings.h"
#include "game/Profile/HashedKey.h"
#include "game/Profile/PlayerPrefs.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// A content folder with brush pictures and the catalogue `json`.
class Content {
 public:
  // Writes the whole folder at once, so it must be finished before an application is started on
  // it. The clock count in the name keeps the folders of successive Studios apart. b0 to b7 hold
  // the same picture under eight names, which sets the largest brush count a catalogue here can
  // use.
  explicit Content(const std::string& json)
      : dir_(fs::temp_directory_path() /
             ("td-paint-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()))) {
    fs::create_directories(dir_ / "Content");
    fs::create_directories(dir_ / "Brushes");
    td::Texture2D picture(4, 4);
    // The engine encodes the picture itself, so the good brushes are real PNG data, while
    // broken.png has the right ending and plain text inside.
    const std::vector<uint8_t> png = picture.EncodeToPNG();
    for (int i = 0; i < 8; ++i) Write("Brushes/b" + std::to_string(i) + ".png", std::string(png.begin(), png.end()));
    Write("Brushes/broken.png", "not a picture");
    Write("Content/Paint.json", json);
  }
  ~Content() {
    // With an error code remove_all reports a failure without throwing. An exception leaving a
    // destructor would end the whole test program.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // The options carry only the folder's path, so the Content object must outlive the application
  // that uses it.
  td::ApplicationOptions Options() const {
    td::ApplicationOptions o;
    o.contentDir = dir_;
    return o;
  }

 private:
  // Binary mode matters for the pictures: text mode on Windows would change newline bytes inside
  // the PNG data. The subfolder must already exist, since a file stream does not create it.
  void Write(const std::string& name, const std::string& bytes) { std::ofstream(dir_ / name, std::ios::binary) << bytes; }
  fs::path dir_;
};

// Builds a JSON list: 2 gives ["Brushes/b0.png", "Brushes/b1.png"] and 0 gives []. The std::string
// in the middle is needed because two plain literals cannot be joined with +.
std::string Brushes(int count) {
  std::string list;
  for (int i = 0; i < count; ++i) list += (i ? ", " : "") + std::string("\"Brushes/b") + std::to_string(i) + ".png\"";
  return "[" + list + "]";
}

// lockedFrom is the index of the first locked brush, and -1 locks none. Catalogue(3, 8) therefore
// gives "shapes" with brushes 0 to 2 open and 3 to 7 locked, and "lines" with both of its brushes
// open.
std::string Catalogue(int lockedFrom, int brushes, int lockedFrom2 = -1, int brushes2 = 2) {
  return R"({"type": "PaintSettings", "categories": [)"
         R"({"name": "Shapes", "id": "shapes", "lockedFrom": )" + std::to_string(lockedFrom) +
         R"(, "brushes": )" + Brushes(brushes) + "},"
         R"({"name": "Lines", "id": "lines", "lockedFrom": )" + std::to_string(lockedFrom2) +
         R"(, "brushes": )" + Brushes(brushes2) + "}]}";
}

// The member order matters. The folder is written before the application starts on it, and the
// scope is opened on a finished application. Destruction runs backwards, so the folder is deleted
// last.
struct Studio {
  explicit Studio(const std::string& json) : content(json), app(content.Options()), scope(app) { RegisterGarage(app); }
  Content content;
  td::Application app;
  td::Application::Scope scope;
};

TEST(PaintSettings, BrushesOpenBelowLockedFromOrByTheirRecord) {
  Studio s(Catalogue(3, 8));
  auto settings = PaintSettings::Instance();
  ASSERT_NE(settings, nullptr);
  const auto& shapes = settings->categories[0];
  const auto& lines = settings->categories[1];
  // Turns a category into one digit per brush, 1 for open, so that a whole row can be compared at
  // once and a failure shows which brush differs.
  auto open = [&](const PaintSettings::BrushCategory& c) {
    std::string flags;
    for (int i = 0; i < static_cast<int>(c.brushes.size()); ++i) flags += c.IsBrushAvailable(i) ? '1' : '0';
    return flags;
  };
  EXPECT_EQ(open(shapes), "11100000");
  EXPECT_EQ(open(lines), "11");
  // Brush 5 lies above lockedFrom and opens alone. Brushes 3 and 4 stay locked, so an unlock does
  // not move the limit.
  ASSERT_TRUE(shapes.UnlockBrush(5));
  EXPECT_EQ(open(shapes), "11100100");
  // The record is named by the category id and the brush index. Changing an id or the order of the
  // brushes in a catalogue would therefore detach stored unlocks or hand them to other brushes.
  EXPECT_EQ(PlayerPrefs::GetInt(HashedKey("brush_shapes_5")), 1);
  EXPECT_EQ(shapes.BrushPrefsTag(5), HashedKey("brush_shapes_5"));
}

TEST(PaintSettings, ABadCatalogueIsRefusedWithThePlaceOfTheFault) {
  struct Case {
    std::string json;
    const char* error;
  };
  const Case cases[] = {
      {R"({"type": "PaintSettings", "categories": [{"id": "a", "brushes": ["../b0.png"]}]})",
       "categories[0].brushes[0]"},
      {R"({"type": "PaintSettings", "categories": [{"id": "a", "brushes": ["Brushes/broken.png"]}]})",
       "not a usable PNG"},
      {R"({"type": "PaintSettings", "categories": [{"id": "a"}, {"id": "a"}]})", "categories[1].id must be unique"},
      {R"({"type": "PaintSettings", "categories": [{"name": "no id"}]})", "id"},
      {R"({"type": "PaintSettings", "categories": [{"id": "a", "lockedFrom": -2}]})", "lockedFrom"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // A new Studio for each case brings its own application and log, so a message from an earlier
    // case cannot satisfy the check.
    Studio s(c.json);
    // A refused catalogue gives null and no fallback, unlike the car tuning options with their
    // plain look, so callers have to check the pointer.
    EXPECT_EQ(PaintSettings::Instance(), nullptr);
    EXPECT_TRUE(s.app.GetLog().Contains(c.error));
  }
}

class PaintStudio : public ::testing::Test {
 protected:
  PaintStudio() : s(Catalogue(3, 8)) {}

  // Builds the studio under an inactive root, so that painter, dialog and button container are set
  // before activation wakes the controller. The test does not fill brushButtons itself; the
  // controller has the buttons by the time Button reads them.
  PaintController& Controller(int brushButtons = 8) {
    td::Application& app = s.app;
    td::GameObject* root = app.CreateGameObject("Studio");
    root->SetActive(false);
    auto* paint = root->AddComponent<PaintController>();
    td::GameObject* painterObject = app.CreateGameObject("Painter", root->transform());
    painter = painterObject->AddComponent<BrushPaint>();
    paint->painter = painter;
    td::GameObject* dialogObject = app.CreateGameObject("Dialog", root->transform());
    dialog = dialogObject->AddComponent<DialogHolder>();
    dialogObject->SetActive(false);
    paint->dialog = dialog;
    td::GameObject* brushes = app.CreateGameObject("Brushes", root->transform());
    for (int i = 0; i < brushButtons; ++i) {
      td::GameObject* b = app.CreateGameObject("Brush" + std::to_string(i), brushes->transform());
      auto* button = b->AddComponent<BrushButton>();
      button->button = b->AddComponent<td::Button>();
      button->lockObject = app.CreateGameObject("Lock", b->transform());
    }
    paint->buttonsContainer = brushes->transform();
    root->SetActive(true);
    return *paint;
  }

  // Dereferences without a check, so the index must be below the number of buttons built and the
  // button must still exist.
  BrushButton& Button(PaintController& p, int i) { return *td::Alive(p.brushButtons[i]); }

  // The level's pick-up with spots at these x (z 5), its holder first at HOLDER_START.
  BrushUnlockController* PickUp(std::vector<float> spotsAt) {
    td::Application& app = s.app;
    td::GameObject* spots = app.CreateGameObject("Spots");
    for (float x : spotsAt) app.CreateGameObject("Spot", spots->transform())->transform()->SetPosition({x, 0, 5});
    td::GameObject* holderObject = app.CreateGameObject("Holder");
    holderObject->transform()->SetPosition(HOLDER_START);
    td::GameObject* controllerObject = app.CreateGameObject("Unlock");
    // The controller makes its offer when it is activated, so it is held back until the holder and
    // the spots are in place.
    controllerObject->SetActive(false);
    auto* unlock = controllerObject->AddComponent<BrushUnlockController>();
    unlock->holder = holderObject->AddComponent<BrushHolder>();
    unlock->spawnPointsContainer = spots->transform();
    controllerObject->SetActive(true);
    return unlock;
  }
  // x is 3 here, while the spots used by the tests stand at 10 and 20, so a holder that moved can
  // be told from one that stayed.
  static constexpr td::Vector3 HOLDER_START{3, 1, 4};

  Studio s;
  BrushPaint* painter = nullptr;
  DialogHolder* dialog = nullptr;
};

TEST_F(PaintStudio, ACategoryGivesThePainterItsBrushesAndLocksItsLockedOnes) {
  PaintController& p = Controller();
  p.ActivateCategory(0);
  EXPECT_EQ(painter->brush.size(), 8u);
  // Catalogue(3, 8) locks from index 3, so buttons 0 to 2 must be open and 3 to 7 locked.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Button(p, i).IsLocked(), i >= 3) << i;
  td::Alive(Button(p, 2).button)->Press();
  EXPECT_EQ(painter->BrushInt(), 2);
  // A locked brush offers its video; the offer opens exactly that brush.
  td::Alive(Button(p, 5).button)->Press();
  EXPECT_EQ(painter->BrushInt(), 2);
  ASSERT_TRUE(dialog->HasAction());
  // Calls the stored action directly, as if the offer had been carried through, so the test needs
  // no video.
  dialog->tempDelegate();
  EXPECT_FALSE(Button(p, 5).IsLocked());
  EXPECT_TRUE(Button(p, 4).IsLocked());
  // More buttons than brushes: the extra ones are hidden.
  p.ActivateCategory(1);
  // "lines" has two brushes for eight buttons, so button 2 is the first one left over.
  EXPECT_FALSE(Button(p, 2).gameObject()->IsActiveSelf());
  p.OnBackPressed();
  EXPECT_FALSE(p.isCategoryActive);
}

TEST_F(PaintStudio, ThePickUpOffersOneLockedBrushAndUnlocksExactlyIt) {
  BrushUnlockController* unlock = PickUp({10, 20});
  td::GameObject* holderObject = td::Alive(unlock->holder)->gameObject();
  td::GameObject* controllerObject = unlock->gameObject();

  ASSERT_TRUE(unlock->brush.has_value());
  EXPECT_EQ(unlock->brush->category, 0);  // only "shapes" has locked brushes
  // Which locked brush and which spot are chosen is left open: an index from 3 up and either x are
  // accepted.
  EXPECT_GE(unlock->brush->index, 3);
  const float x = holderObject->transform()->GetPosition().x;
  EXPECT_TRUE(x == 10 || x == 20);
  EXPECT_TRUE(holderObject->IsActiveSelf());
  // The index is copied first because the pick-up clears the offer, and the loop below still needs
  // to know which brush it was.
  const int picked = unlock->brush->index;
  unlock->OnPickedUp();
  EXPECT_FALSE(holderObject->IsActiveSelf());
  auto settings = PaintSettings::Instance();
  for (int i = 3; i < 8; ++i) EXPECT_EQ(settings->categories[0].IsBrushAvailable(i), i == picked) << i;
  unlock->OnPickedUp();  // nothing on offer any more: harmless

  // Every brush open: the holder is hidden.
  for (int i = 3; i < 8; ++i) settings->categories[0].UnlockBrush(i);
  // Switching the controller off and on makes it choose again. The holder is shown in between
  // because the pick-up had already hidden it; otherwise the last check would pass without the
  // controller doing anything.
  controllerObject->SetActive(false);
  holderObject->SetActive(true);
  controllerObject->SetActive(true);
  EXPECT_FALSE(unlock->brush.has_value());
  EXPECT_FALSE(holderObject->IsActiveSelf());
}

TEST_F(PaintStudio, WithoutSpawnSpotsTheHolderStaysWhereItIs) {
  // The container exists but has no children. The offer is still made; just the move to a spot is
  // skipped.
  BrushUnlockController* unlock = PickUp({});
  EXPECT_TRUE(unlock->brush.has_value());
  EXPECT_EQ(td::Alive(unlock->holder)->transform()->GetPosition(), HOLDER_START);
}

TEST_F(PaintStudio, OnlyTheFourViewNamesTurnTheCamera) {
  auto* views = s.app.CreateGameObject("Views")->AddComponent<PaintCameraController>();
  std::vector<td::Vector2> seen;
  views->onCameraChanged.AddListener([&](td::Vector2 v) { seen.push_back(v); });
  // Names are matched exactly, including case: "top", "Front" and the empty name send no event.
  // They come after "left", so the last check also shows that a refused name leaves currentView
  // alone.
  for (const char* name : {"front", "back", "right", "left", "top", "Front", ""}) views->OnCameraChange(name);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], views->front);
  EXPECT_EQ(seen[1], views->back);
  EXPECT_EQ(seen[2], views->right);
  EXPECT_EQ(seen[3], views->left);
  EXPECT_EQ(views->currentView, "left");
}

}  // namespace
}  // namespace game
