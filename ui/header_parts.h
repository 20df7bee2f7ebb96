// The in-level header's own building blocks, shared by the bar (game_header.cpp) and the
// files that build its panels (header_*.cpp). Internal to the header: nothing outside ui/
// includes this.
#pragma once
#include <string>

#include "engine/engine.h"
#include "ui/game_header.h"
#include "ui/widgets.h"

namespace header {

// Opening pause, hint or skip slows the game to this time scale.
constexpr float kPanelTimeScale = 0.02f;
// Game seconds from a reported loss to the replay.
constexpr float kReplayDelay = 3.f;
// Real seconds of a short notice.
constexpr float kNoticeSeconds = 1.f;

using widgets::palette::ink;
using widgets::palette::white;

// The button click of the global audio player, if there is one.
void click();

// Shows or hides o, if there is one.
inline void show(eng::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

// A pill of plain colour (two discs and a bar) that takes no hits, drawn on a layer.
void pill(eng::Engine& e, eng::GameObject* parent, eng::Vec2 size, eng::Color color, int layer);

// A modal panel whose card swells in when it is shown.
eng::GameObject& panel(eng::Engine& e, const std::string& name, eng::Vec2 card, const std::string& title);

inline eng::GameObject& cardOf(eng::GameObject& panel) { return *panel.child("card"); }

template <class T>
eng::GameObject& boundButton(eng::Engine& e, eng::GameObject* parent, const std::string& name, eng::Vec2 pos,
                             eng::Vec2 size, const std::string& sprite, T* target, void (T::*op)(),
                             const std::string& text = "") {
    eng::GameObject& b = widgets::button(e, parent, name, pos, size, sprite, text);
    b.get<eng::Button>()->bind(target, op);
    return b;
}

// A pill button whose sprite carries an icon at its right end: the text sits left of it.
template <class T>
eng::GameObject& iconPill(eng::Engine& e, eng::GameObject* parent, const std::string& name, eng::Vec2 pos,
                          eng::Vec2 size, const std::string& sprite, const std::string& text, T* target,
                          void (T::*op)()) {
    eng::GameObject& b = boundButton(e, parent, name, pos, size, sprite, target, op);
    widgets::label(e, &b, "label", {-size.x * 0.13f, 5}, {size.x * 0.56f, size.y}, text, size.y * 0.36f, white);
    return b;
}

// The round close button in the card's top-right corner.
void closeButton(eng::Engine& e, eng::GameObject& panelObj, const std::string& name, GameHeader* h);

// A picture on a card that takes no hits.
void decor(eng::Engine& e, eng::GameObject& card, const std::string& name, eng::Vec2 pos, eng::Vec2 size,
           const std::string& sprite);

// Where the one button of an offer sits on its card.
constexpr eng::Vec2 kOfferButton{0, -215};

// An offer panel "panel.<key>": a title, a big icon, a line or two of text and a close
// button; the caller adds the offer's button at kOfferButton.
eng::GameObject& offer(eng::Engine& e, GameHeader* h, const std::string& key, const std::string& title,
                       const std::string& icon, const std::string& text);

// An offer of a rewarded video, "panel.<key>" with its button "<key>.video" (btnVewAds).
eng::GameObject& videoShop(eng::Engine& e, GameHeader* h, const std::string& key, const std::string& title,
                           const std::string& icon, const std::string& text);

// The allowance badge on a bar button: the badge object carries the counter text.
eng::Text* badge(eng::Engine& e, eng::GameObject& button, const std::string& name);

// One builder per panel, in the order GameHeader::create calls them (later lies above).
void buildHintPanels(eng::Engine& e, GameHeader* h);   // header_hint.cpp
void buildSkipPanels(eng::Engine& e, GameHeader* h);   // header_skip.cpp
void buildPausePanel(eng::Engine& e, GameHeader* h);   // header_pause.cpp
void buildCompletePanel(eng::Engine& e, GameHeader* h);
// Dresses the level-complete panel as the end of the game ("All 52 levels solved!" and the
// tally of levels solved without help), or back as a plain level's.
void showGameComplete(GameHeader& h, bool complete);// header_complete.cpp
void buildLostLook(eng::Engine& e, GameHeader* h);     // header_lost.cpp
void buildAdCover(eng::Engine& e, GameHeader* h);      // header_ad_cover.cpp

}  // namespace header
