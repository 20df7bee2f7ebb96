// zestoria: the game. Sets up a backend, the engine and the player's settings, then runs
// the frame loop.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/options.h"
#include "core/control_games.h"
#include "engine/backend/backend.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "levels/game.h"
#include "services/ads_provider.h"
#include "services/house_ads.h"
#include "services/notifications.h"

namespace {

// What a run of the game holds, torn down in this one order whatever the way out of main:
// the scene objects first, while the audio device their sources stop on and the services
// they reach still exist, then the services, then the backend.
struct Session {
    std::unique_ptr<eng::Engine> engine = std::make_unique<eng::Engine>();
    std::unique_ptr<eng::Backend> backend;
    std::unique_ptr<notify::FileNotificationService> reminders;
    std::unique_ptr<ads::AdsProvider> adsProvider;

    Session() { eng::setEngine(engine.get()); }
    ~Session() {
        engine.reset();
        eng::setEngine(nullptr);
        ads::setProvider(nullptr);
        adsProvider.reset();
        notify::setService(nullptr);
        reminders.reset();
        eng::setAudioDevice(nullptr);
        backend.reset();
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

}  // namespace

int main(int argc, char** argv) {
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

    Session session;
    eng::Engine& engine = *session.engine;
    game::registerScenes(engine);
    if (opts->listScenes) {
        for (auto& name : engine.sceneNames()) std::printf("%s\n", name.c_str());
        return 0;
    }
    if (opts->listNotifications) {
        // Only looks: makes no data directory where there is none.
        std::string dir = opts->dataDir.empty() ? eng::platform::prefPathUnmade() : opts->dataDir;
        std::fputs(notify::FileNotificationService::listing(dir, notify::now()).c_str(), stdout);
        return 0;
    }
    std::string first = opts->scene.empty() ? game::kFirstScene : opts->scene;
    if (!engine.hasScene(first)) {
        std::fprintf(stderr, "zestoria: no scene named '%s' (see --list-scenes)\n", first.c_str());
        return 2;
    }

    eng::HeadlessBackend* headless = nullptr;
    if (opts->headless) {
        eng::HeadlessOptions h;
        if (opts->width > 0) h.width = opts->width, h.height = opts->height;
        auto b = eng::makeHeadlessBackend(h);
        headless = b.get();
        session.backend = std::move(b);
        if (opts->frames < 0) opts->frames = 60;
    } else {
        eng::WindowOptions w;
        w.width = opts->width;
        w.height = opts->height;
        w.fullscreen = opts->fullscreen;
        session.backend = eng::makeWindowBackend(w);
        if (!session.backend) return 1;
    }
    eng::Backend& backend = *session.backend;
    eng::setAudioDevice(&backend.audio());

    uint64_t seed = opts->seed ? *opts->seed : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    eng::random().seed(seed);
    std::string dataDir = opts->dataDir.empty() ? eng::platform::prefPath() : opts->dataDir;
    eng::settings().open(dataDir);

    // The services the long-lived objects reach: reminders kept beside the settings, and ads.
    // Where the settings cannot be written (already said so), the reminders stay in memory.
    session.reminders =
        std::make_unique<notify::FileNotificationService>(eng::settings().writable() ? dataDir : "");
    notify::setService(session.reminders.get());
    switch (opts->adsMode()) {
        case app::AdsMode::House: session.adsProvider = std::make_unique<ads::HouseAdsProvider>(engine); break;
        case app::AdsMode::NoFill: session.adsProvider = std::make_unique<ads::NoFillAdsProvider>(); break;
        case app::AdsMode::Off: break;
    }
    ads::setProvider(session.adsProvider.get());

    // A level started by name plays as if the menu had chosen it.
    if (int lv = game::levelOfScene(first)) ControlGames::mLevel = lv;
    game::createLongLivedObjects(engine);
    engine.loadScene(first);

    std::vector<eng::PointerEvent> events;
    bool shotTaken = false;
    for (int frame = 1; opts->frames < 0 || frame <= opts->frames; ++frame) {
        events.clear();
        if (!backend.pollEvents(events)) break;
        bool last = frame == opts->frames;
        if (headless) headless->requestPicture(last && !opts->screenshot.empty());
        engine.setViewport(backend.outputSize());
        engine.frame(backend.frameSeconds(), events);
        backend.audio().update();
        if (eng::Renderer* r = backend.renderer()) {
            r->draw(engine.buildDrawList(), engine.letterboxColor);
            if (last && !opts->screenshot.empty() && !r->savePng(opts->screenshot)) {
                std::fprintf(stderr, "zestoria: could not write %s\n", opts->screenshot.c_str());
                return 1;
            }
            shotTaken = shotTaken || last;
            backend.present();
        }
    }
    if (!opts->screenshot.empty() && !shotTaken) {
        std::fprintf(stderr, "zestoria: no picture was drawn, so %s was not written\n", opts->screenshot.c_str());
        return 1;
    }
    return 0;
}
