// Asset reading, pref path, font lists and the URL opener, over SDL.
// (writeFileAtomic, readDataFile, renameFile and makeDirs live in engine/backend/os_file.cpp.)
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "engine/platform.h"

namespace eng::platform {

namespace {

std::mutex& rootMutex() {
    static std::mutex m;
    return m;
}
std::string& rootOverride() {
    static std::string s;
    return s;
}

std::string defaultRoot() {
#if defined(__ANDROID__)
    return "";  // relative paths read from the app package
#else
    if (const char* env = std::getenv("ZESTORIA_ASSETS"); env && *env) return env;
#ifdef ZESTORIA_ASSET_DIR
    std::error_code ec;
    if (std::filesystem::is_directory(ZESTORIA_ASSET_DIR, ec)) return ZESTORIA_ASSET_DIR;
#endif
    std::string root;
    if (char* base = SDL_GetBasePath()) {
        root = base;
        SDL_free(base);
    }
    return root + "assets";
#endif
}

}  // namespace

std::string assetRoot() {
    std::lock_guard lock(rootMutex());
    if (!rootOverride().empty()) return rootOverride();
    static const std::string root = defaultRoot();  // looked up once: sprites ask every frame
    return root;
}

void setAssetRoot(const std::string& dir) {
    std::lock_guard lock(rootMutex());
    rootOverride() = dir;
}

std::optional<std::string> readAsset(const std::string& relPath) {
    std::string root = assetRoot();
    std::string full = root.empty() ? relPath : root + "/" + relPath;
    SDL_RWops* rw = SDL_RWFromFile(full.c_str(), "rb");
    if (!rw) return std::nullopt;
    std::string data;
    Sint64 size = SDL_RWsize(rw);
    if (size > 0) data.reserve(size_t(size));
    char buf[16384];
    size_t n;
    while ((n = SDL_RWread(rw, buf, 1, sizeof buf)) > 0) data.append(buf, n);
    SDL_RWclose(rw);
    return data;
}

std::string prefPath() {
    char* p = SDL_GetPrefPath("Zestoria", "Zestoria");
    if (!p) return "";
    std::string s = p;
    SDL_free(p);
    if (!s.empty() && s.back() != '/' && s.back() != '\\') s += '/';
    return s;
}

std::vector<std::string> textFontSearchList() {
#if defined(__ANDROID__)
    return {"/system/fonts/Roboto-Regular.ttf", "/system/fonts/NotoSans-Regular.ttf",
            "/system/fonts/DroidSans.ttf"};
#elif defined(_WIN32)
    return {"C:/Windows/Fonts/DejaVuSans.ttf", "C:/Windows/Fonts/segoeui.ttf",
            "C:/Windows/Fonts/arial.ttf"};
#elif defined(__APPLE__)
    return {"/Library/Fonts/DejaVuSans.ttf", "/System/Library/Fonts/Supplemental/Arial.ttf",
            "/Library/Fonts/Arial.ttf"};
#else
    return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
            "/usr/share/fonts/TTF/DejaVuSans.ttf",
            "/usr/share/fonts/dejavu/DejaVuSans.ttf",
            "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",
            "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
            "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"};
#endif
}

std::vector<std::string> emojiFontSearchList() {
#if defined(__ANDROID__)
    return {"/system/fonts/NotoColorEmoji.ttf", "/system/fonts/NotoColorEmojiLegacy.ttf"};
#elif defined(_WIN32)
    return {"C:/Windows/Fonts/NotoColorEmoji.ttf", "C:/Windows/Fonts/seguiemj.ttf"};
#elif defined(__APPLE__)
    return {"/Library/Fonts/NotoColorEmoji.ttf", "/System/Library/Fonts/Apple Color Emoji.ttc"};
#else
    return {"/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",
            "/usr/share/fonts/noto/NotoColorEmoji.ttf",
            "/usr/share/fonts/google-noto-emoji/NotoColorEmoji.ttf",
            "/usr/share/fonts/noto-color-emoji/NotoColorEmoji.ttf",
            "/usr/share/fonts/TTF/NotoColorEmoji.ttf"};
#endif
}

bool openUrl(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

}  // namespace eng::platform
