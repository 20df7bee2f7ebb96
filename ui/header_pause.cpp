// The header's pause panel and the operation that opens it.
#include "core/control_games.h"
#include "ui/game_header.h"
#include "ui/colour_help.h"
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

// The switches (through ObjectPause), back, replay and resume; under them the colour-help
// switch with the legend of its marks.
void header::buildPausePanel(eng::Engine& e, GameHeader* h) {
    eng::GameObject& p = panel(e, "panel.pause", {1100, 860}, "Paused");
    eng::GameObject& card = cardOf(p);
    auto* pause = p.add<ObjectPause>();
    constexpr float row = 200;
    pause->mMusic = boundButton(e, &card, "pause.music", {-300, row}, {150, 150}, "ui/btnMusic", pause,
                                &ObjectPause::btnMusic).get<eng::Image>();
    pause->mSound = boundButton(e, &card, "pause.sound", {-100, row}, {150, 150}, "ui/btnSound", pause,
                                &ObjectPause::btnSound).get<eng::Image>();
    boundButton(e, &card, "pause.back", {100, row}, {150, 150}, "ui/btn_back", h, &GameHeader::btnBack);
    boundButton(e, &card, "pause.replay", {300, row}, {150, 150}, "ui/btn_replay", h, &GameHeader::btnReplay);

    // The colour-help switch: a strip the whole width of the legend, its knob at the right.
    eng::GameObject& strip = widgets::picture(e, &card, "pause.colourStrip", {0, -10}, {960, 230}, "",
                                              eng::Color::rgb(0xf1e9da));
    eng::GameObject& sw = boundButton(e, &card, "pause.colour", {0, 45}, {560, 100}, "", pause,
                                      &ObjectPause::btnColour);
    sw.get<eng::Image>()->color = eng::Color{1, 1, 1, 0};   // the press area of the label and knob
    widgets::label(e, &sw, "label", {-90, 0}, {380, 90}, "Colour help", 50, widgets::palette::ink);
    pause->mColour = widgets::picture(e, &sw, "knob", {190, 0}, {150, 80}, "ui/switch_off").get<eng::Image>();
    colour_help::legend(e, &strip, {0, -50}, 920);

    boundButton(e, &card, "pause.resume", {0, -300}, {440, 146}, "ui/button", h, &GameHeader::btnClose, "Resume");
    closeButton(e, p, "pause.close", h);
    h->mPanelPause = &p;
}
