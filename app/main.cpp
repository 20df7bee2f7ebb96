// zestoria: the game. Sets up a backend, the engine and the player's settings, then runs
// the frame loop.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "core/control_data.h"
#include "core/control_games.h"
#include "engine/backend/backend.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/physics.h"
#include "levels/game.h"
#include "levels/level.h"
#include "levels/pointer_player.h"
#include "services/ads_provider.h"
#include "services/notifications.h"
#include "ui/house_ads.h"
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace {

// One frame of the program: the backend's events (or, while a walkthrough plays, its own
// pointer events in their place), the engine's frame, the sound, and the picture.
struct Frames {
    eng::Engine& engine;
    eng::Backend& backend;
    eng::HeadlessBackend* headless;
    bool pictureSaved = false;
    bool shown = false;  // whether the last frame's scene had run, so it could be drawn
    eng::Presenter presenter;  // draws a frame only when its picture changed
    // With --report-start: when main began; the first frame prints it and its own time.
    std::optional<std::chrono::steady_clock::time_point> reportStart;

    // False once the window has been closed. With a file, the frame is also written there.
    // A frame that ended in a scene load is not shown (nor written): the new scene is drawn
    // once it has run a frame, as it will stay, not as it was built. A frame whose picture
    // is the one on screen already is not drawn either; either way the loop then waits
    // for the next frame to be due.
    bool run(const std::vector<eng::PointerEvent>* scripted, const std::string& file = "") {
        std::vector<eng::PointerEvent> events;
        if (!backend.pollEvents(events)) return false;
        if (scripted) events = *scripted;
        engine.setViewport(backend.outputSize());
        engine.frame(scripted ? eng::Physics::kStep : backend.frameSeconds(), events);
        backend.audio().update();
        // A held frame is drawn too: the ad over the scene must go on moving, even over a
        // scene loaded under it that waits for the ad to close before its first frame.
        shown = engine.sceneHasRun() || engine.sceneHeld();
        bool presented = false;
        if (shown && !file.empty()) {
            save(file);
            presented = !headless;
        } else if (shown) {
            presented = presenter.show(engine, backend);
            if (reportStart) report();
            eng::platform::runDetachedWork();  // where there are no threads: one piece a frame
        }
        backend.waitForNextFrame(presented);
        return true;
    }

    // "first-frame main=NS presented=NS": steady-clock readings (CLOCK_MONOTONIC on Linux,
    // the clock a launcher can read too), so start-up can be measured from the inside.
    void report() {
        auto ns = [](std::chrono::steady_clock::time_point t) {
            return (long long)std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
        };
        std::printf("first-frame main=%lld presented=%lld\n", ns(*reportStart), ns(std::chrono::steady_clock::now()));
        std::fflush(stdout);
        reportStart.reset();  // in the browser, the page notes its own clock at this line
    }

    // Draws the scene as it stands into a PNG (and onto the window, when there is one).
    void save(const std::string& file) {
        if (headless) headless->requestPicture(true);
        pictureSaved = false;
        if (eng::Renderer* r = backend.renderer()) {
            engine.setViewport(r->outputSize());
            r->draw(engine.buildDrawList(), engine.letterboxColor);
            pictureSaved = r->savePng(file);
            if (!headless) backend.present();
            presenter.forget();
        }
        if (headless) headless->requestPicture(false);
    }
};

// Plays a level's walkthrough through the program's own frames, at 1/60 s of game time a
// frame (a window shows it at the display's pace). The picture, when asked for, is taken
// before every press, so the file ends up holding the scene just before the last press of
// the walkthrough: the win press.
class SolvePlayer : public level::PointerPlayer {
public:
    struct Closed {};
    SolvePlayer(Frames& f, std::string shot) : mFrames(f), mShot(std::move(shot)) {}
    eng::Engine& engine() override { return mFrames.engine; }
    bool shotFailed = false;

protected:
    void step(const std::vector<eng::PointerEvent>& events) override {
        if (!mFrames.run(&events)) throw Closed{};
    }
    float frameSeconds() const override { return eng::Physics::kStep; }
    void missed(const std::string& name, const eng::GameObject* hit) override {
        eng::logLine("solve: the press on '" + name + "' lands on '" + (hit ? hit->name : "nothing") + "'");
    }
    void pressing(eng::Vec2, const eng::GameObject*) override {
        if (mShot.empty()) return;
        mFrames.save(mShot);
        shotFailed = !mFrames.pictureSaved;
    }

private:
    Frames& mFrames;
    std::string mShot;
};

// 0 when the walkthrough won the level, 1 when it did not (or the picture failed), and -1
// when the window was closed on the way.
[[maybe_unused]] int solveLevel(Frames& frames, const level::Definition& def, const std::string& shot) {
    SolvePlayer player(frames, shot);
    try {
        player.frames(2);
        def.solve(player);
    } catch (const SolvePlayer::Closed&) {
        return -1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zestoria: the walkthrough of %s stopped: %s\n", def.sceneName().c_str(), e.what());
        return 1;
    }
    if (ControlGames::inStatus != ControlGames::GAMES_WIN) {
        std::fprintf(stderr, "zestoria: the walkthrough of %s did not win the level\n", def.sceneName().c_str());
        return 1;
    }
    if (player.shotFailed) {
        std::fprintf(stderr, "zestoria: could not write %s\n", shot.c_str());
        return 1;
    }
    return 0;
}

// What a run of the game holds, torn down in this one order whatever the way out of main:
// the scene objects first, while the audio device their sources stop on and the services
// they reach still exist, then the services, then the backend.
struct Session {
    std::unique_ptr<eng::Engine> engine = std::make_unique<eng::Engine>();
    std::unique_ptr<eng::Backend> backend;
    std::unique_ptr<notify::NotificationService> reminders;
    std::unique_ptr<ads::AdsProvider> adsProvider;

    Session() { eng::setEngine(engine.get()); }
    ~Session() {
        closeGame();
        eng::setAudioDevice(nullptr);
        backend.reset();
    }
    // The scenes and the services gone: from here on nothing of the player's is unwritten
    // (settings and reminders are written as they change).
    void closeGame() {
        engine.reset();
        eng::setEngine(nullptr);
        ads::setProvider(nullptr);
        adsProvider.reset();
        notify::setService(nullptr);
        reminders.reset();
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

}  // namespace

int main(int argc, char** argv) {
    const auto mainStart = std::chrono::steady_clock::now();
    eng::platform::returnLargeBlocksAtOnce();  // rasters and sounds come and go: keep no freed one
    std::string error;
    auto opts = app::parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!opts) {
        std::fprintf(stderr, "zestoria: %s\n%s", error.c_str(), app::usageText());
        return 2;
    }
    if (opts->help) {
        std::fputs(app::usageText(), stdout);
        return 0;
    }

#if defined(__EMSCRIPTEN__)
    // The page's frames run after main has returned, for as long as the page is open: what
    // they use is made to live as long.
    Session& session = *new Session;
#else
    Session session;
#endif
    eng::Engine& engine = *session.engine;
    game::registerScenes(engine);
    auto offered = [&](const std::string& name) { return opts->developer || !game::isDeveloperScene(name); };
    if (opts->listScenes) {
        for (auto& name : engine.sceneNames())
            if (offered(name)) std::printf("%s\n", name.c_str());
        return 0;
    }
    if (opts->listNotifications) {
        // Only looks: makes no data directory where there is none.
        std::string dir = opts->dataDir.empty() ? eng::platform::prefPathUnmade() : opts->dataDir;
        std::fputs(notify::FileNotificationService::listing(dir, notify::now()).c_str(), stdout);
        return 0;
    }
    std::string first = opts->scene.empty() ? game::kFirstScene : opts->scene;
    if (!engine.hasScene(first) || !offered(first)) {
        std::fprintf(stderr, "zestoria: no scene named '%s' (see --list-scenes)\n", first.c_str());
        return 2;
    }

    uint64_t seed = opts->seed ? *opts->seed : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    eng::random().seed(seed);
    std::string dataDir = opts->dataDir.empty() ? eng::platform::prefPath() : opts->dataDir;
    eng::settings().setRules(ControlData::storeRules());
    eng::settings().open(dataDir);
    // Rasterised sprites: kept from run to run, so a second start rasterises nothing. A
    // data directory given on the command line holds them too, unless told otherwise.
    eng::platform::setCacheDir(!opts->cacheDir.empty()  ? opts->cacheDir
                               : !opts->dataDir.empty() ? opts->dataDir + "/cache"
                                                        : eng::platform::defaultCacheDir());

    // The services the long-lived objects reach: reminders kept beside the settings, and ads.
    // Where the settings cannot be written (already said so), the reminders stay in memory.
#if defined(__EMSCRIPTEN__)
    // A page cannot remind a player who has closed it.
    session.reminders = std::make_unique<notify::QuietNotificationService>("the browser cannot show reminders");
#else
    session.reminders =
        std::make_unique<notify::FileNotificationService>(eng::settings().writable() ? dataDir : "");
#endif
    notify::setService(session.reminders.get());
    switch (opts->adsMode()) {
        case app::AdsMode::House: session.adsProvider = std::make_unique<ads::HouseAdsProvider>(engine); break;
        case app::AdsMode::NoFill: session.adsProvider = std::make_unique<ads::NoFillAdsProvider>(); break;
        case app::AdsMode::Off: break;
    }
    ads::setProvider(session.adsProvider.get());

    // A level started by name plays as if the menu had chosen it (level 0, which stores
    // nothing, for the template level).
    const level::Definition* def = level::byName(first);
    if (def) ControlGames::mLevel = game::levelOfScene(first);
    if (opts->solve && !def) {
        std::fprintf(stderr, "zestoria: --solve needs a level scene, not '%s'\n", first.c_str());
        return 2;
    }
    game::createLongLivedObjects(engine);
    static_cast<void>(engine.loadScene(first));  // checked above

    // The backend comes once the scene is loaded (a window makes its first frame's pixels
    // while it opens); the scene's sounds start at its first frame, after this.
    eng::HeadlessBackend* headless = nullptr;
    if (opts->headless) {
        eng::HeadlessOptions ho;
        if (opts->width > 0) ho.width = opts->width, ho.height = opts->height;  // the picture's size
        auto h = eng::makeHeadlessBackend(ho);
        headless = h.get();
        session.backend = std::move(h);
        if (opts->frames < 0) opts->frames = 60;
    } else {
        eng::WindowOptions w;
        w.width = opts->width;
        w.height = opts->height;
        w.fullscreen = opts->fullscreen;
        // The scene as it stands before its first frame: its pixels are made while the
        // window opens, and the first frame draws them.
        w.firstFrame = [&engine](eng::Vec2 size) {
            engine.setViewport(size);
            return engine.buildDrawList();
        };
        session.backend = eng::makeWindowBackend(w);
        if (!session.backend) return 1;
    }
    eng::Backend& backend = *session.backend;
    eng::setAudioDevice(&backend.audio());

#if defined(__EMSCRIPTEN__)
    // The browser calls a frame at each display refresh; main returns to it at once.
    static Frames pageFrames{engine, backend, headless};
    pageFrames.reportStart = mainStart;  // the page notes its first frame (its test reads it)
    emscripten_set_main_loop([] {
        if (!pageFrames.run(nullptr)) emscripten_cancel_main_loop();
    }, 0, false);
    return 0;
#else
    Frames frames{engine, backend, headless};
    if (opts->reportStart) frames.reportStart = mainStart;
    int status = 0;
    if (opts->solve) {
        status = solveLevel(frames, *def, opts->screenshot);
        if (status == 0 && opts->frames < 0 && headless) opts->frames = 60;
    }
    bool closed = status < 0;
    if (closed) status = 0;
    bool shotTaken = opts->solve;  // --solve took its picture before the win press
    constexpr int kMaxPictureWait = 10;  // frames a picture waits for a scene that has run
    int pictureWait = 0;
    int framesRun = 0;
    for (int frame = 1; !closed && status == 0 && (opts->frames < 0 || frame <= opts->frames); ++frame) {
        bool last = frame == opts->frames;
        std::string shot = last && !opts->solve ? opts->screenshot : "";
        if (!frames.run(nullptr, shot)) break;
        ++framesRun;
        if (!shot.empty() && !frames.shown && pictureWait++ < kMaxPictureWait) {
            ++opts->frames;
            continue;
        }
        if (!shot.empty() && !frames.pictureSaved) {
            std::fprintf(stderr, "zestoria: could not write %s\n", shot.c_str());
            status = 1;
        }
        shotTaken = shotTaken || !shot.empty();
    }
    if (status == 0 && !closed && !opts->screenshot.empty() && !shotTaken) {
        std::fprintf(stderr, "zestoria: no picture was drawn, so %s was not written\n", opts->screenshot.c_str());
        status = 1;
    }
    if (opts->reportStart)
        std::printf("frames run=%d presented=%llu\n", framesRun, (unsigned long long)frames.presenter.presents());
    session.closeGame();
    eng::platform::exitAtOnce(status);  // the window and the rest are the OS's to take back
    return status;
#endif
}
