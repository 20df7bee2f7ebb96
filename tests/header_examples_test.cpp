// The code examples of the headers' comments, compiled (and run) here, so that none of
// them can drift away from what the code accepts. An example in a header is a block of
// comment lines indented five spaces after the "//", after an empty comment line or one
// that ends in ':'; the last test reads every header and fails on an example that is not
// found here, line for line (leading and trailing blanks aside).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "core/level_components.h"
#include "engine/synth.h"
#include "levels/drag/drag_step.h"
#include "levels/level_kit.h"
#include "levels/levels.h"
#include "tests/harness/harness.h"

namespace {

// ---- levels/level_kit.h
eng::ClipPtr bellClip() { return eng::synth::bell(); }
eng::ClipPtr dingClip() { return eng::synth::ding(); }

// Passes the clip functions themselves, not their results, so the kit decides when to call them.
void kitScene(eng::Engine& e) {
    level::Kit kit = level::build(e, bellClip, dingClip, eng::Color::rgb(0xbfe6f5));
    EXPECT_TRUE(kit.camera && kit.games && kit.header && kit.audio);
}

// The whole cycle of a drag: press begins it, follow moves the object on each drag event, and
// release ends it.
class FollowsTheFinger : public eng::Component {
public:
    level::PictureDrag mDrag;   // the point pressed stays under the finger
    void pointerDown() override { mDrag.press(gameObject()); }
    void drag() override { mDrag.follow(gameObject()); }
    void pointerUp() override { mDrag.release(gameObject()); }
};

// Only the vertical part of the offset shows, because the movement is locked to the column. In the
// test below, a drag to {0, 0} leaves the tab at x = 400 and puts it at y = 0 + 100.
class SlidesDownOffTheFinger : public eng::Component {
public:
    level::PictureDrag mDrag{.grab = false, .offset = {-200, 100}, .moves = level::Moves::Vertical};
    void pointerDown() override { mDrag.press(gameObject()); }
    void drag() override { mDrag.follow(gameObject()); }
};

// ---- levels/drag/drag_step.h
class ChasesTheFinger : public eng::Component {
public:
    static constexpr drag::Chase kChase{};
    eng::Body* mRigid = nullptr;
    // Taken once at the press and then reused for every drag event, so the object keeps its
    // distance from the finger.
    eng::Vec3 v3_Offer;
    // The body must already be on the object when awake runs, since drag dereferences this pointer
    // unchecked; authoringScene adds the Body before this component.
    void awake() override { mRigid = gameObject().get<eng::Body>(); }
    void pointerDown() override { v3_Offer = drag::grabOffset(gameObject()); }
    void drag() override { drag::step(kChase, *mRigid, gameObject(), v3_Offer); }
};

// Builds one object for each header example. The section markers stand between the blocks, never
// inside one, because the last test looks for an example's lines as an unbroken run.
void authoringScene(eng::Engine& e) {
    level::build(e, nullptr, nullptr, eng::Color::white());
    {
        eng::GameObject& o = e.create("body");
        o.add<eng::BoxCollider>(eng::Vec2{1, 1});
        // ---- engine/components.h
        o.add<eng::Body>(eng::BodyDef{.gravityScale = 0, .fixedRotation = true});
        o.add<ChasesTheFinger>();
    }
    {
        eng::GameObject& o = e.create("burst");
        o.add<eng::ParticleBurst>(eng::BurstDef{.count = 3, .looping = true});
    }
    {
        // The four limits are given in the order of the header's example, and the test reads xMax
        // back to see that the definition reached the component.
        eng::GameObject& o = e.createUI("cloud", {200, 100});
        // ---- core/level_components.h
        o.add<GS1Cloud>(CloudDef{.xMax = 1150, .xMin = -1150, .yMin = 220, .yMax = 320});
    }
    widgets::image(e, nullptr, "note", {-400, -100}, {200, 120}, "").add<FollowsTheFinger>();
    widgets::image(e, nullptr, "tab", {400, 200}, {120, 120}, "").add<SlidesDownOffTheFinger>();
}

}  // namespace

TEST(HeaderExamples, Synth) {
    // ---- engine/synth.h
    namespace synth = eng::synth;
    // Fields not named here keep their defaults, which is what the example shows.
    synth::Voice mallet{.wave = synth::Wave::Triangle, .env = {.decay = 0.3f}};
    synth::Sound s = synth::play(mallet, {{0.0f, float(synth::note("C6")), 0.1f},
                                          {0.1f, float(synth::note("G6")), 0.2f}});
    eng::ClipPtr clip = synth::toClip(synth::lowPass(s, 5000), "tada");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "tada");
}

TEST(HeaderExamples, TheKitAndTheAuthoringStructs) {
    harness::Run run;
    run.engine().registerScene("Kit", kitScene);
    run.load("Kit");
    run.frames(2);

    // A scene can be registered while another is running; loading it then replaces the kit scene.
    run.engine().registerScene("Authoring", authoringScene);
    run.load("Authoring");
    run.frames(2);
    EXPECT_EQ(run.obj("body").get<eng::Body>()->gravityScale(), 0);
    EXPECT_EQ(run.obj("cloud").get<GS1Cloud>()->xMax, 1150);
    run.dragAlong("body", {{0, 1}}, 20);
    // The tolerance is wide because the body chases the finger through physics and need not arrive
    // exactly.
    EXPECT_NEAR(run.obj("body").position().y, 1, 0.5f) << "the body chased the finger";
    run.drag("note", {{-300, -100}});
    EXPECT_NEAR(run.pointOf("note").x, -300, 0.5f);
    run.drag("tab", {{0, 0}});
    EXPECT_NEAR(run.pointOf("tab").x, 400, 0.5f) << "locked to its column";
    EXPECT_NEAR(run.pointOf("tab").y, 100, 0.5f) << "held 100 above the finger";
}

// The path has two points measured from the start, so the dress should end 400 to the right of it;
// the height is not checked.
TEST(HeaderExamples, Walkthrough) {
    // ---- levels/level.h
    harness::LevelRun p{levels::gs40};
    eng::Vec2 from = p.pointOf("dress");
    p.drag("dress", {from + eng::Vec2{150, -40}, from + eng::Vec2{400, -80}});
    EXPECT_NEAR(p.pointOf("dress").x, from.x + 400, 0.5f);
}

// The trailing comments belong to the example: lines are compared whole, so changing one here or
// in the header breaks the match.
TEST(HeaderExamples, Harness) {
    // ---- tests/harness/harness.h
    harness::Run run;                 // fresh statics, settings in a temp dir, seed 1
    run.load("SceneSandbox");
    run.tap("button");                // press and release on the object's place on screen
    run.seconds(0.5f);
    EXPECT_EQ(run.comp<eng::Text>("label").text, "Pressed 1");
}

// There is no explicit expectation, but a tap that lands on something other than the bomb still
// fails the test, through Run::missed.
TEST(HeaderExamples, LevelRun) {
    harness::LevelRun run{levels::gs9};
    run.tap("bomb.0");
}

// ---- the check
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty list, not an error.
std::vector<std::string> readLines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// A line of blanks only becomes empty, so the blank lines of a header and of this file compare
// equal.
std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

struct Example {
    std::string where;
    std::vector<std::string> lines;   // trimmed, without the "//"
};

// Finds each block that starts with exactly five spaces after the slashes and follows an empty
// comment line or one ending in a colon. Later lines may be indented deeper, so nested code stays
// in the block. Both patterns look at the line before, which is why the scan starts at index 1.
std::vector<Example> examplesIn(const fs::path& header, const std::string& name) {
    static const std::regex first(R"(^\s*//     \S.*$)"), more(R"(^\s*//      *\S.*$)"), open(R"(^\s*//(\s*|.*:\s*)$)");
    std::vector<std::string> lines = readLines(header);
    std::vector<Example> out;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (!std::regex_match(lines[i], first) || !std::regex_match(lines[i - 1], open)) continue;
        // The index counts from 0, so 1 is added to give the line number an editor shows.
        Example ex{name + ":" + std::to_string(i + 1), {}};
        bool code = false;
        // Moves the outer index as well. The line that ends the block is then skipped by the outer
        // loop, which loses nothing: it does not match the looser pattern, so it cannot start an
        // example.
        for (; i < lines.size() && std::regex_match(lines[i], more); ++i) {
            std::string text = trimmed(trimmed(lines[i]).substr(2));
            code = code || text.find(';') != std::string::npos;
            ex.lines.push_back(text);
        }
        // A block without a single semicolon is taken for a table or a drawing, not code, and is
        // left out.
        if (code) out.push_back(ex);
    }
    return out;
}

bool holds(const std::vector<std::string>& file, const std::vector<std::string>& block) {
    // Written as a sum because the sizes are unsigned: file.size() - block.size() would wrap round
    // for a block longer than the file.
    for (size_t i = 0; i + block.size() <= file.size(); ++i) {
        size_t k = 0;
        while (k < block.size() && file[i + k] == block[k]) ++k;
        if (k == block.size()) return true;
    }
    return false;
}

}  // namespace

// Reads this source file at run time and looks for every header example in it. Both sides are
// trimmed, so an example may sit at any depth inside a function, but its lines must be consecutive
// and in the same order.
TEST(HeaderExamples, EveryExampleInAHeaderIsCompiledHere) {
    const fs::path root = ZESTORIA_SOURCE_DIR;
    std::vector<std::string> here;
    for (const std::string& line : readLines(root / "tests/header_examples_test.cpp")) here.push_back(trimmed(line));
    int found = 0;
    for (const char* dir : {"engine", "core", "ui", "services", "levels", "tests/harness"}) {
        for (const auto& f : fs::recursive_directory_iterator(root / dir)) {
            if (f.path().extension() != ".h") continue;
            for (const Example& ex : examplesIn(f.path(), fs::relative(f.path(), root).string())) {
                ++found;
                EXPECT_TRUE(holds(here, ex.lines)) << "the example at " << ex.where
                                                   << " is not in tests/header_examples_test.cpp:\n  "
                                                   << ex.lines.front();
            }
        }
    }
    // Without this, a change in comment style that hides every example from the patterns would let
    // the test pass with nothing checked.
    EXPECT_GT(found, 0) << "no examples found: has the way of writing them changed?";
}
