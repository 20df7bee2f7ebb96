#include "ui/game_header.h"

#include <algorithm>

#include "core/control_data.h"
#include "core/control_games.h"
#include "services/ads_manager.h"
#include "ui/control_audio.h"
#include "ui/header_parts.h"
#include "ui/widgets.h"

namespace {

constexpr float kLeaveDelay = 0.2f;
constexpr float kWinDelay = 0.5f;
constexpr float kFailedLoadNoticeSeconds = 3.f;  // a line the player needs time to read

}  // namespace

using namespace header;

// ---------------------------------------------------------------- lifecycle

void GameHeader::awake() {
    // invoke() finds these by name, so the strings have to match those used in update() and
    // sendWin().
    defineOp("sendWin", [this] { sendWin(); });
    defineOp("btnReplay", [this] { btnReplay(); });
    defineOp("celebrate", [this] { celebrate(); });
}

void GameHeader::onShow() { loadSwitchImages(); }

void GameHeader::start() {
    eng::time().scale = 1;
    if (mTextLevel) mTextLevel->text = "Lv: " + std::to_string(ControlGames::mLevel);
    if (mTextNotify) mTextNotify->gameObject().setActive(false);
    timeUpdateNotify = 0;
    loadSwitchImages();
    // Hints belong to scenes, and a level's number need not be its scene's number, so it is
    // translated first.
    const char* hint = hintForScene(ControlData::sceneOfLevel(ControlGames::mLevel));
    if (hint) {
        if (mHintText) mHintText->text = hint;
    } else {
        // A level without a hint loses the whole hint button, so the hint panel cannot be opened
        // with an empty text.
        show(mHintsTab, false);
    }
    refreshCounters();
    if (AdsManager* ads = AdsManager::Instance()) {
        if (ControlGames::mLevel == 2) ads->hideBanner();
        else ads->showBanner();
    }
}

void GameHeader::refreshCounters() {
    auto counter = [](eng::Text* label, int amount) {
        if (!label) return;
        // A count of 0 hides the badge instead of showing "0". The button stays and leads to the
        // video offer.
        label->gameObject().setActive(amount > 0);
        if (amount > 0) label->text = std::to_string(amount);
    };
    counter(mHintTabText, ControlData::mHintAmount);
    counter(mSkipTabText, ControlData::mSkipAmount);
}

void GameHeader::update() {
    // The bar's switches follow the audio player at once, also while the pause panel's own
    // switches change it.
    loadSwitchImages();
    // A finished video is reported through this static flag. It is cleared first, so one video
    // pays once. isHints, set by the button that led to the offer, picks the reward, which is then
    // spent straight away: with 0 hints, the amount goes to 1 and mHintShow takes it back to 0.
    if (AdsManager::isRewardsAds) {
        AdsManager::isRewardsAds = false;
        if (isHints) {
            ControlData::mHintAmount += 1;
            mHintShow();
        } else {
            ControlData::mSkipAmount += 1;
            btnSkipNextScene();
        }
    }
    if (timeUpdateNotify > 0) {
        const eng::Time& t = eng::time();
        // Dividing by the scale turns game time back into real time, so a notice lasts as long
        // under a panel: at 0.02 a 1/60 s frame has a dt of 0.00033, and 0.00033 / 0.02 is 1/60
        // again. At scale 0 the division is impossible, so the unscaled step is used.
        timeUpdateNotify -= t.scale > 0 ? t.dt / t.scale : t.unscaledDt;
        if (timeUpdateNotify <= 0 && mTextNotify) mTextNotify->gameObject().setActive(false);
    }
    // The status stays at win or lose for many frames; isSetUpGameover makes the outcome be
    // scheduled once. It also turns btnPause and btnSkip away from here on.
    if (ControlGames::inStatus == ControlGames::GAMES_WIN && !isSetUpGameover) {
        isSetUpGameover = true;
        invoke("sendWin", kWinDelay);
    } else if (ControlGames::inStatus == ControlGames::GAMES_LOSE && !isSetUpGameover) {
        isSetUpGameover = true;
        invoke("btnReplay", kReplayDelay);
        show(mLostLook, true);
    }
}

// ---------------------------------------------------------------- outcome

void GameHeader::sendWin() {
    const bool wasComplete = ControlData::solvedLevels() == ControlGames::LEVEL_AMOUNT;
    ControlData::setLevelStatusWin(ControlGames::mLevel);
    ControlData::setLevelUnlock(ControlGames::mLevel + 1);
    // The last unsolved level, or the last level once all are solved: the end of the game.
    const bool complete = ControlData::solvedLevels() == ControlGames::LEVEL_AMOUNT;
    header::showGameComplete(*this, complete && (!wasComplete || ControlGames::mLevel == ControlGames::LEVEL_AMOUNT));
    show(mPanelGameover, true);
    celebrate();
    invoke("celebrate", 0.35f);
    invoke("celebrate", 0.8f);
}

void GameHeader::celebrate() {
    if (ControlGames* games = ControlGames::mGames) {
        games->bornEffectWin();
        games->bornEffectWin();
    }
}

// A new notice replaces the one showing and restarts the time, which update() counts down in real
// seconds.
void GameHeader::setNotify(const std::string& text, float seconds) {
    if (!mTextNotify) return;
    mTextNotify->text = text;
    mTextNotify->gameObject().setActive(true);
    timeUpdateNotify = seconds;
}

void GameHeader::removeTouchMarks() {
    auto marks = gameObject().owner().findAllWithTag("touch");
    for (auto it = marks.rbegin(); it != marks.rend(); ++it) (*it)->destroy();
}

void GameHeader::loadSwitchImages() {
    if (mImgMusic) mImgMusic->sprite = ControlAudio::inMusic == 1 ? mImgMusicOn : mImgMusicOff;
    if (mImgSound) mImgSound->sprite = ControlAudio::inSound == 1 ? mImgSoundOn : mImgSoundOff;
}

// ---------------------------------------------------------------- shared by the panels

void GameHeader::btnVewAds() {
    click();
    AdsManager* ads = AdsManager::Instance();
    // Nothing is paid here. The reward comes later through AdsManager::isRewardsAds, which
    // update() reads while the offer is still open.
    if (ads && ads->isHaveReward()) ads->showRewardAdsVideo();
    else setNotify("The video ads is not available.", kNoticeSeconds);
}

void GameHeader::btnClose() {
    click();
    eng::time().scale = 1;
    for (eng::GameObject* p : {mHint, mHintQuestion, mHintShop, mSkipQuestion, mSkipShop, mPanelPause}) show(p, false);
    ControlGames::inStatus = ControlGames::GAMES_PLAY;
    loadSwitchImages();
    if (mShield) mShield->raise();
}

// ---------------------------------------------------------------- leaving
//
// A way out of the level never leaves the player stuck. One whose scene the engine does not
// have is not taken at all: no interstitial, no cover, nothing changed or stored, and one
// line says so. Should a load still fail when it is due, the cover goes, the level number
// and the time scale are put back, and the same line shows.

std::string GameHeader::levelLine(int level) { return "Level " + std::to_string(level) + " could not be opened"; }

void GameHeader::cannotOpen(const std::string& line) { setNotify(line, kFailedLoadNoticeSeconds); }

// The level scene is still running at this point, so mLevel must name it again. The old scale
// matters too: with the pause panel open the game has to go back to 0.02, not run on behind it.
void GameHeader::stayAfterFailedLoad(int level, float scale, const std::string& line) {
    ControlGames::mLevel = level;
    eng::time().scale = scale;
    show(mPanelShowAds, false);
    cannotOpen(line);
}

void GameHeader::leaveThen(std::function<bool()> load, int level, const std::string& line, bool interstitial) {
    float scale = eng::time().scale;
    eng::time().scale = 1;
    if (AdsManager* ads = AdsManager::Instance(); ads && interstitial) ads->showFullAds();
    show(mPanelShowAds, true);
    waitThen(kLeaveDelay, [this, load = std::move(load), level, scale, line] {
        if (!load()) stayAfterFailedLoad(level, scale, line);
    });
}

void GameHeader::btnBack() {
    click();
    const std::string line = "The menu could not be opened.";
    // Asked before anything changes: a missing scene costs no ad and shows no cover.
    if (!eng::engine().hasScene("SceneMenu")) return cannotOpen(line);
    leaveThen([] { return eng::engine().loadScene("SceneMenu"); }, ControlGames::mLevel, line);
}

void GameHeader::btnReplay() {
    click();
    const std::string line = levelLine(ControlGames::mLevel) + ".";
    if (!ControlData::hasSceneOfLevel(ControlGames::mLevel)) return cannotOpen(line);
    // A lost level's own replay, by the header's countdown or the player's press, comes
    // without an interstitial: the player is in the middle of a try.
    bool afterLoss = ControlGames::inStatus == ControlGames::GAMES_LOSE;
    leaveThen([] { return ControlData::sendSceneGames(); }, ControlGames::mLevel, line, !afterLoss);
}

void GameHeader::btnNext() {
    int from = ControlGames::mLevel;
    // On the last level this gives the same number again, so next plays that level once more.
    int to = std::min(from + 1, int(ControlGames::LEVEL_AMOUNT));
    const std::string line = levelLine(to) + ".";
    if (!ControlData::hasSceneOfLevel(to)) return cannotOpen(line);
    // Set this early because both ways on need it: sendSceneGames loads by mLevel, and the rate
    // screen is entered with the next level already chosen.
    ControlGames::mLevel = to;
    eng::time().scale = 1;
    // While GetRate() is 0, each press counts towards the rate screen, and the gap widens after
    // each try. With numRateCount at 3, the press that brings numRate to 3 tries the screen, then
    // sets numRate to 1 and numRateCount to 6; the next try comes five presses later.
    if (ControlData::GetRate() == 0) {
        ControlData::numRate += 1;
        if (ControlData::numRate % ControlData::numRateCount == 0) {
            ControlData::numRate = 1;
            ControlData::numRateCount += 3;
            // Without a rate screen in the build, on to the level as every other time.
            if (eng::engine().loadScene("SceneRate")) return;
        }
    }
    // The level-complete panel stays under the cover, so a failed load leaves it as it was.
    leaveThen([] { return ControlData::sendSceneGames(); }, from, line);
}

// ---------------------------------------------------------------- switches

void GameHeader::btnMusic() {
    if (ControlAudio::_instance) ControlAudio::_instance->btnMusic();
    loadSwitchImages();
    click();
}

// The click comes after the switch has changed, so turning the sound off is silent and turning it
// on is confirmed by a click.
void GameHeader::btnSound() {
    if (ControlAudio::_instance) ControlAudio::_instance->btnSound();
    loadSwitchImages();
    click();
}

// ---------------------------------------------------------------- the header's look

GameHeader& GameHeader::create(eng::Engine& e) {
    using namespace widgets;
    eng::GameObject& root = e.create("GameHeader");
    GameHeader* h = root.add<GameHeader>();

    // The bar, an awning across the top of the canvas; the buttons sit on its solid part.
    eng::GameObject& bar = image(e, nullptr, "header.bar", {0, 540 - 75}, {1920, 150}, "ui/header_bar");
    bar.layer = kLayerHeader;
    const float y = 12;
    const eng::Vec2 round{104, 104}, small{88, 88};
    boundButton(e, &bar, "header.pause", {-880, y}, round, "ui/btn_pause", h, &GameHeader::btnPause);
    boundButton(e, &bar, "header.back", {-756, y}, round, "ui/btn_back", h, &GameHeader::btnBack);
    boundButton(e, &bar, "header.replay", {-632, y}, round, "ui/btn_replay", h, &GameHeader::btnReplay);
    h->mImgMusic =
        boundButton(e, &bar, "header.music", {-500, y}, small, "ui/btnMusic", h, &GameHeader::btnMusic).get<eng::Image>();
    h->mImgSound =
        boundButton(e, &bar, "header.sound", {-398, y}, small, "ui/btnSound", h, &GameHeader::btnSound).get<eng::Image>();

    eng::GameObject& plate = e.createUI("header.levelPlate", {300, 88}, &bar);
    plate.setAnchoredPosition({0, y});
    pill(e, &plate, {300, 88}, eng::Color::rgb(0xd9662a), kLayerHeader);
    h->mTextLevel = label(e, &plate, "header.level", {0, 2}, {300, 88}, "Lv: 1", 56, palette::white).get<eng::Text>();

    eng::GameObject& hint = boundButton(e, &bar, "header.hint", {746, y}, round, "ui/btn_hint", h, &GameHeader::btnHint);
    h->mHintsTab = &hint;
    h->mHintTabText = badge(e, hint, "header.hintCount");
    eng::GameObject& skip = boundButton(e, &bar, "header.skip", {870, y}, round, "ui/btn_skip", h, &GameHeader::btnSkip);
    h->mSkipTabText = badge(e, skip, "header.skipCount");

    buildHintPanels(e, h);
    buildSkipPanels(e, h);
    buildPausePanel(e, h);
    buildCompletePanel(e, h);
    buildLostLook(e, h);
    buildAdCover(e, h);
    h->mShield = &pressShield(e, nullptr, "header.shield", kLayerPanel);

    // The notice: light text on a dark pill, on top of everything.
    {
        eng::GameObject& notice = e.createUI("header.notice", {1160, 116});
        notice.setAnchoredPosition({0, -400});
        notice.layer = kLayerNotice;
        pill(e, &notice, {1160, 116}, palette::ink, kLayerNotice - 1);
        auto* t = notice.add<eng::Text>("", 46, white);
        t->bold = true;
        h->mTextNotify = t;
    }
    return *h;
}
