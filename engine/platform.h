// The few things that differ between desktop, phone and browser. Implemented once, in
// engine/backend/sdl2/platform_sdl.cpp (SDL's file layer, pref path, URL opener, threads) and
// engine/backend/os_file.cpp (the one place that calls the OS file layer: fsync, rename, link,
// and that touches the process's file descriptors).
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng::platform {

// Reads a file shipped with the game, by path relative to the assets folder
// ("ui/level_solved.svg"). Goes through SDL's file layer, which reads from the app package
// on Android. Only a regular file of at most maxBytes is read; otherwise nullopt, and
// *problem (when given) says what is wrong: "does not exist", "is not a regular file", ...
std::optional<std::string> readAsset(const std::string& relPath, std::size_t maxBytes,
                                     std::string* problem = nullptr);
// Where assets are looked for on this machine (for messages).
std::string assetRoot();
void setAssetRoot(const std::string& dir);

// The player's data directory (SDL's pref path), with a trailing slash, made if missing.
// Empty if none.
std::string prefPath();
// Where prefPath() is, without making anything (for tools that only look).
std::string prefPathUnmade();

// The player's cache directory for things the game can make again (rasterised sprites):
// XDG_CACHE_HOME (or ~/.cache) + "/Zestoria" on Linux, the app's cache folder on Android,
// beside the pref path elsewhere. Nothing is made. Empty if none.
std::string defaultCacheDir();
// Where rasterised sprites are kept; empty (the default) keeps none. The program sets it.
std::string cacheDir();
void setCacheDir(const std::string& dir);

// Candidate files for the text font and the colour emoji font, best first.
std::vector<std::string> textFontSearchList();
std::vector<std::string> emojiFontSearchList();

// Opens a web or store address with the system's opener. False when that failed.
bool openUrl(const std::string& url);

// Ends the process at once with status, once nothing of the player's is left to write:
// standard output and error are flushed, and the window, the renderer, the sound device and
// the memory are left to the OS to take back (it does so far faster than SDL and the GL
// driver take them down one by one). Returns, doing nothing, where a program must not end
// its own process (Android, iOS, the browser: there the system ends it, or main returns to
// SDL's own code) and in sanitizer builds; the caller then tears down as usual.
void exitAtOnce(int status);

// The largest file the data directory holds. The game writes its files within it and reads
// them up to it, so whatever it wrote it reads back whole.
inline constexpr std::size_t kMaxDataFileBytes = std::size_t(4) << 20;

// Replaces path by contents atomically: a temporary file of this process, created new and
// never through a link, is flushed to disk and renamed over path. Temporary files that
// processes which died left for this file are removed first: "<name>.tmp-<pid>", also
// "<name>.<word>-<n>.tmp-<pid>" (its numbered copies, settings.txt.damaged-3), and never
// any other name.
bool writeFileAtomic(const std::string& path, const std::string& contents);
// The same on a thread of its own, so that the caller does not wait for the disk (a
// launch's first frame does not wait for the fsyncs of the reminders' file); done(ok), if
// given, is called on that thread once the file is written or could not be. Writes so
// started are made one at a time, in order; every readDataFile, and finishFileWrites, waits
// for those under way. Where the build has no threads it writes at once.
void writeFileAtomicSoon(std::string path, std::string contents, std::function<void(bool)> done = {});
// Waits for every writeFileAtomicSoon under way (before the program quits, say).
void finishFileWrites();
// The same, but never replaces anything: false when path already exists.
bool writeFileNew(const std::string& path, const std::string& contents);
// Reads a whole regular file from the data directory (at most kMaxDataFileBytes and one
// byte, so a caller can tell a file that ran past it). nullopt when it is absent, or when it is not a
// regular file or cannot be read; then *problem says so ("is not a regular file"). Never
// blocks on a FIFO or a device.
std::optional<std::string> readDataFile(const std::string& path, std::string* problem = nullptr);
// "" when path is a regular file of at most maxBytes, else what is wrong with it, found
// without opening it.
std::string plainFileProblem(const std::string& path, std::size_t maxBytes);
// The names in dir, sorted ("." and ".." left out); empty when it cannot be listed.
std::vector<std::string> listDir(const std::string& dir);
bool removeFile(const std::string& path);
bool makeDirs(const std::string& dir);

// Runs fn with the process's standard error sent nowhere, and puts it back after. For
// libraries that print their own diagnostics there (the sound system on a machine without
// a sound card), where the game says what matters in its own words.
void withStderrSilenced(const std::function<void()>& fn);
// A regular file read front to back in pieces, straight into the caller's buffers. Not ok
// when it is absent or not a regular file; size() is its length when opened.
class FileReader {
public:
    explicit FileReader(const std::string& path);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    bool ok() const { return mFd >= 0; }
    std::size_t size() const { return mSize; }
    // Fills into with the next n bytes; false (and not ok from then on) when it cannot.
    bool read(void* into, std::size_t n);
    // Fills into with the n bytes from offset on, wherever the next read would start (which
    // this leaves where it was); false when it cannot.
    bool readAt(void* into, std::size_t n, std::size_t offset) const;

private:
    int mFd = -1;
    std::size_t mSize = 0;
};
// A piece of a file to write.
struct FilePart {
    const void* data;
    std::size_t size;
};
// Writes the parts as path, through a temporary file renamed over it (so a reader never
// sees half a file), without waiting for the disk: for caches, whose readers check what
// they read. Makes the directory if need be.
bool writeCacheFile(const std::string& path, const std::vector<FilePart>& parts);

// Removes the least recently changed of the files of dir that ours(name) owns until those
// left hold at most maxBytes (a cache's bound). Every other file, folder and link is left
// alone and not counted.
void trimDir(const std::string& dir, std::size_t maxBytes, const std::function<bool(const std::string&)>& ours);

// An exclusive lock on a data directory for as long as it lives, so that two copies of the
// game saving at once take turns: an advisory lock (flock) of the file lockPath, made if
// missing. It waits up to kLockWaitSeconds for another holder, then goes on without it
// (held() false). Where one process is all there is (the browser) there is nothing to
// take: it holds nothing and says held.
class DataDirLock {
public:
    static constexpr double kLockWaitSeconds = 5;
    explicit DataDirLock(const std::string& lockPath);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    bool held() const { return mHeld; }

private:
    int mFd = -1;
    bool mHeld = false;
};

// Hands memory the allocator keeps after frees (a worker thread's arena) back to the system.
void returnFreedMemory();
// From now on every large block SDL allocates (1 MiB and more: a raster, a texture of the
// software renderer, a picture) is mapped on its own and handed back to the system as soon
// as it is freed. The C allocator would keep such blocks in its arenas once freed (it takes
// a freed block's size as the size to map from), and a full-screen raster made and cut to
// its part would stay resident, adding to the peak. Only SDL's blocks: the rest of the
// program (the GPU driver's allocations above all) keeps the allocator's own reuse. Call it
// first thing in main, before anything of SDL's is made; where there is no such mapping (the
// browser), it does nothing.
void returnLargeBlocksAtOnce();

// Runs work on a thread of its own that nothing waits for (a quitting game does not wait for
// it). Where the build has no threads (the browser's), the work waits in a queue instead:
// the program runs one piece after each frame it presents (runDetachedWork), so the first
// frame does not wait for it, and finishDetachedWork runs all that is left at once, for a
// caller that needs a result now. With threads both of those do nothing.
void runDetached(std::function<void()> work);
void runDetachedWork();
void finishDetachedWork();

// The browser keeps the data directory in its own storage, copied there after each change;
// everywhere else this does nothing (the file calls above are already durable).
void persistDataDir();

}  // namespace eng::platform
