// A window's frames are drawn and presented only when the picture changes.
#include <gtest/gtest.h>

#include <utility>

#include "core/control_games.h"
#include "engine/backend/backend.h"
#include "levels/game.h"
#include "tests/harness/harness.h"

namespace {

// Shows the software renderer's picture as a window would, and counts the presents.
class CountingBackend : public eng::Backend {
public:
    CountingBackend() : mPictures(eng::makeHeadlessBackend({})) { mPictures->requestPicture(true); }
    bool pollEvents(std::vector<eng::PointerEvent>&) override { return true; }
    float frameSeconds() override { return 1.f / 60; }
    eng::Vec2 outputSize() const override { return mPictures->outputSize(); }
    eng::Renderer* renderer() override { return mPictures->renderer(); }
    void present() override { ++presents; }
    bool pictureLost() override { return std::exchange(lost, false); }
    eng::AudioDevice& audio() override { return mPictures->audio(); }
    int presents = 0;
    bool lost = false;

private:
    std::unique_ptr<eng::HeadlessBackend> mPictures;
};

// Presents counted over the frames of `seconds`, the frame loop's way.
int presentsOver(harness::Run& run, eng::Presenter& presenter, CountingBackend& window, float seconds) {
    int before = window.presents;
    for (int f = 0; f < int(seconds * 60 + 0.5f); ++f) {
        run.frames(1);
        presenter.show(run.engine(), window);
    }
    return window.presents - before;
}

}  // namespace

// Levels 13 and 48 come to rest once they have started; the menu's sun turns for ever.
TEST(Presenting, ASettledStillSceneIsNotDrawnAgainAMovingOneIsDrawnEveryFrame) {
    struct Case {
        const char* scene;
        int presents;  // over two seconds, once settled
    };
    for (const Case& c : {Case{"GS13", 0}, Case{"GS48", 0}, Case{"SceneMenu", 120}}) {
        harness::Run run;
        if (int lv = game::levelOfScene(c.scene)) ControlGames::mLevel = lv;
        run.load(c.scene);
        CountingBackend window;
        eng::Presenter presenter;
        EXPECT_GE(presentsOver(run, presenter, window, 1), 1) << c.scene;
        EXPECT_EQ(presentsOver(run, presenter, window, 2), c.presents) << c.scene;
    }
}

TEST(Presenting, AChangedFieldALostPictureOrANewSizeDrawsOneFrame) {
    harness::Run run;
    ControlGames::mLevel = game::levelOfScene("GS13");
    run.load("GS13");
    CountingBackend window;
    eng::Presenter presenter;
    presentsOver(run, presenter, window, 1);
    ASSERT_EQ(presentsOver(run, presenter, window, 0.5f), 0);

    // A field set directly, as levels do, is seen without being marked.
    run.engine().mainCamera()->get<eng::Camera>()->background = eng::Color{0.1f, 0.2f, 0.3f, 1};
    EXPECT_EQ(presentsOver(run, presenter, window, 0.5f), 1);
    run.engine().letterboxColor = eng::Color{0.5f, 0, 0, 1};
    EXPECT_EQ(presentsOver(run, presenter, window, 0.5f), 1);
    window.lost = true;  // exposed, resized, shown again or focused
    EXPECT_EQ(presentsOver(run, presenter, window, 0.5f), 1);
    presenter.forget();  // a picture was written in between
    EXPECT_EQ(presentsOver(run, presenter, window, 0.5f), 1);
    EXPECT_EQ(presenter.presents(), uint64_t(window.presents));
}
