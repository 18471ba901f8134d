#pragma once
// The builders a level is assembled from, each in a file of its own; BuildLevel
// (LevelScenes.cpp) calls them in a visible list. A new part of the level is one more
// builder here and one more line in that list.
//
// The HUD is built section by section into the common canvas: a section listed later
// draws above the ones before it, so the list's order is the HUD's stacking order.

namespace td {
class Application;
class GameObject;
}  // namespace td

namespace game {

class GameController3;
class GuiController3;
struct TownLayout;

// What the HUD's sections build into and wire to.
struct HudParts {
  td::Application& app;
  td::GameObject& main;  // the level's main object, with the controllers
  GameController3& game;
  GuiController3& gui;
  td::GameObject* canvas = nullptr;  // "CommonCanvas"
  td::GameObject* carUi = nullptr;   // "CommonCanvas/CarUI", shown while driving
};

// LevelHudCarButtons.cpp: the common canvas with its on-foot and in-car parts and the
// switch between them (get in, get out), then the car's buttons (pause, indicators and
// lights, horn, siren, gears, camera, reset, refuel).
HudParts BuildHudCanvas(td::Application& app, td::GameObject& main, GameController3& game, GuiController3& gui);
void BuildHudCarButtons(const HudParts& hud);
// LevelHudFuel.cpp: the fuel bar with its low-fuel pulse; the out-of-fuel help and the
// fuel cans dialog.
void BuildHudFuelBar(const HudParts& hud);
void BuildHudOutOfFuel(const HudParts& hud);
// LevelHudDashboard.cpp: what the driver reads: the balance, the vehicle package's
// dashboard, the route arrow and the players count.
void BuildHudDashboard(const HudParts& hud);
// LevelMaps.cpp: the corner minimap and the GPS map with its button.
void BuildMaps(const HudParts& hud, const TownLayout& layout);
// LevelHudDialogs.cpp: the no-connection and no-video dialogs and the popups.
void BuildHudDialogs(const HudParts& hud);
// LevelHudControls.cpp: the control-type choice shown when the level starts.
void BuildHudControls(const HudParts& hud);
// LevelMissions.cpp: the mission manager under the single-player content and a delivery
// mission for each of the town's mission markers (start zone, destination zone, the
// countdown's label and the first-time help on the common canvas).
void BuildMissions(const HudParts& hud, const TownLayout& layout, td::GameObject& singlePlayerContent);
// LevelRaces.cpp: each race of the town ("Race<i>": its zone with the map icon, its start,
// its track switch and its layouts of gates) and, on the main object, the race controller
// with its readouts, the zone's offer panel and the result panel.
void BuildRaces(const HudParts& hud, const TownLayout& layout);
// LevelHudPause.cpp: the pause panel with its share button, above the rest of the HUD.
void BuildHudPause(const HudParts& hud);

// LevelMultiplayerScreens.cpp: the connection screens with the nickname entry and the
// waiting overlay, on a canvas of their own ("MultiplayerCanvas"), which it returns.
td::GameObject* BuildMultiplayerScreens(td::Application& app, GameController3& game);

}  // namespace game
