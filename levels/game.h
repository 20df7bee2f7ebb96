// The game's scene list and the things every run sets up, in one explicit place.
#pragma once
#include <string>
#include <vector>

#include "engine/engine.h"

namespace game {

// The scene a run opens on.
extern const char* const kFirstScene;

// Registers every scene of the game with the engine (the one list of scenes).
void registerScenes(eng::Engine& e);

// The names registerScenes registers, without making anything.
std::vector<std::string> sceneNames();

// Scenes for developers only (the sandbox, the template level): registered like the rest,
// so tests reach them, but a player's command line neither lists nor opens them
// (zestoria --developer does).
bool isDeveloperScene(const std::string& name);

// The level number a scene name plays ("GS29" → 27), or 0 for scenes that are not levels.
int levelOfScene(const std::string& sceneName);

// Puts every static field of the game back to its program-start value.
void resetStatics();

// Creates the objects that live for the whole run (the global audio player, ...). They
// wake with the first scene load.
void createLongLivedObjects(eng::Engine& e);

}  // namespace game
