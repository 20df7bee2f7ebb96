// Asset reading, pref path, font lists and the URL opener, over SDL.
// (the data directory's files live in engine/backend/os_file.cpp.)
#include <SDL.h>
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
#include <sys/mman.h>
#define ZESTORIA_MAPPED_BLOCKS 1
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/platform.h"

namespace eng::platform {

namespace {

constexpr const char* kPrefOrg = "Zestoria";
constexpr const char* kPrefApp = "Zestoria";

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
#elif defined(__EMSCRIPTEN__)
    return "/assets";  // packed into the page's data file at this path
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

std::optional<std::string> readAsset(const std::string& relPath, std::size_t maxBytes, std::string* problem) {
    std::string root = assetRoot();
    std::string full = root.empty() ? relPath : root + "/" + relPath;
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (problem) *problem = std::move(why);
        return std::nullopt;
    };
    // A folder of the file system: make sure it is a plain file before SDL opens it, so a
    // directory, a FIFO or a device in a broken install is refused rather than read.
    if (!root.empty())
        if (std::string why = plainFileProblem(full, maxBytes); !why.empty()) return fail(why);
    SDL_RWops* rw = SDL_RWFromFile(full.c_str(), "rb");
    if (!rw) return fail("does not exist");
    std::string data;
    Sint64 size = SDL_RWsize(rw);
    if (size > 0) data.reserve(std::size_t(std::min<Sint64>(size, Sint64(maxBytes))));
    char buf[16384];
    std::size_t n;
    while (data.size() <= maxBytes && (n = SDL_RWread(rw, buf, 1, sizeof buf)) > 0) data.append(buf, n);
    SDL_RWclose(rw);
    if (data.size() > maxBytes) return fail("is larger than " + std::to_string(maxBytes) + " bytes");
    if (problem) problem->clear();
    return data;
}

std::string prefPath() {
    char* p = SDL_GetPrefPath(kPrefOrg, kPrefApp);
    if (!p) return "";
    std::string s = p;
    SDL_free(p);
    if (!s.empty() && s.back() != '/' && s.back() != '\\') s += '/';
    return s;
}

std::string prefPathUnmade() {
#if defined(__linux__) && !defined(__ANDROID__)
    // SDL's rule on Linux, which SDL_GetPrefPath follows after making the folders.
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME")) base = xdg;
    else if (const char* home = std::getenv("HOME")) base = std::string(home) + "/.local/share";
    else return "";
    return base + "/" + kPrefOrg + "/" + kPrefApp + "/";
#else
    return prefPath();
#endif
}

std::string defaultCacheDir() {
#if defined(__ANDROID__)
    // The app's files folder is <app>/files; its cache folder, which the system may clear,
    // is <app>/cache.
    const char* files = SDL_AndroidGetInternalStoragePath();
    if (!files || !*files) return "";
    std::string dir = files;
    auto slash = dir.rfind('/');
    return slash == std::string::npos ? "" : dir.substr(0, slash) + "/cache/sprites";
#elif defined(__EMSCRIPTEN__)
    return "/sprites";  // in memory; web/pre.js keeps what a visit drew for the next one
#elif defined(__linux__)
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::string(xdg) + "/" + kPrefApp + "/sprites";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/" + kPrefApp + "/sprites";
    return "";
#else
    std::string pref = prefPath();
    return pref.empty() ? "" : pref + "cache/sprites";
#endif
}

namespace {
std::string& cacheDirSetting() {
    static std::string dir;
    return dir;
}
}  // namespace

std::string cacheDir() {
    std::lock_guard lock(rootMutex());
    return cacheDirSetting();
}

void setCacheDir(const std::string& dir) {
    std::lock_guard lock(rootMutex());
    cacheDirSetting() = dir;
}

std::vector<std::string> textFontSearchList() {
#if defined(__EMSCRIPTEN__)
    return {"/fonts/DejaVuSans.ttf"};  // cut down to the game's own text and packed with it
#elif defined(__ANDROID__)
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
#if defined(__EMSCRIPTEN__)
    return {"/fonts/NotoColorEmoji.ttf"};  // only the emoji the game draws
#elif defined(__ANDROID__)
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

// In the browser, SDL opens the address in a new tab.
bool openUrl(const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; }

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
namespace {
std::deque<std::function<void()>>& detachedWork() {  // main thread only: there is no other
    static std::deque<std::function<void()>> queue;
    return queue;
}
}  // namespace

void runDetached(std::function<void()> work) { detachedWork().push_back(std::move(work)); }

void runDetachedWork() {
    if (detachedWork().empty()) return;
    std::function<void()> work = std::move(detachedWork().front());
    detachedWork().pop_front();
    work();
}

void finishDetachedWork() {
    while (!detachedWork().empty()) runDetachedWork();
}
#else
void runDetached(std::function<void()> work) { std::thread(std::move(work)).detach(); }
void runDetachedWork() {}
void finishDetachedWork() {}
#endif

void exitAtOnce(int status) {
// A sanitizer build tears down as usual, so that its leak check sees the whole teardown.
#if defined(__ANDROID__) || defined(__IPHONEOS__) || defined(__EMSCRIPTEN__) || defined(__SANITIZE_ADDRESS__)
    static_cast<void>(status);
#else
    std::fflush(nullptr);
    std::_Exit(status);
#endif
}

// ---------------------------------------------------------------- SDL's memory

namespace {
#ifdef ZESTORIA_MAPPED_BLOCKS
constexpr size_t kMappedBytes = size_t(1) << 20;
// Before every block handed out: its size and whether it is mapped on its own (16 bytes, so
// the block keeps the C allocator's alignment).
struct alignas(16) BlockHead {
    size_t size;
    size_t mapped;
};

void* blockAlloc(size_t n) {
    if (n > SIZE_MAX - sizeof(BlockHead)) return nullptr;
    BlockHead* b;
    if (n >= kMappedBytes) {
        void* p = ::mmap(nullptr, n + sizeof(BlockHead), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return nullptr;
        b = static_cast<BlockHead*>(p);
    } else if (!(b = static_cast<BlockHead*>(std::malloc(n + sizeof(BlockHead))))) {
        return nullptr;
    }
    *b = {n, n >= kMappedBytes};
    return b + 1;
}

void blockFree(void* p) {
    if (!p) return;
    BlockHead* b = static_cast<BlockHead*>(p) - 1;
    if (b->mapped) ::munmap(b, b->size + sizeof(BlockHead));
    else std::free(b);
}

void* blockCalloc(size_t count, size_t size) {
    if (size && count > SIZE_MAX / size) return nullptr;
    void* p = blockAlloc(count * size);
    if (p && count * size < kMappedBytes) std::memset(p, 0, count * size);  // a new mapping is zeroed
    return p;
}

void* blockRealloc(void* p, size_t n) {
    if (!p) return blockAlloc(n);
    BlockHead* b = static_cast<BlockHead*>(p) - 1;
    if (!b->mapped && n < kMappedBytes) {
        auto* grown = static_cast<BlockHead*>(std::realloc(b, n + sizeof(BlockHead)));
        if (!grown) return nullptr;
        grown->size = n;
        return grown + 1;
    }
    void* q = blockAlloc(n);
    if (!q) return nullptr;
    std::memcpy(q, p, std::min(n, b->size));
    blockFree(p);
    return q;
}
#endif
}  // namespace

void returnLargeBlocksAtOnce() {
#ifdef ZESTORIA_MAPPED_BLOCKS
    SDL_SetMemoryFunctions(blockAlloc, blockCalloc, blockRealloc, blockFree);
#endif
}

}  // namespace eng::platform
