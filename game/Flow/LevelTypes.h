#pragma once

namespace game {
// Registers the level's components (GameController3, GuiController3, GameCanvas,
// PlayerController, PlayerBehaviour, SpawnPointController, SpawnPlacesHolder,
// CarBehaviour) and those of the parts the level drives: the car systems
// (RegisterCarTypes), navigation (RegisterNavigationTypes), the ads manager and the
// profile card. Also registers the bases it needs (multiplayer, vehicle package).
// Idempotent.
void RegisterLevelTypes();
}  // namespace game
