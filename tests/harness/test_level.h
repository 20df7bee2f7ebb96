// A plain level scene for tests of the header and the level kit: the kit (camera, game
// control, header, sound player) and two buttons of the puzzle's own.
//
//   "level.win"   reports a win  (ControlGames::mGames->sendGameWin())
//   "level.lose"  reports a loss (ControlGames::mGames->sendGameLose())
//   "level.board" a plain picture under the header, standing for the puzzle
// Every press that reaches one of the two buttons is counted (testLevelPresses), whatever
// the game status, so a test can tell that a press never reached the level.
//
// The header finds a level's scene through the level-to-scene table, so tests register
// this builder under the names of real level scenes ("GS4") in their own engine.
#pragma once
#include <string>

#include "engine/engine.h"

namespace harness {

void buildTestLevel(eng::Engine& e);
// Presses that reached the level's buttons since the scene was last built.
int testLevelPresses();

// Registers the test level as the scene of the given level number ("GS" + its scene).
void registerTestLevel(eng::Engine& e, int level);
// The same for every level of the table.
void registerAllTestLevels(eng::Engine& e);

// The scene name of a level number ("GS29" for level 27).
std::string sceneOfLevel(int level);

}  // namespace harness
