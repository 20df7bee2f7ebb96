#include "tests/harness/test_level.h"

#include "core/control_data.h"
#include "core/control_games.h"
#include "levels/level_kit.h"
#include "ui/widgets.h"

namespace harness {

namespace {
int presses = 0;
}  // namespace

int testLevelPresses() { return presses; }

std::string sceneOfLevel(int level) { return "GS" + std::to_string(ControlData::sceneOfLevel(level)); }

void buildTestLevel(eng::Engine& e) {
    presses = 0;
    level::build(e, nullptr, nullptr, eng::Color::rgb(0xbfe6f5));
    using namespace widgets;
    eng::GameObject& board = image(e, nullptr, "level.board", {0, -60}, {1100, 700}, "", eng::Color::rgb(0xe8f6fc));
    // Keeps the board from catching presses.
    board.get<eng::Image>()->raycastTarget = false;
    label(e, &board, "level.title", {0, 230}, {1000, 120}, "Test level", 72, palette::ink);
    button(e, &board, "level.win", {-250, -60}, {380, 130}, "ui/button", "Win", [] {
        ++presses;
        // The press is counted even when no game control exists to receive the report.
        if (ControlGames::mGames) ControlGames::mGames->sendGameWin();
    });
    eng::GameObject& lose = button(e, &board, "level.lose", {250, -60}, {380, 130}, "ui/button", "Lose", [] {
        ++presses;
        if (ControlGames::mGames) ControlGames::mGames->sendGameLose();
    });
    lose.get<eng::Image>()->color = eng::Color::rgb(0xffb3b3);
}

void registerTestLevel(eng::Engine& e, int level) { e.registerScene(sceneOfLevel(level), buildTestLevel); }

void registerAllTestLevels(eng::Engine& e) {
    // Level numbers start at 1, and the last one is included.
    for (int l = 1; l <= ControlGames::LEVEL_AMOUNT; ++l) registerTestLevel(e, l);
}

}  // namespace harness
