// Every level file is in the level list, and every listed level has its file: a level file
// left out of the list would vanish from the game and from its tests without a word.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "core/control_data.h"
#include "core/level_table.h"
#include "levels/level.h"

namespace {

namespace fs = std::filesystem;

struct LevelFile {
    fs::path path;
    int scene;
};

// levels/<kind>/gs<N>.cpp, with N read from the file name.
std::vector<LevelFile> levelFiles() {
    std::vector<LevelFile> out;
    const std::regex name(R"(gs(\d+)\.cpp)");
    for (auto& kind : fs::directory_iterator(fs::path(ZESTORIA_SOURCE_DIR) / "levels")) {
        if (!kind.is_directory()) continue;
        for (auto& f : fs::directory_iterator(kind.path())) {
            std::smatch m;
            std::string file = f.path().filename().string();
            if (std::regex_match(file, m, name)) out.push_back({f.path(), std::stoi(m[1])});
        }
    }
    return out;
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TEST(LevelList, EveryLevelFileIsListedAndExportsItsOwnScene) {
    std::vector<LevelFile> files = levelFiles();
    ASSERT_FALSE(files.empty()) << "no level files under " << ZESTORIA_SOURCE_DIR << "/levels";
    for (const LevelFile& f : files) {
        SCOPED_TRACE(f.path.string());
        const std::string n = std::to_string(f.scene);
        EXPECT_NE(readAll(f.path).find("const level::Definition levels::gs" + n + "{.scene = " + n),
                  std::string::npos)
            << "the file exports levels::gs" << n << " with .scene = " << n;
        const level::Definition* d = level::byScene(f.scene);
        EXPECT_TRUE(d) << "GS" << n << " is not in the level list (levels/game.cpp, levels/levels.h)";
    }
}

TEST(LevelList, EveryListedLevelHasItsFileAndNoSceneIsListedTwice) {
    std::set<int> onDisk, seen;
    for (const LevelFile& f : levelFiles()) onDisk.insert(f.scene);
    for (const level::Definition* d : level::all()) {
        EXPECT_TRUE(onDisk.count(d->scene)) << d->sceneName() << " has no file levels/<kind>/gs" << d->scene << ".cpp";
        EXPECT_TRUE(seen.insert(d->scene).second) << d->sceneName() << " is listed twice";
        EXPECT_TRUE(d->build && d->solve) << d->sceneName() << " needs a builder and a walkthrough";
    }
}

// Each line of the table of levels names the definition of its own scene, so the level the
// menu starts, the hint the header shows and the walkthrough the tests play agree.
TEST(LevelList, EveryLineOfTheTablePlaysTheDefinitionOfItsScene) {
    ASSERT_EQ(level::all().size(), size_t(kLevelCount));
    for (const LevelRow& row : kLevelTable) {
        const level::Definition* d = level::byLevel(row.level);
        ASSERT_TRUE(d) << "level " << row.level;
        EXPECT_EQ(d->scene, row.scene) << "level " << row.level << " names a definition of another scene";
        EXPECT_EQ(ControlData::levelOfScene(row.scene), row.level);
    }
    EXPECT_EQ(level::byLevel(0), nullptr);
    EXPECT_EQ(level::byLevel(kLevelCount + 1), nullptr);
}
