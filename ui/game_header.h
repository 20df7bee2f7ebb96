// The in-level header: the bar across the top of every level (pause, back, replay, the
// level number, hint, skip, the music and sound switches) and the panels it opens. It is
// also where a level's outcome is settled: 0.5 s of game time after a reported win it
// records the win, unlocks the next level and shows the level-complete panel; 3 s after a
// loss it replays the level. A loss is always seen: from the loss report to the replay no
// panel opens (pause and skip are closed once the outcome is settled, the hint while the
// status is lost), so the lost look stays in view and the replay comes on time.
//
// Hints and skips are spent from the allowances of the progress store (ControlData). With
// none left, a panel offers a rewarded video; the advertising manager raises
// AdsManager::isRewardsAds when it paid out, and the header's next frame grants one hint or
// one skip (whichever offer was opened last) and spends it at once.
//
// Time: opening pause, hint or skip slows the global time scale to 0.02; closing a panel
// and every way out of the level set it back to 1. Delayed calls ("sendWin", "btnReplay")
// and the 0.2 s wait before leaving run on game time; the notice runs on real time.
//
// Ads: back, replay and next ask the advertising manager for an interstitial (it keeps the
// interval), all but a lost level's own replay, which comes without one. While a full-screen
// ad is open the manager holds the scene, header included: the 0.2 s wait, the loss
// countdown and the grant of a reward all wait for the close. So the level after next
// starts its first frame only once the interstitial has gone, and a rewarded skip goes on
// to the next level when its video closes.
//
// Leaving (back, replay, next, skip) never strands the player: a way out to a scene the build
// does not have is not taken (nothing changes, nothing is stored, no interstitial), and a
// load that fails when due takes the ad cover away and puts the level number and the time
// scale back. Either way the notice says so for 3 s ("Level 5 could not be opened.") and the
// player stays where they were, on the panel they pressed in.
//
// Every button operation except btnNext() plays the button click of the global audio
// player. The advertising manager is reached only through AdsManager::Instance(); with no
// manager in the run, ads calls are skipped and a video offer shows the notice.
//
// GameHeader::create builds the whole header into the current scene. Its objects, by
// stable name (tests and walkthroughs press them):
//   bar     "header.bar" (layer widgets::kLayerHeader, the top 150 canvas units) with
//           "header.pause", "header.back", "header.replay", "header.music" (mImgMusic),
//           "header.sound" (mImgSound), "header.level" (mTextLevel), "header.hint"
//           (mHintsTab) with its badge "header.hintCount" (mHintTabText), and "header.skip"
//           with "header.skipCount" (mSkipTabText)
//   panels  modal (widgets::kLayerPanel), each a full-screen shade that takes every hit,
//           with a card; every one but the level-complete panel has a close button
//           "<panel>.close" (btnClose):
//           "panel.hintQuestion"  "hintQuestion.reveal" (mHintShow)
//           "panel.hint"          "hint.text" (mHintText), "hint.ok" (btnClose)
//           "panel.hintShop"      "hintShop.video" (btnVewAds)
//           "panel.skipQuestion"  "skipQuestion.skip" (btnSkipNextScene)
//           "panel.skipShop"      "skipShop.video" (btnVewAds)
//           "panel.pause"         "pause.music", "pause.sound" (through ObjectPause),
//                                 "pause.back", "pause.replay", "pause.resume" (btnClose)
//           "panel.gameover"      "gameover.next" (btnNext), "gameover.back" (btnBack),
//                                 "gameover.replay" (btnReplay); made last, so it lies
//                                 above a hint panel still open when the win is settled
//   "header.lost"    a lost level's look ("Try again!", the replay arrow turning, a bar
//                    filling over the 3 s), under the bar, taking no presses
//   "header.shield"  a widgets::PressShield over the panels: for a moment after a panel
//                    closes (btnClose) it takes the presses, so a second tap on the close
//                    spot never reaches the bar or the level beneath
//   "panel.ads"      the ad cover (widgets::kLayerAds), over every panel
//   "header.notice"  mTextNotify (widgets::kLayerNotice), over everything
//
// Files: game_header.cpp holds the lifecycle, the bar, the outcome, leaving, the switches
// and create, which calls one builder per panel; header_parts.h/.cpp the shared building
// blocks (pill, panel, buttons, offer, badge); header_hint.cpp the hint panels, the hint
// table, btnHint and mHintShow; header_skip.cpp the skip panels, btnSkip and
// btnSkipNextScene; header_pause.cpp the pause panel and btnPause; header_complete.cpp the
// level-complete panel; header_lost.cpp the lost look; header_ad_cover.cpp the ad cover.
#pragma once
#include <functional>
#include <string>

#include "engine/engine.h"
#include "ui/widgets.h"

class GameHeader : public eng::Component {
public:
    // ---- authored (set by create)
    std::string mImgMusicOn = "ui/btnMusic", mImgMusicOff = "ui/btnMusicOff";
    std::string mImgSoundOn = "ui/btnSound", mImgSoundOff = "ui/btnSoundOff";
    eng::Image* mImgMusic = nullptr;          // the bar's music switch
    eng::Image* mImgSound = nullptr;          // the bar's sound switch
    eng::GameObject* mHintsTab = nullptr;     // the hint button; hidden in scenes without a hint
    eng::Text* mHintText = nullptr;           // the hint, on mHint
    eng::Text* mHintTabText = nullptr;        // hint allowance badge (its object is hidden at 0)
    eng::Text* mSkipTabText = nullptr;        // skip allowance badge (its object is hidden at 0)
    eng::GameObject* mHintQuestion = nullptr; // "spend one hint?"
    eng::GameObject* mHint = nullptr;         // the hint itself
    eng::GameObject* mHintShop = nullptr;     // no hint left: rewarded video offer
    eng::GameObject* mSkipQuestion = nullptr; // "spend one skip?"
    eng::GameObject* mSkipShop = nullptr;     // no skip left: rewarded video offer
    eng::GameObject* mPanelShowAds = nullptr; // the ad cover while the header leaves the level
    eng::GameObject* mPanelGameover = nullptr;// level complete
    eng::GameObject* mPanelPause = nullptr;
    eng::Text* mTextNotify = nullptr;         // the notice; hidden when its time is up
    eng::Text* mTextLevel = nullptr;          // "Lv: N"
    eng::GameObject* mLostLook = nullptr;     // "Try again!" over a lost level until its replay
    widgets::PressShield* mShield = nullptr;  // raised as a panel closes

    void awake() override;    // names the delayed calls "sendWin" and "btnReplay"
    void onShow() override;   // reloads the switch images
    void start() override;
    // The switch images, reward, notice timer (real seconds: frame time / time scale), outcome.
    void update() override;

    // ---- bound to buttons
    void btnPause();
    void btnBack();
    void btnReplay();         // also called by name 3 s after a loss
    void btnHint();
    void btnSkip();
    // Reveal button of mHintQuestion (and the reward of a hint video). Also refreshes the
    // hint badge, so the bar never shows an allowance already spent.
    void mHintShow();
    void btnSkipNextScene();  // skip button of mSkipQuestion (and the reward of a skip video)
    void btnVewAds();         // video buttons of both shops
    void btnClose();          // close buttons of every panel
    void btnNext();           // next button of the level-complete panel
    void btnMusic();
    void btnSound();

    // ---- called by the header itself
    void sendWin();           // called by name 0.5 s after a win
    void setNotify(const std::string& text, float seconds);  // shows the notice for seconds of real time
    void removeTouchMarks();  // every object tagged "touch", the last found first
    void loadSwitchImages();

    // The hint of a scene number from the table of levels (core/level_table.inc), or nullptr
    // (scenes 47 to 52 and 100 have none, nor does a scene that is no level).
    static const char* hintForScene(int scene);

    // Builds the bar, the panels and the notice into the current scene and wires every
    // button; returns the header script (on the object "GameHeader").
    static GameHeader& create(eng::Engine& e);

    // ---- state, for tests
    float noticeTimeLeft() const { return timeUpdateNotify; }
    bool hintOfferedLast() const { return isHints; }
    bool outcomeHandled() const { return isSetUpGameover; }

private:
    void refreshCounters();
    // Interstitial (when asked for), ad cover, and after 0.2 s the load; should it fail, the
    // level number goes back to level and the time scale to what it was, and the line shows.
    void leaveThen(std::function<bool()> load, int level, const std::string& line, bool interstitial = true);
    void stayAfterFailedLoad(int level, float scale, const std::string& line);
    void cannotOpen(const std::string& line);   // the notice, for 3 s
    static std::string levelLine(int level);    // "Level N could not be opened"
    void celebrate();
    float timeUpdateNotify = 0;   // real seconds the notice stays up
    bool isHints = false;         // last offer opened: true hint, false skip
    bool isSetUpGameover = false; // this scene's win or loss has been handled
};
