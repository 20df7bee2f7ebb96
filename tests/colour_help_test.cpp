// Colour help, and the levels that ask the player to tell colours apart, seen through
// simulated colour blindness.
//
// For every level that must be solved by reading colours, the test renders the elements in
// each colour they can show and checks every pair the player must tell apart: the pair
// passes when the two colours stay apart (CIEDE2000 ≥ 10) under protanopia, deuteranopia and
// tritanopia, or, with colour help on, when their marks differ. It prints, per level, the
// pairs that fail with help off, and fails if any fails with it on. States shown by colour
// (a selected piece, a lit lamp) carry no mark: they must stay apart under every simulation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/control_data.h"
#include "core/control_games.h"
#include "engine/settings.h"
#include "levels/levels.h"
#include "tests/harness/colour_vision.h"
#include "tests/harness/harness.h"
#include "ui/colour_help.h"

namespace {

constexpr double kApart = 10;   // CIEDE2000: two colours a player tells apart at a glance

// One colour an element showed: what it is, how it looked and what its mark named.
struct Swatch {
    std::string what;
    vision::Rgb rgb;
    colour_help::Hue mark = colour_help::Hue::None;
    std::string where = {};   // "ink ", "button ": where the colour is seen, when a level has two
};

// Looks at one element as it is now: its colour in the picture with colour help off (the
// middle `part` of its rectangle, sampled `how`), and its mark with colour help on.
Swatch look(harness::Run& run, const std::string& name, const std::string& what,
            vision::Sample how = vision::Sample::Fill, float part = 0.3f) {
    eng::GameObject& o = run.obj(name);
    ControlData::setColourHelp(false);
    run.frames(1);
    eng::Picture pic = run.picture();
    EXPECT_FALSE(pic.rgba.empty());
    const eng::Vec2 c = run.engine().screenPointOf(o);
    const eng::Vec2 half = o.rectSize() * (part / 2) * (float(pic.width) / 1920.f);
    const int x = int(c.x), y = pic.height - int(c.y);
    Swatch s{what, vision::sample(pic, x - int(half.x), y - int(half.y), x + int(half.x), y + int(half.y), how)};
    ControlData::setColourHelp(true);
    run.frames(1);
    if (auto* m = o.get<colour_help::Mark>()) s.mark = m->shown();
    else if (eng::GameObject* parent = o.parent())
        if (auto* pm = parent->get<colour_help::Mark>()) s.mark = pm->shown();
    ControlData::setColourHelp(false);
    return s;
}

// With ZESTORIA_COLOUR_HELP_PICTURES=DIR, the level as it stands is written to DIR with colour
// help off and on, each beside its deuteranopia simulation (tools/screenshots.sh sets it).
void pictures(harness::Run& run, const std::string& level) {
    const char* dir = std::getenv("ZESTORIA_COLOUR_HELP_PICTURES");
    if (!dir || !*dir) return;
    std::filesystem::create_directories(dir);
    for (bool on : {false, true}) {
        ControlData::setColourHelp(on);
        run.frames(1);
        eng::Picture both = vision::besideSimulation(run.picture(), vision::Kind::Deuteranopia);
        EXPECT_TRUE(eng::savePng(both, std::string(dir) + "/" + level + (on ? "_help_on.png" : "_help_off.png")));
    }
    ControlData::setColourHelp(false);
}

// Every colour an element cycles through when tapped (`states` taps bring it back).
void cycle(harness::Run& run, const std::string& name, int states, std::vector<Swatch>& out,
           const std::function<std::string()>& what, vision::Sample how = vision::Sample::Fill,
           float part = 0.3f) {
    for (int k = 0; k < states; ++k) {
        std::string w = what();
        if (!w.empty()) out.push_back(look(run, name, w, how, part));
        run.tap(name);
        run.frames(2);
    }
}

std::string spriteColour(harness::Run& run, const std::string& name) {
    return colour_help::nameOf(colour_help::hueOfSprite(run.obj(name).get<eng::Image>()->sprite));
}

// A pair the player must tell apart, and whether it fails with help off and with it on.
struct Verdict {
    std::string pair;
    std::string failsUnder;   // the simulations under which the colours run together
    bool marked = false;      // with help on, the marks tell them apart
};

std::vector<Verdict> judge(const std::vector<Swatch>& a, const std::vector<Swatch>& b, bool allPairs) {
    std::vector<Verdict> out;
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = allPairs ? i + 1 : 0; j < b.size(); ++j) {
            if (a[i].what == b[j].what) continue;
            Verdict v{a[i].where + a[i].what + " / " + b[j].where + b[j].what, "", a[i].mark != colour_help::Hue::None &&
                                                          b[j].mark != colour_help::Hue::None &&
                                                          a[i].mark != b[j].mark};
            for (vision::Kind k : vision::kDeficiencies) {
                double d = vision::seenApart(a[i].rgb, b[j].rgb, k);
                if (d < kApart) {
                    char buf[64];
                    std::snprintf(buf, sizeof buf, "%s%s %.1f", v.failsUnder.empty() ? "" : ", ", vision::nameOf(k), d);
                    v.failsUnder += buf;
                }
            }
            out.push_back(v);
        }
    return out;
}

// Prints what fails with help off; expects nothing to fail with help on (marks == true) or
// at all (marks == false: states, which carry no marks).
void report(const std::string& level, const std::vector<Verdict>& verdicts, bool marks) {
    std::printf("%s:\n", level.c_str());
    int off = 0;
    for (const Verdict& v : verdicts) {
        if (v.failsUnder.empty()) continue;
        ++off;
        std::printf("  help off, run together: %-22s (%s)%s\n", v.pair.c_str(), v.failsUnder.c_str(),
                    marks ? (v.marked ? "; help on: marks differ" : "; help on: SAME MARKS") : "");
        if (marks) EXPECT_TRUE(v.marked) << level << ": " << v.pair << " look alike and carry the same mark";
        else ADD_FAILURE() << level << ": the states " << v.pair << " look alike (" << v.failsUnder << ")";
    }
    if (off == 0) std::printf("  every pair stays apart under every simulation\n");
    ASSERT_FALSE(verdicts.empty()) << level << ": nothing was compared";
}

}  // namespace

TEST(ColourVision, MatchesPublishedFigures) {
    // CIEDE2000 pairs from Sharma, Wu and Dalal's test data.
    struct Pair { vision::Lab a, b; double dE; };
    const Pair pairs[] = {{{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
                          {{50, -1.3802, -84.2814}, {50, 0, -82.7485}, 1.0},
                          {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
                          {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644}};
    for (const Pair& p : pairs) EXPECT_NEAR(vision::deltaE2000(p.a, p.b), p.dE, 1e-3);
    EXPECT_NEAR(vision::toLab({1, 1, 1}).L, 100, 1e-3);
    // Greys stay grey under every simulation; red and green run together for both red-green
    // blindnesses and stay apart under tritanopia.
    for (vision::Kind k : vision::kDeficiencies) {
        vision::Rgb g = vision::simulate({0.5, 0.5, 0.5}, k);
        EXPECT_NEAR(g.r, 0.5, 0.01);
        EXPECT_NEAR(g.b, 0.5, 0.01);
    }
    const vision::Rgb red{0.8, 0.45, 0.1}, green{0.55, 0.55, 0.1};
    EXPECT_LT(vision::seenApart(red, green, vision::Kind::Deuteranopia), 10);
    EXPECT_GT(vision::seenApart({1, 0, 0}, {0, 1, 0}, vision::Kind::Normal), 50);
}

TEST(ColourHelp, TheSwitchIsStoredAndComesBackOffByDefault) {
    std::string dir = harness::makeTempDir();
    {
        harness::Run run{{.dataDir = dir}};
        run.load("SceneMenu");
        EXPECT_FALSE(ControlData::isColourHelp());   // a file without the key: off
        ControlGames::mLevel = 1;
        ControlData::sendSceneGames();
        run.frames(2);
        run.tap("header.pause");
        run.tap("pause.colour");
        EXPECT_TRUE(ControlData::isColourHelp());
        if (const char* out = std::getenv("ZESTORIA_COLOUR_HELP_PICTURES"); out && *out) {
            std::filesystem::create_directories(out);
            EXPECT_TRUE(run.savePicture(std::string(out) + "/pause_panel.png"));
        }
    }
    {
        harness::Run run{{.dataDir = dir}};
        run.load("SceneMenu");
        EXPECT_TRUE(ControlData::isColourHelp());
        ControlGames::mLevel = ControlData::levelOfScene(17);
        ControlData::sendSceneGames();
        run.frames(2);
        EXPECT_TRUE(run.obj("lamp.0/colourMark").activeSelf());
        run.tap("header.pause");
        run.tap("pause.colour");
        run.tap("pause.resume");
        run.frames(1);
        EXPECT_FALSE(run.obj("lamp.0/colourMark").activeSelf());
    }
    {
        harness::Run run{{.dataDir = dir}};
        run.load("SceneMenu");
        EXPECT_FALSE(ControlData::isColourHelp());
    }
    harness::removeTree(dir);
}

TEST(ColourHelp, LevelsReadByColourTellEveryPairApartWithHelpOn) {
    auto lvl = [](int scene) { return "level " + std::to_string(ControlData::levelOfScene(scene)) +
                                      " (scene " + std::to_string(scene) + ")"; };
    {
        harness::LevelRun run{levels::gs17};
        pictures(run, "level17");
        std::vector<Swatch> lamp;
        cycle(run, "lamp.0", 3, lamp, [&] { return spriteColour(run, "lamp.0"); });
        report(lvl(17), judge(lamp, lamp, true), true);
    }
    {
        harness::LevelRun run{levels::gs42};
        std::vector<Swatch> s;
        for (const char* n : {"paint.a.0", "paint.b.0", "paint.b.1"}) s.push_back(look(run, n, spriteColour(run, n)));
        cycle(run, "mix.0", 6, s, [&] { return spriteColour(run, "mix.0"); });
        for (int k = 0; k < 2; ++k) run.tap("mix.0");   // partly mixed, for the pictures
        for (int k = 0; k < 3; ++k) run.tap("mix.1");
        pictures(run, "level41");
        report(lvl(42), judge(s, s, true), true);
    }
    {
        harness::LevelRun run{levels::gs43};
        pictures(run, "level42");
        std::vector<Swatch> s;
        cycle(run, "suit.0", 4, s, [&] { return spriteColour(run, "suit.0"); }, vision::Sample::Fill, 0.15f);
        report(lvl(43), judge(s, s, true), true);
    }
    {
        harness::LevelRun run{levels::gs44};
        pictures(run, "level43");
        std::vector<Swatch> inks, buttons;
        for (const char* c : {"red", "yellow", "green", "blue"}) buttons.push_back(look(run, std::string("button.") + c, c));
        for (Swatch& b : buttons) b.where = "button ";
        for (int k = 0; k < 4; ++k) {
            // Each ink is named after the button it looks like to a player who sees every colour.
            Swatch ink = look(run, "word." + std::to_string(k) + "/label", "", vision::Sample::Ink, 0.9f);
            double best = 1e9;
            for (const Swatch& b : buttons)
                if (double d = vision::seenApart(ink.rgb, b.rgb, vision::Kind::Normal); d < best) best = d, ink.what = b.what;
            ink.where = "ink ";
            inks.push_back(ink);
        }
        std::vector<Verdict> v = judge(inks, inks, true);
        for (auto& x : judge(inks, buttons, false)) v.push_back(x);
        report(lvl(44), v, true);
    }
    {
        harness::LevelRun run{levels::gs46};
        pictures(run, "level45");
        std::vector<Swatch> buttons;
        for (const char* c : {"purple", "red", "pink", "orange"}) buttons.push_back(look(run, std::string("button.") + c, c));
        report(lvl(46), judge(buttons, buttons, true), true);
    }
}

namespace {

// The share of an element's pixels that change visibly (CIEDE2000 ≥ 10) between two of its
// states, as a player with this vision sees them.
double shareChanged(harness::Run& run, const std::string& name, const eng::Picture& a, const eng::Picture& b,
                    vision::Kind k) {
    eng::GameObject& o = run.obj(name);
    const eng::Vec2 c = run.engine().screenPointOf(o);
    const eng::Vec2 half = o.rectSize() * (float(a.width) / 1920.f / 2);
    const eng::Picture sa = vision::simulate(a, k), sb = vision::simulate(b, k);
    int changed = 0, all = 0;
    for (int y = std::max(0, a.height - int(c.y + half.y)); y < std::min(a.height, a.height - int(c.y - half.y)); ++y)
        for (int x = std::max(0, int(c.x - half.x)); x < std::min(a.width, int(c.x + half.x)); ++x) {
            auto rgb = [](eng::Picture::Pixel p) { return vision::Rgb{p.r / 255.0, p.g / 255.0, p.b / 255.0}; };
            ++all;
            if (vision::deltaE2000(vision::toLab(rgb(sa.at(x, y))), vision::toLab(rgb(sb.at(x, y)))) >= kApart) ++changed;
        }
    return all ? double(changed) / all : 0;
}

// A state shown by colour must change a good part of its element for every vision.
constexpr double kVisibleShare = 0.05;

void reportState(const std::string& level, const std::string& what, harness::Run& run, const std::string& name,
                 const eng::Picture& a, const eng::Picture& b) {
    std::printf("%s, %s:", level.c_str(), what.c_str());
    for (vision::Kind k : vision::kDeficiencies) {
        double share = shareChanged(run, name, a, b, k);
        std::printf(" %s %.0f%%", vision::nameOf(k), share * 100);
        EXPECT_GE(share, kVisibleShare) << level << ": " << what << " hardly shows under " << vision::nameOf(k);
    }
    std::printf("\n");
}

}  // namespace

TEST(ColourHelp, StatesShownByColourStayApartForEveryVision) {
    auto lvl = [](int scene) { return "level " + std::to_string(ControlData::levelOfScene(scene)) +
                                      " (scene " + std::to_string(scene) + ")"; };
    // A selected piece beside the same piece unselected.
    auto selection = [&](const level::Definition& def, const std::string& piece) {
        harness::LevelRun run{def};
        eng::Picture before = run.picture();
        run.tap(piece);
        run.frames(2);
        reportState(lvl(def.scene), "selected / unselected", run, piece, before, run.picture());
    };
    selection(levels::gs29, "piece.4");
    selection(levels::gs49, "tile.4");
    selection(levels::gs50, "tile.4");
    // Lamps in each of the looks they can have, beside the first.
    auto lamps = [&](const level::Definition& def, const std::string& lamp, std::vector<std::string> sprites) {
        harness::LevelRun run{def};
        std::vector<eng::Picture> looks;
        for (const std::string& sprite : sprites) {
            run.obj(lamp).get<eng::Image>()->sprite = sprite;
            run.frames(1);
            looks.push_back(run.picture());
        }
        for (size_t i = 1; i < looks.size(); ++i)
            reportState(lvl(def.scene), sprites[0] + " / " + sprites[i], run, lamp, looks[0], looks[i]);
    };
    lamps(levels::gs34, "bulb.0", {"i/34_bulb_off", "i/34_bulb_on"});
    lamps(levels::gs39, "lamp.0", {"i/39_lamp_off", "i/39_lamp_on"});
    lamps(levels::gs35, "lamp.5", {"i/35_off", "i/35_on"});
}
