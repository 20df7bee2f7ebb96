// The zestoria command line.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    std::string scene;          // --scene NAME: start there (after the long-lived objects)
    bool listScenes = false;    // --list-scenes
    bool headless = false;      // --headless
    int frames = -1;            // --frames N: stop after N frames (-1: run until closed)
    std::string screenshot;     // --screenshot FILE: PNG of the frame after N frames
    std::optional<uint64_t> seed;  // --seed N
    std::string dataDir;        // --data-dir DIR (default: the player's data directory)
    int width = 0, height = 0;  // --window WxH
    bool fullscreen = false;    // --fullscreen
    bool help = false;          // --help
};

// Parses argv; on a bad option or value, returns nullopt and sets error to a short message.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
const char* usageText();

}  // namespace app
