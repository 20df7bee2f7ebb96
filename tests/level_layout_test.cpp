// Every level keeps its buttons out from under the header's bar (the top 160 canvas units)
// as it opens: a press there reaches the bar. (The banner's strip has its own, stricter test
// in banner_test.cpp.)
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/control_games.h"
#include "levels/game.h"
#include "tests/harness/harness.h"

namespace {

class LevelLayout : public ::testing::TestWithParam<std::string> {};

// The header's own buttons, and the ads' (drawn over every level).
bool notTheLevels(const eng::GameObject& o) {
    for (const eng::GameObject* p = &o; p; p = p->parent())
        if (p->name.rfind("header.", 0) == 0 || p->name.rfind("ads.", 0) == 0) return true;
    return false;
}

}  // namespace

TEST_P(LevelLayout, ButtonsClearOfTheHeadersBar) {
    const std::string scene = GetParam();
    harness::Run run;
    ControlGames::mLevel = game::levelOfScene(scene);
    run.load(scene);
    run.frames(30);
    eng::Engine& e = run.engine();
    const eng::Viewport v = e.viewport();
    std::set<std::string> under;   // names of level buttons under the bar
    auto probe = [&](float x, float y) {
        eng::Vec2 screen = v.origin + eng::Vec2{x + 960, y + 540} * v.pixelsPerCanvasUnit;
        const eng::GameObject* o = e.hitTest(screen);
        if (o && o->get<eng::Button>() && !notTheLevels(*o)) under.insert(o->name);
    };
    for (float x = -956; x < 960; x += 8)
        for (float y = 384; y < 540; y += 8) probe(x, y);
    for (const std::string& s : under) ADD_FAILURE() << scene << ": " << s << " lies under the header's bar";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelLayout,
                         ::testing::ValuesIn([] {
                             std::vector<std::string> levels;
                             for (const std::string& s : game::sceneNames())
                                 if (s.rfind("GS", 0) == 0) levels.push_back(s);
                             return levels;
                         }()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
