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

    eng::Engine engine;
    eng::setEngine(&engine);
    game::registerScenes(engine);
    auto offered = [&](const std::string& name) { return opts->developer || !game::isDeveloperScene(name); };
    if (opts->listScenes) {
        for (auto& name : engine.sceneNames())
            if (offered(name)) std::printf("%s\n", name.c_str());
        return 0;
    }
    if (opts->listNotifications) {
        std::string dir = opts->dataDir.empty() ? eng::platform::prefPath() : opts->dataDir;
        std::fputs(notify::FileNotificationService::listing(dir, notify::now()).c_str(), stdout);
        return 0;
    }
    std::string first = opts->scene.empty() ? game::kFirstScene : opts->scene;
    if (!engine.hasScene(first) || !offered(first)) {
        std::fprintf(stderr, "zestoria: no scene named '%s' (see --list-scenes)\n", first.c_str());
        return 2;
    }

    std::unique_ptr<eng::Backend> backend;
    eng::HeadlessBackend* headless = nullptr;
    if (opts->headless) {
        auto h = eng::makeHeadlessBackend({});
        headless = h.get();
        backend = std::move(h);
        if (opts->frames < 0) opts->frames = 60;
    } else {
        eng::WindowOptions w;
        w.width = opts->width;
        w.height = opts->height;
        w.fullscreen = opts->fullscreen;
        backend = eng::makeWindowBackend(w);
        if (!backend) return 1;
    }
    eng::setAudioDevice(&backend->audio());

    uint64_t seed = opts->seed ? *opts->seed : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    eng::random().seed(seed);
    std::string dataDir = opts->dataDir.empty() ? eng::platform::prefPath() : opts->dataDir;
    eng::settings().open(dataDir);

    // The services the long-lived objects reach: reminders kept beside the settings, and ads.
    // Where the settings cannot be written (already said so), the reminders stay in memory.
    notify::FileNotificationService reminders(eng::settings().writable() ? dataDir : "");
    notify::setService(&reminders);
    std::unique_ptr<ads::AdsProvider> adsProvider;
    switch (opts->adsMode()) {
        case app::AdsMode::House: adsProvider = std::make_unique<ads::HouseAdsProvider>(engine); break;
        case app::AdsMode::NoFill: adsProvider = std::make_unique<ads::NoFillAdsProvider>(); break;
        case app::AdsMode::Off: break;
    }
    ads::setProvider(adsProvider.get());

    // A level started by name plays as if the menu had chosen it.
    if (int lv = game::levelOfScene(first)) ControlGames::mLevel = lv;
    game::createLongLivedObjects(engine);
    static_cast<void>(engine.loadScene(first));  // checked above

    // A frame that ended in a scene load is not shown: the new scene is drawn once it has
    // run a frame, as it will stay. A picture asked for at such a frame waits for that one.
    constexpr int kMaxPictureWait = 10;
    int pictureWait = 0;
    std::vector<eng::PointerEvent> events;
    for (int frame = 1; opts->frames < 0 || frame <= opts->frames; ++frame) {
        events.clear();
        if (!backend->pollEvents(events)) break;
        bool last = frame == opts->frames;
        if (headless) headless->requestPicture(last && !opts->screenshot.empty());
        engine.setViewport(backend->outputSize());
        engine.frame(backend->frameSeconds(), events);
        backend->audio().update();
        if (!engine.sceneHasRun()) {
            if (last && pictureWait++ < kMaxPictureWait) ++opts->frames;
            continue;
        }
        if (eng::Renderer* r = backend->renderer()) {
            r->draw(engine.buildDrawList(), engine.letterboxColor);
            if (last && !opts->screenshot.empty() && !r->savePng(opts->screenshot)) {
                std::fprintf(stderr, "zestoria: could not write %s\n", opts->screenshot.c_str());
                return 1;
            }
            backend->present();
        }
    }
    ads::setProvider(nullptr);
    notify::setService(nullptr);
    eng::setAudioDevice(nullptr);
    return 0;
}
