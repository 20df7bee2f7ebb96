// The header's hint panels (the question, the hint itself, the video offer) and the
// operations that open and reveal them. Each level's hint is on its line of the table of
// levels (core/level_table.inc).
#include "core/control_data.h"
#include "core/control_games.h"
#include "core/level_table.h"
#include "ui/game_header.h"
#include "ui/header_parts.h"

using namespace header;

const char* GameHeader::hintForScene(int scene) {
    const LevelRow* row = levelRowOfScene(scene);
    return row ? row->hint : nullptr;
}

void GameHeader::btnHint() {
    // A lost level shows its loss until the replay: no panel opens over it (and none could
    // slow the replay down or let the level play on when it closed).
    if (ControlGames::inStatus == ControlGames::GAMES_LOSE) return;
    click();
    isHints = true;
    eng::time().scale = kPanelTimeScale;
    removeTouchMarks();
    int status = ControlData::getLevelStatus(ControlGames::mLevel);
    bool revealed = status == ControlGames::LEVEL_HINT || status == ControlGames::LEVEL_SKIP_AND_HINT ||
                    status == ControlGames::LEVEL_WIN_HINTS;
    bool none = ControlData::mHintAmount <= 0;
    show(mHint, revealed);
    show(mHintQuestion, !revealed && !none);
    show(mHintShop, !revealed && none);
    show(mSkipShop, false);
    show(mSkipQuestion, false);
    if (ControlGames::inStatus == ControlGames::GAMES_PLAY) ControlGames::inStatus = ControlGames::GAMES_PAUSE;
}

void GameHeader::mHintShow() {
    click();
    if (ControlData::mHintAmount <= 0) return;
    ControlData::mHintAmount -= 1;
    ControlData::setLevelStatusHint(ControlGames::mLevel);
    show(mHintShop, false);
    show(mHintQuestion, false);
    show(mHint, true);
    ControlData::setHintAmount();
    refreshCounters();
}

void header::buildHintPanels(eng::Engine& e, GameHeader* h) {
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
        h->mHintText = widgets::label(e, &card, "hint.text", {0, 40}, {900, 300}, "", 56, ink, true).get<eng::Text>();
        iconPill(e, &card, "hint.ok", kOfferButton, {360, 136}, "ui/btn_ok", "OK", h, &GameHeader::btnClose);
        closeButton(e, p, "hint.close", h);
        h->mHint = &p;
    }
    h->mHintShop = &videoShop(e, h, "hintShop", "Out of hints", "ui/hint_bulb", "Watch a video for a free hint.");
}
