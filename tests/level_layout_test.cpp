// Every level keeps its buttons out from under the header's bar (the top 160 canvas units)
// and the banner's strip at the bottom centre, as it opens: a press there never reaches them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/control_games.h"
#include "levels/game.h"
#include "tests/harness/harness.h"
#include "ui/widgets.h"

namespace {

class LevelLayout : public ::testing::TestWithParam<std::string> {};

// The header's own buttons, and the ads' (drawn over every level).
bool notTheLevels(const eng::GameObject& o) {
    for (const eng::GameObject* p = &o; p; p = p->parent())
        if (p->name.rfind("header.", 0) == 0 || p->name.rfind("ads.", 0) == 0) return true;
    return false;
}

}  // namespace

TEST_P(LevelLayout, ButtonsClearOfHeaderAndBanner) {
    const std::string scene = GetParam();
    harness::Run run;
    ControlGames::mLevel = game::levelOfScene(scene);
    run.load(scene);
    run.frames(30);
    eng::Engine& e = run.engine();
    const eng::Viewport v = e.viewport();
    std::set<std::string> under;   // "banner: name" / "header: name"
    auto probe = [&](const char* where, float x, float y) {
        eng::Vec2 screen = v.origin + eng::Vec2{x + 960, y + 540} * v.pixelsPerCanvasUnit;
        const eng::GameObject* o = e.hitTest(screen);
        if (o && o->get<eng::Button>() && !notTheLevels(*o)) under.insert(std::string(where) + ": " + o->name);
    };
    const eng::Vec2 lo = widgets::kBannerCentre - widgets::kBannerSize * 0.5f;
    const eng::Vec2 hi = widgets::kBannerCentre + widgets::kBannerSize * 0.5f;
    for (float x = lo.x + 4; x < hi.x; x += 8)
        for (float y = lo.y + 4; y < hi.y; y += 8) probe("banner", x, y);
    for (float x = -956; x < 960; x += 8)
        for (float y = 384; y < 540; y += 8) probe("header", x, y);
    for (const std::string& s : under) ADD_FAILURE() << scene << " " << s;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelLayout,
                         ::testing::ValuesIn([] {
                             std::vector<std::string> levels;
                             for (const std::string& s : game::sceneNames())
                                 if (s.rfind("GS", 0) == 0) levels.push_back(s);
                             return levels;
                         }()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
