/*
 * Takes a level from play to a single result and spawns its touch marks and win bursts. start()
 * opens play, the first sendGameWin or sendGameLose settles it, and further reports are ignored
 * while the status is not GAMES_PLAY. The status is static, so it outlives the object that set it.
 */
#include "core/control_games.h"

#include "engine/random.h"

ControlGames* ControlGames::mGames = nullptr;
int ControlGames::inStatus = ControlGames::GAMES_BEGIN;
int ControlGames::mLevel = 1;
bool ControlGames::isShaking = false;
void (*ControlGames::mPassSound)() = nullptr;

void ControlGames::resetStatics() {
    mGames = nullptr;
    inStatus = GAMES_BEGIN;
    mLevel = 1;
    isShaking = false;
}

ControlGames::~ControlGames() {
    // Another object may have registered itself since, and its pointer must survive this one's
    // end.
    if (mGames == this) mGames = nullptr;
}

void ControlGames::start() {
    mGames = this;
    inStatus = GAMES_PLAY;
}

void ControlGames::update() {
    // A touch mark wherever the finger lands, but not while a panel has slowed time.
    if (!eng::pointer().wentDown) return;
    if (eng::time().scale != 1.f) return;
    if (!mTouch) return;
    eng::Vec2 at = eng::engine().screenToWorld(eng::pointer().screen);
    eng::engine().instantiate(mTouch, {at, 0}, 0, nullptr, "touch");
}

void ControlGames::sendGameWin() {
    if (inStatus != GAMES_PLAY) return;
    inStatus = GAMES_WIN;
    if (mPassSound) mPassSound();
}

void ControlGames::sendGameLose() {
    if (inStatus != GAMES_PLAY) return;
    inStatus = GAMES_LOSE;
}

void ControlGames::bornEffectWin() {
    if (arrExplo.empty()) return;
    int count = int(std::min<size_t>(arrExplo.size(), 4));
    int index = eng::random().range(0, 4);
    // With 2 bursts, count is 2 and a draw of 3 becomes index 1.
    if (index >= count) index = count - 1;
    int x = eng::random().range(-6, 6);
    int y = eng::random().range(-4, 4);
    eng::engine().instantiate(arrExplo[size_t(index)], {float(x), float(y), 0});
}

void ControlGames::stopEffectWin() { cancelInvoke(); }

// A build without the menu stays in the level (the engine says so in its log).
void ControlGames::sendScene() { static_cast<void>(eng::engine().loadScene("SceneMenu")); }
