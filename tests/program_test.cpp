// The zestoria program: its command line, headless pictures and the sandbox scene.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/options.h"
#include "engine/platform.h"
#include "engine/render.h"
#include "engine/settings.h"
#include "services/notifications.h"
#include "tests/harness/harness.h"

namespace {

// `status` is the exit code the shell hands back, or -1 when the pipe could not be opened or no
// normal exit was seen. `out` holds stdout and stderr together, in the order they reached the
// pipe.
struct Result { int status; std::string out; };

// Runs the program with args (shell words), after `prefix` (an env call, say).
Result runProgram(const std::string& args, const std::string& prefix = "") {
    // A shell parses this line, so a caller quotes where needed: '' in args reaches the program as
    // an empty argument. The prefix is joined on directly and must end in a space. Folding stderr
    // into stdout lets the tests see error messages too.
    std::string cmd = prefix + std::string(ZESTORIA_BIN) + " " + args + " 2>&1";
    Result r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int st = pclose(p);
    // WEXITSTATUS means something only after a normal exit. A program killed by a signal shows up
    // as -1 or as the shell's 128 plus the signal number, so a crash cannot pass for the 0, 1 or 2
    // that the tests expect.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    // In the sanitizer build every way out of the program is checked too.
    EXPECT_EQ(r.out.find("Sanitizer"), std::string::npos) << args << ":\n" << r.out;
    // The undefined-behaviour sanitizer can report and let the program carry on, so the exit
    // status alone would not show it. These are EXPECTs, so the caller still gets the result and
    // can make its own checks.
    EXPECT_EQ(r.out.find("runtime error:"), std::string::npos) << args << ":\n" << r.out;
    return r;
}

// Width and height from a PNG's header.
std::pair<int, int> pngSize(const std::string& file) {
    std::ifstream f(file, std::ios::binary);
    // The 24 bytes are the 8-byte signature, the header chunk's length and name (4 bytes each),
    // then width at 16 and height at 20. If the file cannot be opened the zeros stay and the size
    // reads as 0 by 0, which no test expects.
    unsigned char b[24] = {};
    f.read(reinterpret_cast<char*>(b), sizeof b);
    // PNG stores numbers with the high byte first: 640 is 00 00 02 80, so 2 << 8 | 128. The bytes
    // must be unsigned, since a signed 0x80 would turn negative and spoil the whole number.
    auto be = [&](int at) { return int(b[at]) << 24 | int(b[at + 1]) << 16 | int(b[at + 2]) << 8 | int(b[at + 3]); };
    return {be(16), be(20)};
}

}  // namespace

TEST(Options, BadOptionsAndValuesAreRefused) {
    struct Case { std::vector<std::string> args; bool ok; };
    // Among the edges here, 18446744073709551615 is the largest 64-bit unsigned value, so the seed
    // must be read at full width. "5x" shows that trailing characters are refused, "House" that
    // case matters, and "--scene --headless" that a following option is not swallowed as a value.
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
             {{"--data-dir", ""}, false},
             {{"--scene", ""}, false},
             {{"--screenshot", ""}, false},
         }) {
        std::string err;
        auto o = app::parseOptions(c.args, err);
        EXPECT_EQ(o.has_value(), c.ok) << testing::PrintToString(c.args);
        // A refusal must come with a message, because that is what the user gets to read. Nothing
        // is asked of `err` when the options are accepted.
        if (!c.ok) {
            EXPECT_FALSE(err.empty());
        }
    }
    std::string err;
    auto shot = app::parseOptions({"--screenshot", "a.png"}, err);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->frames, 1) << "a screenshot alone is taken after one frame";
}

TEST(Options, AdsAreHouseAdsUnlessHeadless) {
    struct Case { std::vector<std::string> args; app::AdsMode mode; };
    // An explicit --ads wins over the default that --headless brings: with both given, "house"
    // still yields House. The mode is therefore worked out from the two options together and not
    // from either one alone.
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
    // The unknown scene is well-formed as an option and can only be refused by looking the name
    // up, yet it must end with the same status as a misspelt option.
    for (const char* args : {"--frames nope", "--what", "--scene NoSuchScene --headless", "--ads maybe"}) {
        Result r = runProgram(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.out.find("zestoria:"), std::string::npos) << r.out;
    }
    EXPECT_EQ(runProgram("--help").status, 0);
}

// Every way out, with the status it must give: 0 done, 1 failed, 2 not understood. A
// picture that could not be written is a failure, never a success.
TEST(Program, EachWayOutGivesItsStatus) {
    std::string dir = harness::makeTempDir();
    // The trailing space lets each case append its own options. The temporary data directory keeps
    // the runs away from the settings of whoever runs the tests.
    const std::string run = "--headless --frames 2 --seed 1 --data-dir " + dir + " ";
    struct Case { std::string args; int status; };
    // The two failing screenshots fail at different points: /nonexistent/x.png cannot be opened,
    // while /dev/full opens and then refuses the data as a full disk would. The second catches a
    // program that checks only the open.
    for (const Case& c : std::vector<Case>{
             {run, 0},
             {run + "--screenshot " + dir + "/ok.png", 0},
             {run + "--screenshot /nonexistent/x.png", 1},
             {run + "--screenshot /dev/full", 1},
             {"--headless --data-dir ''", 2},
             {run + "--scene ''", 2},
             {run + "--screenshot ''", 2},
             {"--list-scenes", 0},
             {"--help", 0},
         }) {
        Result r = runProgram(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        if (c.status != 0) {
            EXPECT_NE(r.out.find("zestoria: "), std::string::npos) << c.args << "\n" << r.out;
        }
    }
    harness::removeTree(dir);
}

TEST(Program, AHeadlessWindowSizeIsThePicturesSize) {
    std::string dir = harness::makeTempDir();
    // --window applies without a window too: it sets the size of the rendered picture, which is
    // read back from the PNG itself below.
    Result r = runProgram("--headless --window 640x360 --data-dir " + dir + " --screenshot " + dir + "/small.png");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(pngSize(dir + "/small.png"), std::make_pair(640, 360));
    harness::removeTree(dir);
}

TEST(Program, ListingTheRemindersMakesNoDirectory) {
    std::string home = harness::makeTempDir();
    // The directory named here does not exist, and listing has to cope with that and still succeed
    // without creating it.
    Result r = runProgram("--list-notifications --data-dir " + home + "/none");
    EXPECT_EQ(r.status, 0) << r.out;
    // With XDG_DATA_HOME removed and HOME pointed at the empty directory, the default path must
    // fall under `home`, whatever the tester's own environment says.
    std::string env = "env -u XDG_DATA_HOME HOME=" + home + " ";
    r = runProgram("--list-notifications", env);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(home + "/.local/share/Zestoria/Zestoria/notifications.txt"), std::string::npos) << r.out;
    // One check covers both runs: neither `none` from the first nor `.local` from the second may
    // have appeared.
    EXPECT_TRUE(std::filesystem::is_empty(home)) << "nothing made under " << home;
    harness::removeTree(home);
}

TEST(Program, ListsItsScenesAndTheSandboxOnlyForDevelopers) {
    Result r = runProgram("--list-scenes");
    EXPECT_EQ(r.status, 0);
    // The newline in the pattern pins the end of the name, so a longer name that merely starts the
    // same way does not match.
    EXPECT_NE(r.out.find("SceneMenu\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("GS100\n"), std::string::npos) << r.out;
    for (const char* scene : {"SceneSandbox", "GSTemplate"}) {
        // No newline here: the name must not turn up anywhere in the output. Hiding it from the
        // list is not enough either, as asking for the scene by name must be refused like an
        // unknown one.
        EXPECT_EQ(r.out.find(scene), std::string::npos) << r.out;
        EXPECT_EQ(runProgram(std::string("--headless --frames 2 --scene ") + scene).status, 2) << scene;
    }

    Result dev = runProgram("--list-scenes --developer");
    EXPECT_NE(dev.out.find("SceneSandbox\n"), std::string::npos) << dev.out;
    EXPECT_NE(dev.out.find("GSTemplate\n"), std::string::npos) << dev.out;
    EXPECT_EQ(runProgram("--headless --frames 2 --developer --scene SceneSandbox").status, 0);
}

TEST(Program, WithoutASoundDeviceSaysSoInOneLineOfItsOwn) {
    // A window on SDL's dummy video driver, sound through ALSA asked for a card that no
    // machine has: the sound system's own complaints stay out of the terminal.
    std::string dir = harness::makeTempDir();
    // The device opens at the first sound (the menu's music, a few frames in).
    Result r = runProgram("--frames 120 --ads off --data-dir " + dir,
                          "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa AUDIODEV=zestoria_no_such_card ");
    EXPECT_EQ(r.status, 0) << r.out;
    // The comparison is with the whole output, stderr included, so a single extra line from SDL or
    // ALSA fails the test.
    EXPECT_EQ(r.out, "No audio device; the game plays silently.\n");
    harness::removeTree(dir);
}

TEST(Program, ListsTheRemindersOfItsDataDirectory) {
    std::string dir = harness::makeTempDir();
    Result none = runProgram("--list-notifications --data-dir " + dir);
    EXPECT_EQ(none.status, 0);
    EXPECT_NE(none.out.find("0 scheduled, 0 shown"), std::string::npos) << none.out;

    // A launch 30 hours ago: its first reminder has been shown, seven are still to come.
    notify::FileNotificationService file(dir);
    notify::setService(&file);
    // Only this process has its clock set back. The program started below uses the real time, so
    // whatever fell due in those 30 hours counts as shown: one of the eight reminders, leaving
    // seven.
    notify::setClock([] { return std::chrono::time_point_cast<std::chrono::seconds>(
                                     std::chrono::system_clock::now() - std::chrono::hours(30)); });
    NotificationsManager::CreatNotifyChannel();
    NotificationsManager::ShowNotifications();
    eng::platform::finishFileWrites();  // written on a thread of its own; the program below is another process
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
    // These eight bytes are the signature that opens every PNG file.
    EXPECT_EQ(head, "\x89PNG\r\n\x1a\n");
    f.seekg(0, std::ios::end);
    // The position after seeking to the end is the file's size. If the file could not be opened,
    // tellg gives -1 and this fails as well.
    EXPECT_GT(f.tellg(), 20000) << "a full 1920x1080 picture";
    harness::removeTree(dir);
}

TEST(Sandbox, ShowsEveryKindOfElementAndItsButtonCounts) {
    // This scene runs inside the test process through the harness, not through the program, so no
    // --developer option is involved.
    harness::Run run;
    run.load("SceneSandbox");
    run.frames(2);
    for (const char* name : {"crate", "star", "emoji", "title", "dial", "button", "sparks", "floor"})
        EXPECT_NE(run.find(name), nullptr) << name;
    for (const char* sprite : {"sandbox/crate", "sandbox/star", "emoji:🍋", "ui/button"})
        EXPECT_TRUE(eng::spriteInfo(sprite).exists) << sprite << ": " << eng::spriteInfo(sprite).error;

    run.tap("button");
    run.tap("button");
    // The label and the log must both say 2 after two taps, so a tap that is lost or counted twice
    // shows up.
    EXPECT_EQ(run.comp<eng::Text>("label").text, "Pressed 2");
    EXPECT_TRUE(run.logged("Sandbox button pressed 2"));

    float startY = run.obj("crate").position().y;
    run.seconds(3);
    float endY = run.obj("crate").position().y;
    // The y axis points up, so falling lowers y. The two bounds work together: the crate must drop
    // more than 4 units in three seconds, yet still be above -3.6, which fails if it goes through
    // the floor.
    EXPECT_LT(endY, startY - 4);
    EXPECT_GT(endY, -3.6f) << "the crate rests on the floor";
    EXPECT_GT(run.comp<eng::ParticleBurst>("sparks").particles().size(), 0u);
}

// Stored settings under faults, seen from outside: the game starts over a damaged settings
// file or an unwritable data directory, exits cleanly and says so in one line. Each run is
// held against the same run over a fresh data directory, so the lines the game prints
// anyway do not count.
namespace {

// Splits at newlines without keeping them. "a\nb" and "a\nb\n" both give two lines, because a
// final newline adds no empty one, while an empty line in the middle is kept.
std::vector<std::string> outputLines(const std::string& out) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < out.size()) {
        size_t nl = out.find('\n', pos);
        if (nl == std::string::npos) nl = out.size();
        lines.push_back(out.substr(pos, nl - pos));
        pos = nl + 1;
    }
    return lines;
}

// The lines of `run` that the clean run did not print.
std::vector<std::string> extraLines(const Result& run, const Result& clean) {
    // Each line of the clean run cancels one equal line only. If the clean run printed A once and
    // this run prints A, A, B, the result is A, B, so a message that is repeated is still noticed.
    // Order between the runs does not matter.
    std::vector<std::string> extra, seen = outputLines(clean.out);
    for (auto& line : outputLines(run.out)) {
        auto it = std::find(seen.begin(), seen.end(), line);
        if (it != seen.end()) seen.erase(it);
        else extra.push_back(line);
    }
    return extra;
}

std::string readBytes(const std::string& file) {
    // Binary mode and iterators keep every byte, nulls included. A file that cannot be opened
    // reads as an empty string.
    std::ifstream f(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

}  // namespace

// Copies of the game started together on one data directory (a second window), each
// winning a level of its own: when they are done, the file holds every win.
TEST(Program, CopiesPlayingAtOnceOnOneDataDirectoryKeepEveryWin) {
    // Scene and level numbers differ in the middle of the game: GS40 plays level 39 and GS33 level
    // 32. The scene goes on the command line, while the level forms the key of the stored status.
    struct Level { const char* scene; int level; };
    const Level levels[] = {{"GS40", 39}, {"GS17", 17}, {"GS9", 9}, {"GS33", 32}};
    // Which copy saves first varies from run to run, so each count is tried three times to meet
    // more than one order.
    for (int copies : {2, 4})
        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE(std::to_string(copies) + " copies, round " + std::to_string(round));
            // The test does not create `data`, so the copies also compete to make the directory,
            // not just to write the file in it.
            const std::string dir = harness::makeTempDir(), data = dir + "/data";
            std::string cmd;
            for (int i = 0; i < copies; ++i) {
                const std::string n = std::to_string(i);
                // Each copy runs in a background subshell with its own output and status files.
                // The status has to be written down there because a plain `wait` returns 0
                // whatever the copies returned, so the check on std::system below says nothing
                // about them.
                cmd += "(" + std::string(ZESTORIA_BIN) + " --headless --solve " + levels[i].scene + " --data-dir " + data +
                       " >" + dir + "/out" + n + " 2>&1; echo $? >" + dir + "/status" + n + ") & ";
            }
            ASSERT_EQ(std::system((cmd + "wait").c_str()), 0);
            for (int i = 0; i < copies; ++i) {
                auto read = [&](const std::string& name) {
                    std::ifstream f(dir + "/" + name + std::to_string(i));
                    return std::string(std::istreambuf_iterator<char>(f), {});
                };
                EXPECT_EQ(read("status"), "0\n") << levels[i].scene << ":\n" << read("out");
                EXPECT_EQ(read("out").find("Sanitizer"), std::string::npos) << read("out");
                EXPECT_EQ(read("out").find("runtime error:"), std::string::npos) << read("out");
            }
            // A separate store opened on the directory shows what is really on disk after all the
            // copies have ended.
            eng::Settings saved;
            saved.open(data);
            EXPECT_FALSE(saved.damagedOnLoad());
            // Only the first `copies` levels were played: 39 and 17 when there are two. A status
            // of 6 is a win and 7 a win with a hint, and a missing key reads as 0, so a win
            // overwritten by another copy fails here.
            for (int i = 0; i < copies; ++i)
                EXPECT_GE(saved.getInt("pbh" + std::to_string(levels[i].level), 0), 6) << levels[i].scene << " won";
            harness::removeTree(dir);
        }
}

TEST(Program, StartsOverGarbageSettingsAndKeepsTheDamagedFileAside) {
    const std::string clean = harness::makeTempDir(), dir = harness::makeTempDir();
    const char bytes[] = "\x89zestoria-settings 2\n\xff\xfe=\x01\nmua=+3\n\0\0\0end 9";
    // The bytes contain nulls, so the length is passed explicitly; built from the pointer alone,
    // the string would stop at the first one. The -1 drops the terminator that the literal adds.
    const std::string garbage(bytes, sizeof bytes - 1);
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before the program starts.
    std::ofstream(dir + "/settings.txt", std::ios::binary) << garbage;
    // Both runs share the frames and the seed, so the data directory is the only thing that
    // differs between them.
    const std::string args = "--headless --frames 5 --seed 1 --data-dir ";
    Result control = runProgram(args + clean);
    ASSERT_EQ(control.status, 0) << control.out;

    Result r = runProgram(args + dir);
    EXPECT_EQ(r.status, 0) << r.out;
    auto extra = extraLines(r, control);
    // This is an ASSERT because extra[0] is read next and must exist.
    ASSERT_EQ(extra.size(), 1u) << r.out;
    EXPECT_NE(extra[0].find(dir + "/settings.txt"), std::string::npos) << extra[0];
    EXPECT_NE(extra[0].find("damaged"), std::string::npos) << extra[0];
    EXPECT_EQ(readBytes(dir + "/settings.txt.damaged-1"), garbage) << "the damaged file is kept aside as it was";

    // The first run must have left a readable settings file behind. Had the garbage stayed in
    // place, the warning would be printed again and count as an extra line.
    Result again = runProgram(args + dir);
    EXPECT_EQ(again.status, 0);
    EXPECT_TRUE(extraLines(again, control).empty()) << "the clean file written in its place loads quietly:\n"
                                                     << again.out;
    harness::removeTree(clean);
    harness::removeTree(dir);
}

TEST(Program, RunsWithADataDirectoryThatCannotBeWrittenAndSaysSoOnce) {
    const std::string clean = harness::makeTempDir(), base = harness::makeTempDir();
    std::ofstream(base + "/file") << "a regular file, so nothing can be made under it";
    // The parent of this path is a regular file, so creating the directory fails for every user.
    // Removing write permission would not do, since root could write all the same.
    const std::string dir = base + "/file/data";
    const std::string args = "--headless --frames 5 --seed 1 --data-dir ";
    Result control = runProgram(args + clean);
    ASSERT_EQ(control.status, 0) << control.out;

    Result r = runProgram(args + dir);
    EXPECT_EQ(r.status, 0) << r.out;
    auto extra = extraLines(r, control);
    // One line exactly: silence would hide from the player that progress is not kept, and a
    // warning at each attempt to save would show up as more lines.
    ASSERT_EQ(extra.size(), 1u) << r.out;
    EXPECT_NE(extra[0].find(dir), std::string::npos) << extra[0];
    harness::removeTree(clean);
    harness::removeTree(base);
}
