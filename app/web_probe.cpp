// The browser build's window onto the game for its test in a real browser: what is on
// screen, as JSON, so the test knows where to send its mouse and touch events (it sends
// them as the browser's own input; nothing here presses anything).
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "core/control_data.h"
#include "core/control_games.h"
#include "engine/backend/sdl2/audio_mixer.h"
#include "engine/engine.h"

namespace {

std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.5f", double(v));
    return buf;
}

// A JSON string of s (names and scene names are plain ASCII; anything else is dropped).
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s)
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') out += c;
    return out + "\"";
}

}  // namespace

// {"scene", "level", "status" (ControlGames' GAMES_*), "stored" (every level's stored
// statuses), "audio" ("closed" until the first sound, then "playing" or "held"), "object": {"found", "active", "hit" (a press at its centre lands on it), "fx",
// "fy" (that centre as fractions of the canvas from its top left), "fxPerWorld",
// "fyPerWorld" (one world unit right and up, in the same fractions)}}. The object is the
// first of that name or path, as a walkthrough finds it; "" asks for none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zestoria_probe(const char* name) {
    static std::string out;
    eng::Engine& e = eng::engine();
    out = "{\"scene\":" + quoted(e.sceneName()) + ",\"level\":" + std::to_string(ControlGames::mLevel) +
          ",\"status\":" + std::to_string(ControlGames::inStatus) + ",\"stored\":[";
    for (int level = 1; level <= ControlGames::LEVEL_AMOUNT; ++level)
        out += (level > 1 ? "," : "") + std::to_string(ControlData::getLevelStatus(level));
    out += "]";
    auto* mixer = dynamic_cast<eng::MixerAudioDevice*>(&eng::audioDevice());
    out += std::string(",\"audio\":") + (!mixer || !mixer->opened() ? "\"closed\"" : mixer->held() ? "\"held\"" : "\"playing\"");
    if (name && *name) {
        eng::GameObject* o = e.find(name);
        out += ",\"object\":{\"found\":" + std::string(o ? "true" : "false");
        if (o) {
            const eng::Vec2 size = e.viewport().output;
            const eng::Vec2 at = e.screenPointOf(*o);
            const eng::Vec2 world = e.screenToWorld(at);
            const eng::Vec2 step = e.worldToScreen(world + eng::Vec2{1, 1}) - at;
            out += ",\"active\":" + std::string(o->activeInHierarchy() ? "true" : "false") +
                   ",\"hit\":" + std::string(e.hitTest(at) == o ? "true" : "false") +
                   ",\"fx\":" + number(at.x / size.x) + ",\"fy\":" + number(1 - at.y / size.y) +
                   ",\"fxPerWorld\":" + number(step.x / size.x) + ",\"fyPerWorld\":" + number(-step.y / size.y);
        }
        out += "}";
    }
    out += "}";
    return out.c_str();
}
