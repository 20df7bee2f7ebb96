// Level 21, the emoji chain: each face of the chain looks at the next once tapped, a tap off
// the chain ends the attempt, a chain begun in the middle runs out, and only the whole chain
// and one more tap on its last face win.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/control_games.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

// Tap order by face number: 5 starts the chain and 0 ends it. The tests also write 0 and 5 out as
// literals, so a new order has to be carried into them too.
const std::vector<int> kChain = {5, 2, 7, 3, 6, 1, 4, 0};

struct Gs21 {
    harness::LevelRun run{levels::gs21};
    static std::string face(int i) { return "face." + std::to_string(i); }
    std::string sprite(int i) { return run.obj(face(i)).get<eng::Image>()->sprite; }
    eng::Vec2 pupils(int i) { return run.obj(face(i)).child("pupils")->anchoredPosition(); }
    eng::Vec2 at(int i) { return run.obj(face(i)).anchoredPosition(); }
    void tap(const std::vector<int>& faces) {
        for (int i : faces) run.tap(face(i));
    }
    // Compares every face with the one offset in rest, so it relies on all eight pupils sharing
    // the same local position before a tap.
    bool allPlain() {
        for (int i = 0; i < 8; ++i)
            if (sprite(i) != "i/21_face" || pupils(i) != rest) return false;
        return true;
    }
    // Must stay below run: members are initialised in declaration order, and the level has to
    // exist, still untapped, when this reads face 0.
    eng::Vec2 rest = pupils(0);
};

// Only direction counts, not how far the pupils moved. A zero vector gives NaN, which fails
// EXPECT_GT and EXPECT_LT alike, so pupils that stay at rest cannot pass.
float cosine(eng::Vec2 a, eng::Vec2 b) { return (a.x * b.x + a.y * b.y) / (a.length() * b.length()); }

}  // namespace

TEST(Gs21, EachFaceOfTheChainLooksAtTheNextAndAtNoOtherFace) {
    Gs21 g;
    ASSERT_TRUE(g.allPlain());
    for (size_t k = 0; k + 1 < kChain.size(); ++k) {
        int i = kChain[k], next = kChain[k + 1];
        g.tap({i});
        ASSERT_EQ(g.sprite(i), "i/21_face_sel") << "face " << i;
        eng::Vec2 look = g.pupils(i) - g.rest;
        // 0.99 allows about 8 degrees of error; the 0.97 below keeps every other face at least
        // about 14 degrees off the line of sight.
        EXPECT_GT(cosine(look, g.at(next) - g.at(i)), 0.99f) << "face " << i << " looks at face " << next;
        for (int j = 0; j < 8; ++j) {
            if (j == i || j == next) continue;
            EXPECT_LT(cosine(look, g.at(j) - g.at(i)), 0.97f) << "face " << i << " looks at " << j << " as well";
        }
    }
    // Needs a new level: in g seven chain taps are already made, so face 0 would complete the
    // chain there.
    Gs21 h;
    h.tap({kChain.back()});   // the last face, as the start of an attempt, looks at nobody
    eng::Vec2 look = h.pupils(kChain.back()) - h.rest;
    ASSERT_GT(look.length(), 0);
    for (int j = 0; j < 7; ++j) {
        EXPECT_LT(cosine(look, h.at(kChain[size_t(j)]) - h.at(kChain.back())), 0.97f) << "looks at " << kChain[size_t(j)];
    }
}

TEST(Gs21, OnlyTheWholeChainAndOneMoreTapOnItsLastFaceWin) {
    Gs21 g;
    g.tap(kChain);
    EXPECT_EQ(g.sprite(0), "i/21_face_next");
    EXPECT_LT(g.run.obj("face.0").child("pupils")->position().y * 100, -540) << "its pupils out of sight";
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_PLAY);
    g.tap({0});
    EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN);
    auto plays = g.run.audio().audiblePlays();
    // Eight chain taps and the winning one make nine pops.
    EXPECT_EQ(std::count(plays.begin(), plays.end(), "gs21.pop"), 9);
}

TEST(Gs21, ATapOffTheChainOrPastItsEndStartsOver) {
    struct Case {
        const char* name;
        std::vector<int> taps;
    };
    const std::vector<Case> cases = {
        {"a face out of turn", {5, 2, 3}},
        {"the selected face again", {5, 2, 2}},
        {"begun in the middle, one past the end", {6, 1, 4, 0, 5}},
        {"begun in the middle, the last face again", {6, 1, 4, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gs21 g;
        // The last tap of each case is the one that breaks the attempt; those before it must still
        // be accepted. The breaking tap selects nothing itself, not even face 5, which could begin
        // a chain.
        std::vector<int> before(c.taps.begin(), c.taps.end() - 1);
        g.tap(before);
        EXPECT_EQ(g.sprite(before.back()), "i/21_face_sel");
        g.tap({c.taps.back()});
        EXPECT_TRUE(g.allPlain());
        g.tap(kChain);
        g.tap({0});
        EXPECT_EQ(ControlGames::inStatus, ControlGames::GAMES_WIN) << "a fresh attempt still wins";
    }
}

TEST(Gs21, TapsOutsidePlayDoNothing) {
    Gs21 g;
    g.run.tap("header.pause");
    ASSERT_EQ(ControlGames::inStatus, ControlGames::GAMES_PAUSE);
    g.run.obj("face.5").get<eng::Button>()->click();   // as if a press got through the panel
    EXPECT_TRUE(g.allPlain());
}
