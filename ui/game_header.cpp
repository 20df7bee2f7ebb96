/*
 * Runs the bar, the panels and the cover around a level, and takes the player out of it. create()
 * builds the widgets and binds their buttons to one GameHeader, whose update() watches the shared
 * ControlGames::inStatus and, once per level, schedules the win panel or the replay. Opening a
 * panel slows the game and pauses the status; btnClose undoes both. Back, replay and next leave
 * through leaveThen, which shows the cover, loads a moment later and puts things back if the load
 * fails; a skip loads at once.
 */
#include "ui/game_header.h"

#include <cmath>
#include <iterator>

#include "core/control_data.h"
#include "core/control_games.h"
#include "services/ads_manager.h"
#include "ui/control_audio.h"
#include "ui/screen_effects.h"
#include "ui/widgets.h"

namespace {

// Slow rather than stopped: delayed calls on game time still creep on, 0.02 s for each real
// second, so code that must keep pace under a panel has to use real time.
constexpr float kPanelTimeScale = 0.02f;
constexpr float kLeaveDelay = 0.2f;
constexpr float kWinDelay = 0.5f;
// Used both for the delayed btnReplay and for the bar of the lost look, so that the bar is full
// when the replay is due.
constexpr float kReplayDelay = 3.f;
constexpr float kNoticeSeconds = 1.f;
constexpr float kFailedLoadNoticeSeconds = 3.f;  // a line the player needs time to read

void click() {
    if (ControlAudio::_instance) ControlAudio::_instance->mSoundButton();
}

// Accepts null, so a header whose panels were not all set still works.
void show(eng::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

// Scene numbers 1 to 46; 28 is not a scene of the game.
const char* const kHints[] = {
    nullptr,
    "Move the car to the right.",
    "Pull up the chains.",
    "Move the dark clouds.",
    "Rang the doorbell.",
    "Lift up the cups.",
    "Touch the train.",
    "Touch to control the car.",
    "Follow the path to open the elevator door.",
    "Touch to detonate all bombs in order.",
    "Touch the musician to complete the notes.",
    "The word PLAY.",
    "Open all eggs.",
    "Touch the dots with numbers from large to small.",
    "Move the Knight to all chess board tiles.",
    "Poke bottles.",
    "Touch the screw to remove it.",
    "Traffic light.",
    "Touch to detonate the bomb.",
    "Flush water to clean the toilet.",
    "Flush hot water.",
    "Make all emoji change color in the direction of the eye.",
    "Move the balls into the bucket of water.",
    "Move the moon down.",
    "Move the white circle and the black triangle into the concrete mixer.",
    "Choose the right hats for the characters.",
    "Rotate the pieces.",
    "Pumping balloons.",
    nullptr,
    "Touch the pieces to change positions.",
    "Touch the pieces to move it.",
    "Drink the strawberry juice from the cup on the left.",
    "Use a pin to burst all the balloons.",
    "Use a plunger to unclog the toilet.",
    "Turn on 6 lights.",
    "Turn on all the lights in the direction of the arrow.",
    "Spin the wheel with 2 buttons.",
    "Monsters eye.",
    "Find the black triangle and drag it onto the white circle.",
    "Turn on 4 lights as directed.",
    "Remove dress on female icon.",
    "Delete number 5 on the traffic sign.",
    "Yellow + Red = Orange, Red + Blue = Purple, Blue + Yellow = Green.",
    "Club is black, Spade is black, Diamond is red, Heart is red.",
    "Press the button according to the color indicated.",
    "Touch the corners of the paper as directed.",
    "P = Pink, R = Red, O = Orange.",
};

// ---------------------------------------------------------------- little animations
// They run on real time: panels open while the game runs at 0.02.

// Swells a panel's card in when it is shown.
class PopIn : public widgets::Animation {
    // With u = t - 1 going from -1 to 0, s is 1 + 2.2u³ + 1.2u²: 0 at the start, about 1.05 at t =
    // 0.64, and 1 at the end. The card's scale therefore runs from 0.8 to just over 1.01 and
    // settles at 1. The min holds it there afterwards.
    void apply(float age) override {
        float t = std::min(age / kTime, 1.f);
        // Ease out with a small overshoot.
        float s = 1 + 2.2f * std::pow(t - 1, 3) + 1.2f * std::pow(t - 1, 2);
        float k = 0.8f + 0.2f * s;
        gameObject().setLocalScale({k, k});
    }
    static constexpr float kTime = 0.22f;
};

// Bobs an object up and down around where it was placed.
class Bob : public eng::Component {
public:
    float amplitude = 10;   // canvas units
    float period = 1.6f;    // real seconds
    // The resting place is read once, so the object must be positioned before it starts; a later
    // move would be overwritten by the next update.
    void start() override { mBase = gameObject().anchoredPosition(); }
    void update() override {
        mClock += eng::time().unscaledDt;
        // One full swing per period: with 10 and 1.6 s the object is 10 up at 0.4 s, back at its
        // base at 0.8 s and 10 down at 1.2 s.
        float y = amplitude * std::sin(mClock * 2 * eng::kPi / period);
        gameObject().setAnchoredPosition({mBase.x, mBase.y + y});
    }
private:
    eng::Vec2 mBase;
    float mClock = 0;
};

// The three dots of the ad cover, lighting up in turn.
class WaitingDots : public eng::Component {
public:
    std::vector<eng::Image*> dots;
    // Each showing of the cover begins at the same point of the pattern.
    void onShow() override { mClock = 0; }
    void update() override {
        mClock += eng::time().unscaledDt;
        for (size_t i = 0; i < dots.size(); ++i) {
            // Five radians a second make a cycle of about 1.26 s; each dot trails the one before
            // by 0.9 radians, or 0.18 s. The sine is turned into 0 to 1, which gives an alpha of
            // 0.35 to 1 and a scale of 0.8 to 1.1.
            float phase = mClock * 5.f - float(i) * 0.9f;
            float lit = 0.5f + 0.5f * std::sin(phase);
            dots[i]->color.a = 0.35f + 0.65f * lit;
            float k = 0.8f + 0.3f * lit;
            dots[i]->gameObject().setLocalScale({k, k});
        }
    }
private:
    float mClock = 0;
};

// The look of a lost level while its replay is coming: the replay arrow turns and a bar
// fills over the wait. On game time, like the replay it waits for.
class LostLook : public widgets::Animation {
public:
    // Should the game be slowed while the replay is pending, the bar slows with it and still shows
    // the true share of the wait.
    LostLook() { gameTime = true; }
    float seconds = 3;
    eng::Image* bar = nullptr;
    eng::GameObject* arrow = nullptr;
    eng::GameObject* card = nullptr;

private:
    void apply(float age) override {
        // Halfway through a 3 s wait, age 1.5 gives 0.5. The clamp keeps the bar full if the
        // replay is late.
        if (bar) bar->fillAmount = std::clamp(age / seconds, 0.f, 1.f);
        if (arrow) arrow->setLocalRotation(-age * 200);
        if (card) {
            float t = std::min(age / 0.25f, 1.f);
            // Grows from 0.85 to 1 in a quarter of a second, fast at first: at t = 0.5 it is
            // already 0.9625.
            float k = 0.85f + 0.15f * (1 - (1 - t) * (1 - t));
            card->setLocalScale({k, k});
        }
    }
};

// ---------------------------------------------------------------- building blocks

using widgets::palette::ink;
using widgets::palette::white;

// A pill of plain colour (two discs and a bar) that takes no hits, drawn on a layer.
void pill(eng::Engine& e, eng::GameObject* parent, eng::Vec2 size, eng::Color color, int layer) {
    // The discs are as wide as the pill is high and the bar joins their centres. For 300 by 88, r
    // is 44, the discs sit at -106 and 106, and the bar is 212 wide. The width must not be less
    // than the height, or the bar's width would be negative.
    float r = size.y / 2;
    auto part = [&](const char* name, eng::Vec2 pos, eng::Vec2 sz, bool disc) {
        eng::GameObject& o = widgets::image(e, parent, name, pos, sz, "", color);
        // Set on each part, because the pill may lie on another layer than its parent, as under
        // the notice.
        o.layer = layer;
        auto* img = o.get<eng::Image>();
        img->ellipse = disc;
        img->raycastTarget = false;
    };
    part("pill.left", {-size.x / 2 + r, 0}, {size.y, size.y}, true);
    part("pill.right", {size.x / 2 - r, 0}, {size.y, size.y}, true);
    part("pill.mid", {0, 0}, {size.x - size.y, size.y}, false);
}

eng::GameObject& panel(eng::Engine& e, const std::string& name, eng::Vec2 card, const std::string& title) {
    eng::GameObject& shade = widgets::modalPanel(e, name, card, title);
    // The animation goes on the card alone, so the shade around it covers the level at full size
    // from the first frame.
    shade.child("card")->add<PopIn>();
    return shade;
}

// Only for objects made by panel() or modalPanel: the child named "card" is dereferenced
// unchecked.
eng::GameObject& cardOf(eng::GameObject& panel) { return *panel.child("card"); }

template <class T>
eng::GameObject& boundButton(eng::Engine& e, eng::GameObject* parent, const std::string& name, eng::Vec2 pos,
                             eng::Vec2 size, const std::string& sprite, T* target, void (T::*op)(),
                             const std::string& text = "") {
    eng::GameObject& b = widgets::button(e, parent, name, pos, size, sprite, text);
    // The button keeps the target for later presses, so the target has to live as long as the
    // button can be pressed.
    b.get<eng::Button>()->bind(target, op);
    return b;
}

// A pill button whose sprite carries an icon at its right end: the text sits left of it.
template <class T>
eng::GameObject& iconPill(eng::Engine& e, eng::GameObject* parent, const std::string& name, eng::Vec2 pos,
                          eng::Vec2 size, const std::string& sprite, const std::string& text, T* target,
                          void (T::*op)()) {
    eng::GameObject& b = boundButton(e, parent, name, pos, size, sprite, target, op);
    // The button itself gets no text; this label replaces it, moved left by 13% of the width and
    // 56% wide. For a 460 by 172 pill that is a 258 wide label centred 60 left of the middle, with
    // text about 62 high.
    widgets::label(e, &b, "label", {-size.x * 0.13f, 5}, {size.x * 0.56f, size.y}, text, size.y * 0.36f, white);
    return b;
}

// The round close button in the card's top-right corner.
void closeButton(eng::Engine& e, eng::GameObject& panelObj, const std::string& name, GameHeader* h) {
    eng::GameObject& card = cardOf(panelObj);
    eng::Vec2 c = card.rect().size;
    // On a 1000 by 700 card the centre is at (466, 316), so the 112 wide button reaches 22 past
    // the card's top and right edges.
    boundButton(e, &card, name, {c.x / 2 - 34, c.y / 2 - 34}, {112, 112}, "ui/btn_close", h, &GameHeader::btnClose);
}

// A picture on a card that takes no hits.
void decor(eng::Engine& e, eng::GameObject& card, const std::string& name, eng::Vec2 pos, eng::Vec2 size,
           const std::string& sprite) {
    widgets::image(e, &card, name, pos, size, sprite).get<eng::Image>()->raycastTarget = false;
}

// Where the one button of an offer sits on its card.
constexpr eng::Vec2 kOfferButton{0, -215};

// An offer panel: a title, a big icon, a line or two of text and a close button; the caller
// adds the offer's button at kOfferButton.
eng::GameObject& offer(eng::Engine& e, GameHeader* h, const std::string& key, const std::string& title,
                       const std::string& icon, const std::string& text) {
    // The key prefixes the names of the panel and its parts: "hintShop" gives "panel.hintShop",
    // "hintShop.icon" and "hintShop.close".
    eng::GameObject& p = panel(e, "panel." + key, {1000, 700}, title);
    eng::GameObject& card = cardOf(p);
    decor(e, card, key + ".icon", {0, 105}, {170, 170}, icon);
    // Spans -115 to 15 in height. The tallest offer button, 172 high around -215, ends at -129, so
    // the two do not touch.
    widgets::label(e, &card, key + ".text", {0, -50}, {820, 130}, text, 46, ink, false);
    closeButton(e, p, key + ".close", h);
    return p;
}

// The allowance badge on a bar button: the badge object carries the counter text.
eng::Text* badge(eng::Engine& e, eng::GameObject& button, const std::string& name) {
    eng::GameObject& o = widgets::image(e, &button, name, {38, 30}, {58, 58}, "ui/badge");
    o.get<eng::Image>()->raycastTarget = false;
    // The text is put on the badge object itself, so hiding the text's object in refreshCounters
    // hides the disc as well.
    auto* t = o.add<eng::Text>("0", 34, white);
    t->bold = true;
    return t;
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

const char* GameHeader::hintForScene(int scene) {
    // The table is indexed by scene number and has an unused entry at 0, so 1 to 46 are accepted.
    // A scene without a hint gives null, the same answer as a number out of range.
    if (scene < 1 || scene >= int(std::size(kHints))) return nullptr;
    return kHints[scene];
}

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
    // The result is stored when the panel appears, not when the level is solved, so leaving within
    // the half second before it records no win.
    ControlData::setLevelStatusWin(ControlGames::mLevel);
    ControlData::setLevelUnlock(ControlGames::mLevel + 1);
    show(mPanelGameover, true);
    celebrate();
    // With the call above, that makes bursts at 0, 0.35 and 0.8 s, two each time, six in all.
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

// ---------------------------------------------------------------- panels

void GameHeader::btnPause() {
    // A panel now would slow the pending outcome too: at 0.02 the half second before the win panel
    // would take 25 s.
    if (isSetUpGameover) return;
    click();
    removeTouchMarks();
    eng::time().scale = kPanelTimeScale;
    show(mPanelPause, true);
    // Only a level in play is paused, so a win or loss that update() has not yet seen is not
    // overwritten.
    if (ControlGames::inStatus == ControlGames::GAMES_PLAY) ControlGames::inStatus = ControlGames::GAMES_PAUSE;
}

void GameHeader::btnHint() {
    click();
    // Remembered for update(), which must know what a video watched from here pays for.
    isHints = true;
    eng::time().scale = kPanelTimeScale;
    removeTouchMarks();
    int status = ControlData::getLevelStatus(ControlGames::mLevel);
    // A hint already paid for on this level is shown again free of charge.
    bool revealed = status == ControlGames::LEVEL_HINT || status == ControlGames::LEVEL_SKIP_AND_HINT ||
                    status == ControlGames::LEVEL_WIN_HINTS;
    bool none = ControlData::mHintAmount <= 0;
    // Exactly one of the three hint panels opens: the hint itself if it was revealed, the question
    // if there is a hint to spend, otherwise the video offer. The skip panels are closed, so two
    // panels cannot stand on top of each other.
    show(mHint, revealed);
    show(mHintQuestion, !revealed && !none);
    show(mHintShop, !revealed && none);
    show(mSkipShop, false);
    show(mSkipQuestion, false);
    if (ControlGames::inStatus == ControlGames::GAMES_PLAY) ControlGames::inStatus = ControlGames::GAMES_PAUSE;
}

void GameHeader::mHintShow() {
    click();
    // Keeps the amount from going below zero when there is nothing to spend.
    if (ControlData::mHintAmount <= 0) return;
    ControlData::mHintAmount -= 1;
    // This is what makes btnHint go straight to the hint the next time, without charging again.
    ControlData::setLevelStatusHint(ControlGames::mLevel);
    show(mHintShop, false);
    show(mHintQuestion, false);
    show(mHint, true);
    // The amount was so far changed only in memory, including one just earned from a video; this
    // stores it.
    ControlData::setHintAmount();
    refreshCounters();
}

void GameHeader::btnSkip() {
    if (isSetUpGameover) return;
    click();
    // A video watched from this panel pays a skip, not a hint.
    isHints = false;
    eng::time().scale = kPanelTimeScale;
    removeTouchMarks();
    bool none = ControlData::mSkipAmount <= 0;
    // The question when there is a skip to use, the video offer when there is none; the hint
    // panels make way for either.
    show(mSkipShop, none);
    show(mSkipQuestion, !none);
    show(mHint, false);
    show(mHintQuestion, false);
    show(mHintShop, false);
    if (ControlGames::inStatus == ControlGames::GAMES_PLAY) ControlGames::inStatus = ControlGames::GAMES_PAUSE;
}

void GameHeader::btnSkipNextScene() {
    click();
    // A level that cannot be opened costs nothing: the skip (one just earned from a video
    // too) is kept and saved, nothing is recorded, and the panel stays.
    int next = std::min(ControlGames::mLevel + 1, int(ControlGames::LEVEL_AMOUNT));
    if (!ControlData::hasSceneOfLevel(next)) {
        ControlData::setSkipAmount();
        refreshCounters();
        // The amount may have changed since the panel opened: after a video it is 1, so the offer
        // gives way to the question, and the next press can use the skip.
        show(mSkipShop, ControlData::mSkipAmount <= 0);
        show(mSkipQuestion, ControlData::mSkipAmount > 0);
        cannotOpen(levelLine(next) + ".");
        return;
    }
    // The level and the scale are noted before they change, so that a failed load can restore
    // them; the scale is normally the 0.02 of the open panel.
    int from = ControlGames::mLevel;
    float scale = eng::time().scale;
    eng::time().scale = 1;
    ControlData::mSkipAmount -= 1;
    ControlData::setSkipAmount();
    // Has to come before mLevel moves on, or the skip would be recorded for the next level.
    ControlData::setLevelStatusSkip(ControlGames::mLevel);
    // sendSceneGames takes no level: it loads the one mLevel names, so the number is raised before
    // the call.
    ControlGames::mLevel += 1;
    ControlData::setLevelUnlock(ControlGames::mLevel);
    if (!ControlData::sendSceneGames()) stayAfterFailedLoad(from, scale, levelLine(next) + ".");
}

void GameHeader::btnVewAds() {
    click();
    AdsManager* ads = AdsManager::Instance();
    // Nothing is paid here. The reward comes later through AdsManager::isRewardsAds, which
    // update() reads while the offer is still open.
    if (ads && ads->isHaveReward()) ads->showRewardAdsVideo();
    else setNotify("The video ads is not available.", kNoticeSeconds);
}

// Serves the close buttons, the hint's OK and Resume alike. It does not know which panel was open,
// so it hides all six.
void GameHeader::btnClose() {
    click();
    eng::time().scale = 1;
    for (eng::GameObject* p : {mHint, mHintQuestion, mHintShop, mSkipQuestion, mSkipShop, mPanelPause}) show(p, false);
    ControlGames::inStatus = ControlGames::GAMES_PLAY;
    loadSwitchImages();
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

// load reports by its return value whether the scene could be loaded. level is the one to go back
// to on failure, which the caller passes because btnNext has already changed mLevel by now.
void GameHeader::leaveThen(std::function<bool()> load, int level, const std::string& line) {
    // Read before it is set to 1, because the failure path has to know what it was.
    float scale = eng::time().scale;
    eng::time().scale = 1;
    if (AdsManager* ads = AdsManager::Instance()) ads->showFullAds();
    show(mPanelShowAds, true);
    // The values are captured by copy or moved in, since the caller's own are gone when the wait
    // ends. The cover is up for this long before the load.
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

// Runs both from the buttons and as the delayed call after a loss. A lost level is therefore
// loaded again about 3.2 s later: 3 s of waiting and 0.2 s under the cover.
void GameHeader::btnReplay() {
    click();
    const std::string line = levelLine(ControlGames::mLevel) + ".";
    if (!ControlData::hasSceneOfLevel(ControlGames::mLevel)) return cannotOpen(line);
    leaveThen([] { return ControlData::sendSceneGames(); }, ControlGames::mLevel, line);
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
    // Made before the widgets, because the buttons are bound to this pointer and the parts that
    // change later are stored in its fields.
    GameHeader* h = root.add<GameHeader>();

    // The bar, an awning across the top of the canvas; the buttons sit on its solid part.
    eng::GameObject& bar = image(e, nullptr, "header.bar", {0, 540 - 75}, {1920, 150}, "ui/header_bar");
    bar.layer = kLayerHeader;
    // Measured from the bar's centre. The bar covers 390 to 540 on the canvas, so a 104 high
    // button at 12 covers 425 to 529.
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
    // The text is a placeholder; start() writes the real level number.
    h->mTextLevel = label(e, &plate, "header.level", {0, 2}, {300, 88}, "Lv: 1", 56, palette::white).get<eng::Text>();

    eng::GameObject& hint = boundButton(e, &bar, "header.hint", {746, y}, round, "ui/btn_hint", h, &GameHeader::btnHint);
    // The whole button, not just its badge, is kept here, since start() hides it on a level
    // without a hint.
    h->mHintsTab = &hint;
    h->mHintTabText = badge(e, hint, "header.hintCount");
    eng::GameObject& skip = boundButton(e, &bar, "header.skip", {870, y}, round, "ui/btn_skip", h, &GameHeader::btnSkip);
    h->mSkipTabText = badge(e, skip, "header.skipCount");

    // Hint: the question, the hint itself, and the video offer.
    {
        eng::GameObject& p = offer(e, h, "hintQuestion", "Need a hint?", "ui/hint_bulb", "Use 1 hint to see the hint?");
        boundButton(e, &cardOf(p), "hintQuestion.reveal", kOfferButton, {440, 146}, "ui/button", h,
                    &GameHeader::mHintShow, "Show hint");
        h->mHintQuestion = &p;
    }
    {
        eng::GameObject& p = panel(e, "panel.hint", {1100, 700}, "Hint");
        eng::GameObject& card = cardOf(p);
        decor(e, card, "hint.icon", {-400, 262}, {120, 120}, "ui/hint_bulb");
        // Left empty here and filled by start(), when the level is known.
        h->mHintText = widgets::label(e, &card, "hint.text", {0, 40}, {900, 300}, "", 56, ink, true).get<eng::Text>();
        // OK just closes: the hint has been paid for by the time this panel shows.
        iconPill(e, &card, "hint.ok", kOfferButton, {360, 136}, "ui/btn_ok", "OK", h, &GameHeader::btnClose);
        closeButton(e, p, "hint.close", h);
        h->mHint = &p;
    }
    {
        eng::GameObject& p =
            offer(e, h, "hintShop", "Out of hints", "ui/hint_bulb", "Watch a video for a free hint.");
        iconPill(e, &cardOf(p), "hintShop.video", kOfferButton, {460, 172}, "ui/btn_video", "Watch", h,
                 &GameHeader::btnVewAds);
        h->mHintShop = &p;
    }

    // Skip: the question and the video offer.
    {
        eng::GameObject& p =
            offer(e, h, "skipQuestion", "Skip this level?", "ui/skip_icon", "Use 1 skip to skip this level?");
        boundButton(e, &cardOf(p), "skipQuestion.skip", kOfferButton, {440, 146}, "ui/button", h,
                    &GameHeader::btnSkipNextScene, "Skip");
        h->mSkipQuestion = &p;
    }
    {
        eng::GameObject& p =
            offer(e, h, "skipShop", "Out of skips", "ui/skip_icon", "Watch a video for a free skip.");
        iconPill(e, &cardOf(p), "skipShop.video", kOfferButton, {460, 172}, "ui/btn_video", "Watch", h,
                 &GameHeader::btnVewAds);
        h->mSkipShop = &p;
    }

    // Pause: the switches (through ObjectPause), back, replay and resume.
    {
        eng::GameObject& p = panel(e, "panel.pause", {1000, 660}, "Paused");
        eng::GameObject& card = cardOf(p);
        // Sits on the panel object itself, so that showing the panel refreshes its two switch
        // images. The bar's own pair is kept in step by GameHeader::update.
        auto* pause = p.add<ObjectPause>();
        pause->mMusic = boundButton(e, &card, "pause.music", {-300, 50}, {150, 150}, "ui/btnMusic", pause,
                                    &ObjectPause::btnMusic).get<eng::Image>();
        pause->mSound = boundButton(e, &card, "pause.sound", {-100, 50}, {150, 150}, "ui/btnSound", pause,
                                    &ObjectPause::btnSound).get<eng::Image>();
        boundButton(e, &card, "pause.back", {100, 50}, {150, 150}, "ui/btn_back", h, &GameHeader::btnBack);
        boundButton(e, &card, "pause.replay", {300, 50}, {150, 150}, "ui/btn_replay", h, &GameHeader::btnReplay);
        // Resume and the close button do the same thing, including setting the time scale back to
        // 1.
        boundButton(e, &card, "pause.resume", {0, -180}, {440, 146}, "ui/button", h, &GameHeader::btnClose, "Resume");
        closeButton(e, p, "pause.close", h);
        h->mPanelPause = &p;
    }

    // Level complete, above the other panels.
    {
        eng::GameObject& p = panel(e, "panel.gameover", {1000, 760}, "Level complete!");
        eng::GameObject& card = cardOf(p);
        eng::GameObject& glow = image(e, &card, "gameover.glow", {0, 20}, {330, 330}, "", eng::Color{1, 0.85f, 0.3f, 0.35f});
        // Turns the square image into a disc around the trophy.
        glow.get<eng::Image>()->ellipse = true;
        glow.get<eng::Image>()->raycastTarget = false;
        card.child("title")->get<eng::Text>()->fontSize = 70;
        decor(e, card, "gameover.trophy", {0, 20}, {250, 250}, "ui/trophy");
        // The trophy is already at its place, (0, 20), so it moves between 10 and 30.
        card.child("gameover.trophy")->add<Bob>();
        // The two stars mirror each other: the left one at -300 turned by 14, the right one at 300
        // turned by -14.
        for (int side : {-1, 1}) {
            std::string name = side < 0 ? "gameover.starLeft" : "gameover.starRight";
            decor(e, card, name, {side * 300.f, 60}, {130, 130}, "ui/star_on");
            card.child(name)->setLocalRotation(-14.f * side);
        }
        iconPill(e, &card, "gameover.next", {0, -250}, {460, 172}, "ui/btn_next", "Next", h, &GameHeader::btnNext);
        // The other ways on from here, beside next: the menu and another go.
        boundButton(e, &card, "gameover.back", {-350, -250}, {130, 130}, "ui/btn_back", h, &GameHeader::btnBack);
        boundButton(e, &card, "gameover.replay", {350, -250}, {130, 130}, "ui/btn_replay", h, &GameHeader::btnReplay);
        h->mPanelGameover = &p;
    }

    // A lost level's look until its replay: under the bar, whose back and replay stay at
    // hand, over the level, taking no presses.
    {
        eng::GameObject& look = e.createUI("header.lost", {1920, 1080});
        look.rect().stretch = true;
        look.layer = kLayerHeader - 1;
        look.add<eng::Image>("", eng::Color{0.1f, 0.05f, 0.08f, 0.38f})->raycastTarget = false;
        auto* lost = look.add<LostLook>();
        // Must equal the delay given to invoke in update(), or the bar would fill before or after
        // the replay.
        lost->seconds = kReplayDelay;
        eng::GameObject& card = widgets::picture(e, &look, "lost.card", {0, -20}, {760, 400}, "ui/panel");
        lost->card = &card;
        widgets::label(e, &card, "lost.title", {0, 95}, {700, 120}, "Try again!", 84, palette::red);
        eng::GameObject& arrow = widgets::picture(e, &card, "lost.arrow", {0, -35}, {120, 120}, "ui/btn_replay");
        lost->arrow = &arrow;
        eng::GameObject& track = widgets::picture(e, &card, "lost.track", {0, -140}, {520, 26}, "",
                                                  eng::Color::rgb(0xe6dccb));
        eng::GameObject& bar = widgets::picture(e, &track, "lost.bar", {0, 0}, {520, 26}, "", palette::red);
        // The bar spans its whole track; what shows of it is set by fillAmount, which LostLook
        // raises from 0 to 1.
        bar.rect().stretch = true;
        bar.get<eng::Image>()->fillMethod = eng::FillMethod::Horizontal;
        lost->bar = bar.get<eng::Image>();
        // Stays hidden until update() sees the loss, which is when its animation should begin.
        look.setActive(false);
        h->mLostLook = &look;
    }

    // The ad cover, over every panel, while the header leaves the level.
    {
        eng::GameObject& cover = e.createUI("panel.ads", {1920, 1080});
        cover.rect().stretch = true;
        cover.layer = kLayerAds;
        // Unlike the lost look, this image keeps taking hits, so no button beneath can be pressed
        // while a load is pending.
        cover.add<eng::Image>("", eng::Color{0.05f, 0.06f, 0.1f, 0.72f});
        auto* dots = cover.add<WaitingDots>();
        for (int i = 0; i < 3; ++i) {
            // (i - 1) * 70 puts the dots at -70, 0 and 70. They are added from left to right,
            // which is the order they light up in.
            eng::GameObject& d = image(e, &cover, "ads.dot" + std::to_string(i), {float(i - 1) * 70, 0}, {40, 40}, "");
            d.get<eng::Image>()->ellipse = true;
            d.get<eng::Image>()->raycastTarget = false;
            dots->dots.push_back(d.get<eng::Image>());
        }
        cover.setActive(false);
        h->mPanelShowAds = &cover;
    }

    // The notice: light text on a dark pill, on top of everything.
    {
        eng::GameObject& notice = e.createUI("header.notice", {1160, 116});
        notice.setAnchoredPosition({0, -400});
        notice.layer = kLayerNotice;
        // One layer below the text, which would otherwise be at risk of being covered. As a child
        // of the notice, the pill shows and hides with it.
        pill(e, &notice, {1160, 116}, palette::ink, kLayerNotice - 1);
        auto* t = notice.add<eng::Text>("", 46, white);
        t->bold = true;
        // The text sits on the notice object itself, so switching its object on or off takes the
        // pill along. It is still active here; start() hides it.
        h->mTextNotify = t;
    }
    return *h;
}
