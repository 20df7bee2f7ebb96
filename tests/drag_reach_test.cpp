// Nothing the player drags can be lost: every object of a level scene that takes drags,
// pulled to the banner's middle, to each corner of the canvas and past its bottom edge and
// let go there, ends where a press reaches it again, with the banner showing. Or the level
// itself takes it (it is used up by the puzzle, or the level starts over).
//
// The draggable objects are found in the scene: every object with a collider and a script
// with a drag handler of its own. One hidden at first is brought out by the level's
// walkthrough, played until the object shows and can be pressed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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

// Whether the script's class has its own drag(): the function its object calls for drag()
// is not the base class's empty one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
#pragma GCC diagnostic ignored "-Wpedantic"
using RawHandler = void (*)(eng::Component*);
bool hasOwnDrag(eng::Component& c) {
    static eng::Component plain;
    static const RawHandler base = reinterpret_cast<RawHandler>(plain.*(&eng::Component::drag));
    return reinterpret_cast<RawHandler>(c.*(&eng::Component::drag)) != base;
}
#pragma GCC diagnostic pop

bool isDraggable(const eng::GameObject& o) {
    if (o.removed() || !o.get<eng::BoxCollider>()) return false;
    return std::any_of(o.components().begin(), o.components().end(), [](const auto& c) { return hasOwnDrag(*c); });
}

// The level's draggable objects by name, hidden ones included.
std::vector<std::string> draggables(eng::Engine& e) {
    std::vector<std::string> out;
    for (eng::GameObject* o : e.treeOrder())
        if (isDraggable(*o)) out.push_back(o->name);
    return out;
}

// A screen point inside the canvas where a press lands on the object: the first of a grid
// over its collider, nearest the centre first. Empty when there is none.
std::vector<eng::Vec2> grabPoint(eng::Engine& e, const eng::GameObject& o) {
    const auto* box = o.get<eng::BoxCollider>();
    if (!box || o.removed() || !o.activeInHierarchy()) return {};
    std::vector<eng::Vec2> grid;
    for (int i = -4; i <= 4; ++i)
        for (int j = -4; j <= 4; ++j) grid.push_back({i / 9.f, j / 9.f});
    std::stable_sort(grid.begin(), grid.end(), [](eng::Vec2 a, eng::Vec2 b) { return a.length() < b.length(); });
    const eng::Viewport& v = e.viewport();
    for (eng::Vec2 k : grid) {
        eng::Vec2 local = box->offset + eng::Vec2{k.x * box->size().x, k.y * box->size().y};
        eng::Vec2 s = e.worldToScreen(o.localToWorld(local));
        eng::Vec2 c = (s - v.origin) / v.pixelsPerCanvasUnit;
        if (c.x < 0 || c.y < 0 || c.x > 1920 || c.y > 1080) continue;
        if (e.hitTest(s) == &o) return {s};
    }
    return {};
}

// Plays a walkthrough on another player until `ready` holds, and drops the rest.
class Until : public level::Player {
public:
    Until(level::Player& to, std::function<bool()> ready) : mTo(to), mReady(std::move(ready)) {}
    eng::Engine& engine() override { return mTo.engine(); }
    void tap(const std::string& name) override { if (go(name)) mTo.tap(name); }
    void press(const std::string& name) override { if (go(name)) mTo.press(name); }
    void release() override { if (go()) mTo.release(); }
    void tapAt(eng::Vec2 s) override { if (go()) mTo.tapAt(s); }
    void pointerDown(eng::Vec2 s) override { if (go()) mTo.pointerDown(s); }
    void pointerMove(eng::Vec2 s) override { if (go()) mTo.pointerMove(s); }
    void dragScreen(const std::string& name, const std::vector<eng::Vec2>& path, int framesPerStep) override {
        if (go(name)) mTo.dragScreen(name, path, framesPerStep);
    }
    void frames(int n) override { if (go()) mTo.frames(n); }
    void seconds(float s) override { if (go()) mTo.seconds(s); }
    bool until(const std::function<bool()>& pred, float maxSeconds) override {
        return !go() || mTo.until([&] { return pred() || mReady(); }, maxSeconds);
    }

private:
    bool go(const std::string& name = "") {
        if (!mStopped && (name == level::kWin || mReady())) {
            // Let go of whatever the walkthrough held.
            if (mTo.engine().pointer().held) mTo.release();
            mStopped = true;
        }
        return !mStopped;
    }
    level::Player& mTo;
    std::function<bool()> mReady;
    bool mStopped = false;
};

// A level opened with the house ads' banner showing, as past the early levels.
struct BannerRun {
    harness::Run run;
    ads::HouseAdsProvider house;
    explicit BannerRun(const level::Definition& def) : house(run.engine(), tuning()) {
        ads::setProvider(&house);
        ControlData::mLvMax = ControlGames::LEVEL_AMOUNT;
        ControlGames::mLevel = std::max(game::levelOfScene(def.sceneName()), 1);
        run.load(def.sceneName());
        run.seconds(2);
        house.showBanner();
        run.frames(1);
    }
    ~BannerRun() { ads::setProvider(nullptr); }
    static ads::HouseAdsTuning tuning() {
        ads::HouseAdsTuning t;
        t.failChance = 0;
        return t;
    }
};

struct Spot {
    const char* name;
    eng::Vec2 canvas;   // from the canvas centre
};
const Spot kSpots[] = {
    {"the banner's middle", widgets::kBannerCentre},
    {"the top left corner", {-955, 535}},
    {"the top right corner", {955, 535}},
    {"the bottom left corner", {-955, -535}},
    {"the bottom right corner", {955, -535}},
    {"past the bottom edge", {-600, -700}},
};

struct DragReach : ::testing::TestWithParam<const level::Definition*> {};

}  // namespace

TEST_P(DragReach, EveryDraggedObjectCanBeGrabbedAgainWhereverItIsLetGo) {
    const level::Definition& def = *GetParam();
    std::vector<std::string> names;
    {
        BannerRun open(def);
        names = draggables(open.run.engine());
    }
    for (const std::string& name : names) {
        for (const Spot& spot : kSpots) {
            SCOPED_TRACE(name + " let go at " + spot.name);
            BannerRun b(def);
            eng::Engine& e = b.run.engine();
            ASSERT_TRUE(b.house.bannerVisible());
            eng::GameObject* o = e.find(name);
            ASSERT_NE(o, nullptr);
            const uint64_t id = o->id();
            if (grabPoint(e, *o).empty()) {
                Until reveal(b.run, [&] { return e.isAlive(id) && !grabPoint(e, *e.byId(id)).empty(); });
                def.solve(reveal);
                b.run.frames(1);
                if (!e.isAlive(id) || grabPoint(e, *e.byId(id)).empty()) {
                    ADD_FAILURE() << "the walkthrough never brings it within reach";
                    break;
                }
            }
            eng::Vec2 from = grabPoint(e, *o).front();
            eng::Vec2 to = e.worldToScreen(spot.canvas / eng::kCanvasPerWorld);
            b.run.pointerDown(from);
            for (int i = 1; i <= 20; ++i) b.run.pointerMove(from + (to - from) * (i / 20.f));
            b.run.seconds(2);   // a body chasing the finger gets there
            b.run.pointerUp();
            b.run.seconds(2.5f);

            if (!e.isAlive(id) || e.byId(id)->removed() || !e.byId(id)->activeInHierarchy()) continue;  // the level's
            std::ostringstream where;
            eng::Vec3 p = o->position();
            where << "it lies at world (" << p.x << ", " << p.y << ")";
            EXPECT_FALSE(grabPoint(e, *o).empty()) << where.str() << ", where no press reaches it";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, DragReach, ::testing::ValuesIn(level::allWithTemplate()),
                         [](const auto& info) { return info.param->sceneName(); });
