// The zestoria program: its command line, headless pictures and the sandbox scene.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include "app/options.h"
#include "engine/render.h"
#include "services/notifications.h"
#include "tests/harness/harness.h"

namespace {

struct Result { int status; std::string out; };

Result runProgram(const std::string& args) {
    std::string cmd = std::string(ZESTORIA_BIN) + " " + args + " 2>&1";
    Result r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

}  // namespace

TEST(Options, BadOptionsAndValuesAreRefused) {
    struct Case { std::vector<std::string> args; bool ok; };
    for (const Case& c : std::vector<Case>{
             {{"--frames", "10", "--headless"}, true},
             {{"--window", "1280x720"}, true},
             {{"--seed", "18446744073709551615"}, true},
             {{"--frames"}, false},
             {{"--frames", "0"}, false},
             {{"--frames", "ten"}, false},
             {{"--frames", "5x"}, false},
             {{"--window", "1280"}, false},
             {{"--window", "10x10"}, false},
             {{"--window", "x720"}, false},
             {{"--seed", "-1"}, false},
             {{"--scene", "--headless"}, false},
             {{"--bogus"}, false},
             {{"--ads", "house"}, true},
             {{"--ads", "nofill"}, true},
             {{"--ads", "off", "--headless"}, true},
             {{"--list-notifications"}, true},
             {{"--ads"}, false},
             {{"--ads", "House"}, false},
             {{"--ads", ""}, false},
             {{"--ads", "none"}, false},
         }) {
        std::string err;
        auto o = app::parseOptions(c.args, err);
        EXPECT_EQ(o.has_value(), c.ok) << testing::PrintToString(c.args);
        if (!c.ok) EXPECT_FALSE(err.empty());
    }
    std::string err;
    auto shot = app::parseOptions({"--screenshot", "a.png"}, err);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->frames, 1) << "a screenshot alone is taken after one frame";
}

TEST(Options, AdsAreHouseAdsUnlessHeadless) {
    struct Case { std::vector<std::string> args; app::AdsMode mode; };
    for (const Case& c : std::vector<Case>{
             {{}, app::AdsMode::House},
             {{"--headless"}, app::AdsMode::Off},
             {{"--headless", "--ads", "house"}, app::AdsMode::House},
             {{"--ads", "nofill"}, app::AdsMode::NoFill},
             {{"--ads", "off"}, app::AdsMode::Off},
         }) {
        std::string err;
        auto o = app::parseOptions(c.args, err);
        ASSERT_TRUE(o) << err;
        EXPECT_EQ(o->adsMode(), c.mode) << testing::PrintToString(c.args);
    }
}

TEST(Program, ABadOptionPrintsUsageAndExitsWithStatusTwo) {
    for (const char* args : {"--frames nope", "--what", "--scene NoSuchScene --headless", "--ads maybe"}) {
        Result r = runProgram(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.out.find("zestoria:"), std::string::npos) << r.out;
    }
    EXPECT_EQ(runProgram("--help").status, 0);
}

TEST(Program, ListsItsScenes) {
    Result r = runProgram("--list-scenes");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("SceneSandbox"), std::string::npos);
}

TEST(Program, ListsTheRemindersOfItsDataDirectory) {
    std::string dir = harness::makeTempDir();
    Result none = runProgram("--list-notifications --data-dir " + dir);
    EXPECT_EQ(none.status, 0);
    EXPECT_NE(none.out.find("0 scheduled, 0 shown"), std::string::npos) << none.out;

    // A launch 30 hours ago: its first reminder has been shown, seven are still to come.
    notify::FileNotificationService file(dir);
    notify::setService(&file);
    notify::setClock([] { return std::chrono::time_point_cast<std::chrono::seconds>(
                                     std::chrono::system_clock::now() - std::chrono::hours(30)); });
    NotificationsManager::CreatNotifyChannel();
    NotificationsManager::ShowNotifications();
    NotificationsManager::resetStatics();
    Result r = runProgram("--list-notifications --data-dir " + dir);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("channel notify_1 \"Default Channel\" importance 4 visibility 1 \"Generic notifications\""),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("shown     notify_1 \"Zestoria\" \"Hey you, I NEED SOME HELP !\""), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("7 scheduled, 1 shown"), std::string::npos) << r.out;
    harness::removeTree(dir);
}

TEST(Program, WritesAHeadlessScreenshot) {
    std::string dir = harness::makeTempDir();
    std::string png = dir + "/out.png";
    Result r = runProgram("--headless --frames 60 --seed 3 --data-dir " + dir + " --screenshot " + png);
    EXPECT_EQ(r.status, 0) << r.out;
    std::ifstream f(png, std::ios::binary);
    std::string head(8, '\0');
    f.read(head.data(), 8);
    EXPECT_EQ(head, "\x89PNG\r\n\x1a\n");
    f.seekg(0, std::ios::end);
    EXPECT_GT(f.tellg(), 20000) << "a full 1920x1080 picture";
    harness::removeTree(dir);
}

TEST(Sandbox, ShowsEveryKindOfElementAndItsButtonCounts) {
    harness::Run run;
    run.load("SceneSandbox");
    run.frames(2);
    for (const char* name : {"crate", "star", "emoji", "title", "dial", "button", "sparks", "floor"})
        EXPECT_NE(run.find(name), nullptr) << name;
    for (const char* sprite : {"sandbox/crate", "sandbox/star", "emoji:🍋", "ui/button"})
        EXPECT_TRUE(eng::spriteInfo(sprite).exists) << sprite << ": " << eng::spriteInfo(sprite).error;

    run.tap("button");
    run.tap("button");
    EXPECT_EQ(run.comp<eng::Text>("label").text, "Pressed 2");
    EXPECT_TRUE(run.logged("Sandbox button pressed 2"));

    float startY = run.obj("crate").position().y;
    run.seconds(3);
    float endY = run.obj("crate").position().y;
    EXPECT_LT(endY, startY - 4);
    EXPECT_GT(endY, -3.6f) << "the crate rests on the floor";
    EXPECT_GT(run.comp<eng::ParticleBurst>("sparks").particles().size(), 0u);
}
