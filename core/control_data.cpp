/*
 * Keeps the player's progress as whole numbers in the engine's settings store and turns level
 * numbers into scene names to load. The status setters read the stored status first and write only
 * when the change adds something, so repeated calls cost no save. joinLevelStatus follows the same
 * principle for two copies of one status, and storeRules hands it to the settings store together
 * with the checks on keys and values. The hint and skip amounts go through static mirrors: fill
 * the mirror with the get call, change it, then store it with the set call.
 */
#include "core/control_data.h"

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>

#include "core/control_games.h"
#include "engine/engine.h"
#include "engine/settings.h"

int ControlData::mHintAmount = 0;
int ControlData::mSkipAmount = 0;
int ControlData::numRate = 0;
int ControlData::numRateCount = 4;
int ControlData::mLvMax = 1;

// Repeats the initial values above, so a new run in the same process starts like a fresh one; keep
// the two lists in step. Stored settings are untouched, so both allowances read 0 until their get
// calls run.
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

// Sets both switches before a single save, where two writeAndSave calls would save twice.
void ControlData::setAudio() {
    eng::settings().setInt(ControlGames::TEXT_AUDIO_MUSIC, AudioSwitches::inMusic);
    eng::settings().setInt(ControlGames::TEXT_AUDIO_SOUND, AudioSwitches::inSound);
    eng::settings().save();
}

bool ControlData::isColourHelp() { return eng::settings().getInt(ControlGames::TEXT_COLOUR_HELP, 0) != 0; }
void ControlData::setColourHelp(bool on) { writeAndSave(ControlGames::TEXT_COLOUR_HELP, on ? 1 : 0); }

int ControlData::GetRate() { return eng::settings().getInt(ControlGames::TEXT_IN_RATE, 0); }
void ControlData::SetRate() { writeAndSave(ControlGames::TEXT_IN_RATE, 1); }

// With nothing stored, level 1 reads as open and later levels as locked, so a new player can start
// without any write.
int ControlData::getLevelStatus(int inL) { return eng::settings().getInt(statusKey(inL), inL < 2 ? 1 : 0); }

int ControlData::solvedLevels() {
    int n = 0;
    for (int l = 1; l <= ControlGames::LEVEL_AMOUNT; ++l) n += getLevelStatus(l) >= ControlGames::LEVEL_WIN;
    return n;
}

int ControlData::solvedWithoutHelp() {
    int n = 0;
    for (int l = 1; l <= ControlGames::LEVEL_AMOUNT; ++l) n += getLevelStatus(l) == ControlGames::LEVEL_WIN_PERFECT;
    return n;
}

// True only when this call records the first win, so a replayed win changes nothing. The earlier
// status decides the kind of win: LEVEL_SKIP_AND_HINT becomes LEVEL_WIN_HINTS, while LEVEL_SKIP
// becomes LEVEL_WIN_PERFECT.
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
    // Writing only from locked or open keeps a solved level from falling back to skipped.
    if (s == ControlGames::LEVEL_LOCK || s == ControlGames::LEVEL_PLAY) writeAndSave(statusKey(inL), ControlGames::LEVEL_SKIP);
}

void ControlData::setLevelStatusHint(int inL) {
    if (!isLevel(inL)) return;
    switch (getLevelStatus(inL)) {
        case ControlGames::LEVEL_LOCK:
        case ControlGames::LEVEL_PLAY: writeAndSave(statusKey(inL), ControlGames::LEVEL_HINT); break;
        case ControlGames::LEVEL_SKIP: writeAndSave(statusKey(inL), ControlGames::LEVEL_SKIP_AND_HINT); break;
        // A hint revealed after the win still counts, so the level drops out of solvedWithoutHelp
        // but stays in solvedLevels.
        case ControlGames::LEVEL_WIN:
        case ControlGames::LEVEL_WIN_PERFECT: writeAndSave(statusKey(inL), ControlGames::LEVEL_WIN_HINTS); break;
        default: break;
    }
}

void ControlData::setLevelUnlock(int inL) {
    // Unlocking past the last level moves the current level back to the last one, so the level
    // number stays inside the table.
    if (inL > ControlGames::LEVEL_AMOUNT) {
        ControlGames::mLevel = ControlGames::LEVEL_AMOUNT;
        return;
    }
    if (inL < 1) return;
    if (mLvMax < inL) mLvMax = inL;
    // Only a locked level is opened; a skipped, hinted or solved one keeps its status.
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
    // An empty name stops here, before the engine is asked to load anything.
    return !name.empty() && eng::engine().loadScene(name);  // callers keep the level in the table
}

void ControlData::getHintAmount() { mHintAmount = eng::settings().getInt(ControlGames::TEXT_HINT_AMOUNT, 0); }
void ControlData::setHintAmount() { writeAndSave(ControlGames::TEXT_HINT_AMOUNT, mHintAmount); }
void ControlData::getSkipAmount() { mSkipAmount = eng::settings().getInt(ControlGames::TEXT_SKIP_AMOUNT, 0); }
void ControlData::setSkipAmount() { writeAndSave(ControlGames::TEXT_SKIP_AMOUNT, mSkipAmount); }

namespace {

// The level number of a status key ("pbh17" → 17), 0 for any other key.
int levelOfStatusKey(const std::string& key) {
    std::string_view k = key, prefix = ControlGames::TEXT_LEVEL_STATUS;
    if (k.substr(0, prefix.size()) != prefix) return 0;
    // Cannot throw: the prefix matched, so the key is at least that long.
    std::string_view digits = k.substr(prefix.size());
    // Plain decimal, no leading zero; short enough not to overflow (the table bounds it below).
    if (digits.empty() || digits.size() > 4 || digits[0] == '0') return 0;
    int level = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        // For "17" the level goes 0, 1, 17. Four digits reach 9999 at most, well inside an int.
        level = level * 10 + (c - '0');
    }
    return level <= ControlGames::LEVEL_AMOUNT ? level : 0;
}

bool isOneOf(const std::string& key, std::initializer_list<const char*> keys) {
    // Compares characters, not pointers, because key is a std::string.
    return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
}

bool isSwitch(const std::string& key) {
    return isOneOf(key, {ControlGames::TEXT_AUDIO_MUSIC, ControlGames::TEXT_AUDIO_SOUND, ControlGames::TEXT_IN_RATE,
                         ControlGames::TEXT_COLOUR_HELP});
}

bool isAllowance(const std::string& key) { return isOneOf(key, {ControlGames::TEXT_HINT_AMOUNT, ControlGames::TEXT_SKIP_AMOUNT}); }

bool carriesHint(int s) {
    return s == ControlGames::LEVEL_HINT || s == ControlGames::LEVEL_SKIP_AND_HINT || s == ControlGames::LEVEL_WIN_HINTS;
}
bool carriesSkip(int s) { return s == ControlGames::LEVEL_SKIP || s == ControlGames::LEVEL_SKIP_AND_HINT; }
bool solved(int s) { return s >= ControlGames::LEVEL_WIN; }

}  // namespace

int ControlData::joinLevelStatus(int a, int b) {
    if (a == b) return a;
    const bool hint = carriesHint(a) || carriesHint(b);
    // The larger value alone would lose a fact: a perfect win joined with LEVEL_HINT must give
    // LEVEL_WIN_HINTS, not stay perfect.
    if (solved(a) || solved(b)) return hint ? ControlGames::LEVEL_WIN_HINTS : std::max(a, b);
    // The hint and the skip may come from different copies: LEVEL_SKIP joined with LEVEL_HINT
    // gives LEVEL_SKIP_AND_HINT, whichever copy comes first.
    if (hint) return carriesSkip(a) || carriesSkip(b) ? ControlGames::LEVEL_SKIP_AND_HINT : ControlGames::LEVEL_HINT;
    return std::max(a, b);  // locked, open, skipped: in that order
}

eng::SettingsRules ControlData::storeRules() {
    eng::SettingsRules rules;
    rules.known = [](const std::string& key) { return levelOfStatusKey(key) != 0 || isSwitch(key) || isAllowance(key); };
    rules.sound = [](const std::string& key, int value) {
        // Any stored value above 1 becomes 1 and any negative one 0.
        if (isSwitch(key)) return std::clamp(value, 0, 1);
        // A count the rewarded video can still add one to.
        if (isAllowance(key)) return std::clamp(value, 0, INT_MAX - 1);
        if (int level = levelOfStatusKey(key)) {
            // Level 1 is open from the start: nothing locks it again.
            int lowest = level < 2 ? ControlGames::LEVEL_PLAY : ControlGames::LEVEL_LOCK;
            // A stored 0 for level 1 is raised to open, and a 9 for any level is lowered to
            // LEVEL_WIN_HINTS.
            return std::clamp(value, lowest, int(ControlGames::LEVEL_WIN_HINTS));
        }
        return value;
    };
    rules.join = [](const std::string& key, int mine, int theirs) -> std::optional<int> {
        // Switches and allowances have no joined value; only level statuses can be combined
        // without losing a fact.
        if (levelOfStatusKey(key) == 0) return std::nullopt;
        return joinLevelStatus(mine, theirs);
    };
    return rules;
}
