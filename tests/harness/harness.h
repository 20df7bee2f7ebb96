// The test harness: a fresh run of the game in this process, driven frame by frame through
// the same pointer routing a player uses.
//
//   harness::Run run;                 // fresh statics, settings in a temp dir, seed 1
//   run.load("SceneSandbox");
//   run.tap("button");                // press and release on the object's place on screen
//   run.seconds(0.5f);
//   EXPECT_EQ(run.comp<eng::Text>("label").text, "Pressed 1");
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/backend/backend.h"
#include "engine/engine.h"
#include "levels/level.h"

namespace harness {

struct RunOptions {
    uint64_t seed = 1;
    bool longLived = true;     // create the long-lived objects before the first scene
    std::string dataDir = {};  // empty: a fresh temporary directory
    float frameSeconds = 1.f / 60.f;
};

class Run : public level::Player {
public:
    explicit Run(RunOptions options = {});
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    eng::Engine& engine() override { return *mEngine; }
    // Loads a scene at once (the first load also wakes the long-lived objects).
    void load(const std::string& scene);

    // ---- time, at the fixed frame time
    void frames(int n = 1) override;
    void seconds(float s) override;                     // real seconds (frames at the fixed frame time)
    // Runs frames until pred() holds or maxSeconds of real frame time pass; false on timeout.
    bool until(const std::function<bool()>& pred, float maxSeconds = 10) override;

    // ---- objects
    eng::GameObject* find(const std::string& name) const;
    template <class T>
    T& comp(const std::string& name) { return script<T>(name); }

    // ---- pointer (screen pixels, y up). Each call runs the frames it says.
    void pointerDown(eng::Vec2 screen) override;        // one frame
    void pointerMove(eng::Vec2 screen) override;        // one frame
    void pointerUp(eng::Vec2 screen);          // one frame
    void pointerUp();                          // where the pointer is
    // Press on an object where a player would (fails the test if something else is on top).
    void press(const std::string& name) override;
    void release() override { pointerUp(); }
    void tap(const std::string& name) override;         // press, one frame, release
    void tapAt(eng::Vec2 screen) override;
    // Press on the object, move through the world points (framesPerStep frames each),
    // release at the last.
    void dragAlong(const std::string& name, const std::vector<eng::Vec2>& worldPath, int framesPerStep = 4) override;
    // What a press at the object's place would reach ("" when nothing).
    std::string topAt(const std::string& name);

    // ---- what came out
    eng::RecordingAudioDevice& audio() { return mAudio; }
    const std::vector<std::string>& log() const { return mLog; }
    bool logged(const std::string& line) const;
    bool savePicture(const std::string& file);
    const std::string& dataDir() const { return mDataDir; }
    // Addresses the game asked to open (the store page); nothing is really opened.
    const std::vector<std::string>& openedUrls() const { return mOpenedUrls; }

private:
    void step(const std::vector<eng::PointerEvent>& events);
    RunOptions mOptions;
    std::unique_ptr<eng::Engine> mEngine;
    std::unique_ptr<eng::HeadlessBackend> mBackend;
    eng::RecordingAudioDevice mAudio;
    std::vector<std::string> mLog;
    std::vector<std::string> mOpenedUrls;
    std::string mDataDir;
    bool mOwnDir = false;
    bool mLongLivedMade = false;
    eng::Vec2 mPointer;
};

// A fresh temporary directory (removed by the caller).
std::string makeTempDir();
void removeTree(const std::string& dir);

}  // namespace harness
