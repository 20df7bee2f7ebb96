#include "core/control_data.h"

#include <string>

#include "core/control_games.h"
#include "engine/engine.h"
#include "engine/settings.h"

int ControlData::mHintAmount = 0;
int ControlData::mSkipAmount = 0;
int ControlData::numRate = 0;
int ControlData::numRateCount = 4;
int ControlData::mLvMax = 1;

void ControlData::resetStatics() {
    mHintAmount = 0;
    mSkipAmount = 0;
    numRate = 0;
    numRateCount = 4;
    mLvMax = 1;
}

namespace {

std::string statusKey(int level) { return ControlGames::TEXT_LEVEL_STATUS + std::to_string(level); }

// Statuses are stored for the levels of the table only: a scene played outside it (the
// template level, a developer's --scene) records nothing.
bool isLevel(int level) { return level >= 1 && level <= ControlGames::LEVEL_AMOUNT; }

void writeAndSave(const std::string& key, int value) {
    eng::settings().setInt(key, value);
    eng::settings().save();
}

}  // namespace

void ControlData::loadAudio() {
    AudioSwitches::inMusic = eng::settings().getInt(ControlGames::TEXT_AUDIO_MUSIC, 1);
    AudioSwitches::inSound = eng::settings().getInt(ControlGames::TEXT_AUDIO_SOUND, 1);
}

void ControlData::setAudio() {
    eng::settings().setInt(ControlGames::TEXT_AUDIO_MUSIC, AudioSwitches::inMusic);
    eng::settings().setInt(ControlGames::TEXT_AUDIO_SOUND, AudioSwitches::inSound);
    eng::settings().save();
}

int ControlData::GetRate() { return eng::settings().getInt(ControlGames::TEXT_IN_RATE, 0); }
void ControlData::SetRate() { writeAndSave(ControlGames::TEXT_IN_RATE, 1); }

int ControlData::getLevelStatus(int inL) { return eng::settings().getInt(statusKey(inL), inL < 2 ? 1 : 0); }

bool ControlData::setLevelStatusWin(int inL) {
    if (!isLevel(inL)) return false;
    int s = getLevelStatus(inL);
    if (s >= ControlGames::LEVEL_WIN) return false;
    bool hinted = s == ControlGames::LEVEL_HINT || s == ControlGames::LEVEL_SKIP_AND_HINT;
    writeAndSave(statusKey(inL), hinted ? ControlGames::LEVEL_WIN_HINTS : ControlGames::LEVEL_WIN_PERFECT);
    return true;
}

void ControlData::setLevelStatusSkip(int inL) {
    if (!isLevel(inL)) return;
    int s = getLevelStatus(inL);
    if (s == ControlGames::LEVEL_LOCK || s == ControlGames::LEVEL_PLAY) writeAndSave(statusKey(inL), ControlGames::LEVEL_SKIP);
}

void ControlData::setLevelStatusHint(int inL) {
    if (!isLevel(inL)) return;
    switch (getLevelStatus(inL)) {
        case ControlGames::LEVEL_LOCK:
        case ControlGames::LEVEL_PLAY: writeAndSave(statusKey(inL), ControlGames::LEVEL_HINT); break;
        case ControlGames::LEVEL_SKIP: writeAndSave(statusKey(inL), ControlGames::LEVEL_SKIP_AND_HINT); break;
        case ControlGames::LEVEL_WIN:
        case ControlGames::LEVEL_WIN_PERFECT: writeAndSave(statusKey(inL), ControlGames::LEVEL_WIN_HINTS); break;
        default: break;
    }
}

void ControlData::setLevelUnlock(int inL) {
    if (inL > ControlGames::LEVEL_AMOUNT) {
        ControlGames::mLevel = ControlGames::LEVEL_AMOUNT;
        return;
    }
    if (inL < 1) return;
    if (mLvMax < inL) mLvMax = inL;
    if (getLevelStatus(inL) <= ControlGames::LEVEL_LOCK) writeAndSave(statusKey(inL), ControlGames::LEVEL_PLAY);
}

int ControlData::sceneOfLevel(int level) {
    if (level < 1 || level > int(arrLevelScene.size())) return 0;
    return arrLevelScene[size_t(level - 1)];
}

int ControlData::levelOfScene(int scene) {
    for (size_t i = 0; i < arrLevelScene.size(); ++i)
        if (arrLevelScene[i] == scene) return int(i) + 1;
    return 0;
}

std::string ControlData::sceneNameOfLevel(int level) {
    int scene = sceneOfLevel(level);
    return scene == 0 ? "" : "GS" + std::to_string(scene);
}

bool ControlData::hasSceneOfLevel(int level) {
    std::string name = sceneNameOfLevel(level);
    return !name.empty() && eng::engine().hasScene(name);
}

bool ControlData::sendSceneGames() {
    std::string name = sceneNameOfLevel(ControlGames::mLevel);
    return !name.empty() && eng::engine().loadScene(name);  // callers keep the level in the table
}

void ControlData::getHintAmount() { mHintAmount = eng::settings().getInt(ControlGames::TEXT_HINT_AMOUNT, 0); }
void ControlData::setHintAmount() { writeAndSave(ControlGames::TEXT_HINT_AMOUNT, mHintAmount); }
void ControlData::getSkipAmount() { mSkipAmount = eng::settings().getInt(ControlGames::TEXT_SKIP_AMOUNT, 0); }
void ControlData::setSkipAmount() { writeAndSave(ControlGames::TEXT_SKIP_AMOUNT, mSkipAmount); }
