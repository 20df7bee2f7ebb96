// The renderer both backends use: draws a frame's draw commands with an SDL_Renderer
// (the GPU renderer of a window, or the software renderer on a surface for headless
// pictures, which gives bit-identical pictures from run to run).
//
// What it does with a command:
//   Quad   a sprite rasterised from its SVG at the drawn pixel size (a raster within a
//          percent or less of it is used, scaled, while the size changes), multiplied
//          by the colour (alpha included) and rotated about its centre. An empty sprite is
//          a plain colour rectangle, or an anti-aliased disc when `ellipse` is set.
//          "emoji:X" draws the colour emoji glyph, scaled from the font's one strike.
//          Fills cut the quad in its own frame before rotation: Horizontal keeps the left
//          (origin 0) or right (1) fillAmount of the width, Vertical the bottom (0) or top
//          (1) part of the height, Radial a fan from the centre starting at the top,
//          clockwise (0) or counter-clockwise (1), sweeping fillAmount of a full turn.
//          A sprite that does not exist draws as a magenta rectangle and logs one line
//          naming the file, once per path.
//   Text   DejaVu Sans (bold file when bold), fontPx is the em size in pixels, white glyphs
//          tinted by the colour. Lines break at '\n' and wrap at the box width; the block
//          is aligned in the box by halign / valign and rotated about the box centre.
//
// Textures (sprites, emoji, text) are kept in bounded least-recently-used caches; a sprite's
// raster is used in every frame with a quad drawn from it, covered or not. Opaque sprite
// rasters drawn opaque are copied without blending. What later opaque quads cover whole is
// not drawn, and a texture's quads are drawn in a row where that changes no pixel.
// This header pulls in no SDL header, so tests can read pictures back through it.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/sdl_devices.h"  // makeSoftwareRenderer
#include "engine/platform.h"
#include "engine/render.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

namespace sdl {
class PreparedFrame;
}

// Pixels read back from a renderer: RGBA, 8 bits a channel, rows top to bottom.
struct Picture {
    struct Pixel {
        uint8_t r = 0, g = 0, b = 0, a = 0;
        bool operator==(const Pixel&) const = default;
    };
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    Pixel at(int x, int y) const {
        const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// Writes a picture as an opaque PNG; false when the file cannot be written.
bool savePng(const Picture& picture, const std::string& file);

class SdlRenderer : public Renderer {
public:
    // Draws with `renderer` but does not own it: destroy this object first.
    explicit SdlRenderer(SDL_Renderer* renderer);
    // Draws with `renderer` on `surface` and owns both (see makeSoftwareRenderer), and the
    // block of SDL's memory its pixels lie in when they are not the surface's own.
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, void* pixels = nullptr);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    Vec2 outputSize() const override;
    // Clears to clearColor, then draws the commands in order (pixels, origin top-left).
    void draw(const std::vector<DrawCommand>& commands, Color clearColor) override;
    // Writes the current picture as an opaque PNG.
    bool savePng(const std::string& file) override;
    // The current picture (alpha is always 255). Empty on failure.
    Picture readPixels() const;
    // Pixels made ahead for the first frame this renderer draws (see sdl::PreparedFrame):
    // that frame waits for them to be done, uploads those it draws instead of making them
    // itself, and frees the rest.
    void usePrepared(std::unique_ptr<sdl::PreparedFrame> prepared);
    // Plain colour drawn as a white texel tinted (the same pixels as a fill), which a GPU
    // renderer does by itself so that a frame needs one shader program; a software renderer
    // fills unless told otherwise here (tests compare the two).
    void drawPlainAsTexel(bool on);
    // Whether a frame leaves out what later opaque quads cover whole (and the clear where they
    // cover the output) and draws a texture's quads in a row where nothing drawn between them
    // overlaps, so that a GPU renderer draws such a run as one call. On by default; neither
    // changes a pixel. Off, every command is drawn, in the order given.
    void useDrawingShortcuts(bool on);

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

// Sprite sources, shared by the renderer and the sprite catalogue (engine/backend/sdl2/
// sprites.cpp, which defines these). None of them needs a video device.
namespace sdl {

// The part of a raster that its texture holds, in the raster's pixels: all of it; the box
// round its visible pixels with a clear margin of kPartMargin (what lies outside is clear
// and draws nothing); or, where every row is one colour, all of it as one pixel a row
// (`rows`: the texture is 1 x h, stretched across the raster's width when drawn). Only
// large rasters (kPartMinBytes and more) are cut, and only where it saves an eighth or more.
struct TexturePart {
    int x = 0, y = 0, w = 0, h = 0;
    bool rows = false;
    int textureW() const { return rows ? 1 : w; }
    size_t bytes() const { return size_t(textureW()) * h * 4; }
    bool operator==(const TexturePart&) const = default;
};
constexpr size_t kPartMinBytes = size_t(1) << 20;
constexpr int kPartMargin = 2;  // the ink's fringe (clear pixels of its colour) and a clear one

// Sprite pixels made in memory: w x h, ARGB8888 (alpha the fourth byte in memory), rows
// `pitch` bytes apart, whether every pixel is opaque, and the part a texture needs. Holds
// them in the surface they were made in (SDL_image's own, whose bytes are swapped to
// ARGB8888 where they lie: a full-screen raster is not held twice), so the pixels are read
// through this, not through that surface. Empty when nothing could be made.
class Raster {
public:
    Raster() = default;
    Raster(SDL_Surface* memory, void* pixels, int w, int h, int pitch, bool opaque)
        : mMemory(memory), mPixels(pixels), mPartPixels(pixels), mW(w), mH(h), mPitch(pitch), mOpaque(opaque),
          mPart{0, 0, w, h} {}
    ~Raster();
    Raster(Raster&& o) noexcept { *this = std::move(o); }
    Raster& operator=(Raster&& o) noexcept;
    // A raster of which only `part` is in memory (memory holds its pixels, nothing else).
    static Raster partOnly(SDL_Surface* memory, int w, int h, const TexturePart& part, bool opaque);
    explicit operator bool() const { return mMemory != nullptr; }
    // The whole raster's pixels; null when only its part is held (see keepOnlyPart).
    const void* pixels() const { return mPixels; }
    // The part's first pixel; its rows are pitch() bytes apart.
    const void* partPixels() const { return mPartPixels; }
    int w() const { return mW; }
    int h() const { return mH; }
    int pitch() const { return mPitch; }
    bool opaque() const { return mOpaque; }
    const TexturePart& part() const { return mPart; }
    bool whole() const { return mPart == TexturePart{0, 0, mW, mH}; }
    // Finds the part a texture needs (see TexturePart); until then, all of it.
    void findPart();
    // Frees all but the part (copied into memory of its own), for a raster held a while.
    void keepOnlyPart();
    // The part's pixels as a static texture of r (ARGB8888, blended unless opaque, scaled
    // linearly); null on failure.
    SDL_Texture* upload(SDL_Renderer* r) const;

private:
    SDL_Surface* mMemory = nullptr;
    void* mPixels = nullptr;
    void* mPartPixels = nullptr;
    int mW = 0, mH = 0, mPitch = 0;
    bool mOpaque = false;
    TexturePart mPart;
};

// The sprite's SVG rasterised at exactly w x h pixels (stretched to that size); opaque when
// every pixel is; its part found unless `whole` (a texture of all of it: for turned and
// filled draws, whose triangles would not meet a part's pixels exactly where the whole
// raster's do). With a cache directory set (platform::setCacheDir) the raster is also kept
// there. Empty when the sprite does not exist.
Raster rasteriseSprite(const std::string& path, int w, int h, bool whole = false);
// Several sprites rasterised side by side on a few threads, as rasteriseSprite makes each;
// take(i, raster, kept) runs on the calling thread for wanted[i] as soon as it is made
// (biggest first is best: the others are made while it is), so it can be uploaded and freed
// while the rest are still being made. A large raster written to the cache directory comes
// back empty with kept set: it is to be read from there (loadKeptSprite), a band at a time.
// Large rasters (kLargeRasterBytes and more) made one at a time, in the order listed (the
// largest first: it is held while the fewest textures are), the small ones beside them:
// two full-screen ones side by side would both be held, whole, before either is cut to its
// part. enter(i) waits for a large i's turn, leave(i) (once it is freed, or handed on)
// passes the turn to the next; both do nothing for a small one. Work on every large raster
// listed must enter and leave, in any order on any threads, each large one entered only
// after those listed before it were taken up (as runInParallel hands them out).
constexpr size_t kLargeRasterBytes = size_t(2) << 20;
class LargeRasterTurns {
public:
    explicit LargeRasterTurns(const std::vector<std::pair<int, int>>& sizes);  // w x h each
    void enter(std::size_t i);
    void leave(std::size_t i);

private:
    bool large(std::size_t i) const;
    std::vector<std::size_t> mOrder;  // the large ones
    std::size_t mTurn = 0;            // mOrder[mTurn] may be made now
    std::mutex mMutex;
    std::condition_variable mTurnTaken;
};
struct SpriteSize {
    const std::string* path;
    int w, h;
    bool whole = false;
};
void rasteriseSprites(const std::vector<SpriteSize>& wanted,
                      const std::function<void(std::size_t, Raster&&, bool kept)>& take);
// The raster kept in the cache directory for the sprite's SVG text at w x h, as a texture of
// r (opaque says whether every pixel is, part what of the raster the texture holds), or null
// when none is kept there or the file does not match what it should hold in every byte.
SDL_Texture* loadKeptSprite(SDL_Renderer* r, const std::string& path, int w, int h, bool& opaque, TexturePart& part);
// A raster kept in the cache directory, checked in every byte once (as loadKeptSprite checks
// it) and then read from the file a band of rows at a time whenever it is drawn: what a
// software renderer keeps of a large raster in place of a texture, which would be memory of
// the program's beside the picture. The file stays open, so the pixels read are the ones
// checked even if the cache's file is written over.
class KeptRaster {
public:
    KeptRaster(const std::string& file, size_t offset, const TexturePart& part, bool opaque);
    bool ok() const { return mFile.ok(); }
    const TexturePart& part() const { return mPart; }
    bool opaque() const { return mOpaque; }
    // Rows [y, y + n) of what the texture would hold, into `into`, rows `pitch` bytes apart.
    bool readRows(int y, int n, void* into, int pitch) const;
    // All of it as a static texture of r (as loadKeptSprite makes it); null on failure.
    SDL_Texture* upload(SDL_Renderer* r) const;

private:
    platform::FileReader mFile;
    size_t mOffset;
    TexturePart mPart;
    bool mOpaque;
};
// The raster kept for the sprite at w x h, checked; null when none is kept or it does not
// match. Counts nothing.
std::unique_ptr<KeptRaster> openKeptSprite(const std::string& path, int w, int h);
// The same for SVG source text (see keepSvgRaster).
std::unique_ptr<KeptRaster> openKeptSvg(const std::string& svg, int w, int h);
// Keeps a raster of SVG source text in the cache directory, as a sprite's is kept (for one
// drawn from there); false when there is none or it cannot be written.
bool keepSvgRaster(const std::string& svg, const Raster& s);

// What the program has done to get sprite pixels so far: rasterised (SVG to pixels: sprites
// and the disc of ellipse quads), read back from the cache directory, and uploaded (any
// texture made: sprite, emoji or text); madeAhead counts the rasters and texts a renderer
// took from a prepared frame (also counted as rasterised or read back, and uploaded).
struct RasterCounters {
    uint64_t rasterised = 0, fromDisk = 0, uploads = 0, madeAhead = 0;
};
RasterCounters& rasterCounters();
// The same for SVG source text (never marked opaque, never kept).
Raster rasteriseSvg(const std::string& svg, int w, int h);
// The same, counting nothing: safe on other threads.
Raster svgRaster(const std::string& svg, int w, int h);
// The colour emoji glyph(s) at the font's strike size, with a clear border, centred on a
// transparent square. Empty when the emoji font lacks them.
Raster renderEmoji(const std::string& emoji);
// Starts SDL_ttf once for the whole program (never stopped: fonts outlive backends).
bool ensureTtf();
// The sprite's raster at w x h in memory, only its part held (Raster::keepOnlyPart): the one
// kept in the cache directory when it matches in every byte (fromDisk set; not a part where
// `whole` asks for all of it), else rasterised as rasteriseSprite makes it (and kept). Safe
// beside itself on other threads; counts nothing (the renderer counts what it uses).
Raster spriteRaster(const std::string& path, int w, int h, bool whole, bool& fromDisk);

// The pixels of a frame made on a worker thread before the renderer that draws it exists, so
// that they are made while a window and its GPU renderer are being created (about 100 ms of
// the main thread's time that the frame would otherwise follow). From the frame's draw
// commands and its output size, the worker makes what the renderer would make drawing them:
// the sprite rasters at the sizes drawn (read from the cache directory where they are kept,
// else rasterised and kept there), the discs of ellipse quads, emoji, and the texts, with the
// text fonts opened. The same functions make them, so they are the same pixels. A renderer
// given them (SdlRenderer::usePrepared) takes at its first frame those of exactly the size
// it draws and makes the rest itself (a window of another size than asked for).
// Where the build has no threads, nothing is made ahead (start gives null).
class PreparedFrame {
public:
    struct Made;
    static std::unique_ptr<PreparedFrame> start(std::vector<DrawCommand> commands, int w, int h);
    ~PreparedFrame();  // waits for the worker
    PreparedFrame(const PreparedFrame&) = delete;
    PreparedFrame& operator=(const PreparedFrame&) = delete;
    // Waits for the worker and hands over what it made.
    std::unique_ptr<Made> take();

private:
    PreparedFrame() = default;
    struct Worker;
    std::unique_ptr<Worker> mWorker;
};

}  // namespace sdl
}  // namespace eng
