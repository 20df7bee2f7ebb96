// The table of levels (core/level_table.inc) as data: level number, scene number and hint
// of every level, for the game core and the screens. The definitions (what builds and plays
// each scene) are paired with these rows in levels/game.cpp, which core and ui cannot see.
#pragma once
#include <cstddef>
#include <iterator>

struct LevelRow {
    int level;         // 1-based, as the player sees it
    int scene;         // the scene "GS" + scene
    const char* hint;  // the header's hint, or nullptr for none
};

inline constexpr LevelRow kLevelTable[] = {
#define LEVEL(number, scene, definition, hint) {number, scene, hint},
#include "core/level_table.inc"
#undef LEVEL
};

inline constexpr int kLevelCount = int(std::size(kLevelTable));

// The row of a scene number, or nullptr for a scene that is no level.
constexpr const LevelRow* levelRowOfScene(int scene) {
    for (const LevelRow& r : kLevelTable)
        if (r.scene == scene) return &r;
    return nullptr;
}

namespace level_table_checks {
constexpr bool numberedInOrder() {
    for (int i = 0; i < kLevelCount; ++i)
        if (kLevelTable[i].level != i + 1) return false;
    return true;
}
constexpr bool scenesOnce() {
    for (int i = 0; i < kLevelCount; ++i) {
        if (kLevelTable[i].scene <= 0) return false;
        for (int j = 0; j < i; ++j)
            if (kLevelTable[j].scene == kLevelTable[i].scene) return false;
    }
    return true;
}
static_assert(kLevelCount > 0, "the table of levels is empty");
static_assert(numberedInOrder(), "core/level_table.inc: number the lines 1, 2, 3 ... in order");
static_assert(scenesOnce(), "core/level_table.inc: a scene number is listed twice (or is not above 0)");
}  // namespace level_table_checks
