// Every registered scene renders headless after a few frames, and every sprite it names
// exists. (tools/screenshots.sh writes a PNG of every scene for looking at them all.)
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/control_data.h"
#include "core/control_games.h"
#include "engine/render.h"
#include "levels/game.h"
#include "tests/harness/harness.h"

namespace {

class PictureCheck : public ::testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(PictureCheck, RendersAndNamesOnlySpritesThatExist) {
    const std::string scene = GetParam();
    harness::Run run;
    if (int lv = game::levelOfScene(scene)) ControlGames::mLevel = lv;
    eng::clearSpriteLog();
    run.load(scene);
    run.frames(5);
    std::string dir = harness::makeTempDir();
    EXPECT_TRUE(run.savePicture(dir + "/" + scene + ".png"));
    harness::removeTree(dir);
    for (const std::string& sprite : eng::namedSprites()) {
        eng::SpriteInfo info = eng::spriteInfo(sprite);
        EXPECT_TRUE(info.exists) << scene << ": " << info.error;
    }
    for (const std::string& line : run.log()) EXPECT_EQ(line.find("sprite"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Scenes, PictureCheck, ::testing::ValuesIn(game::sceneNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
