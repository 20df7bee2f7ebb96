// Broken art in a running scene: a sprite file that is missing or is not valid SVG gives a
// line naming the file, and the scene goes on and draws, rather than crashing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/engine.h"
#include "engine/platform.h"
#include "tests/harness/harness.h"

namespace {

namespace fs = std::filesystem;

// Asset root set to a fresh folder for the life of the fixture.
class BrokenArt : public ::testing::Test {
protected:
    void SetUp() override {
        root = harness::makeTempDir();
        fs::create_directories(fs::path(root) / "faults");
        eng::platform::setAssetRoot(root);
    }
    void TearDown() override {
        eng::platform::setAssetRoot("");
        harness::removeTree(root);
    }
    void write(const std::string& rel, const std::string& bytes) {
        std::ofstream(fs::path(root) / rel, std::ios::binary) << bytes;
    }
    std::string root;
};

struct Case {
    std::string sprite;   // resource path drawn by the scene
    std::string why;      // what the line says about the file
};

const std::vector<Case> kCases = {
    {"faults/missing", "does not exist"},
    {"faults/words", "is not valid SVG"},
    {"faults/cut", "is not valid SVG"},
    {"faults/empty", "is not valid SVG"},
    {"faults/sizeless", "is not valid SVG"},
};

// A camera, one UI image and one world sprite per case, and one good sprite.
void buildFaultScene(eng::Engine& e) {
    e.create("camera").add<eng::Camera>();
    float x = -800;
    for (const Case& c : kCases) {
        eng::GameObject& ui = e.createUI("ui." + c.sprite, {200, 200});
        ui.setAnchoredPosition({x, 300});
        ui.add<eng::Image>(c.sprite)->setNativeSize();
        eng::GameObject& world = e.create("world." + c.sprite);
        world.setPosition({x / 100, -2, 0});
        world.add<eng::SpriteRenderer>(c.sprite, eng::Vec2{2, 2});
        x += 350;
    }
    e.createUI("good", {200, 200}).add<eng::Image>("faults/good");
}

size_t linesNaming(const std::vector<std::string>& log, const std::string& text) {
    size_t n = 0;
    for (auto& line : log) n += line.find(text) != std::string::npos;
    return n;
}

}  // namespace

TEST_F(BrokenArt, MissingAndInvalidSpritesAreNamedOnceAndTheSceneStillDraws) {
    write("faults/words.svg", "these are words, not a picture");
    write("faults/cut.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\"><circle r=\"3");
    write("faults/empty.svg", "");
    write("faults/sizeless.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"4\" height=\"4\"/></svg>");
    write("faults/good.svg",
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\"><rect width=\"64\" height=\"64\" "
          "fill=\"#3a7\"/></svg>");

    harness::RunOptions options;
    options.longLived = false;
    harness::Run run(options);
    run.engine().registerScene("Faults", buildFaultScene);
    run.load("Faults");
    run.frames(3);
    const std::string picture = root + "/faults.png";
    ASSERT_TRUE(run.savePicture(picture)) << "the scene draws around the broken art";
    EXPECT_TRUE(run.savePicture(picture));
    run.frames(3);
    EXPECT_GT(fs::file_size(picture), 0u);

    for (const Case& c : kCases) {
        const std::string file = root + "/" + c.sprite + ".svg";
        EXPECT_EQ(linesNaming(run.log(), file), 1u) << file << " is named once, however often it is drawn";
        for (auto& line : run.log()) {
            if (line.find(file) == std::string::npos) continue;
            EXPECT_NE(line.find(c.why), std::string::npos) << line;
        }
    }
    EXPECT_EQ(linesNaming(run.log(), "faults/good"), 0u);
    EXPECT_EQ(run.log().size(), kCases.size()) << testing::PrintToString(run.log());
}
