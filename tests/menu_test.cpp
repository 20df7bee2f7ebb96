// The level-select menu: looks by level status, the page layout, starting a level, the
// switches, paging and the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "build_settings.h"
#include "core/control_data.h"
#include "core/control_games.h"
#include "engine/settings.h"
#include "services/store.h"
#include "tests/harness/harness.h"
#include "ui/control_audio.h"
#include "ui/menu.h"

namespace {

// The saved-status key of a level, without zero padding: level 7 is "pbh7", although its button
// reads "07".
std::string statusKey(int level) { return "pbh" + std::to_string(level); }

// A menu run with a recording store opener and stub level scenes that count their loads.
struct MenuRun {
    harness::Run run;
    std::vector<std::string> opened;
    std::map<std::string, int> loads;

    // The opener notes the address in opened and launches nothing. It holds a pointer to this
    // object, so a MenuRun must stay where it was built.
    explicit MenuRun(harness::RunOptions o = {}) : run(std::move(o)) {
        store::setOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    // The opener is set for the whole program and would outlive this object, so it is cleared
    // before its pointer goes stale.
    ~MenuRun() { store::setOpener({}); }
    // Registers a bare scene under a level's name. Its builder runs at each load, so loads tells
    // how often the menu started it. The name is captured by value because the builder runs after
    // stub has returned.
    void stub(const std::string& scene) {
        run.engine().registerScene(scene, [this, scene](eng::Engine& e) {
            e.create("camera").add<eng::Camera>();
            ++loads[scene];
        });
    }
    // Writes the given statuses and then loads the menu; they must be stored first, since the menu
    // takes its looks from them as it opens. Levels left out of the map keep whatever the settings
    // hold.
    void open(const std::map<int, int>& statuses = {}) {
        for (auto [level, status] : statuses) eng::settings().setInt(statusKey(level), status);
        run.load("SceneMenu");
        run.frames(2);
    }
    MenuBtn& btn(int level) { return run.comp<MenuBtn>("level." + std::to_string(level)); }
    eng::GameObject& part(int level, const char* child) { return *run.find("level." + std::to_string(level))->child(child); }
    std::string sprite(const std::string& name) { return run.comp<eng::Image>(name).sprite; }
    MenuPager& pager() { return run.comp<MenuPager>("menu.swipe"); }
    // Counts plays since the last audio().clear(), so tests clear the record just before the press
    // they care about.
    int clicks() {
        auto plays = run.audio().audiblePlays();
        return int(std::count(plays.begin(), plays.end(), "click"));
    }
    // Screen pixels of a canvas point (canvas origin at the centre, y up).
    eng::Vec2 screenOfCanvas(eng::Vec2 c) {
        // Moves the origin from the centre to the corner, then scales to pixels: canvas (-820,
        // -120) becomes (140, 420) units from the viewport's origin.
        const eng::Viewport& v = run.engine().viewport();
        return v.origin + (c + eng::Vec2{960, 540}) * v.pixelsPerCanvasUnit;
    }
    // Press at a screen point, drag along x by dx canvas units in steps, release there.
    void swipe(eng::Vec2 from, float dx) {
        // dx is in canvas units and is scaled here, so a swipe covers the same share of the canvas
        // at any window size. It goes in six equal moves, about 37 units each for dx 220, and ends
        // with the release; call settle() before looking at the page.
        float ppu = run.engine().viewport().pixelsPerCanvasUnit;
        run.pointerDown(from);
        for (int i = 1; i <= 6; ++i) run.pointerMove({from.x + dx * ppu * float(i) / 6, from.y});
        run.pointerUp();
    }
    // Gives the page up to 3 s to come to rest. A failed ASSERT here leaves settle() and not the
    // calling test, which goes on with its failure recorded.
    void settle() { ASSERT_TRUE(run.until([&] { return pager().settled(); }, 3)); }
};

// A level whose scene this build does not have yet, or 0 when every level is built.
int unbuiltLevel(eng::Engine& e) {
    // Starts at 2, so level 1 is not considered. The level number is turned into its scene number
    // first, as the two can differ: level 27 plays scene 29.
    for (int level = 2; level <= ControlGames::LEVEL_AMOUNT; ++level)
        if (!e.hasScene("GS" + std::to_string(ControlData::sceneOfLevel(level)))) return level;
    return 0;
}

}  // namespace

TEST(Menu, AFreshInstallOpensOnlyLevelOne) {
    MenuRun m;
    eng::settings().setInt("mua", 3);
    eng::settings().setInt("mus", 2);
    // Stands for a clock left slowed by the scene before; opening the menu must bring it back to
    // 1.
    m.run.engine().time().scale = 0.02f;
    m.open();
    EXPECT_EQ(ControlData::mHintAmount, 3);
    EXPECT_EQ(ControlData::mSkipAmount, 2);
    EXPECT_EQ(m.run.engine().time().scale, 1.f);

    EXPECT_EQ(m.btn(1).mText->text, "01");
    EXPECT_TRUE(m.btn(1).isCanSendScene);
    EXPECT_EQ(m.btn(1).mIcSmall->sprite, "ui/play_ic");
    // Level 2 keeps the authored place; level 1's play badge sits 20 to its right.
    EXPECT_NEAR(m.part(1, "small").anchoredPosition().x, m.part(2, "small").anchoredPosition().x + 20, 1e-3);
    EXPECT_NEAR(m.part(1, "small").anchoredPosition().y, m.part(2, "small").anchoredPosition().y, 1e-3);
    for (int level = 2; level <= ControlGames::LEVEL_AMOUNT; ++level) EXPECT_FALSE(m.btn(level).isCanSendScene) << level;
    EXPECT_EQ(m.btn(9).mText->text, "09");
    EXPECT_EQ(m.btn(10).mText->text, "10");
    EXPECT_EQ(m.btn(52).mText->text, "52");
    // Level 1 counts as open although no status was stored for it.
    EXPECT_EQ(ControlData::mLvMax, 1);
}

// Each status gets a menu of its own, with level 7 set and the rest left alone. Up to 0 the level
// is locked, 1 to 4 are open to play, 5 to 7 are solved.
TEST(Menu, ALevelLooksAsItsStatusSays) {
    struct Case { int status; const char* big; const char* small; bool open; float badgeShift; };
    for (const Case& c : std::vector<Case>{
             {-1, "ui/level_locked", "ui/lock_ic", false, 0},
             {0, "ui/level_locked", "ui/lock_ic", false, 0},
             {1, "ui/level_unlock", "ui/play_ic", true, 20},
             {2, "ui/level_unlock", "ui/play_ic", true, 20},   // skipped
             {3, "ui/level_unlock", "ui/play_ic", true, 20},   // hinted
             {4, "ui/level_unlock", "ui/play_ic", true, 20},   // skipped and hinted
             {5, "ui/level_solved", "ui/award_ic", true, 0},
             {6, "ui/level_solved", "ui/award_ic", true, 0},
             {7, "ui/level_solved", "ui/award_ic", true, 0},
         }) {
        MenuRun m;
        m.open({{7, c.status}});
        MenuBtn& b = m.btn(7);
        EXPECT_EQ(b.mIcBig->sprite, c.big) << c.status;
        EXPECT_EQ(b.mIcSmall->sprite, c.small) << c.status;
        EXPECT_EQ(b.isCanSendScene, c.open) << c.status;
        // Level 8 has no stored status and stays locked, so its badge marks the authored place
        // that the shift is measured from.
        EXPECT_NEAR(m.part(7, "small").anchoredPosition().x, m.part(8, "small").anchoredPosition().x + c.badgeShift, 1e-3)
            << c.status;
        // When level 7 is locked the highest open level falls back to 1.
        EXPECT_EQ(ControlData::mLvMax, c.open ? 7 : 1) << c.status;
        EXPECT_EQ(b.mText->text, "07");
    }
}

// A started page counts as a whole one: 48 levels fill two pages, 52 need a third, and 73 is one
// more than three pages hold.
TEST(Menu, AsManyPagesAsTheLevelsFill) {
    struct Case { int levels, pages; };
    for (const Case& c : std::vector<Case>{{1, 1}, {24, 1}, {25, 2}, {48, 2}, {52, 3}, {72, 3}, {73, 4}})
        EXPECT_EQ(menuPages(c.levels), c.pages) << c.levels;
}

TEST(Menu, ThePagesHoldTwentyFourButtonsEachAndTheLastOneTheRest) {
    MenuRun m;
    m.open();
    // Names of the level buttons directly under a page, in child order, so the comparison below
    // also fails on buttons that are in the wrong order.
    auto buttonsOn = [&](const char* page) {
        std::vector<std::string> names;
        for (auto* c : m.run.find(page)->children())
            if (c->get<MenuBtn>()) names.push_back(c->name);
        return names;
    };
    const int last = ControlGames::LEVEL_AMOUNT;
    ASSERT_EQ(Menu::kPages, menuPages(last));
    for (int k = 1; k <= Menu::kPages; ++k) {
        std::vector<std::string> want;
        // Page k runs from 24(k - 1) + 1 to 24k, cut off at the last level: page 2 holds 25 to 48,
        // and with 52 levels page 3 holds 49 to 52.
        for (int level = 24 * (k - 1) + 1; level <= std::min(24 * k, last); ++level)
            want.push_back("level." + std::to_string(level));
        EXPECT_EQ(buttonsOn(("menu.page" + std::to_string(k)).c_str()), want) << "page " << k;
        EXPECT_TRUE(m.run.find("menu.dot" + std::to_string(k))) << "a dot for page " << k;
    }
    // Nothing may be built past the end: no extra page, dot or button.
    EXPECT_FALSE(m.run.find("menu.page" + std::to_string(Menu::kPages + 1)));
    EXPECT_FALSE(m.run.find("menu.dot" + std::to_string(Menu::kPages + 1)));
    EXPECT_FALSE(m.run.find("level." + std::to_string(last + 1)));

    struct Case { int level; const char* page; eng::Vec2 at; };
    // Spot checks of a grid of eight columns and three rows, 120 units apart, starting at (-420,
    // 60). Level 20 is the twentieth on its page, so column 3 and row 2 counted from 0: x = -420 +
    // 360 = -60, y = 60 - 240 = -180.
    for (const Case& c : std::vector<Case>{
             {1, "menu.page1", {-420, 60}}, {8, "menu.page1", {420, 60}}, {9, "menu.page1", {-420, -60}},
             {20, "menu.page1", {-60, -180}}, {24, "menu.page1", {420, -180}}, {25, "menu.page2", {-420, 60}},
             {48, "menu.page2", {420, -180}}, {49, "menu.page3", {-420, 60}}, {52, "menu.page3", {-60, 60}},
         }) {
        eng::GameObject* b = m.run.find("level." + std::to_string(c.level));
        EXPECT_EQ(b->parent()->name, c.page) << c.level;
        EXPECT_NEAR(b->anchoredPosition().x, c.at.x, 1e-3) << c.level;
        EXPECT_NEAR(b->anchoredPosition().y, c.at.y, 1e-3) << c.level;
        EXPECT_EQ(b->get<MenuBtn>()->__ID_Button, c.level);
    }
}

TEST(Menu, LevelsOnHiddenPagesStillRaiseTheHighestOpenLevel) {
    MenuRun m;
    ControlGames::mLevel = 2;   // back from level 2: the menu shows page 1
    ControlGames::inStatus = ControlGames::GAMES_WIN;
    // Level 31 is stored but locked, so the highest open level is 30 and not the highest one with
    // a status.
    m.open({{2, 6}, {30, 1}, {31, 0}});
    EXPECT_EQ(ControlData::mLvMax, 30);
    EXPECT_FALSE(m.run.find("menu.page2")->activeSelf()) << "page 2 is not the one shown";
    // The button on the hidden page has taken its look too, without the page having been shown.
    EXPECT_EQ(m.btn(30).mIcBig->sprite, "ui/level_unlock");
}

TEST(Menu, PressingALevelTwiceInOneFrameStartsOneLoad) {
    MenuRun m;
    m.stub("GS29");
    m.open({{27, 1}});   // level 27 plays scene 29
    // showPage counts from 0, so 1 is menu.page2, which holds levels 25 to 48.
    m.pager().showPage(1);
    m.settle();
    m.run.audio().clear();
    eng::Vec2 at = m.run.screenOf("level.27");
    using E = eng::PointerEvent;
    // Both presses are handed to the engine in a single frame, so the second arrives before the
    // menu has had another frame in which to go away.
    m.run.engine().frame(1.f / 60, {{E::Down, at}, {E::Up, at}, {E::Down, at}, {E::Up, at}});
    // The frame was driven on the engine directly, so the audio is brought up to date by hand
    // before its plays are counted.
    m.run.audio().update();
    EXPECT_EQ(m.loads["GS29"], 1);
    EXPECT_EQ(m.run.engine().sceneName(), "GS29");
    EXPECT_EQ(ControlGames::mLevel, 27);
    EXPECT_EQ(m.clicks(), 1) << "the second press does nothing at all";
}

TEST(Menu, ALockedLevelShakesSilentlyAndStaysLocked) {
    MenuRun m;
    // With the scene present, a load that should not happen would succeed and be counted.
    m.stub("GS2");
    m.open();
    eng::GameObject& tile = *m.run.find("level.2");
    eng::Vec2 home = tile.anchoredPosition();
    m.run.audio().clear();
    m.run.tap("level.2");
    float widest = 0;
    // Follows the tile for 30 frames, keeping the widest sideways offset. The whole shake has to
    // fit in them, because the tile must be exactly home straight after.
    for (int i = 0; i < 30; ++i) {
        m.run.frames(1);
        widest = std::max(widest, std::fabs(tile.anchoredPosition().x - home.x));
        EXPECT_FLOAT_EQ(tile.anchoredPosition().y, home.y);
    }
    EXPECT_GT(widest, 4.f) << "the tile shakes";
    // Compared exactly: a shake that added up offsets, instead of working from the resting place,
    // could leave the tile slightly off.
    EXPECT_EQ(tile.anchoredPosition().x, home.x) << "and settles where it stood";
    EXPECT_TRUE(m.run.audio().audiblePlays().empty());
    EXPECT_EQ(m.loads["GS2"], 0);
    EXPECT_EQ(m.run.engine().sceneName(), "SceneMenu");
    EXPECT_FALSE(m.btn(2).isCanSendScene);
    EXPECT_EQ(ControlData::getLevelStatus(2), ControlGames::LEVEL_LOCK);
    EXPECT_EQ(ControlGames::mLevel, 1);
}

TEST(Menu, ALevelNotInThisBuildStaysPressable) {
    MenuRun m;
    int level = unbuiltLevel(m.run.engine());
    // The case needs a level without a scene; once all are built there is nothing to press.
    if (level == 0) GTEST_SKIP() << "every level is built";
    m.open({{level, 1}});
    // Levels count from 1 and pages from 0: level 24 gives 23 / 24 = 0, level 25 gives 1.
    m.pager().showPage((level - 1) / 24);
    m.settle();
    std::string scene = "GS" + std::to_string(ControlData::sceneOfLevel(level));
    std::string name = "level." + std::to_string(level);

    m.run.tap(name);
    m.run.frames(1);
    EXPECT_EQ(m.run.engine().sceneName(), "SceneMenu");
    // A press on a missing scene must not use up the button, or the second press further down
    // would do nothing.
    EXPECT_TRUE(m.btn(level).isCanSendScene);
    EXPECT_TRUE(m.run.find("menu.noticeRoot")->activeSelf());
    EXPECT_EQ(m.run.comp<eng::Text>("menu.notice").text, "Level " + std::to_string(level) + " is coming soon!");
    m.run.seconds(2);
    EXPECT_FALSE(m.run.find("menu.noticeRoot")->activeSelf());

    // The scene is added while the same menu stays open, so the menu has to look for it at the
    // press and not once when it is built.
    m.stub(scene);   // the level arrives
    m.run.tap(name);
    m.run.frames(1);
    EXPECT_EQ(m.loads[scene], 1);
    EXPECT_EQ(ControlGames::mLevel, level);
}

TEST(Menu, TheSwitchesToggleSwapTheirPicturesAndPersist) {
    struct Case { const char* button; const char* key; const char* on; const char* off; int clicksWhenOff; };
    for (const Case& c : std::vector<Case>{
             {"menu.music", "pbd", "ui/btnMusic", "ui/btnMusicOff", 1},
             {"menu.sound", "pbf", "ui/btnSound", "ui/btnSoundOff", 0},   // no click once sound is off
         }) {
        // Both runs of a case share this directory. The inner blocks end the first run before the
        // second begins, and the directory is removed after both are gone.
        std::string dir = harness::makeTempDir();
        {
            MenuRun m({.dataDir = dir});
            m.open();
            EXPECT_EQ(m.sprite(c.button), c.on) << c.button;
            m.run.audio().clear();
            m.run.tap(c.button);
            EXPECT_EQ(m.sprite(c.button), c.off) << c.button;
            EXPECT_EQ(m.clicks(), c.clicksWhenOff) << c.button;
        }
        {
            MenuRun m({.dataDir = dir});   // the next run reads the switch from disk
            m.open();
            // The fallback is 1, so reading 0 proves the switch was really stored and is not just
            // missing.
            EXPECT_EQ(eng::settings().getInt(c.key, 1), 0) << c.button;
            EXPECT_EQ(m.sprite(c.button), c.off) << c.button;
            m.run.audio().clear();
            m.run.tap(c.button);
            EXPECT_EQ(m.sprite(c.button), c.on) << c.button;
            EXPECT_EQ(m.clicks(), 1) << c.button << ": the press that turns it on clicks";
        }
        harness::removeTree(dir);
    }
}

TEST(Menu, ArrowsAndDotsTurnThePages) {
    MenuRun m;
    m.open();
    // Collects all the pages that are active, so two pages showing at once fail the comparison
    // just as none does.
    auto shown = [&] {
        std::vector<int> on;
        for (int k = 1; k <= 3; ++k)
            if (m.run.find("menu.page" + std::to_string(k))->activeSelf()) on.push_back(k);
        return on;
    };
    auto lit = [&] {
        std::vector<int> on;
        for (int k = 1; k <= 3; ++k)
            if (m.sprite("menu.dot" + std::to_string(k)) == "ui/page_dot_on") on.push_back(k);
        return on;
    };
    EXPECT_EQ(shown(), std::vector<int>{1});
    EXPECT_EQ(lit(), std::vector<int>{1});
    EXPECT_FALSE(m.run.find("menu.prev")->activeSelf());

    // The steps follow on from one another in the same menu, and page counts from 1 here. The
    // arrows must vanish at the ends: no previous on page 1, no next on page 3. The last step
    // presses the dot of the page already shown, which must change nothing.
    struct Step { const char* press; int page; bool prev, next; };
    for (const Step& s : std::vector<Step>{
             {"menu.next", 2, true, true}, {"menu.next", 3, true, false}, {"menu.dot1", 1, false, true},
             {"menu.dot3", 3, true, false}, {"menu.prev", 2, true, true}, {"menu.dot2", 2, true, true},
         }) {
        m.run.tap(s.press);
        m.settle();
        EXPECT_EQ(shown(), std::vector<int>{s.page}) << s.press;
        EXPECT_EQ(lit(), std::vector<int>{s.page}) << s.press;
        // Being active is not enough: after the slide the page must also rest at its home place.
        EXPECT_LT(eng::distance(m.run.find("menu.page" + std::to_string(s.page))->anchoredPosition(), m.pager().pageOrigin),
                  1e-3f)
            << s.press;
        EXPECT_EQ(m.run.find("menu.prev")->activeSelf(), s.prev) << s.press;
        EXPECT_EQ(m.run.find("menu.next")->activeSelf(), s.next) << s.press;
    }
}

TEST(Menu, ASwipeTurnsThePageWhereverItStartsAndATapStillStartsALevel) {
    MenuRun m;
    m.stub("GS1");
    m.stub("GS25");
    m.open({{25, 1}});
    m.run.tap("menu.dot1");   // it opened on level 25's page
    m.settle();
    // Inside the swipe area but left of the button grid. The next line checks that this still
    // holds, since otherwise the swipes from here would test something else.
    eng::Vec2 gap = m.screenOfCanvas({-820, -120});   // on the swipe area, off every button
    ASSERT_EQ(m.run.engine().hitTest(gap)->name, "menu.swipe");

    struct Step { const char* from; float dx; int page; };
    // Here page counts from 0, and each swipe starts on the page the one before left. A drag of
    // 220 to the left turns onward and to the right turns back, while 100 falls short. Level 1 and
    // level 25 can serve as starting points because their pages are the ones showing at that step.
    for (const Step& s : std::vector<Step>{
             {"gap", -220, 1}, {"gap", -100, 1},   // too short: springs back
             {"gap", 220, 0}, {"gap", 220, 0},     // nothing before page 1
             {"level.1", -220, 1},                 // a swipe that starts on a level button
             {"level.25", 220, 0},
         }) {
        // Looked up at each step, because a button's place on the screen depends on the page being
        // in view.
        eng::Vec2 from = std::string(s.from) == "gap" ? gap : m.run.screenOf(s.from);
        m.swipe(from, s.dx);
        m.settle();
        EXPECT_EQ(m.pager().current(), s.page) << s.from << " " << s.dx;
    }
    EXPECT_EQ(m.loads["GS1"] + m.loads["GS25"], 0) << "a swipe never starts a level";
    EXPECT_EQ(m.run.engine().sceneName(), "SceneMenu");

    // After all the swiping, a plain tap on a button that a swipe had started from must still
    // start its level.
    m.run.tap("menu.next");
    m.settle();
    m.run.tap("level.25");
    m.run.frames(1);
    EXPECT_EQ(m.loads["GS25"], 1);
    EXPECT_EQ(ControlGames::mLevel, 25);
}

// The menu opens where the player is: on the page of the level just played, or, as the
// game starts, of the highest level open; the dots follow and a swipe still turns pages.
TEST(Menu, OpensOnThePageOfTheCurrentLevel) {
    // Takes both sides of a page boundary and the last page: level 24 gives page 23 / 24 = 0,
    // level 25 gives 1 and level 52 gives 51 / 24 = 2.
    for (int level : {1, 24, 25, 30, 52}) {
        for (bool played : {true, false}) {
            SCOPED_TRACE(testing::Message() << "level " << level << (played ? ", back from it" : ", as the game starts"));
            MenuRun m;
            std::map<int, int> statuses;
            // All the levels before are won and this one is open to play, which makes it the
            // highest open level when the game starts.
            for (int l = 1; l <= level; ++l) statuses[l] = l < level ? ControlGames::LEVEL_WIN : ControlGames::LEVEL_PLAY;
            if (played) {
                // Makes the last level the highest one open, so a menu that went by that instead
                // of the level just played would open on the wrong page.
                statuses[ControlGames::LEVEL_AMOUNT] = ControlGames::LEVEL_PLAY;   // a later level open too
                ControlGames::mLevel = level;
                ControlGames::inStatus = ControlGames::GAMES_PLAY;
            }
            m.open(statuses);
            int page = (level - 1) / Menu::NUM_LEVEL_IN_PAGE;
            EXPECT_EQ(m.pager().current(), page);
            EXPECT_TRUE(m.run.find("level." + std::to_string(level))->activeInHierarchy());
            for (int k = 0; k < Menu::kPages; ++k)
                EXPECT_EQ(m.sprite("menu.dot" + std::to_string(k + 1)) == "ui/page_dot_on", k == page) << "dot " << k + 1;
            eng::Vec2 gap = m.screenOfCanvas({-820, -120});
            // The last page has nothing after it, so there the swipe goes back; elsewhere it goes
            // onward. The sign of the drag below follows from this.
            int back = page == Menu::kPages - 1 ? page - 1 : page + 1;
            m.swipe(gap, back > page ? -220 : 220);
            m.settle();
            EXPECT_EQ(m.pager().current(), back) << "a swipe turns the page";
        }
    }
}

TEST(Menu, TheStoreButtonOpensThePanelWhoseButtonOpensTheStorePage) {
    MenuRun m;
    m.open();
    EXPECT_EQ(store::pageUrl(), std::string(build::kStoreUrl) + "?id=" + build::kPackageId);
    EXPECT_FALSE(m.run.find("panel.store")->activeSelf()) << "never shown by itself";

    m.run.tap("menu.store");
    EXPECT_TRUE(m.run.find("panel.store")->activeSelf());
    EXPECT_NE(m.run.topAt("level.1"), "level.1") << "the panel covers the menu";
    // Opening the panel, and closing it again below, must not send the player to the store; that
    // takes the panel's own button.
    EXPECT_TRUE(m.opened.empty());
    m.run.tap("store.close");
    EXPECT_FALSE(m.run.find("panel.store")->activeSelf());
    EXPECT_TRUE(m.opened.empty());

    m.run.tap("menu.store");
    m.run.tap("store.open");
    // The list is compared whole, so a second opening from the one press would fail as well.
    EXPECT_EQ(m.opened, std::vector<std::string>{store::pageUrl()});
    EXPECT_FALSE(m.run.find("panel.store")->activeSelf());
    EXPECT_EQ(m.run.engine().sceneName(), "SceneMenu");
}
