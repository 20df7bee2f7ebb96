// The test harness: a fresh run of the game in this process, driven frame by frame through
// the same pointer routing a player uses.
//
//     harness::Run run;                 // fresh statics, settings in a temp dir, seed 1
//     run.load("SceneSandbox");
//     run.tap("button");                // press and release on the object's place on screen
//     run.seconds(0.5f);
//     EXPECT_EQ(run.comp<eng::Text>("label").text, "Pressed 1");
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/backend/backend.h"
#include "engine/backend/sdl2/sdl_renderer.h"
#include "engine/engine.h"
#include "levels/level.h"
#include "levels/level_kit.h"
#include "levels/pointer_player.h"

namespace harness {

struct RunOptions {
    uint64_t seed = 1;
    bool longLived = true;     // create the long-lived objects before the first scene
    std::string dataDir = {};  // empty: a fresh temporary directory
    float frameSeconds = 1.f / 60.f;
};

class Run : public level::PointerPlayer {
public:
    explicit Run(RunOptions options = {});
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    eng::Engine& engine() override { return *mEngine; }
    // Loads a scene at once (the first load also wakes the long-lived objects).
    void load(const std::string& scene);

    // Time (frames, seconds, until) and the pointer (press, tap, drag, pointerDown …)
    // come from level::PointerPlayer; a press that would land on another object than the
    // one named fails the test.

    // ---- objects
    eng::GameObject* find(const std::string& name) const;
    template <class T>
    T& comp(const std::string& name) { return script<T>(name); }

    // ---- what came out
    eng::RecordingAudioDevice& audio() { return mAudio; }
    // How many times the clip of this name has been heard (played while the sound was on).
    int plays(const std::string& clip) const;
    const std::vector<std::string>& log() const { return mLog; }
    bool logged(const std::string& line) const;
    // Draws the current frame's picture (as a window would show it); false when it cannot.
    bool render();
    bool savePicture(const std::string& file);
    // The current frame's picture, read back (empty when it cannot be drawn).
    eng::Picture picture();
    const std::string& dataDir() const { return mDataDir; }
    // Addresses the game asked to open (the store page); nothing is really opened.
    const std::vector<std::string>& openedUrls() const { return mOpenedUrls; }

protected:
    void step(const std::vector<eng::PointerEvent>& events) override;
    float frameSeconds() const override { return mOptions.frameSeconds; }
    void missed(const std::string& name, const eng::GameObject* hit) override;

private:
    eng::Renderer* drawPicture();
    RunOptions mOptions;
    std::unique_ptr<eng::Engine> mEngine;
    std::unique_ptr<eng::HeadlessBackend> mBackend;
    eng::RecordingAudioDevice mAudio;
    std::vector<std::string> mLog;
    std::vector<std::string> mOpenedUrls;
    std::string mDataDir;
    bool mOwnDir = false;
    bool mLongLivedMade = false;
};

// A level opened as the menu opens it: the current level number set from the level-to-scene
// table (0 for a scene outside it, such as the template level), its scene loaded and
// settled for two frames (or settleFrames), so the level's scripts have started.
//
//     harness::LevelRun run{levels::gs9};
//     run.tap("bomb.0");
class LevelRun : public Run {
public:
    explicit LevelRun(const level::Definition& def, RunOptions options = {}, int settleFrames = 2);
    const level::Definition& def;
    const int lv;   // the level number, 0 outside the table of levels
};

// Plays a walkthrough on another player but drops its presses on the win object (and all
// that follows them), so a test can look at the solved level before the win is reported.
class UpToTheWinPress : public level::Player {
public:
    explicit UpToTheWinPress(level::Player& to) : mTo(to) {}
    eng::Engine& engine() override { return mTo.engine(); }
    void tap(const std::string& name) override { if (!stopAt(name)) mTo.tap(name); }
    void press(const std::string& name) override { if (!stopAt(name)) mTo.press(name); }
    void release() override { if (!mStopped) mTo.release(); }
    void tapAt(eng::Vec2 s) override { if (!mStopped) mTo.tapAt(s); }
    void pointerDown(eng::Vec2 s) override { if (!mStopped) mTo.pointerDown(s); }
    void pointerMove(eng::Vec2 s) override { if (!mStopped) mTo.pointerMove(s); }
    void dragScreen(const std::string& name, const std::vector<eng::Vec2>& path, int framesPerStep) override {
        if (!stopAt(name)) mTo.dragScreen(name, path, framesPerStep);
    }
    void frames(int n) override { if (!mStopped) mTo.frames(n); }
    void seconds(float s) override { if (!mStopped) mTo.seconds(s); }
    bool until(const std::function<bool()>& pred, float maxSeconds) override {
        return mStopped || mTo.until(pred, maxSeconds);
    }
    bool stopped() const { return mStopped; }

private:
    bool stopAt(const std::string& name) { return mStopped = mStopped || name == level::kWin; }
    level::Player& mTo;
    bool mStopped = false;
};

// A fresh temporary directory (removed by the caller).
std::string makeTempDir();
void removeTree(const std::string& dir);

// Runs fn on a thread of its own and waits for it. When it has not finished after
// `seconds`, opens the FIFO `fifo` for writing and closes it again, which lets a reader stuck
// on it go on, waits for fn, and returns false. So code that hangs on a FIFO fails a test
// rather than stopping it.
bool finishesWithoutHanging(const std::string& fifo, const std::function<void()>& fn, float seconds = 10);

}  // namespace harness
