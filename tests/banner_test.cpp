// The banner ad's place is the level's to keep clear: with the banner showing, no hit
// target of a level scene lies under its rectangle, neither as the level opens (hidden
// objects included: a win button shows later where it was put) nor while its walkthrough
// plays it to the win press, every press of which must reach its object and not the banner.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "core/control_data.h"
#include "core/control_games.h"
#include "levels/game.h"
#include "levels/level.h"
#include "tests/harness/harness.h"
#include "ui/house_ads.h"
#include "ui/widgets.h"

namespace {

// Canvas units of a screen point.
eng::Vec2 canvasOf(const eng::Engine& e, eng::Vec2 screen) {
    const eng::Viewport& v = e.viewport();
    return (screen - v.origin) / v.pixelsPerCanvasUnit - eng::Vec2{960, 540};
}

// The shell's own objects: the header, its panels and the ads.
bool isShell(const eng::GameObject& o) {
    const eng::GameObject* root = &o;
    while (root->parent()) root = root->parent();
    for (const char* prefix : {"header.", "panel.", "ads.", "GameHeader"})
        if (root->name.rfind(prefix, 0) == 0) return true;
    return o.tag == "touch";
}

// Whether a press on the object can do anything: it has a button, or a script of the game's
// own. The engine's plain parts answer no press: a collider alone is scenery (a floor, a
// wall), an image alone only keeps presses from what lies under it (the sea over sunk
// chains), and either may lie under the banner.
bool answersPresses(const eng::GameObject& o) {
    for (const auto& c : o.components()) {
        const eng::Component* p = c.get();
        if (dynamic_cast<const eng::Button*>(p)) return true;
        bool plain = dynamic_cast<const eng::Image*>(p) || dynamic_cast<const eng::Text*>(p) ||
                     dynamic_cast<const eng::SpriteRenderer*>(p) || dynamic_cast<const eng::Body*>(p) ||
                     dynamic_cast<const eng::BoxCollider*>(p) || dynamic_cast<const eng::AudioSource*>(p) ||
                     dynamic_cast<const eng::ParticleBurst*>(p) || dynamic_cast<const eng::Camera*>(p);
        if (!plain) return true;
    }
    return false;
}

// The objects a press can land on and act on, as "name at (x, y) size (w, h)" for the ones
// whose box overlaps the banner's. A box is the axis-aligned hull of the object's rectangle
// (UI) or collider, turned and scaled as it stands.
std::vector<std::string> targetsUnderTheBanner(eng::Engine& e) {
    std::vector<std::string> out;
    for (eng::GameObject* o : e.treeOrder()) {
        if (o->removed() || isShell(*o) || !answersPresses(*o)) continue;
        std::vector<eng::Vec2> corners;
        if (auto* c = o->get<eng::BoxCollider>()) {
            eng::Vec2 h = c->size() / 2;
            for (eng::Vec2 k : {eng::Vec2{-1, -1}, eng::Vec2{1, -1}, eng::Vec2{1, 1}, eng::Vec2{-1, 1}})
                corners.push_back(o->localToWorld(c->offset + eng::Vec2{h.x * k.x, h.y * k.y}));
        } else if (o->isUI() && (o->get<eng::Button>() || (o->get<eng::Image>() && o->get<eng::Image>()->raycastTarget))) {
            eng::Vec2 s = o->rectSize(), p = o->rect().pivot;
            for (eng::Vec2 k : {eng::Vec2{0, 0}, eng::Vec2{1, 0}, eng::Vec2{1, 1}, eng::Vec2{0, 1}})
                corners.push_back(o->localToWorld(eng::Vec2{(k.x - p.x) * s.x, (k.y - p.y) * s.y} / eng::kCanvasPerWorld));
        } else {
            continue;
        }
        eng::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (eng::Vec2 w : corners) {
            eng::Vec2 c = canvasOf(e, e.worldToScreen(w));
            lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
            hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
        }
        eng::Vec2 centre = (lo + hi) / 2, size = hi - lo;
        if (!widgets::overlapsBanner(centre, size)) continue;
        std::ostringstream line;
        line << o->name << (o->activeInHierarchy() ? "" : " (hidden)") << " at (" << centre.x << ", " << centre.y
             << ") size (" << size.x << ", " << size.y << ")";
        out.push_back(line.str());
    }
    return out;
}

struct BannerClear : ::testing::TestWithParam<const level::Definition*> {};

}  // namespace

TEST_P(BannerClear, NoHitTargetOfTheLevelLiesUnderTheBanner) {
    const level::Definition& def = *GetParam();
    harness::Run run;
    ads::HouseAdsTuning tuning;
    tuning.failChance = 0;
    ads::HouseAdsProvider house(run.engine(), tuning);
    ads::setProvider(&house);
    ControlData::mLvMax = ControlGames::LEVEL_AMOUNT;  // past the early levels: the banner shows
    ControlGames::mLevel = std::max(game::levelOfScene(def.sceneName()), 1);
    run.load(def.sceneName());
    run.seconds(2);
    house.showBanner();  // on level 2 too, which hides it: its layout is held to the same rule
    run.frames(1);
    ASSERT_TRUE(house.bannerVisible());

    EXPECT_EQ(targetsUnderTheBanner(run.engine()), std::vector<std::string>{}) << "as the level opens";
    def.solve(run);
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN) << "the walkthrough wins with the banner showing";
    EXPECT_EQ(targetsUnderTheBanner(run.engine()), std::vector<std::string>{}) << "at the win press";
    ads::setProvider(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Levels, BannerClear, ::testing::ValuesIn(level::allWithTemplate()),
                         [](const auto& info) { return info.param->sceneName(); });
