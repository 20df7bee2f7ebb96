// Levels 43 and 45, colours in order (scenes 44 and 46, one script): a wrong press shows
// "Wrong" for the level's time and starts the order over, the question card wins only once
// the order is pressed, and a solved level takes no more presses.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/control_games.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

struct Order {
    const char* name;
    const level::Definition& def;
    std::vector<std::string> right;   // the buttons in the order the picture asks for
    std::string tempting;             // what a careless reader presses first (wrong at steps 1 and 2)
    float wrongSeconds;
};

const std::vector<Order>& orders() {
    static const std::vector<Order> list = {
        {"GS44, the ink and not the word", levels::gs44,
         {"button.yellow", "button.red", "button.blue", "button.green"}, "button.blue", 1.0f},
        {"GS46, P for pink and not purple", levels::gs46,
         {"button.pink", "button.orange", "button.red", "button.pink"}, "button.purple", 0.3f},
    };
    return list;
}

struct Level {
    harness::LevelRun run;
    explicit Level(const Order& o) : run(o.def) {}
    eng::Text& question() { return run.comp<eng::Text>("btn.win/question"); }
    int clicks() {
        auto p = run.audio().audiblePlays();
        return int(std::count(p.begin(), p.end(), "click"));
    }
};

}  // namespace

TEST(ColourOrder, AWrongPressSaysWrongForItsTimeAndStartsTheOrderOver) {
    for (const Order& o : orders()) {
        SCOPED_TRACE(o.name);
        Level l(o);
        EXPECT_EQ(l.question().text, "?");
        EXPECT_EQ(l.question().fontSize, 60);
        l.run.tap(o.right[0]);
        EXPECT_EQ(l.clicks(), 1);
        l.run.tap(o.tempting);
        EXPECT_EQ(l.clicks(), 1) << "a wrong press makes no sound";
        EXPECT_EQ(l.question().text, "Wrong");
        EXPECT_EQ(l.question().fontSize, 24);
        l.run.seconds(o.wrongSeconds - 0.05f);
        EXPECT_EQ(l.question().text, "Wrong");
        l.run.seconds(0.1f);
        EXPECT_EQ(l.question().text, "?");
        EXPECT_EQ(l.question().fontSize, 60);

        l.run.tap(o.right[1]);   // the order starts again from its first step
        EXPECT_EQ(l.question().text, "Wrong");
        l.run.seconds(o.wrongSeconds + 0.1f);
        for (const std::string& b : o.right) l.run.tap(b);
        EXPECT_EQ(l.run.comp<eng::Image>("btn.win/solved").color.a, 1);
        EXPECT_EQ(l.question().color.a, 0);
    }
}

TEST(ColourOrder, TheCardWinsOnlyOnceSolvedAndASolvedLevelTakesNoPresses) {
    for (const Order& o : orders()) {
        SCOPED_TRACE(o.name);
        Level l(o);
        for (size_t i = 0; i + 1 < o.right.size(); ++i) l.run.tap(o.right[i]);
        l.run.tap(level::kWin);
        l.run.seconds(0.2f);
        EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY) << "one step short";
        l.run.tap(o.right.back());
        int clicks = l.clicks();
        l.run.tap(o.tempting);
        l.run.tap(o.right[0]);
        EXPECT_EQ(l.clicks(), clicks) << "no sound once solved";
        EXPECT_EQ(l.question().text, "?") << "and no Wrong";
        l.run.tap(level::kWin);
        EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
    }
}

TEST(ColourOrder, WrongPressesInARowAreResetByTheFirstOnesCall) {
    Level l(orders()[0]);
    for (int i = 0; i < 3; ++i) {
        l.run.tap("button.green");
        l.run.seconds(0.3f);
    }
    // The first press was about 0.95 s ago (three taps of two frames and 0.9 s of waiting).
    EXPECT_EQ(l.question().text, "Wrong");
    l.run.seconds(0.1f);
    EXPECT_EQ(l.question().text, "?") << "one second after the first wrong press";
    EXPECT_EQ(l.question().fontSize, 60);
    for (const std::string& b : orders()[0].right) l.run.tap(b);
    EXPECT_EQ(l.question().color.a, 0) << "the counter went back to 0 at each wrong press";
}
