// The few things that differ between desktop and phone. Implemented once, in
// engine/backend/sdl2/platform_sdl.cpp (SDL's file layer, pref path and URL opener) and
// engine/backend/os_file.cpp (the one place that calls fsync and rename, and that touches the
// process's file descriptors).
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng::platform {

// Reads a file shipped with the game, by path relative to the assets folder
// ("ui/level_solved.svg"). Goes through SDL's file layer, which reads from the app package
// on Android. nullopt when it does not exist.
std::optional<std::string> readAsset(const std::string& relPath);
// Where assets are looked for on this machine (for messages).
std::string assetRoot();
void setAssetRoot(const std::string& dir);

// The player's data directory (SDL's pref path), with a trailing slash. Empty if none.
std::string prefPath();

// Candidate files for the text font and the colour emoji font, best first.
std::vector<std::string> textFontSearchList();
std::vector<std::string> emojiFontSearchList();

// Opens a web or store address with the system's opener. False when that failed.
bool openUrl(const std::string& url);

// Replaces path by contents atomically (temporary file, flush to disk, rename).
bool writeFileAtomic(const std::string& path, const std::string& contents);
// Reads a whole file from the data directory; nullopt when absent or unreadable.
std::optional<std::string> readDataFile(const std::string& path);
bool renameFile(const std::string& from, const std::string& to);
bool makeDirs(const std::string& dir);

// Runs fn with the process's standard error sent nowhere, and puts it back after. For
// libraries that print their own diagnostics there (the sound system on a machine without
// a sound card), where the game says what matters in its own words.
void withStderrSilenced(const std::function<void()>& fn);

}  // namespace eng::platform
