// The in-level header, driven end to end over a plain test level: outcome, leaving, hints,
// skips, rewarded videos, the notice, the rate screen and the modal panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>

#include "core/control_data.h"
#include "core/control_games.h"
#include "engine/settings.h"
#include "services/ads_manager.h"
#include "services/ads_provider.h"
#include "tests/harness/harness.h"
#include "ui/widgets.h"
#include "tests/harness/test_level.h"
#include "ui/control_audio.h"
#include "ui/game_header.h"

namespace {

using CG = ControlGames;

// A run whose advertising manager (one of the long-lived objects) drives a recording
// provider, with every level scene played by the test level, stub menu and rate screens,
// and a record of every scene built. The run uninstalls the provider when it ends. Scenes
// named in missing are left out of the build.
struct Game {
    // Declared ahead of run on purpose: members are destroyed in reverse order, so the provider is
    // still alive when the run ends and uninstalls it.
    ads::FakeAdsProvider fake;
    harness::Run run;
    std::vector<std::string> loads;
    std::vector<std::string> missing;

    // By the time a test gets its Game, the level's scene has been built once and its first frame
    // has run. That is why the load lists expected below begin with the starting scene, as in GS4
    // then GS5.
    explicit Game(int level = 4, std::vector<std::string> without = {}) : missing(std::move(without)) {
        // Installed before the first scene loads, because the header already makes banner calls
        // when it starts and those must reach the recording provider.
        ads::setProvider(&fake);
        for (int l = 1; l <= CG::LEVEL_AMOUNT; ++l) track(harness::sceneOfLevel(l), harness::buildTestLevel);
        auto stub = [](eng::Engine& e) { e.create("camera").add<eng::Camera>(); };
        track("SceneMenu", stub);
        track("SceneRate", stub);
        play(level);
    }
    // Wraps the builder so that building the scene also logs its name. A name in missing is
    // unregistered, not just passed over, so a builder registered earlier under that name cannot
    // answer for it.
    void track(const std::string& name, eng::SceneBuilder build) {
        if (std::find(missing.begin(), missing.end(), name) != missing.end()) {
            run.engine().unregisterScene(name);
            return;
        }
        // The engine calls this long after track has returned, so name and build are held by
        // value. It also holds this, so a Game must stay at the address where it was constructed.
        run.engine().registerScene(name, [this, name, build](eng::Engine& e) {
            loads.push_back(name);
            build(e);
        });
    }
    // Loads the level's scene (or another) and runs its first frame (the starts).
    void play(int level, const std::string& scene = "") {
        // The level number is set before the load because the starting header reads it for its
        // "Lv:" text. Number and scene may differ on purpose: play(2, "GS4") shows level 2 over
        // the scene of level 4.
        CG::mLevel = level;
        run.load(scene.empty() ? harness::sceneOfLevel(level) : scene);
        run.frames(1);
        // Set again after each load, so the next way out of the level finds an interstitial ready.
        // A count of 0 in a test then means that none was asked for, not that none was available.
        fake.interstitialLoaded = true;
    }
    GameHeader& header() { return run.comp<GameHeader>("GameHeader"); }
    // Looks at the whole parent chain: an object that is switched on under a hidden parent counts
    // as not shown.
    bool shown(const std::string& name) { return run.obj(name).activeInHierarchy(); }
    std::string text(const std::string& name) { return run.comp<eng::Text>(name).text; }
    float scale() { return run.engine().time().scale; }
    int status(int level) { return ControlData::getLevelStatus(level); }
    // Writes the stored entry directly, past ControlData, so a test can put a level in any state
    // without playing to it. status() reads the same entry back.
    void setStatus(int level, int s) { eng::settings().setInt("pbh" + std::to_string(level), s); }
    // The top-level object of what a press at the named object's place would reach.
    std::string panelAt(const std::string& name) {
        // Climbs from the object hit to its root, so a press that lands on a button or backdrop
        // inside a panel is reported as that panel. If nothing is hit, the result is an empty
        // name.
        eng::GameObject* hit = run.engine().hitTest(run.screenOf(name));
        while (hit && hit->parent()) hit = hit->parent();
        return hit ? hit->name : "";
    }
    // Lists the open panels in the fixed order below. Comparing the result with a single name
    // therefore also checks that the other seven are closed; the ad cover counts as a panel here.
    std::vector<std::string> panelsShown() {
        std::vector<std::string> out;
        for (const char* p : {"panel.hintQuestion", "panel.hint", "panel.hintShop", "panel.skipQuestion",
                              "panel.skipShop", "panel.pause", "panel.gameover", "panel.ads"})
            if (shown(p)) out.push_back(p);
        return out;
    }
};

using Names = std::vector<std::string>;

}  // namespace

// Hints are looked up by scene number, not level number; the two part ways later on, where level
// 27 plays scene 29. Scene 28 has no hint although both its neighbours do, and numbers out of
// range, -1 included, give a null pointer.
TEST(Header, HintTextsFollowTheSceneNumber) {
    EXPECT_STREQ(GameHeader::hintForScene(4), "Rang the doorbell.");
    EXPECT_STREQ(GameHeader::hintForScene(27), "Pumping balloons.");
    EXPECT_STREQ(GameHeader::hintForScene(29), "Touch the pieces to change positions.");
    EXPECT_STREQ(GameHeader::hintForScene(46), "P = Pink, R = Red, O = Orange.");
    for (int none : {0, 28, 47, 48, 51, 52, 100, -1})
        EXPECT_EQ(GameHeader::hintForScene(none), nullptr) << none;
}

TEST(Header, StartShowsTheLevelItsHintAndTheAllowances) {
    // A null hint means the level has none, and then the hint button is expected to be hidden as
    // well.
    struct Case { int level; int hints, skips; const char* hint; };
    for (const Case& c : std::vector<Case>{
             {1, 0, 0, "Move the car to the right."},
             {27, 3, 0, "Touch the pieces to change positions."},  // level 27 plays scene 29
             {46, 0, 12, nullptr},                                 // scene 47: no hint
             {47, 1, 1, nullptr},                                  // scene 100
             {52, 0, 0, nullptr},
         }) {
        SCOPED_TRACE(c.level);
        // Starts on level 1 only to have a running game. The allowances and the time scale are
        // changed next, and the second start, in play, is the one under test, since the header
        // reads them when it starts.
        Game g(1);
        // The slow scale an open panel would leave behind; the start has to put it back to 1.
        g.run.engine().time().scale = 0.02f;
        ControlData::mHintAmount = c.hints;
        ControlData::mSkipAmount = c.skips;
        g.play(c.level);
        EXPECT_EQ(g.scale(), 1);
        EXPECT_EQ(g.text("header.level"), "Lv: " + std::to_string(c.level));
        EXPECT_EQ(g.shown("header.hint"), c.hint != nullptr);
        EXPECT_EQ(g.text("hint.text"), c.hint ? c.hint : "") << "a scene without a hint keeps the authored text";
        // activeSelf reads the counter's own switch, whatever its parents do. Level 47 needs this:
        // it has one hint to count but no hint button on show.
        EXPECT_EQ(g.run.obj("header.hintCount").activeSelf(), c.hints > 0) << "no counter at 0";
        EXPECT_EQ(g.run.obj("header.skipCount").activeSelf(), c.skips > 0);
        if (c.hints > 0) {
            EXPECT_EQ(g.text("header.hintCount"), std::to_string(c.hints));
        }
        if (c.skips > 0) {
            EXPECT_EQ(g.text("header.skipCount"), std::to_string(c.skips));
        }
        EXPECT_FALSE(g.shown("header.notice"));
        EXPECT_TRUE(g.panelsShown().empty());
    }
}

// Level 2 hides the banner even with a highest level of 9. Elsewhere the highest level decides,
// not the one being played: level 1 shows the banner when mLvMax is 3 and makes no call when it is
// 1.
TEST(Header, StartAsksForTheBannerExceptOnLevelTwo) {
    struct Case { int level; int lvMax; Names calls; };
    for (const Case& c : std::vector<Case>{
             {2, 9, {"hideBanner"}},
             {3, 3, {"showBanner"}},
             {1, 3, {"showBanner"}},
             {1, 1, {}},  // early levels: the manager's own rule keeps it as it is
         }) {
        SCOPED_TRACE(c.level);
        Game g(5);
        ControlData::mLvMax = c.lvMax;
        // Drops the calls made while level 5 started, so the list compared below holds just those
        // of the start under test, in order and with nothing extra.
        g.fake.calls.clear();
        g.play(c.level);
        EXPECT_EQ(g.fake.calls, c.calls);
    }
}

TEST(Header, AWinIsSettledHalfASecondLaterAndNextGoesOn) {
    Game g(4);
    g.run.tap("level.win");
    EXPECT_EQ(CG::inStatus, CG::GAMES_WIN);
    // The outcome is due 0.5 s after the win. The checks sit on both sides of it, at 0.45 s and
    // 0.55 s, and until then neither the panel nor the next level's unlocking may appear.
    g.run.seconds(0.45f);
    EXPECT_FALSE(g.shown("panel.gameover"));
    EXPECT_EQ(g.status(5), CG::LEVEL_LOCK);
    g.run.seconds(0.1f);
    EXPECT_EQ(g.panelsShown(), Names{"panel.gameover"});
    EXPECT_EQ(g.status(4), CG::LEVEL_WIN_PERFECT);
    EXPECT_EQ(g.status(5), CG::LEVEL_PLAY);
    EXPECT_GE(g.run.engine().findAll<eng::ParticleBurst>().size(), 1u) << "the win bursts";
    EXPECT_TRUE(g.header().outcomeHandled());

    // Forgets the sounds of the win, so anything heard from here on would come from the next
    // button.
    g.run.audio().clear();
    g.run.tap("gameover.next");
    EXPECT_TRUE(g.run.audio().audiblePlays().empty()) << "next plays no click";
    // The level number moves on at the press, while the scene follows 0.2 s later: nothing has
    // loaded at 0.15 s, and GS5 has at 0.25 s. In between, the ad cover is up.
    EXPECT_EQ(CG::mLevel, 5);
    EXPECT_EQ(g.fake.count("showInterstitial"), 1);
    EXPECT_TRUE(g.shown("panel.ads"));
    g.run.seconds(0.15f);
    EXPECT_EQ(g.loads, (Names{"GS4"}));
    g.run.seconds(0.1f);
    EXPECT_EQ(g.loads, (Names{"GS4", "GS5"}));
    // The new scene's header writes its texts when it starts, which takes one frame after the
    // load.
    g.run.frames(1);
    EXPECT_EQ(g.text("header.level"), "Lv: 5");
    EXPECT_TRUE(g.panelsShown().empty());
}

TEST(Header, NextOnTheLastLevelPlaysItAgain) {
    const int last = CG::LEVEL_AMOUNT;
    Game g(last);
    // Calls the handler directly, without a win first. The level number stops at LEVEL_AMOUNT, so
    // the same scene is loaded a second time instead of a level that does not exist.
    g.header().btnNext();
    g.run.seconds(0.25f);
    EXPECT_EQ(CG::mLevel, last);
    EXPECT_EQ(g.loads, (Names{harness::sceneOfLevel(last), harness::sceneOfLevel(last)}));
}

TEST(Header, ALossReplaysTheLevelThreeSecondsLater) {
    Game g(9);
    // Kept to tell the two headers apart: a different id after the replay proves that the scene
    // was really rebuilt and not just reset in place.
    uint64_t first = g.run.obj("GameHeader").id();
    EXPECT_FALSE(g.shown("header.lost"));
    g.run.audio().clear();
    g.run.tap("level.lose");
    EXPECT_TRUE(g.shown("header.lost")) << "the try-again look, at once";
    EXPECT_EQ(g.run.topAt("header.back"), "header.back") << "the bar stays at hand";
    EXPECT_TRUE(g.run.audio().audiblePlays().empty()) << "the look is silent";
    g.run.seconds(1.5f);
    // The lost status stays set for the whole wait, so a header that reacted to it on each frame
    // would keep queuing calls. The same number pending at 1.5 s and at 2.9 s shows that it
    // reacted once.
    size_t pending = g.run.engine().pendingCalls();
    g.run.seconds(1.4f);
    EXPECT_EQ(g.run.engine().pendingCalls(), pending) << "the loss is handled once";
    EXPECT_TRUE(g.panelsShown().empty());
    // Now 3.05 s after the loss: the replay has just begun and put up the cover. Its load follows
    // the usual 0.2 s later, at about 3.2 s, which the next wait passes.
    g.run.seconds(0.15f);
    EXPECT_EQ(g.panelsShown(), Names{"panel.ads"});
    EXPECT_EQ(g.fake.count("showInterstitial"), 0) << "no interstitial between a loss and its replay";
    g.run.seconds(0.25f);
    EXPECT_EQ(g.loads, (Names{"GS9", "GS9"}));
    EXPECT_NE(g.run.obj("GameHeader").id(), first);
    EXPECT_EQ(CG::inStatus, CG::GAMES_PLAY);
    EXPECT_EQ(g.status(9), CG::LEVEL_LOCK) << "a loss records nothing";
}

TEST(Header, ALostLevelsReplayPressedAtOnceComesWithoutAnInterstitialButBackKeepsIt) {
    // The number is how many interstitials the press may show: none for a replay after a loss, one
    // for going back to the menu.
    for (auto [tap, ads] : std::vector<std::pair<std::string, int>>{{"header.replay", 0}, {"header.back", 1}}) {
        SCOPED_TRACE(tap);
        Game g(9);
        g.run.tap("level.lose");
        // Well short of the automatic replay at 3 s. The second load, seen 0.8 s after the loss,
        // can only come from the button.
        g.run.seconds(0.5f);
        g.run.tap(tap);
        g.run.seconds(0.3f);
        EXPECT_EQ(g.fake.count("showInterstitial"), ads);
        EXPECT_EQ(g.loads.size(), 2u);
    }
}

TEST(Header, BackAndReplayShowAnAdAndLeaveAfterAFifthOfASecond) {
    // The last tap is the one that leaves; a tap before it just opens the pause panel. Level 27 is
    // used because its scene is GS29, so a replay that took the level number for the scene number
    // would fail.
    struct Case { Names taps; const char* scene; };
    for (const Case& c : std::vector<Case>{
             {{"header.back"}, "SceneMenu"},
             {{"header.replay"}, "GS29"},
             {{"header.pause", "pause.back"}, "SceneMenu"},
             {{"header.pause", "pause.replay"}, "GS29"},
         }) {
        SCOPED_TRACE(c.taps.back());
        Game g(27);
        for (auto& t : c.taps) g.run.tap(t);
        // Time is back to normal at the press, also on the rows that leave from the pause panel,
        // where it stood at 0.02.
        EXPECT_EQ(g.scale(), 1);
        EXPECT_EQ(g.fake.count("showInterstitial"), 1);
        EXPECT_TRUE(g.shown("panel.ads"));
        EXPECT_EQ(g.run.topAt("header.pause"), "panel.ads") << "the cover takes every press";
        g.run.seconds(0.15f);
        EXPECT_EQ(g.loads.size(), 1u);
        g.run.seconds(0.1f);
        EXPECT_EQ(g.loads, (Names{"GS29", c.scene}));
    }
}

// Every way out of a level onto a scene that cannot be loaded. The player stays where they
// were (on the panel they pressed in, no ad cover, the time scale as it was), the level
// number is the one on screen, one line says so, nothing is stored and no interstitial
// shows; a win afterwards is recorded for the level on screen.
TEST(Header, AWayOutOntoASceneThatCannotLoadLeavesThePlayerWhereTheyWere) {
    // Each row has two steps, with the state recorded between them. What before does, such as
    // storing a win, belongs to the baseline; what press does must leave no trace except the
    // notice line.
    struct Case {
        const char* way;
        int level;                           // on screen
        Names missing;
        std::function<void(Game&)> before;   // up to the press
        std::function<void(Game&)> press;
        Names panels;                        // open afterwards
        float scale;
        const char* line;
        int skips;                           // the stored allowance afterwards
    };
    // Waits 0.6 s, past the half second after which a win is settled, so the result is stored and
    // the game-over panel is open on return.
    auto win = [](Game& g) {
        g.run.tap("level.win");
        g.run.seconds(0.6f);
    };
    // Returns a function that keeps its own copy of the names, since it runs after this call has
    // ended.
    auto tap = [](std::vector<std::string> names) {
        return [names](Game& g) { for (auto& n : names) g.run.tap(n); };
    };
    auto nothing = [](Game&) {};
    const char* level5 = "Level 5 could not be opened.";
    const char* menu = "The menu could not be opened.";
    // On the skip rows the question panel stays open, so the scale remains 0.02 and the skip is
    // kept. The rewarded row begins with no skips: the video grants one, the way out is refused,
    // and the player is left holding it with the question panel open.
    for (const Case& c : std::vector<Case>{
             {"next", 4, {"GS5"}, win, tap({"gameover.next"}), {"panel.gameover"}, 1, level5, 0},
             {"skip", 4, {"GS5"}, [](Game&) { ControlData::mSkipAmount = 1; }, tap({"header.skip", "skipQuestion.skip"}),
              {"panel.skipQuestion"}, 0.02f, level5, 1},
             {"rewarded skip", 4, {"GS5"}, tap({"header.skip"}),
              [](Game& g) {
                  g.fake.rewardedLoaded = true;
                  g.run.tap("skipShop.video");
                  // Stands in for the end of the video: the flag says that a reward was earned,
                  // and the header picks it up in the next frame.
                  AdsManager::isRewardsAds = true;
                  g.run.frames(1);
              },
              {"panel.skipQuestion"}, 0.02f, level5, 1},
             {"back", 4, {"SceneMenu"}, nothing, tap({"header.back"}), {}, 1, menu, 0},
             {"back from pause", 4, {"SceneMenu"}, tap({"header.pause"}), tap({"pause.back"}), {"panel.pause"}, 0.02f,
              menu, 0},
             {"back after a win", 4, {"SceneMenu"}, win, tap({"gameover.back"}), {"panel.gameover"}, 1, menu, 0},
             // The level on screen plays a scene of another level, and its own is missing.
             {"replay", 2, {"GS2"}, [](Game& g) { g.play(2, "GS4"); }, tap({"header.replay"}), {}, 1,
              "Level 2 could not be opened.", 0},
             {"replay after a loss", 2, {"GS2"}, [](Game& g) { g.play(2, "GS4"); },
              [](Game& g) {
                  // No button here: the loss starts the replay by itself after 3 s, and that
                  // automatic way out must be refused just like a pressed one.
                  g.run.tap("level.lose");
                  g.run.seconds(3.f);
              },
              {}, 1, "Level 2 could not be opened.", 0},
         }) {
        SCOPED_TRACE(c.way);
        Game g(4, c.missing);
        c.before(g);
        // Taken after before has run, because the two replay rows have by then loaded GS4 a second
        // time under the number of level 2.
        std::string scene = g.run.engine().sceneName();
        std::vector<int> statuses;
        for (int l = 1; l <= CG::LEVEL_AMOUNT; ++l) statuses.push_back(g.status(l));
        size_t loads = g.loads.size();

        c.press(g);
        // Longer than the 0.2 s between a press and its load, so a load that had been scheduled in
        // spite of the missing scene would show up in the checks below.
        g.run.seconds(0.3f);
        EXPECT_EQ(g.run.engine().sceneName(), scene);
        EXPECT_EQ(g.loads.size(), loads);
        EXPECT_EQ(CG::mLevel, c.level);
        EXPECT_EQ(g.text("header.level"), "Lv: " + std::to_string(c.level));
        EXPECT_EQ(g.panelsShown(), c.panels);
        EXPECT_FLOAT_EQ(g.scale(), c.scale);
        EXPECT_TRUE(g.shown("header.notice"));
        EXPECT_EQ(g.text("header.notice"), c.line);
        EXPECT_EQ(g.fake.count("showInterstitial"), 0);
        for (int l = 1; l <= CG::LEVEL_AMOUNT; ++l) EXPECT_EQ(g.status(l), statuses[size_t(l - 1)]) << "level " << l;
        // The fallback is 0, so a 1 on the skip rows can only come from a stored value: the
        // unspent skip is in the settings and not just in memory.
        EXPECT_EQ(eng::settings().getInt("mus", 0), c.skips);
        EXPECT_EQ(g.text("header.skipCount"), c.skips > 0 ? std::to_string(c.skips) : g.text("header.skipCount"));
        g.run.seconds(3.f);
        EXPECT_FALSE(g.shown("header.notice")) << "the line goes after 3 s";

        // Playing on counts for the level on screen (a lost level takes no second outcome:
        // its way on is back or replay).
        if (CG::inStatus == CG::GAMES_LOSE) continue;
        // A win that is already settled cannot be won again in the same scene, so these rows
        // replay the level first. The others close whatever is open, which also works with no
        // panel up, and play on in place.
        if (g.shown("panel.gameover")) {
            g.run.tap("gameover.replay");
            g.run.seconds(0.3f);
        } else {
            g.header().btnClose();
            g.run.seconds(widgets::kShieldSeconds);   // the press shield's moment after a close
        }
        if (CG::inStatus == CG::GAMES_PLAY) win(g);
        // Had the number moved on with the refused press, a win on level 4 would be stored for
        // level 5 and open level 6. Expected instead are 4 won, 5 open and 6 still locked. The
        // replay row checks the same for level 2 on the scene of level 4.
        EXPECT_EQ(g.status(c.level), CG::LEVEL_WIN_PERFECT);
        EXPECT_EQ(g.status(c.level + 1), CG::LEVEL_PLAY);
        EXPECT_EQ(g.status(c.level + 2), CG::LEVEL_LOCK);
    }
}

// The scene is there at the press and gone when the load is due: the cover goes and the
// level number and the time scale are put back.
TEST(Header, ALoadThatFailsWhenDuePutsBackTheLevelAndTheTimeScale) {
    {
        Game g(4);
        g.run.tap("level.win");
        g.run.seconds(0.6f);
        g.run.tap("gameover.next");
        EXPECT_EQ(CG::mLevel, 5);
        EXPECT_TRUE(g.shown("panel.ads"));
        // Removed only after the press, so the check made at the press has passed, the number
        // already reads 5 and the cover is up. The failure comes when the load falls due, and all
        // of that has to be undone.
        g.run.engine().unregisterScene("GS5");
        g.run.seconds(0.3f);
        EXPECT_EQ(g.run.engine().sceneName(), "GS4");
        EXPECT_EQ(CG::mLevel, 4);
        EXPECT_EQ(g.panelsShown(), Names{"panel.gameover"});
        EXPECT_EQ(g.text("header.notice"), "Level 5 could not be opened.");
    }
    {
        Game g(4);
        g.run.tap("header.pause");
        g.run.tap("pause.replay");
        // The press has already set time back to 1. When the load fails, the pause it was pressed
        // in must return whole: panel, slow scale and paused status.
        EXPECT_EQ(g.scale(), 1);
        g.run.engine().unregisterScene("GS4");
        g.run.seconds(0.3f);
        EXPECT_EQ(g.panelsShown(), Names{"panel.pause"});
        EXPECT_FLOAT_EQ(g.scale(), 0.02f);
        EXPECT_EQ(CG::inStatus, CG::GAMES_PAUSE);
        EXPECT_EQ(g.text("header.notice"), "Level 4 could not be opened.");
    }
}

TEST(Header, WithoutARateScreenNextGoesOnToTheLevel) {
    Game g(4, {"SceneRate"});
    // Makes the coming press the fourth, the first on which the rate screen is due. With that
    // scene absent, the press must still lead to level 5.
    ControlData::numRate = 3;
    g.run.tap("level.win");
    g.run.seconds(0.6f);
    g.run.tap("gameover.next");
    g.run.seconds(0.3f);
    EXPECT_EQ(g.loads, (Names{"GS4", "GS5"}));
    EXPECT_EQ(CG::mLevel, 5);
}

TEST(Header, PauseSlowsTimeAndCloseResumesWhateverTheStatus) {
    Game g(4);
    g.run.tap("header.pause");
    EXPECT_EQ(g.panelsShown(), Names{"panel.pause"});
    EXPECT_EQ(g.scale(), 0.02f);
    EXPECT_EQ(CG::inStatus, CG::GAMES_PAUSE);
    g.run.tap("pause.resume");
    EXPECT_TRUE(g.panelsShown().empty());
    EXPECT_EQ(g.scale(), 1);
    EXPECT_EQ(CG::inStatus, CG::GAMES_PLAY);
}

TEST(Header, TheHintPanelsFollowTheAllowanceAndTheLevelStatus) {
    // The level's status is looked at before the allowance. If a hint was already revealed, the
    // text opens directly and costs nothing, so 5 hints stay 5; otherwise a hint in hand leads to
    // the question, and none to the shop.
    struct Case { int levelStatus; int hints; const char* panel; int hintsAfterOpen; };
    for (const Case& c : std::vector<Case>{
             {CG::LEVEL_PLAY, 0, "panel.hintShop", 0},
             {CG::LEVEL_SKIP, 2, "panel.hintQuestion", 2},
             {CG::LEVEL_HINT, 0, "panel.hint", 0},            // shown again free
             {CG::LEVEL_SKIP_AND_HINT, 5, "panel.hint", 5},
             {CG::LEVEL_WIN_HINTS, 0, "panel.hint", 0},
             {CG::LEVEL_WIN_PERFECT, 1, "panel.hintQuestion", 1},
         }) {
        SCOPED_TRACE(c.panel + std::string(" status ") + std::to_string(c.levelStatus));
        Game g(4);
        // Set after the level has started, so the button has to look the status up when pressed
        // and not rely on what it was at the start.
        g.setStatus(4, c.levelStatus);
        ControlData::mHintAmount = c.hints;
        g.run.tap("header.hint");
        EXPECT_EQ(g.panelsShown(), Names{c.panel});
        EXPECT_EQ(ControlData::mHintAmount, c.hintsAfterOpen);
        EXPECT_EQ(g.scale(), 0.02f);
        EXPECT_EQ(CG::inStatus, CG::GAMES_PAUSE);
        EXPECT_TRUE(g.header().hintOfferedLast());
        EXPECT_EQ(g.text("hint.text"), "Rang the doorbell.");
        // Cuts off the six characters of "panel." to get the close button's name: "panel.hintShop"
        // becomes "hintShop.close".
        g.run.tap(std::string(c.panel).substr(6) + ".close");
        EXPECT_TRUE(g.panelsShown().empty());
        EXPECT_EQ(CG::inStatus, CG::GAMES_PLAY);
        EXPECT_EQ(g.scale(), 1);
    }
}

TEST(Header, RevealingAHintSpendsOneAndRecordsIt) {
    // The hint is added to what the level already was and does not replace it: a skipped level
    // becomes skipped with hint, and a perfect win becomes a win with hints.
    struct Case { int before, after; };
    for (const Case& c : std::vector<Case>{
             {CG::LEVEL_PLAY, CG::LEVEL_HINT},
             {CG::LEVEL_SKIP, CG::LEVEL_SKIP_AND_HINT},
             {CG::LEVEL_WIN_PERFECT, CG::LEVEL_WIN_HINTS},
         }) {
        SCOPED_TRACE(c.before);
        Game g(4);
        g.setStatus(4, c.before);
        ControlData::mHintAmount = 2;
        // Starts the level again with 2 hints in hand, because the counter's number is set when
        // the header starts; after the reveal it has to read 1.
        g.play(4);
        g.run.tap("header.hint");
        g.run.tap("hintQuestion.reveal");
        EXPECT_EQ(g.panelsShown(), Names{"panel.hint"});
        EXPECT_EQ(ControlData::mHintAmount, 1);
        // The fallback of -1 cannot be mistaken for a real count, so an allowance that was never
        // stored fails the check.
        EXPECT_EQ(eng::settings().getInt("mua", -1), 1);
        EXPECT_EQ(g.status(4), c.after);
        EXPECT_EQ(g.text("header.hintCount"), "1") << "the badge follows the allowance";
        g.run.tap("hint.ok");
        // Presses are swallowed for this long after a panel closes. Without the wait, the next tap
        // would be lost and the hint would seem not to open.
        g.run.seconds(widgets::kShieldSeconds);   // the press shield's moment after a close
        g.run.tap("header.hint");
        EXPECT_EQ(g.panelsShown(), Names{"panel.hint"}) << "now free";
        EXPECT_EQ(ControlData::mHintAmount, 1);
    }
}

TEST(Header, TheSkipPanelsFollowTheAllowance) {
    for (int skips : {0, 1}) {
        Game g(4);
        ControlData::mSkipAmount = skips;
        g.run.tap("header.skip");
        EXPECT_EQ(g.panelsShown(), Names{skips > 0 ? "panel.skipQuestion" : "panel.skipShop"});
        EXPECT_EQ(g.scale(), 0.02f);
        EXPECT_EQ(CG::inStatus, CG::GAMES_PAUSE);
        // This flag tells the header which offer a finished video belongs to, so opening a skip
        // panel has to clear it, or the reward would be paid as a hint.
        EXPECT_FALSE(g.header().hintOfferedLast());
        g.run.tap(skips > 0 ? "skipQuestion.close" : "skipShop.close");
        EXPECT_EQ(CG::inStatus, CG::GAMES_PLAY);
    }
}

TEST(Header, SkippingRecordsTheSkipAndLoadsTheNextLevel) {
    struct Case { int level; int next; std::string scene; };
    const int last = CG::LEVEL_AMOUNT;
    // Besides the plain case, 26 to 27 crosses the point where scene numbers differ from level
    // numbers (GS29), and the last level has nowhere to go and loads itself again.
    for (const Case& c : std::vector<Case>{{4, 5, "GS5"}, {26, 27, "GS29"}, {last, last, harness::sceneOfLevel(last)}}) {
        SCOPED_TRACE(c.level);
        Game g(c.level);
        ControlData::mSkipAmount = 2;
        g.run.tap("header.skip");
        g.run.tap("skipQuestion.skip");
        EXPECT_EQ(g.scale(), 1);
        EXPECT_EQ(ControlData::mSkipAmount, 1);
        EXPECT_EQ(eng::settings().getInt("mus", -1), 1);
        EXPECT_EQ(g.status(c.level), CG::LEVEL_SKIP);
        EXPECT_EQ(CG::mLevel, c.next);
        // On the last level the next level is the same one, so its status must stay skipped and
        // not be turned back into plain play.
        EXPECT_EQ(g.status(c.next), c.level == last ? CG::LEVEL_SKIP : CG::LEVEL_PLAY);
        // Checked with no wait after the tap: a skip loads at once, without the 0.2 s that the
        // other ways out take.
        EXPECT_EQ(g.loads, (Names{harness::sceneOfLevel(c.level), c.scene}));
        EXPECT_EQ(g.fake.count("showInterstitial"), 0) << "a skip shows no interstitial";
    }
}

TEST(Header, ARewardedVideoGrantsWhatItsOfferPromisedAndSpendsItAtOnce) {
    {
        SCOPED_TRACE("hint");
        Game g(4);
        g.run.tap("header.hint");
        ASSERT_EQ(g.panelsShown(), Names{"panel.hintShop"});
        g.fake.rewardedLoaded = true;
        g.run.tap("hintShop.video");
        EXPECT_EQ(g.fake.count("showRewarded"), 1);
        AdsManager::isRewardsAds = true;
        // One frame is enough for the header to see the flag, clear it and pay out. Clearing it
        // matters, since a flag left set would pay again in the next frame.
        g.run.frames(1);
        EXPECT_FALSE(AdsManager::isRewardsAds);
        EXPECT_EQ(g.panelsShown(), Names{"panel.hint"});
        // The granted hint is used up in the same step, 0 to 1 and back to 0, so what shows that
        // it arrived is the open hint and the level's status.
        EXPECT_EQ(ControlData::mHintAmount, 0);
        EXPECT_EQ(eng::settings().getInt("mua", -1), 0);
        EXPECT_EQ(g.status(4), CG::LEVEL_HINT);
    }
    {
        SCOPED_TRACE("skip");
        Game g(4);
        g.run.tap("header.skip");
        ASSERT_EQ(g.panelsShown(), Names{"panel.skipShop"});
        g.fake.rewardedLoaded = true;
        g.run.tap("skipShop.video");
        EXPECT_EQ(g.fake.count("showRewarded"), 1);
        AdsManager::isRewardsAds = true;
        g.run.frames(1);
        EXPECT_EQ(ControlData::mSkipAmount, 0);
        EXPECT_EQ(g.status(4), CG::LEVEL_SKIP);
        EXPECT_EQ(CG::mLevel, 5);
        EXPECT_EQ(g.loads, (Names{"GS4", "GS5"}));
        EXPECT_EQ(g.scale(), 1);
    }
}

// A hint count below zero in the file (-5, or the lowest number there is) reads as none:
// the video's reward is a hint that shows, and the file says 0 from then on.
TEST(Header, AfterANegativeHintCountIsReadTheVideoStillGrantsItsHint) {
    // Were the count taken as stored, the reward would lift -5 only to -4, which still leaves no
    // hint to spend. Read as 0, it becomes 1 and the hint can be shown.
    for (int stored : {-5, INT_MIN}) {
        SCOPED_TRACE(stored);
        Game g(4);
        eng::settings().setInt("mua", stored);  // as a file holding it would have it ...
        eng::settings().save();
        eng::settings().open(g.run.dataDir());  // ... when the game starts over it
        ControlData::getHintAmount();           // as the menu does
        EXPECT_EQ(ControlData::mHintAmount, 0);
        g.run.tap("header.hint");
        ASSERT_EQ(g.panelsShown(), Names{"panel.hintShop"});
        g.fake.rewardedLoaded = true;
        g.run.tap("hintShop.video");
        AdsManager::isRewardsAds = true;
        g.run.frames(1);
        EXPECT_EQ(g.panelsShown(), Names{"panel.hint"});
        EXPECT_EQ(g.status(4), CG::LEVEL_HINT);
        // A second settings object opened on the same directory reads what was written to disk,
        // not what the running game holds in memory.
        eng::Settings fresh;
        fresh.open(g.run.dataDir());
        EXPECT_EQ(fresh.getInt("mua", -1), 0);
    }
}

TEST(Header, WithNoVideoReadyTheNoticeShowsForOneRealSecond) {
    Game g(4);
    g.run.tap("header.skip");
    ASSERT_EQ(g.scale(), 0.02f);
    g.run.tap("skipShop.video");
    EXPECT_EQ(g.fake.count("showRewarded"), 0);
    EXPECT_TRUE(g.shown("header.notice"));
    EXPECT_EQ(g.text("header.notice"), "The video ads is not available.");
    // The skip shop keeps time at 0.02, where one second of game time would take 50 real ones. The
    // line being gone at 1.05 s shows that it is timed in real seconds.
    g.run.seconds(0.95f);
    EXPECT_TRUE(g.shown("header.notice"));
    g.run.seconds(0.1f);
    EXPECT_FALSE(g.shown("header.notice"));
    EXPECT_EQ(g.scale(), 0.02f) << "the panel is still open";
}

TEST(Header, TheRateScreenComesOnThe4th10th19thAnd31stNext) {
    for (int rated : {0, 1}) {
        SCOPED_TRACE(rated);
        Game g(1);
        // Stored as rated, the player never gets the rate screen in the same 32 presses.
        if (rated) eng::settings().setInt("pbk", 1);
        std::vector<int> rateAt;
        for (int n = 1; n <= 32; ++n) {
            // The level is loaded anew for each press, since after a rate screen there is no
            // header to press. This adds a load of its own, so the count is taken only afterwards.
            g.play(CG::mLevel);
            size_t before = g.loads.size();
            g.header().btnNext();
            g.run.seconds(0.25f);
            ASSERT_EQ(g.loads.size(), before + 1);
            if (g.loads.back() == "SceneRate") rateAt.push_back(n);
        }
        EXPECT_EQ(rateAt, rated ? std::vector<int>{} : (std::vector<int>{4, 10, 19, 31}));
        // 32 presses from level 1 end on 33: the four visits to the rate screen do not cost a
        // level.
        EXPECT_EQ(CG::mLevel, 33);
    }
}

TEST(Header, AfterAWinPauseAndSkipAreClosedButTheHintStillOpens) {
    Game g(4);
    ControlData::mSkipAmount = 1;
    g.run.tap("level.win");
    g.run.frames(1);
    g.run.tap("header.pause");
    g.run.tap("header.skip");
    EXPECT_TRUE(g.panelsShown().empty());
    EXPECT_EQ(g.scale(), 1);
    g.run.tap("header.hint");
    EXPECT_EQ(g.panelsShown(), Names{"panel.hintShop"});
    // The hint panel opens over a win that is not settled yet. The win status must survive the
    // opening, but closing sets play all the same; the pending win still arrives because it no
    // longer depends on the status.
    EXPECT_EQ(CG::inStatus, CG::GAMES_WIN) << "only play turns into a pause";
    g.run.tap("hintShop.close");
    EXPECT_EQ(CG::inStatus, CG::GAMES_PLAY);
    g.run.seconds(0.5f);
    EXPECT_EQ(g.panelsShown(), Names{"panel.gameover"}) << "the win still comes";
    // The win already settled is not settled again.
    g.header().btnClose();
    // Reports a second win in the same scene. Since the header has already handled an outcome, no
    // new sendWin call may be waiting a frame later.
    CG::mGames->sendGameWin();
    g.run.frames(1);
    EXPECT_FALSE(g.header().isInvoking("sendWin"));
}

TEST(Header, AnOpenPanelTakesEveryPress) {
    struct Case { Names taps; const char* panel; };
    for (const Case& c : std::vector<Case>{
             {{"header.pause"}, "panel.pause"},
             {{"header.hint"}, "panel.hintShop"},
             {{"header.skip"}, "panel.skipShop"},
             {{"level.win"}, "panel.gameover"},
         }) {
        SCOPED_TRACE(c.panel);
        Game g(4);
        for (auto& t : c.taps) g.run.tap(t);
        // Needed by the win row, whose panel comes half a second after the tap; the other panels
        // are already open and simply stay.
        g.run.seconds(0.6f);
        ASSERT_TRUE(g.shown(c.panel));
        for (const char* under : {"level.lose", "header.pause", "header.hint", "header.back"})
            EXPECT_EQ(g.panelAt(under), c.panel) << under;
        g.run.tapAt(g.run.screenOf("level.lose"));
        // The win row counts 1 because its own tap on level.win went to the level before the panel
        // opened. A second press getting through would make it 2.
        EXPECT_EQ(harness::testLevelPresses(), c.taps[0] == "level.win" ? 1 : 0)
            << "the press never reached the level";
    }
}

TEST(Header, OpeningAPanelRemovesTheTouchMarks) {
    for (const char* button : {"header.pause", "header.hint", "header.skip"}) {
        SCOPED_TRACE(button);
        Game g(4);
        for (int i = 0; i < 3; ++i) g.run.engine().create("mark").tag = "touch";  // marks that would linger
        g.run.tap(button);
        // Checked right after the tap: the marks go when the panel opens, not over the following
        // frames.
        EXPECT_TRUE(g.run.engine().findAllWithTag("touch").empty());
    }
}

TEST(Header, TheSwitchesFollowTheAudioPlayerInTheBarAndThePausePanel) {
    Game g(4);
    auto sprite = [&](const char* n) { return g.run.comp<eng::Image>(n).sprite; };
    g.run.tap("header.music");
    EXPECT_EQ(ControlAudio::inMusic, 0);
    EXPECT_EQ(sprite("header.music"), "ui/btnMusicOff");
    g.run.tap("header.pause");
    EXPECT_EQ(sprite("pause.music"), "ui/btnMusicOff");
    g.run.tap("pause.music");
    g.run.tap("pause.sound");
    EXPECT_EQ(ControlAudio::inMusic, 1);
    EXPECT_EQ(ControlAudio::inSound, 0);
    // Both places show the same player state, so a switch flipped in the pause panel has to redraw
    // the bar's button too, though it is covered at that moment.
    EXPECT_EQ(sprite("header.music"), "ui/btnMusic") << "the bar follows at once, under the panel";
    EXPECT_EQ(sprite("header.sound"), "ui/btnSoundOff");
    g.run.tap("pause.close");
    EXPECT_EQ(sprite("header.music"), "ui/btnMusic");
    EXPECT_EQ(sprite("header.sound"), "ui/btnSoundOff");
    // Empties the record so that the last check hears just the tap on header.sound. The sound is
    // off before that tap, so a click can be heard only if the switch turns it on before the click
    // plays.
    g.run.audio().clear();
    g.run.seconds(widgets::kShieldSeconds);   // the press shield's moment after a close
    g.run.tap("header.sound");
    EXPECT_EQ(sprite("header.sound"), "ui/btnSound");
    EXPECT_EQ(g.run.audio().audiblePlays(), Names{"click"}) << "the click sounds once the sound is back on";
}
