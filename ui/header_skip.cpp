// The header's skip panels (the question and the video offer) and the operations that open
// them and skip the level.
#include <algorithm>

#include "core/control_data.h"
#include "core/control_games.h"
#include "ui/game_header.h"
#include "ui/header_parts.h"

using namespace header;


void GameHeader::btnSkip() {
    if (isSetUpGameover) return;
    click();
    isHints = false;
    eng::time().scale = kPanelTimeScale;
    removeTouchMarks();
    bool none = ControlData::mSkipAmount <= 0;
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
        show(mSkipShop, ControlData::mSkipAmount <= 0);
        show(mSkipQuestion, ControlData::mSkipAmount > 0);
        cannotOpen(levelLine(next) + ".");
        return;
    }
    int from = ControlGames::mLevel;
    float scale = eng::time().scale;
    eng::time().scale = 1;
    ControlData::mSkipAmount -= 1;
    ControlData::setSkipAmount();
    ControlData::setLevelStatusSkip(ControlGames::mLevel);
    ControlGames::mLevel += 1;
    ControlData::setLevelUnlock(ControlGames::mLevel);
    if (!ControlData::sendSceneGames()) stayAfterFailedLoad(from, scale, levelLine(next) + ".");
}

void header::buildSkipPanels(eng::Engine& e, GameHeader* h) {
    {
        eng::GameObject& p =
            offer(e, h, "skipQuestion", "Skip this level?", "ui/skip_icon", "Use 1 skip to skip this level?");
        boundButton(e, &cardOf(p), "skipQuestion.skip", kOfferButton, {440, 146}, "ui/button", h,
                    &GameHeader::btnSkipNextScene, "Skip");
        h->mSkipQuestion = &p;
    }
    h->mSkipShop = &videoShop(e, h, "skipShop", "Out of skips", "ui/skip_icon", "Watch a video for a free skip.");
}
