/*
 * Builds the level-select scene and runs its level grid, paging, switches, store panel and notice.
 * The scene builder creates the objects and wires raw pointers and callbacks between them; when
 * Menu starts, it fills the pages from the button template, and each button then picks its look
 * from the saved level status. A press goes through the button's callback, which asks the pager
 * whether it was a swipe before the level is started. The pager keeps a target page and a scroll
 * offset apart: turning a page changes only the target, and the frame update slides the offset
 * towards it.
 */
#include "ui/menu.h"

#include <algorithm>
#include <cmath>

#include "core/control_data.h"
#include "core/control_games.h"
#include "services/store.h"
#include "ui/control_audio.h"
#include "ui/widgets.h"

namespace {

using widgets::palette::cream;
using widgets::palette::ink;

constexpr int kLevels = ControlGames::LEVEL_AMOUNT;
constexpr eng::Vec2 kTileSize{110, 110};
constexpr eng::Vec2 kBadgeSize{44, 44};
constexpr eng::Vec2 kBadgeAt{0, -32};     // authored place of the small icon
constexpr eng::Vec2 kCardSize{1090, 470};
constexpr eng::Vec2 kPageAt{0, 50};       // the page in view; its rows at 110, -10, -130
constexpr float kGridMid = -60;           // the rows' middle, from the page's centre
constexpr eng::Color kNumLocked = eng::Color{0.42f, 0.47f, 0.53f, 0.55f};
constexpr eng::Color kNumOpen = eng::Color::rgb(0xb4501a);
constexpr eng::Color kNumSolved = eng::Color::rgb(0x2f7d3e);

void click() {
    if (ControlAudio::_instance) ControlAudio::_instance->mSoundButton();
}

std::string twoDigits(int n) { return (n <= 9 ? "0" : "") + std::to_string(n); }

// Presses sink in a little.
class PressScale : public eng::Component {
public:
    void pointerDown() override { gameObject().setLocalScale({0.92f, 0.92f}); }
    // Release sets the scale to exactly 1 and not to a remembered value, so this suits only
    // objects that rest at scale 1.
    void pointerUp() override { gameObject().setLocalScale({1, 1}); }
};

// A locked level's answer to a press: the tile shakes its head, on real time and without a
// sound, and settles back where it stands.
class Shake : public eng::Component {
public:
    static constexpr float kSeconds = 0.4f;
    static constexpr float kAmplitude = 12;  // canvas units
    static constexpr float kWiggles = 3;     // back-and-forths in kSeconds
    void play() {
        // The resting place is taken only when no shake is running; a second press during a shake
        // would otherwise store a displaced position and the tile would drift.
        if (mLeft <= 0) mBase = gameObject().anchoredPosition();
        mLeft = kSeconds;
    }
    void update() override {
        if (mLeft <= 0) return;
        // Clamping at zero makes the last step land on t = 1, where the offset is zero, so the
        // tile ends on its base.
        mLeft = std::max(mLeft - eng::time().unscaledDt, 0.f);
        float t = 1 - mLeft / kSeconds;
        // Three sine waves under an envelope that falls to zero. At t = 1/12 the sine is at its
        // first peak and the offset is 12 * 11/12 = 11 units.
        float dx = kAmplitude * (1 - t) * std::sin(t * kWiggles * 2 * eng::kPi);
        gameObject().setAnchoredPosition({mBase.x + dx, mBase.y});
    }
private:
    float mLeft = 0;
    eng::Vec2 mBase;
};

// Bobs an object gently around where it was placed (real time).
class Float : public eng::Component {
public:
    float amplitude = 8, period = 3;
    // The base is read once at start, so the object has to be placed before then; a later move is
    // overwritten by the next update.
    void start() override { mBase = gameObject().anchoredPosition(); }
    void update() override {
        mClock += eng::time().unscaledDt;
        gameObject().setAnchoredPosition({mBase.x, mBase.y + amplitude * std::sin(mClock * 2 * eng::kPi / period)});
    }
private:
    eng::Vec2 mBase;
    float mClock = 0;
};

// Expects an Image on the object and returns it, so that callers can go on setting it up.
eng::Image* noHits(eng::GameObject& o) {
    auto* img = o.get<eng::Image>();
    img->raycastTarget = false;
    return img;
}

// A pill of plain colour (two discs and a bar) behind a label, taking no hits.
void pill(eng::Engine& e, eng::GameObject* parent, eng::Vec2 at, eng::Vec2 size, eng::Color color) {
    // The discs are as wide as the pill is high, and the bar joins their centres. For 250 by 64, r
    // is 32, the discs sit at x = -93 and 93, and the bar is 186 wide.
    float r = size.y / 2;
    auto part = [&](const char* name, eng::Vec2 pos, eng::Vec2 sz, bool disc) {
        noHits(widgets::image(e, parent, name, at + pos, sz, "", color))->ellipse = disc;
    };
    part("pill.left", {-size.x / 2 + r, 0}, {size.y, size.y}, true);
    part("pill.right", {size.x / 2 - r, 0}, {size.y, size.y}, true);
    part("pill.mid", {0, 0}, {size.x - size.y, size.y}, false);
}

eng::GameObject& roundButton(eng::Engine& e, eng::GameObject* parent, const std::string& name, eng::Vec2 at,
                             float size, const std::string& sprite, std::function<void()> onClick) {
    eng::GameObject& b = widgets::button(e, parent, name, at, {size, size}, sprite, "", std::move(onClick));
    b.add<PressScale>();
    return b;
}

// One level button, in its locked look: a grey tile, the number dimmed, a lock badge.
eng::Template levelButton(eng::Ref<MenuPager> pager) {
    // The body runs for each instantiated button, long after the scene is built, so it holds the
    // pager through a Ref and checks it at the press.
    return [pager](eng::GameObject& o) {
        eng::Engine& e = o.owner();
        o.setSize(kTileSize);
        auto* btn = o.add<MenuBtn>();
        btn->mIcBig = noHits(widgets::image(e, &o, "big", {0, 0}, kTileSize, "ui/level_locked"));
        btn->mText = widgets::label(e, &o, "num", {0, 17}, {kTileSize.x, 60}, "", 44, kNumLocked).get<eng::Text>();
        btn->mIcSmall = noHits(widgets::image(e, &o, "small", kBadgeAt, kBadgeSize, "ui/lock_ic"));
        eng::Ref<MenuBtn> self(btn);
        o.add<eng::Button>([pager, self] {
            // isSwipe() holds only while the pager is tracking, and the pager's update stops
            // tracking on release. This callback therefore has to run before that update to
            // recognise a swipe.
            if (MenuPager* p = pager.get(); p && p->isSwipe()) return;
            if (MenuBtn* b = self.get()) b->btnGames();
        });
        o.add<PressScale>();
        o.add<Shake>();
    };
}

}  // namespace

// ---------------------------------------------------------------- MenuBtn

void MenuBtn::start() {
    // Reads the number once, so setIDButton must have been called by now.
    mText->text = twoDigits(__ID_Button);
    int status = ControlData::getLevelStatus(__ID_Button);
    // Statuses are compared as rising thresholds, highest first; a solved level would also pass
    // the LEVEL_PLAY test below.
    if (status >= ControlGames::LEVEL_WIN) {
        isCanSendScene = true;
        mIcBig->sprite = "ui/level_solved";
        mIcSmall->sprite = "ui/award_ic";
        mText->color = kNumSolved;
    } else if (status >= ControlGames::LEVEL_PLAY) {
        isCanSendScene = true;
        mIcBig->sprite = "ui/level_unlock";
        mIcSmall->sprite = "ui/play_ic";
        eng::GameObject& small = mIcSmall->gameObject();
        // The play badge moves 20 units right of its authored place, from (0, -32) to (20, -32).
        // The shift is relative, so it must be applied only once.
        small.setAnchoredPosition(small.anchoredPosition() + eng::Vec2{20, 0});
        mText->color = kNumOpen;
    } else {
        // Locked levels leave early: isCanSendScene stays false, mLvMax is not raised, and the
        // tile keeps its authored size.
        return;
    }
    // A running maximum, so the order in which the buttons start does not matter.
    if (ControlData::mLvMax < __ID_Button) ControlData::mLvMax = __ID_Button;
    // The sprites were swapped above, so the sizes are taken again from the new images.
    mIcBig->setNativeSize();
    mIcSmall->setNativeSize();
}

void MenuBtn::btnGames() {
    if (!isCanSendScene) {
        // A locked level says so with a shake (and stays locked, silent); a level already
        // starting keeps still.
        if (ControlData::getLevelStatus(__ID_Button) <= ControlGames::LEVEL_LOCK)
            if (auto* shake = gameObject().get<Shake>()) shake->play();
        return;
    }
    click();
    // Cleared before the scene change is requested, so a second press cannot start the level
    // again.
    isCanSendScene = false;
    // Kept so that a failed start can put the old number back; levelInView() reads mLevel to
    // choose the opening page.
    int before = ControlGames::mLevel;
    ControlGames::mLevel = __ID_Button;
    // A level this build does not have yet: the engine stays here, so stay pressable.
    if (!ControlData::sendSceneGames()) {
        ControlGames::mLevel = before;
        isCanSendScene = true;
        if (mMenu) mMenu->showNotice("Level " + std::to_string(__ID_Button) + " is coming soon!");
    }
}

// ---------------------------------------------------------------- Menu

void Menu::start() {
    // The results of these two calls are dropped; they are made for the loading they do.
    ControlData::getHintAmount();
    ControlData::getSkipAmount();
    eng::time().scale = 1;
    for (int k = 0; k < int(arrListPage.size()); ++k) {
        for (int i = 0; i < NUM_LEVEL_IN_PAGE; ++i) {
            // Levels count from 1 across pages: page 2, slot 3 gives 24 * 2 + 1 + 3 = 52. Slots
            // past the last level stay empty.
            int level = NUM_LEVEL_IN_PAGE * k + 1 + i;
            if (level > kLevels) continue;
            eng::GameObject& o = eng::engine().instantiate(mBtn, {0, 0, 0}, 0, arrListPage[size_t(k)],
                                                           "level." + std::to_string(level));
            // Slot 10 is column 2, row 1, which gives x = 240 - 420 = -180 and y = 60 - 120 = -60,
            // relative to the page.
            o.setAnchoredPosition({float((i % 8) * 120 - 420), float(60 - (i / 8) * 120)});
            auto* btn = o.get<MenuBtn>();
            // The button's own start turns this number into its label and look, so it is set right
            // after instantiation.
            btn->setIDButton(level);
            btn->mMenu = this;
        }
    }
    mLoadAudio();
    const int solved = ControlData::solvedLevels();
    if (mTextProgress) mTextProgress->text = std::to_string(solved) + " / " + std::to_string(kLevels);
    if (mComplete) {
        mComplete->setActive(solved == kLevels);
        // The text's parent is the whole progress display, pill and award icon included, so
        // exactly one of the two displays is shown.
        if (mTextProgress) mTextProgress->gameObject().parent()->setActive(solved != kLevels);
    }
}

void Menu::update() {
    // Zero or less means that no notice is running; the hiding below happens once, in the frame
    // where the timer crosses zero.
    if (timeNotice <= 0) return;
    timeNotice -= eng::time().unscaledDt;
    if (timeNotice <= 0 && mNotice) mNotice->setActive(false);
}

void Menu::mLoadAudio() {
    if (imgMusic) imgMusic->sprite = ControlAudio::inMusic == 1 ? "ui/btnMusic" : "ui/btnMusicOff";
    if (imgSound) imgSound->sprite = ControlAudio::inSound == 1 ? "ui/btnSound" : "ui/btnSoundOff";
}

void Menu::btnMusic() {
    if (ControlAudio::_instance) ControlAudio::_instance->btnMusic();
    mLoadAudio();
    click();
}

void Menu::btnSound() {
    if (ControlAudio::_instance) ControlAudio::_instance->btnSound();
    // The images are refreshed after the toggle because mLoadAudio reads the current flags.
    mLoadAudio();
    click();
}

void Menu::btnAds() { store::openPage(); }

void Menu::closeAds() {
    if (mPanelStore) mPanelStore->setActive(false);
}

void Menu::btnStore() {
    click();
    if (mPanelStore) mPanelStore->setActive(true);
}

void Menu::showNotice(const std::string& text) {
    if (!mNotice || !mTextNotice) return;
    mTextNotice->text = text;
    mNotice->setActive(true);
    // A new notice replaces the text of one still showing and restarts the full time.
    timeNotice = noticeSeconds;
}

int Menu::levelInView() {
    // The clamp keeps the result a real level number, which the page calculation in the scene
    // builder relies on.
    if (ControlGames::inStatus != ControlGames::GAMES_BEGIN) return std::clamp(ControlGames::mLevel, 1, kLevels);
    // Searches from the top and stops at the first open level. Level 1 is never tested, since it
    // is the answer when nothing higher is open.
    for (int level = kLevels; level > 1; --level)
        if (ControlData::getLevelStatus(level) > ControlGames::LEVEL_LOCK) return level;
    return 1;
}

// ---------------------------------------------------------------- MenuPager

void MenuPager::start() {
    // The empty check is needed because std::clamp requires its upper bound not to be below the
    // lower one, and here it would be -1.
    if (!pages.empty()) mCurrent = std::clamp(firstPage, 0, int(pages.size()) - 1);
    // Starts the scroll already at its target, so the menu opens without a slide; page 2 gives
    // -3200.
    mScroll = -float(mCurrent) * pageSpacing;
    showPage(mCurrent);
}

bool MenuPager::settled() const {
    // The small tolerance is reached because update() snaps the scroll onto the target once it is
    // within half a unit.
    return !mTracking && std::fabs(mScroll + float(mCurrent) * pageSpacing) < 0.01f;
}

// Changes only the target page, the dots and the arrows; the movement itself comes from update().
// Out-of-range pages are clamped, so asking for the next page on the last one changes nothing.
void MenuPager::showPage(int k) {
    if (pages.empty()) return;
    mCurrent = std::clamp(k, 0, int(pages.size()) - 1);
    for (size_t i = 0; i < dots.size(); ++i) dots[i]->sprite = int(i) == mCurrent ? mDotOn : mDotOff;
    if (arrowPrev) arrowPrev->setActive(mCurrent > 0);
    if (arrowNext) arrowNext->setActive(mCurrent < int(pages.size()) - 1);
}

void MenuPager::nextPage() { showPage(mCurrent + 1); }
void MenuPager::prevPage() { showPage(mCurrent - 1); }

void MenuPager::btnPrev() {
    click();
    prevPage();
}

void MenuPager::btnNext() {
    click();
    nextPage();
}

// Accepts the hit area itself, or a page and anything below it, by walking up the parents. Null
// gives false, and so do the arrows and dots, which are outside the pages, so a drag begun on them
// turns nothing.
bool MenuPager::tracks(const eng::GameObject* o) const {
    if (o == &gameObject()) return true;
    for (; o; o = o->parent())
        if (std::find(pages.begin(), pages.end(), o) != pages.end()) return true;
    return false;
}

float MenuPager::canvasDx() const {
    // Converts screen pixels to canvas units so that the swipe thresholds do not depend on the
    // window size: at 0.5 pixels per unit, 60 pixels are 120 units. A scale that is not positive
    // falls back to 1 to avoid dividing by zero.
    float ppu = eng::engine().viewport().pixelsPerCanvasUnit;
    return (eng::pointer().screen.x - mPressAt.x) / (ppu > 0 ? ppu : 1);
}

bool MenuPager::isSwipe() const { return mTracking && std::fabs(canvasDx()) > tapSlop; }

void MenuPager::update() {
    const eng::PointerState& p = eng::pointer();
    // Tracking starts only in the frame of the press, and only if the pointer is still held, so a
    // press can't be picked up halfway through.
    if (!mTracking && p.wentDown && p.held && tracks(eng::engine().pressedObject())) {
        mTracking = true;
        mPressAt = p.screen;
        mDrag = 0;
    }
    if (mTracking) {
        float dx = canvasDx();
        if (p.held) {
            // Dragging beyond the first or last page moves it by only 30%: a pull of 200 units
            // shows as 60.
            bool pastAnEnd = (dx > 0 && mCurrent == 0) || (dx < 0 && mCurrent == int(pages.size()) - 1);
            mDrag = pastAnEnd ? dx * 0.3f : dx;
        } else {
            mTracking = false;
            // The drag is folded into the scroll, so the pages slide on from where the finger left
            // them; clearing mDrag alone would make them jump back.
            mScroll += mDrag;
            mDrag = 0;
            // Decided on the full finger distance, not the damped mDrag. A drag left by 200 goes
            // to the next page; exactly 150 turns nothing and the page slides back.
            if (dx < -swipeDistance) nextPage();
            else if (dx > swipeDistance) prevPage();
        }
    }
    float target = -float(mCurrent) * pageSpacing;
    // Exponential easing: the fraction covered depends on elapsed time, so the speed is the same
    // at any frame rate. A step of 1/60 s covers about 21% of the remaining distance.
    mScroll += (target - mScroll) * (1 - std::exp(-slideRate * eng::time().unscaledDt));
    if (std::fabs(target - mScroll) < 0.5f) mScroll = target;
    layout();
}

void MenuPager::layout() {
    for (size_t k = 0; k < pages.size(); ++k) {
        eng::GameObject* page = pages[k];
        // Pages stand in a row, shifted by scroll and drag. With page 1 current and settled, the
        // scroll is -1600, so page 1 sits at pageOrigin.x and page 2 lies 1600 to its right.
        float x = pageOrigin.x + mScroll + mDrag + float(k) * pageSpacing;
        page->setAnchoredPosition({x, pageOrigin.y});
        // 960 is half the 1920-unit canvas width. A card 1090 wide counts as visible once its
        // centre is within 1505, so a neighbour at 1600 appears after about 95 units of drag.
        bool onCanvas = std::fabs(x) - page->rectSize().x / 2 < 960;
        if (page->activeSelf() != onCanvas) page->setActive(onCanvas);
    }
}

// ---------------------------------------------------------------- the scene

void buildMenuScene(eng::Engine& e) {
    using namespace widgets;
    e.create("camera").add<eng::Camera>()->background = eng::Color::rgb(0xffe9b8);

    eng::GameObject& bg = image(e, nullptr, "menu.bg", {0, 0}, {1920, 1080}, "ui/menu_bg");
    bg.rect().stretch = true;
    noHits(bg);

    // Title with a soft drop shadow, floating.
    eng::GameObject& titleRoot = e.createUI("menu.titleRoot", {1200, 180});
    titleRoot.setAnchoredPosition({0, 405});
    titleRoot.add<Float>();
    label(e, &titleRoot, "menu.titleShadow", {5, -8}, {1200, 180}, "Zestoria", 150, eng::Color{0.55f, 0.25f, 0.05f, 0.35f});
    label(e, &titleRoot, "menu.title", {0, 0}, {1200, 180}, "Zestoria", 150, palette::orange);

    // Solved so far.
    eng::GameObject& progress = e.createUI("menu.progressRoot", {250, 64});
    progress.setAnchoredPosition({0, 283});
    pill(e, &progress, {0, -4}, {250, 64}, eng::Color::rgb(0xe6cfa8));
    pill(e, &progress, {0, 0}, {250, 64}, cream);
    noHits(image(e, &progress, "menu.award", {-82, 2}, {50, 50}, "ui/award_ic"));
    eng::GameObject& count = label(e, &progress, "menu.progress", {22, 0}, {170, 64},
                                  "0 / " + std::to_string(kLevels), 36, ink);

    // The end of the game, in the same place.
    eng::GameObject& complete = e.createUI("menu.complete", {600, 72});
    complete.setAnchoredPosition({0, 283});
    pill(e, &complete, {0, -4}, {600, 72}, eng::Color::rgb(0xe0a526));
    pill(e, &complete, {0, 0}, {600, 72}, palette::yellow);
    noHits(image(e, &complete, "menu.complete.trophy", {-255, 2}, {58, 58}, "ui/trophy"));
    label(e, &complete, "menu.complete.text", {30, 0}, {500, 72}, "All " + std::to_string(kLevels) + " levels solved!",
          40, ink);
    complete.setActive(false);

    // The fields that Menu::start reads, down to mBtn, are filled in further below, so start must
    // not run before this function is done.
    auto* menu = e.create("Menu").add<Menu>();
    menu->mTextProgress = count.get<eng::Text>();
    menu->mComplete = &complete;

    // The swipe area under the pages, then the pages (each a card), then the paging controls.
    eng::GameObject& swipe = image(e, nullptr, "menu.swipe", {0, kPageAt.y + kGridMid}, {1920, 560}, "", eng::Color::clear());
    auto* pager = swipe.add<MenuPager>();
    pager->pageOrigin = kPageAt;
    // Levels 1 to 24 give page 0, 25 gives page 1 and 52 gives page 2.
    pager->firstPage = (Menu::levelInView() - 1) / Menu::NUM_LEVEL_IN_PAGE;
    for (int k = 0; k < Menu::kPages; ++k) {
        eng::GameObject& page = e.createUI("menu.page" + std::to_string(k + 1), kCardSize);
        page.setAnchoredPosition(kPageAt);
        // The card takes no hits, so a press in a gap between buttons reaches the swipe area
        // beneath.
        noHits(image(e, &page, "card", {0, kGridMid}, kCardSize, "ui/panel"));
        pager->pages.push_back(&page);
        menu->arrListPage.push_back(&page);
    }
    eng::Ref<MenuPager> pagerRef(pager);
    pager->arrowPrev = &roundButton(e, nullptr, "menu.prev", {-660, kPageAt.y + kGridMid}, 120, "ui/arrow_left",
                                    [pagerRef] { if (auto* p = pagerRef.get()) p->btnPrev(); });
    pager->arrowNext = &roundButton(e, nullptr, "menu.next", {660, kPageAt.y + kGridMid}, 120, "ui/arrow_right",
                                    [pagerRef] { if (auto* p = pagerRef.get()) p->btnNext(); });
    for (int k = 0; k < Menu::kPages; ++k) {
        // The dots are centred on x = 0, 64 units apart; three pages put them at -64, 0 and 64.
        eng::GameObject& dot = button(e, nullptr, "menu.dot" + std::to_string(k + 1),
                                      {(float(k) - float(Menu::kPages - 1) / 2) * 64, kPageAt.y + kGridMid - 285},
                                      {44, 44}, "ui/page_dot",
                                      "", [pagerRef, k] {
                                          if (auto* p = pagerRef.get()) {
                                              click();
                                              p->showPage(k);
                                          }
                                      });
        pager->dots.push_back(dot.get<eng::Image>());
    }
    menu->mBtn = levelButton(pagerRef);

    // Corner buttons: the store on the left, the switches on the right.
    eng::Ref<Menu> menuRef(menu);
    // Turns a Menu method into a button callback that does nothing if the menu is gone by the time
    // of the press.
    auto call = [menuRef](void (Menu::*op)()) {
        return [menuRef, op] { if (Menu* m = menuRef.get()) (m->*op)(); };
    };
    roundButton(e, nullptr, "menu.store", {-820, 420}, 130, "ui/btn_store", call(&Menu::btnStore));
    // The button's own image is kept so that mLoadAudio can swap its sprite; the one given here
    // only stands until Menu::start.
    menu->imgMusic = roundButton(e, nullptr, "menu.music", {680, 420}, 130, "ui/btnMusic", call(&Menu::btnMusic))
                         .get<eng::Image>();
    menu->imgSound = roundButton(e, nullptr, "menu.sound", {830, 420}, 130, "ui/btnSound", call(&Menu::btnSound))
                         .get<eng::Image>();

    // The store panel.
    eng::GameObject& panel = modalPanel(e, "panel.store", {920, 620}, "Zestoria on the store");
    eng::GameObject& card = *panel.child("card");
    noHits(image(e, &card, "store.icon", {0, 95}, {150, 150}, "ui/btn_store"));
    label(e, &card, "store.text", {0, -45}, {780, 130},
          "News, updates and a place to tell us\nwhat you think of the puzzles.", 40, ink, false);
    eng::GameObject& open = button(e, &card, "store.open", {0, -200}, {440, 120}, "ui/button", "OPEN STORE",
                                   [menuRef] {
                                       if (Menu* m = menuRef.get()) {
                                           m->btnAds();
                                           m->closeAds();
                                       }
                                   });
    open.add<PressScale>();
    // Placed relative to the card: (420, 270) is 40 units in from its top right corner.
    roundButton(e, &card, "store.close", {920 / 2 - 40, 620 / 2 - 40}, 100, "ui/btn_close", call(&Menu::closeAds));
    menu->mPanelStore = &panel;

    // The notice.
    eng::GameObject& notice = e.createUI("menu.noticeRoot", {760, 80});
    notice.layer = kLayerNotice;
    notice.setAnchoredPosition({0, -470});
    pill(e, &notice, {0, 0}, {760, 80}, eng::Color::rgb(0x34414f));
    eng::GameObject& noticeText = label(e, &notice, "menu.notice", {0, 0}, {720, 80}, "", 38, cream);
    menu->mNotice = &notice;
    menu->mTextNotice = noticeText.get<eng::Text>();
    notice.setActive(false);
}
