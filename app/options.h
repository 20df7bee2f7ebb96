// The zestoria command line.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Which ads the game shows: its own house ads, an ad network with nothing to offer, or none.
enum class AdsMode { House, NoFill, Off };

struct Options {
    std::string scene;          // --scene NAME: start there (after the long-lived objects)
    bool solve = false;         // --solve NAME: start in level scene NAME and play its walkthrough
    bool listScenes = false;    // --list-scenes
    bool headless = false;      // --headless
    int frames = -1;            // --frames N: stop after N frames (-1: run until closed); with
                                // --solve, N frames after the walkthrough
    std::string screenshot;     // --screenshot FILE: PNG of the frame after N frames; with
                                // --solve, of the frame just before the win press
    std::optional<uint64_t> seed;  // --seed N
    std::string dataDir;        // --data-dir DIR (default: the player's data directory)
    int width = 0, height = 0;  // --window WxH
    bool fullscreen = false;    // --fullscreen
    bool help = false;          // --help
    // --ads house|nofill|off. Unset: house in a window, off when headless (so scripted
    // runs and pictures show only what they ask for).
    std::optional<AdsMode> ads;
    bool listNotifications = false;  // --list-notifications
    bool developer = false;     // --developer: the developers' scenes (sandbox, template) too
    std::string cacheDir;       // --cache-dir DIR (default: the player's cache directory)
    bool reportStart = false;   // --report-start: print the first frame's timestamps

    AdsMode adsMode() const { return ads.value_or(headless ? AdsMode::Off : AdsMode::House); }
};

// Parses argv; on a bad option or value, returns nullopt and sets error to a short message.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
const char* usageText();

}  // namespace app
