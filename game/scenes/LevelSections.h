// SPDX-License-Identifier: MIT
#pragma once
// The builders a level is assembled from, each in a file of its own; BuildLevel
// (LevelScenes.cpp) calls them in a visible list. A new part of the level is one more
// builder here and one more line in that list.
//
// The HUD is built section by section into the common canvas: a section listed later
// draws above the ones before it, so the list's order is the HUD's stacking order.

#include "game/scenes/TownLayout.h"

namespace td {
class Application;
class GameObject;
}  // namespace td

namespace game {

class GameController3;
class GuiController3;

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
// LevelHudOnFoot.cpp: the first-person kit on the walking player, its move pad and jump
// button on the on-foot HUD, and looking round by dragging on the interaction surface.
void BuildHudOnFoot(const HudParts& hud);
// LevelHudControls.cpp: the on-screen steering (the wheel or the arrows, as the control type
// chooses) and the control-type choice shown when the level starts until a choice is stored.
void BuildHudControls(const HudParts& hud);
// LevelMissions.cpp: the mission manager under the single-player content and a mission
// for each of the town's mission markers (a delivery: start zone, destination zone, the
// countdown's label and the first-time help on the common canvas; the other kinds by the
// builders below), each convoy and each passenger run.
void BuildMissions(const HudParts& hud, const TownLayout& layout, td::GameObject& singlePlayerContent);
// LevelCargoMissions.cpp: an object, case, boxes, wheels or freight mission for a marker of
// that kind: its start zone (on the maps), its goods beside the road, its destination, its
// countdown, result panels and dialogs on the common canvas.
void BuildCargoMission(const HudParts& hud, const TownLayout::MissionMarker& marker, td::GameObject& missions);
// LevelConvoys.cpp: a convoy escort below its CoroutineHost: the column of computer-driven
// cars on its route, the start offer (on the maps), the slot, the end zone and the panels.
void BuildConvoy(const HudParts& hud, const TownLayout::Convoy& convoy, td::GameObject& missions);
// LevelPassengerRuns.cpp: a passenger run: the passenger, her routes, the start and
// destination zones, the horn button and the success panel.
void BuildPassengerRun(const HudParts& hud, const TownLayout::PassengerRun& run, td::GameObject& missions);
// LevelRaces.cpp: each race of the town ("Race<i>": its zone with the map icon, its start,
// its track switch and its layouts of gates) and, on the main object, the race controller
// with its readouts, the zone's offer panel and the result panel.
void BuildRaces(const HudParts& hud, const TownLayout& layout);
// LevelWater.cpp: the town's water ("Water/Water<i>", each a drowning zone for cars with
// its drawn surface), the camera's colour correction, the sinking caption and the restart
// panel.
void BuildWater(const HudParts& hud, const TownLayout& layout);
// LevelHudPause.cpp: the pause panel with its share button, above the rest of the HUD.
void BuildHudPause(const HudParts& hud);
// LevelHudOptions.cpp: the driving options panel (gears, damage, control type, hands,
// shadows, quality) with the option components on the main object, opened from the pause
// panel's options button; after the pause panel, so it draws above it.
void BuildHudOptions(const HudParts& hud);

// LevelTuning.cpp: the part tuning of the player's car (on the main object) and, under the
// single-player content, the brush pick-up at the town's "brush" pick-up spots.
void BuildPartTuning(td::GameObject& main);
void BuildBrushPickUp(td::Application& app, const TownLayout& layout, td::GameObject& singlePlayerContent);

// LevelMultiplayerScreens.cpp: the connection screens with the nickname entry and the
// waiting overlay, on a canvas of their own ("MultiplayerCanvas"), which it returns.
td::GameObject* BuildMultiplayerScreens(td::Application& app, GameController3& game);

}  // namespace game
