// The header's pause panel and the operation that opens it.
#include "core/control_games.h"
#include "ui/game_header.h"
#include "ui/header_parts.h"
#include "ui/screen_effects.h"

using namespace header;

void GameHeader::btnPause() {
    if (isSetUpGameover) return;
    click();
    removeTouchMarks();
    eng::time().scale = kPanelTimeScale;
    show(mPanelPause, true);
    if (ControlGames::inStatus == ControlGames::GAMES_PLAY) ControlGames::inStatus = ControlGames::GAMES_PAUSE;
}

// The switches (through ObjectPause), back, replay and resume.
void header::buildPausePanel(eng::Engine& e, GameHeader* h) {
    eng::GameObject& p = panel(e, "panel.pause", {1000, 660}, "Paused");
    eng::GameObject& card = cardOf(p);
    auto* pause = p.add<ObjectPause>();
    pause->mMusic = boundButton(e, &card, "pause.music", {-300, 50}, {150, 150}, "ui/btnMusic", pause,
                                &ObjectPause::btnMusic).get<eng::Image>();
    pause->mSound = boundButton(e, &card, "pause.sound", {-100, 50}, {150, 150}, "ui/btnSound", pause,
                                &ObjectPause::btnSound).get<eng::Image>();
    boundButton(e, &card, "pause.back", {100, 50}, {150, 150}, "ui/btn_back", h, &GameHeader::btnBack);
    boundButton(e, &card, "pause.replay", {300, 50}, {150, 150}, "ui/btn_replay", h, &GameHeader::btnReplay);
    boundButton(e, &card, "pause.resume", {0, -180}, {440, 146}, "ui/button", h, &GameHeader::btnClose, "Resume");
    closeButton(e, p, "pause.close", h);
    h->mPanelPause = &p;
}
