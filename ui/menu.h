// The level-select menu, scene "SceneMenu": a button for every level of the table of levels
// (core/level_table.inc), 24 to a page (8 columns by 3 rows) on as many pages as they need
// (three for 52 levels), the music and sound switches, a store button with its store panel.
// It is where a run loads the hint and skip allowances, and where every way back from a
// level leads.
//
// Scripts:
//   Menu       builds the level buttons at its start and carries the switch and store
//              operations.
//   MenuBtn    one level button: its number, its look by level status (locked, open,
//              solved) and the press that starts its level.
//   MenuPager  turns the pages: arrow buttons, page dots and a horizontal swipe.
//
// The scene's objects, by stable name (tests press them):
//   "menu.bg", "menu.title", "menu.progress" (solved levels, "N / " and the number of levels;
//                  under "menu.progressRoot")
//   "menu.complete"  in the progress's place once every level is solved: a trophy and
//                  "All N levels solved!" (hidden until then)
//   "menu.store" (opens the store panel), "menu.music", "menu.sound" (the switch images)
//   "menu.swipe"   the invisible hit area under the pages; carries the MenuPager
//   "menu.page1" .. "menu.pageK"   the pages (K = Menu::kPages), each a card holding its buttons
//   "level.1" .. "level.N"         the level buttons (N = ControlGames::LEVEL_AMOUNT), made by
//                                  Menu::start under their page;
//                                  children "num" (mText), "big" (mIcBig), "small" (mIcSmall)
//   "menu.prev", "menu.next"       the arrows (each hidden at its end of the pages)
//   "menu.dot1" .. "menu.dotK"     the page dots, the current one lit; a press goes there
//   "panel.store"  the store panel (hidden): "store.open" (btnAds), "store.close" (closeAds)
//   "menu.noticeRoot" with its text "menu.notice"   a short notice at the bottom (a level
//                  whose scene is not in this build)
//
// The store panel is never shown by itself: the store button opens it, and its own button
// opens the store page (and closes the panel), so a stray tap never throws the player out
// of the game.
#pragma once
#include <string>
#include <vector>

#include "core/level_table.h"
#include "engine/engine.h"

class Menu;

// The menu's pages for this many levels: as many as 24 to a page fill.
constexpr int menuPages(int levels) { return (levels + 23) / 24; }

class MenuBtn : public eng::Component {
public:
    int __ID_Button = 1;           // level number of this button
    // Authored (the button template).
    eng::Text* mText = nullptr;    // the level number
    eng::Image* mIcBig = nullptr;  // the tile
    eng::Image* mIcSmall = nullptr;// the badge: lock, play or award
    bool isCanSendScene = false;   // true when a press may start the level
    Menu* mMenu = nullptr;         // set by Menu when it makes the button; may stay null

    // Sets the label ("01".."09", then "10" and on) and the look by level status; open and solved
    // levels raise ControlData::mLvMax. A locked level keeps the authored (locked) look.
    void start() override;
    // Bound to the button. Starts the level once: the click, then the current level number
    // and its scene load. When this build has no scene for the level, the engine stays in
    // the menu; the button is then ready again and the menu shows a notice. A locked level
    // only shakes its tile for 0.4 s (no sound, nothing changes).
    void btnGames();
    void setIDButton(int ID) { __ID_Button = ID; }
};

class Menu : public eng::Component {
public:
    static constexpr int NUM_LEVEL_IN_PAGE = 24;
    static_assert(menuPages(NUM_LEVEL_IN_PAGE) == 1 && menuPages(NUM_LEVEL_IN_PAGE + 1) == 2, "menuPages counts 24 a page");
    static constexpr int kPages = menuPages(kLevelCount);

    // Authored.
    std::vector<eng::GameObject*> arrListPage;  // page k holds levels 24k+1 .. 24k+24
    eng::Template mBtn;                         // one level button, carrying a MenuBtn
    eng::Image* imgMusic = nullptr;
    eng::Image* imgSound = nullptr;
    eng::GameObject* mPanelStore = nullptr;
    eng::GameObject* mNotice = nullptr;         // the notice, hidden until one shows
    eng::Text* mTextNotice = nullptr;           // its text
    eng::Text* mTextProgress = nullptr;         // "N / " the number of levels: solved so far
    eng::GameObject* mComplete = nullptr;       // "All N levels solved!", in its place once all are
    float noticeSeconds = 1.6f;                 // real seconds a notice stays up

    // Loads both allowances, sets the time scale to 1, makes the buttons ("level.N", as
    // children of their page at x = (i mod 8)*120 - 420, y = 60 - (i div 8)*120 canvas units)
    // and refreshes the switch images and the progress count.
    void start() override;
    void update() override;  // the notice timer

    void btnMusic();    // toggles music (saved), refreshes the images, plays the click
    void btnSound();    // the same for sound; the click sounds only when sound is now on
    void btnAds();      // opens the game's store page (store::openPage)
    void closeAds();    // hides mPanelStore
    void btnStore();    // the menu's store button: plays the click, shows mPanelStore
    void mLoadAudio();  // "ui/btnMusic"/"ui/btnMusicOff", "ui/btnSound"/"ui/btnSoundOff"
    void showNotice(const std::string& text);
    // The level whose page the menu opens on: the current level once a level has been
    // played in this run, before that the highest level open.
    static int levelInView();

private:
    float timeNotice = 0;
};

// Turns the pages of the menu. It sits on the invisible hit area under the buttons; a swipe
// is a press on that area or on anything of a page (a level button too), a horizontal drag
// of more than swipeDistance canvas units and a release. The pages follow the finger and
// slide into place on real time. A press that ends more than tapSlop canvas units (along x)
// from where it began is not a tap: the level buttons ask isSwipe() and ignore it.
//
// The menu opens on the page of the current level: the level last played in this run, or,
// before any, the highest level open (Menu::levelInView).
//
// Until its first frame step every page is shown, so that every level button starts (and
// raises mLvMax) on the scene's first frame; from then on only the pages on the canvas are
// active: at rest that is the current page alone.
class MenuPager : public eng::Component {
public:
    // Authored.
    std::vector<eng::GameObject*> pages;
    std::vector<eng::Image*> dots;
    eng::GameObject* arrowPrev = nullptr;
    eng::GameObject* arrowNext = nullptr;
    std::string mDotOn = "ui/page_dot_on", mDotOff = "ui/page_dot";
    eng::Vec2 pageOrigin{0, 0};   // anchored position of the page in view
    float pageSpacing = 1600;     // canvas units between neighbouring pages
    float swipeDistance = 150;    // canvas units
    float tapSlop = 30;           // canvas units
    float slideRate = 14;         // per real second; about 0.25 s to settle
    int firstPage = 0;            // the page in view at start (set by the scene's builder)

    int current() const { return mCurrent; }
    bool settled() const;         // not dragging, not sliding
    // Slides to page k (clamped to the pages there are) and lights its dot.
    void showPage(int k);
    void nextPage();
    void prevPage();
    // Bound to the arrows: the click, then the turn.
    void btnPrev();
    void btnNext();
    bool isSwipe() const;

    void start() override;
    void update() override;

private:
    bool tracks(const eng::GameObject* o) const;
    float canvasDx() const;       // pointer x since the press, canvas units
    void layout();
    int mCurrent = 0;
    float mScroll = 0;            // canvas x of page 0 relative to pageOrigin
    float mDrag = 0;              // finger offset while tracking
    bool mTracking = false;
    eng::Vec2 mPressAt;           // screen pixels
};

// Builds "SceneMenu".
void buildMenuScene(eng::Engine& e);
