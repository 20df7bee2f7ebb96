/*
 * Joins a small table of shell scenes and the table of levels into one scene list, and maps scene
 * names, scene numbers and level numbers onto each other. Registering and listing walk the same
 * two sources in the same order, so they agree. The start scene's build creates the long-lived
 * objects, then a one-shot component asks for the menu on its first update. The level lookups
 * search lists built on first use.
 */
#include "levels/game.h"

#include "levels/level.h"
#include "levels/levels.h"

#include "core/control_data.h"
#include "core/control_games.h"
#include "services/ads_manager.h"
#include "services/notifications.h"
#include "ui/control_audio.h"
#include "ui/menu.h"
#include "ui/rate_scene.h"

namespace game {

void buildSandbox(eng::Engine& e);  // levels/sandbox.cpp

const char* const kFirstScene = "SceneStart";

namespace {

// The start scene: makes the long-lived objects and goes on to the menu (asked once: a
// build without a menu stays here).
class StartUp : public eng::Component {
public:
    void update() override {
        static_cast<void>(gameObject().owner().loadScene("SceneMenu"));
        gameObject().destroy();
    }
};

void buildStart(eng::Engine& e) {
    createLongLivedObjects(e);
    eng::GameObject& cam = e.create("camera");
    cam.add<eng::Camera>()->background = eng::Color::rgb(0xbfe6f5);
    e.create("startup").add<StartUp>();
}

struct Shell {
    const char* name;
    void (*build)(eng::Engine&);
};
// The scenes that are not levels.
const Shell kShellScenes[] = {
    {"SceneStart", buildStart},
    {"SceneSandbox", buildSandbox},
    {"SceneMenu", buildMenuScene},
    {"SceneRate", buildRateScene},
};
}  // namespace

void registerScenes(eng::Engine& e) {
    for (const Shell& s : kShellScenes) e.registerScene(s.name, s.build);
    for (const level::Definition* d : level::allWithTemplate()) e.registerScene(d->sceneName(), d->build);
}

std::vector<std::string> sceneNames() {
    std::vector<std::string> out;
    for (const Shell& s : kShellScenes) out.push_back(s.name);
    for (const level::Definition* d : level::allWithTemplate()) out.push_back(d->sceneName());
    return out;
}

bool isDeveloperScene(const std::string& name) {
    return name == "SceneSandbox" || name == levels::gsTemplate.sceneName();
}

int levelOfScene(const std::string& sceneName) {
    // A bare "GS" is turned away here, since the loop would pass it on as scene 0.
    if (sceneName.size() < 3 || sceneName.rfind("GS", 0) != 0) return 0;
    int scene = 0;
    for (size_t i = 2; i < sceneName.size(); ++i) {
        // The cap is tested before each digit is added, so scene never exceeds 1000 * 10 + 9 =
        // 10009 and cannot overflow, however long the name. "GS29" goes 0, 2, 29.
        if (sceneName[i] < '0' || sceneName[i] > '9' || scene > 1000) return 0;
        scene = scene * 10 + (sceneName[i] - '0');
    }
    return ControlData::levelOfScene(scene);
}

// A class that gains static state needs a line here, or its values carry over into the next run in
// the same process.
void resetStatics() {
    ControlData::resetStatics();
    ControlGames::resetStatics();
    ControlAudio::resetStatics();
    ControlAudioS::resetStatics();
    AdsManager::resetStatics();
    NotificationsManager::resetStatics();
}

void createLongLivedObjects(eng::Engine& e) {
    ControlAudio::create(e);
    AdsManager::create(e);
    NotificationsManager::create(e);
}

}  // namespace game

namespace level {

// Every level, in level order: the definition column of the table of levels.
const std::vector<const Definition*>& all() {
    static const std::vector<const Definition*> list = {
#define LEVEL(number, scene, definition, hint) &levels::definition,
#include "core/level_table.inc"
#undef LEVEL
    };
    return list;
}

const std::vector<const Definition*>& allWithTemplate() {
    // The template goes onto a copy, so all() keeps its level order and byLevel's upper bound
    // leaves the template out.
    static const std::vector<const Definition*> list = [] {
        std::vector<const Definition*> l = all();
        l.push_back(&levels::gsTemplate);
        return l;
    }();
    return list;
}

const Definition* byName(const std::string& sceneName) {
    for (const Definition* d : allWithTemplate())
        if (d->sceneName() == sceneName) return d;
    return nullptr;
}

const Definition* byLevel(int level) {
    // Levels count from 1 and the list from 0: level 1 is entry 0, so the table's row order
    // decides the numbering.
    if (level < 1 || level > int(all().size())) return nullptr;
    return all()[size_t(level - 1)];
}

// Searches all(), so the template, which byName can find, is not matched here.
const Definition* byScene(int scene) {
    for (const Definition* d : all())
        if (d->scene == scene) return d;
    return nullptr;
}

}  // namespace level
