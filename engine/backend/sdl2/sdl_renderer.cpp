#include "engine/backend/sdl2/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <png.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <list>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#if !(defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__))
#include <thread>
#define ZESTORIA_THREADS 1
#endif

#include "engine/log.h"
#include "engine/parallel.h"
#include "engine/platform.h"

namespace eng {

namespace {

constexpr int kMaxRasterSide = 4096;
constexpr int kMaxFontPx = 1024;
constexpr size_t kMaxFonts = 16;
constexpr const char* kEmojiPrefix = "emoji:";

// Least-recently-used textures, bounded by count and by bytes.
class TextureCache {
public:
    TextureCache(size_t maxCount, size_t maxBytes) : mMaxCount(maxCount), mMaxBytes(maxBytes) {}
    ~TextureCache() { clear(); }
    SDL_Texture* find(const std::string& key) {
        auto it = mIndex.find(key);
        if (it == mIndex.end()) return nullptr;
        mOrder.splice(mOrder.begin(), mOrder, it->second);
        return it->second->texture;
    }
    void put(const std::string& key, SDL_Texture* texture, size_t bytes) {
        mOrder.push_front({key, texture, bytes});
        mIndex[key] = mOrder.begin();
        mBytes += bytes;
        while (mOrder.size() > 1 && (mOrder.size() > mMaxCount || mBytes > mMaxBytes)) {
            Item& old = mOrder.back();
            SDL_DestroyTexture(old.texture);
            mBytes -= old.bytes;
            mIndex.erase(old.key);
            mOrder.pop_back();
        }
    }
    void clear() {
        for (auto& i : mOrder) SDL_DestroyTexture(i.texture);
        mOrder.clear();
        mIndex.clear();
        mBytes = 0;
    }

private:
    struct Item {
        std::string key;
        SDL_Texture* texture;
        size_t bytes;
    };
    size_t mMaxCount, mMaxBytes, mBytes = 0;
    std::list<Item> mOrder;
    std::unordered_map<std::string, std::list<Item>::iterator> mIndex;
};

// Raster side for a drawn size: exactly the pixels it covers.
int rasterSide(float px, int maxSide) {
    long n = std::lround(std::min(px, 1e6f));
    return int(std::clamp(n, 1L, long(maxSide)));
}

// How far a raster may be from the drawn size and still be used, scaled, when there is no
// raster of that size yet: none below 128 px, then 1/128 to 1/256 of the size (so a sprite
// whose size changes frame by frame, in an animation, reuses what it has).
int reuseSlack(int n) { return n < 128 ? 0 : int(1u << (std::bit_width(unsigned(n)) - 8)); }

SDL_Color toSdl(Color c) {
    auto ch = [](float v) { return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

bool fileReadable(const std::string& file) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

// "X-Regular.ttf" -> "X-Bold.ttf", "X.ttf" -> "X-Bold.ttf".
std::string boldVariant(const std::string& file) {
    if (auto p = file.rfind("Regular"); p != std::string::npos)
        return file.substr(0, p) + "Bold" + file.substr(p + 7);
    auto dot = file.rfind('.');
    if (dot == std::string::npos) return file + "-Bold";
    return file.substr(0, dot) + "-Bold" + file.substr(dot);
}

// Pixel rows / columns whose centres lie in [a, b). Far-off edges are pulled in to where
// an int still holds them.
int snapLow(float a) {
    if (std::isnan(a)) return 0;
    return int(std::ceil(std::clamp(a, -1e9f, 1e9f) - 0.5f));
}

// A point of the quad's own frame: u right, v down, both 0..1.
struct Uv {
    float u, v;
};

// Outline of the part of the quad a fill keeps, as a polygon to fan from its first point.
// Empty when nothing is kept.
std::vector<Uv> fillOutline(const DrawQuad& q) {
    float a = q.fill == FillMethod::None ? 1.f : std::clamp(q.fillAmount, 0.f, 1.f);
    if (!(a > 0)) return {};
    if (a >= 1 || q.fill == FillMethod::None) return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    switch (q.fill) {
    case FillMethod::Horizontal:
        if (q.fillOrigin == 1) u0 = 1 - a; else u1 = a;
        break;
    case FillMethod::Vertical:
        if (q.fillOrigin == 1) v1 = a; else v0 = 1 - a;
        break;
    case FillMethod::Radial: {
        // A fan from the centre; angles from the top, clockwise on screen unless origin 1.
        float dir = q.fillOrigin == 1 ? -1.f : 1.f;
        auto edgePoint = [dir](float deg) {
            float r = deg * kDeg2Rad, dx = dir * std::sin(r), dy = -std::cos(r);
            float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
            return Uv{0.5f + dx * k, 0.5f + dy * k};
        };
        float end = a * 360;
        std::vector<Uv> fan{{0.5f, 0.5f}, edgePoint(0)};
        for (float corner = 45; corner < end; corner += 90) fan.push_back(edgePoint(corner));
        fan.push_back(edgePoint(end));
        return fan;
    }
    case FillMethod::None: break;
    }
    return {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
}

bool isUnrotated(float deg) { return std::fmod(deg, 360.f) == 0; }

// A quad turned or filled is drawn as triangles (fan), with a texture of its whole raster;
// any other is copied as a rectangle.
bool drawnAsTriangles(const DrawQuad& q) { return q.fill != FillMethod::None || !isUnrotated(q.rotation); }

// The disc of ellipse quads, rasterised like a sprite, under a key no sprite path can be.
const std::string kDiscKey = "\x01disc";
const char kFillKey = 0;  // what a plain fill draws with, for drawOrder
const std::string kDiscSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\">"
    "<ellipse cx=\"50\" cy=\"50\" rx=\"50\" ry=\"50\" fill=\"#fff\"/></svg>";

bool isEmojiPath(const std::string& path) { return path.rfind(kEmojiPrefix, 0) == 0; }

// Raster size for a sprite drawn at size (0 x 0 for an emoji: its one size); no side longer
// than cap.
void rasterSizeFor(const std::string& path, Vec2 size, int cap, int& w, int& h) {
    bool emoji = isEmojiPath(path);
    w = emoji ? 0 : rasterSide(size.x, cap);
    h = emoji ? 0 : rasterSide(size.y, cap);
}

// The raster a quad is drawn from, as the renderer picks it: the sprite's path (the disc's
// key for an ellipse fill) and the raster size asked for, no side longer than cap; null when
// the quad draws from no raster (a plain fill) or draws nothing.
const std::string* rasterDrawn(const DrawQuad& q, int cap, int& w, int& h) {
    if (!(q.size.x > 0) || !(q.size.y > 0) || !(q.color.a > 0) || (q.fill != FillMethod::None && !(q.fillAmount > 0)))
        return nullptr;
    if (q.sprite.empty() && !q.ellipse) return nullptr;
    const std::string& path = q.sprite.empty() ? kDiscKey : q.sprite;
    rasterSizeFor(path, q.size, cap, w, h);
    return &path;
}

using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;
SurfacePtr noSurface() { return SurfacePtr(nullptr, SDL_FreeSurface); }

// The text fonts: the files, found once, and the fonts opened of them by style and pixel
// size, the most recently used first, at most kMaxFonts open.
class TextFonts {
public:
    TextFonts() = default;
    ~TextFonts() {
        for (auto& f : mFonts) TTF_CloseFont(f.font);
    }
    TextFonts(const TextFonts&) = delete;
    TextFonts& operator=(const TextFonts&) = delete;
    bool empty() const { return mFonts.empty() && !mResolved; }

    // The texture cache's key for a text command, and the pixel size and wrap width it is
    // rasterised at.
    static std::string key(const DrawText& t, int& px, int& wrap) {
        px = int(std::clamp(std::lround(t.fontPx), 1L, long(kMaxFontPx)));
        wrap = t.box.x >= 1 ? int(t.box.x + 0.01f) : 0;
        return std::string(t.bold ? "b" : "r") + std::to_string(px) + '/' + std::to_string(wrap) + '/' +
               std::to_string(int(t.halign)) + '\n' + t.text;
    }

    // The text in white glyphs, lines aligned as asked; null when there is no font.
    SurfacePtr render(const DrawText& t, int px, int wrap) {
        TTF_Font* f = font(t.bold, px);
        if (!f) return noSurface();
        TTF_SetFontWrappedAlign(f, t.halign == HAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                   : t.halign == HAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_CENTER);
        return SurfacePtr(TTF_RenderUTF8_Blended_Wrapped(f, t.text.c_str(), {255, 255, 255, 255}, wrap),
                          SDL_FreeSurface);
    }

private:
    struct FontSlot {
        bool bold;
        int px;
        TTF_Font* font;
    };
    std::list<FontSlot> mFonts;
    bool mResolved = false;
    std::string mRegularFile, mBoldFile;

    void resolveFiles() {
        if (mResolved) return;
        mResolved = true;
        for (auto& f : platform::textFontSearchList())
            if (fileReadable(f)) {
                mRegularFile = f;
                if (std::string b = boldVariant(f); fileReadable(b)) mBoldFile = b;
                break;
            }
        if (mRegularFile.empty()) {
            std::string looked;
            for (auto& f : platform::textFontSearchList()) looked += (looked.empty() ? "" : ", ") + f;
            logLine("text: no font found (looked for " + looked + ")");
        }
    }

    TTF_Font* font(bool bold, int px) {
        for (auto it = mFonts.begin(); it != mFonts.end(); ++it)
            if (it->bold == bold && it->px == px) {
                mFonts.splice(mFonts.begin(), mFonts, it);
                return it->font;
            }
        resolveFiles();
        if (mRegularFile.empty() || !sdl::ensureTtf()) return nullptr;
        bool synthetic = bold && mBoldFile.empty();
        TTF_Font* f = TTF_OpenFont((bold && !synthetic ? mBoldFile : mRegularFile).c_str(), px);
        if (!f) return nullptr;
        if (synthetic) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        mFonts.push_front({bold, px, f});
        if (mFonts.size() > kMaxFonts) {
            TTF_CloseFont(mFonts.back().font);
            mFonts.pop_back();
        }
        return f;
    }
};

}  // namespace

// What a prepared frame made: sprite rasters by path and size, text rasters by their key in
// the texture cache, and the fonts opened for them.
struct sdl::PreparedFrame::Made {
    struct Sprite {
        Raster raster;
        bool fromDisk = false;
    };
    std::map<std::tuple<std::string, int, int>, Sprite> sprites;
    std::unordered_map<std::string, SurfacePtr> texts;
    std::unique_ptr<TextFonts> fonts = std::make_unique<TextFonts>();
};

struct SdlRenderer::Impl {
    SDL_Renderer* r;
    SDL_Surface* ownedSurface = nullptr;  // set when this renderer owns r and its surface
    void* ownedPixels = nullptr;          // the block the surface's pixels lie in
    // SDL's software renderer: its textures are memory of the program's, so a large raster
    // kept in the cache directory is drawn from there instead (sdl::KeptRaster), a band of
    // rows at a time through `band`, a streaming texture of bandRows rows.
    bool software = false;
    SDL_Texture* band = nullptr;
    int bandRows = 0;
    bool redrawing = false;  // a quad drawn again, its raster's file having failed
    int maxSide = kMaxRasterSide;
    SDL_Rect screen{0, 0, 0, 0};  // the output, as of the frame being drawn
    TextureCache texts{512, size_t(48) << 20};
    std::unordered_set<std::string> reported;
    std::unique_ptr<TextFonts> fonts = std::make_unique<TextFonts>();
    // Pixels made ahead for the first frame: waited for and taken at its start, and what that
    // frame did not take freed at its end.
    std::unique_ptr<sdl::PreparedFrame> prepared;
    std::unique_ptr<sdl::PreparedFrame::Made> made;
    // A GPU renderer draws a plain rectangle as a white texel tinted, like the sprites and
    // texts: one shader program for a frame of unturned quads, where a separate one for
    // plain colour costs a software GL (Mesa's llvmpipe) another pipeline compiled at the
    // first frame that fills (about 3 ms of the menu's first frame). The same pixels: white
    // times the colour is the colour. The software renderer fills (cheaper there).
    bool plainAsTexel = false;
    SDL_Texture* white = nullptr;
    bool shortcuts = true;  // covered quads left out, a texture's quads drawn in a row

    explicit Impl(SDL_Renderer* renderer) : r(renderer) {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(r, &info) == 0) {
            if (info.max_texture_width > 0) maxSide = std::min(maxSide, info.max_texture_width);
            if (info.max_texture_height > 0) maxSide = std::min(maxSide, info.max_texture_height);
            software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
            plainAsTexel = !software;
        }
    }
    ~Impl() {
        clearSlots();
        texts.clear();
        if (white) SDL_DestroyTexture(white);
        made.reset();
        fonts.reset();
        if (ownedSurface) {
            SDL_DestroyRenderer(r);
            SDL_FreeSurface(ownedSurface);
            SDL_free(ownedPixels);  // the surface's (see makeSoftwareRenderer)
        }
    }

    // Sprite rasters (and the disc's), per path and size, least recently used dropped first
    // when over the budget. Looked up by the command's own path string: no key is built.
    struct Sized {
        int w, h;  // the size asked for (0 x 0: an emoji's one size)
        SDL_Texture* texture;
        bool opaque;
        uint64_t lastUse;
        size_t bytes;
        uint64_t made;  // when it was asked for: a slot's sizes are kept in this order
        int rw, rh;     // the raster's size
        sdl::TexturePart part;  // what of the raster the texture holds
        // Where there is no texture (software renderer only): the file its rows are read from.
        std::shared_ptr<sdl::KeptRaster> kept = nullptr;
        bool whole() const { return part == sdl::TexturePart{0, 0, rw, rh}; }
    };
    struct Slot {
        bool exists = false;
        std::vector<Sized> sizes;
    };
    std::unordered_map<std::string, Slot> slots;
    std::string slotsRoot;  // the asset root the slots were filled from
    size_t spriteBytes = 0, spriteCount = 0, fileCount = 0;
    uint64_t frameNo = 0, madeCount = 0;
    static constexpr size_t kMaxSpriteBytes = size_t(160) << 20, kMaxSprites = 512, kMaxFiles = 64;

    // On a GPU renderer a texture is sampled nearest while it is drawn one to one (the same
    // pixels as linear sampling there, for less work: a browser's software GPU, at a phone's
    // 3x, fills millions of them a frame), and linear for good from its first draw that
    // scales or turns it. The renderer applies a texture's sampling at once, to its copies
    // queued before too: those are one to one, and look the same either way. The software
    // renderer samples linearly throughout (it copies one to one without sampling).
    void sampleNearest(SDL_Texture* t) {
        if (t && !software) SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    }
    void sampleFor(SDL_Texture* t, bool oneToOne) {
        SDL_ScaleMode mode = SDL_ScaleModeLinear;
        if (t && !oneToOne && SDL_GetTextureScaleMode(t, &mode) == 0 && mode != SDL_ScaleModeLinear)
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }

    SDL_Texture* upload(SDL_Surface* s) {
        if (!s) return nullptr;
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
        if (t) {
            ++sdl::rasterCounters().uploads;
            SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
            SDL_GetSurfaceBlendMode(s, &mode);
            SDL_SetTextureBlendMode(t, mode == SDL_BLENDMODE_NONE ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
        return t;
    }

    void clearSlots() {
        for (auto& [path, slot] : slots)
            for (auto& z : slot.sizes)
                if (z.texture) SDL_DestroyTexture(z.texture);
        slots.clear();
        spriteBytes = spriteCount = 0;
        fileCount = 0;
        if (band) SDL_DestroyTexture(band);
        band = nullptr;
    }

    // Drops the least recently used rasters until within budget (never one of this frame).
    // Rasters drawn from their files hold one open file each: kMaxFiles at the most.
    void trimSprites() {
        while (spriteCount > kMaxSprites || spriteBytes > kMaxSpriteBytes || fileCount > kMaxFiles) {
            const bool filesOnly = spriteCount <= kMaxSprites && spriteBytes <= kMaxSpriteBytes;
            Slot* oldSlot = nullptr;
            size_t oldIndex = 0;
            for (auto& [path, slot] : slots)
                for (size_t i = 0; i < slot.sizes.size(); ++i)
                    if ((!filesOnly || slot.sizes[i].kept) &&
                        (!oldSlot || slot.sizes[i].lastUse < oldSlot->sizes[oldIndex].lastUse))
                        oldSlot = &slot, oldIndex = i;
            if (!oldSlot || oldSlot->sizes[oldIndex].lastUse == frameNo) return;
            forget(*oldSlot, &oldSlot->sizes[oldIndex]);
        }
    }

    Slot& slotFor(const std::string& path) {
        auto it = slots.find(path);
        if (it != slots.end()) return it->second;
        Slot slot;
        slot.exists = &path == &kDiscKey || spriteInfo(path).exists;
        return slots.emplace(path, std::move(slot)).first->second;
    }

    // Files a new texture, holding `part` of a raster of rw x rh pixels, under the size it was
    // made for; the budget is kept, which may drop other rasters.
    // made: the number taken when the raster was asked for (0: now).
    // kept: in place of a texture (t null), the file its rows are read from.
    Sized* keep(Slot& slot, int w, int h, SDL_Texture* t, bool opaque, int rw, int rh, const sdl::TexturePart& part,
                uint64_t made = 0, std::shared_ptr<sdl::KeptRaster> kept = nullptr) {
        const sdl::KeptRaster* file = kept.get();
        slot.sizes.push_back({w, h, t, opaque, frameNo, t ? part.bytes() : 0, made ? made : ++madeCount, rw, rh, part,
                              std::move(kept)});
        spriteBytes += slot.sizes.back().bytes;
        ++spriteCount;
        sampleNearest(t);
        if (file) ++fileCount;
        trimSprites();
        for (Sized& z : slot.sizes)
            if (z.texture == t && z.kept.get() == file) return &z;
        return nullptr;
    }

    // Whether a raster of `part` is drawn from its file in the cache directory rather than
    // held as a texture (a large one, on a software renderer; not one for turned or filled
    // draws, which take all of it as triangles).
    bool drawnFromFile(const sdl::TexturePart& part, bool whole) const {
        return software && !whole && part.bytes() >= kFileDrawnMinBytes;
    }

    // The raster kept in the cache directory for path at w x h, filed to be drawn from there;
    // null when none is kept (or it is not to be drawn so).
    // readBack: whether the raster is read back from the disk (not one just made and kept).
    Sized* keepFromFile(Slot& slot, const std::string& path, int w, int h, bool whole, uint64_t made = 0,
                        bool readBack = true) {
        std::shared_ptr<sdl::KeptRaster> kept =
            &path == &kDiscKey ? sdl::openKeptSvg(kDiscSvg, w, h) : sdl::openKeptSprite(path, w, h);
        if (!kept) return nullptr;
        if (readBack) ++sdl::rasterCounters().fromDisk;
        const sdl::TexturePart part = kept->part();
        const bool opaque = kept->opaque();
        if (whole && !(part == sdl::TexturePart{0, 0, w, h})) return nullptr;  // a part will not do
        ++sdl::rasterCounters().uploads;  // one made, as loadKept counts it
        if (drawnFromFile(part, whole)) return keep(slot, w, h, nullptr, opaque, w, h, part, made, std::move(kept));
        SDL_Texture* t = kept->upload(r);
        return t ? keep(slot, w, h, t, opaque, w, h, part, made) : nullptr;
    }

    // A texture of all of what a raster drawn from its file holds, for a draw that scales it.
    void toTexture(Sized& z) {
        SDL_Texture* t = z.kept->upload(r);
        if (!t) return;
        ++sdl::rasterCounters().uploads;
        z.texture = t;
        z.kept.reset();
        --fileCount;
        z.bytes = z.part.bytes();
        spriteBytes += z.bytes;
    }

    // Copies src of a raster drawn from its file onto `to` (of src's size), a band of rows at a
    // time: each row is the copy a texture of all of it would make of that row. False when the
    // file could not be read. (The cache's files are replaced whole, by a rename, never
    // written in place: the open file holds the pixels checked.)
    bool copyFromFile(const Sized& z, const SDL_Rect& src, const SDL_Rect& to, SDL_Color c, SDL_BlendMode mode) {
        const int tw = z.part.textureW();
        int bw = 0;
        if (band) SDL_QueryTexture(band, nullptr, nullptr, &bw, nullptr);
        if (bw != tw) {
            if (band) SDL_DestroyTexture(band);
            bandRows = int(std::max<size_t>(1, kBandBytes / (size_t(tw) * 4)));
            band = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, tw, bandRows);
            if (!band) return false;
            SDL_SetTextureScaleMode(band, SDL_ScaleModeLinear);  // as the sprites' textures: SDL copies by it
        }
        SDL_SetTextureColorMod(band, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(band, c.a);
        SDL_SetTextureBlendMode(band, mode);
        // Each band with the rows either side of it, as a texture of all of it has them: SDL's
        // copy by the linear scale mode reads them (with no weight, at one to one).
        const int step = std::max(1, bandRows - 2);
        for (int y = 0; y < src.h; y += step) {
            const int n = std::min(step, src.h - y);
            const int top = std::max(0, src.y + y - 1), end = std::min(z.part.h, src.y + y + n + 1);
            SDL_Rect rows{0, 0, tw, end - top};
            void* pixels = nullptr;
            int pitch = 0;
            if (SDL_LockTexture(band, &rows, &pixels, &pitch) != 0) return false;  // waits for the copies before
            const bool read = z.kept->readRows(top, end - top, pixels, pitch);
            SDL_UnlockTexture(band);
            if (!read) return false;
            SDL_Rect from{src.x, src.y + y - top, src.w, n}, onto{to.x, to.y + y, to.w, n};
            SDL_RenderCopy(r, band, &from, &onto);
        }
        return true;
    }

    // Drops a raster from its slot (made again, or read back afresh, when next drawn).
    void forget(Slot& slot, const Sized* z) {
        for (size_t i = 0; i < slot.sizes.size(); ++i) {
            if (&slot.sizes[i] != z) continue;
            if (z->texture) SDL_DestroyTexture(z->texture);
            spriteBytes -= z->bytes;
            --spriteCount;
            if (z->kept) --fileCount;
            slot.sizes.erase(slot.sizes.begin() + long(i));
            return;
        }
    }
    static constexpr size_t kBandBytes = size_t(256) << 10, kFileDrawnMinBytes = size_t(256) << 10;

    // Raster side for a sprite drawn at size (0 x 0 for an emoji: its one size).
    void rasterSize(const std::string& path, Vec2 size, int& w, int& h) const {
        rasterSizeFor(path, size, rasterCap(), w, h);
    }

    // A raster of exactly w x h, else the nearest within reuseSlack of it; null when none.
    // whole: only a texture of the whole raster will do (see sdl::rasteriseSprite).
    static Sized* reusable(Slot& slot, int w, int h, bool whole) {
        Sized* best = nullptr;
        int sw = reuseSlack(w), sh = reuseSlack(h);
        for (Sized& z : slot.sizes) {
            int dw = std::abs(z.w - w), dh = std::abs(z.h - h);
            if (dw > sw || dh > sh || (whole && !z.whole())) continue;
            if (!best || dw + dh < std::abs(best->w - w) + std::abs(best->h - h)) best = &z;
        }
        return best;
    }

    // Waits for the pixels made ahead for this frame and takes them, with their fonts.
    void takePrepared() {
        made = prepared->take();
        prepared.reset();
        if (made && made->fonts && fonts->empty()) fonts = std::move(made->fonts);
    }

    // The raster of w x h a prepared frame made, uploaded and filed; null when it made none
    // (or made a part where the whole raster is wanted).
    Sized* takeMade(Slot& slot, const std::string& path, int w, int h, bool whole, uint64_t madeNo = 0) {
        if (!made) return nullptr;
        auto it = made->sprites.find({path, w, h});
        if (it == made->sprites.end()) return nullptr;
        if (whole && it->second.raster && !it->second.raster.whole()) return nullptr;
        sdl::PreparedFrame::Made::Sprite sprite = std::move(it->second);
        made->sprites.erase(it);
        if (!sprite.raster) return nullptr;
        ++sdl::rasterCounters().madeAhead;
        if (!isEmojiPath(path)) ++(sprite.fromDisk ? sdl::rasterCounters().fromDisk : sdl::rasterCounters().rasterised);
        return keepMade(slot, w, h, sprite.raster, madeNo, &path);
    }

    // The raster of w x h kept in the cache directory, uploaded and filed; null when none.
    Sized* loadKept(Slot& slot, const std::string& path, int w, int h, bool whole, uint64_t made = 0) {
        if (path.rfind(kEmojiPrefix, 0) == 0) return nullptr;
        if (software) return keepFromFile(slot, path, w, h, whole, made);  // the disc's too (see spriteTexture)
        if (&path == &kDiscKey) return nullptr;
        bool keptOpaque = false;
        sdl::TexturePart part;
        SDL_Texture* t = sdl::loadKeptSprite(r, path, w, h, keptOpaque, part);
        if (t && whole && !(part == sdl::TexturePart{0, 0, w, h})) {  // a part will not do
            SDL_DestroyTexture(t);
            t = nullptr;
        }
        if (!t) return nullptr;
        ++sdl::rasterCounters().uploads;
        SDL_SetTextureBlendMode(t, keptOpaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        return keep(slot, w, h, t, keptOpaque, w, h, part, made);
    }

    // A raster made in memory, uploaded and filed under w x h; null when it failed.
    // path: the sprite's, when the raster may be kept in the cache directory (then a large
    // one is drawn from there on a software renderer).
    Sized* keepMade(Slot& slot, int w, int h, const sdl::Raster& s, uint64_t made = 0, const std::string* path = nullptr) {
        if (path && s && drawnFromFile(s.part(), false))
            if (Sized* z = keepFromFile(slot, *path, w, h, false, made, false)) return z;
        SDL_Texture* t = s.upload(r);
        if (!t) return nullptr;
        ++sdl::rasterCounters().uploads;
        return keep(slot, w, h, t, s.opaque(), s.w(), s.h(), s.part(), made);
    }

    // Before anything of a frame is made or drawn: every raster its commands draw from is in
    // use this frame, so the budget never lets one of them go (making another), whether or
    // not its quad is drawn in the end: a quad hidden under opaque ones keeps its raster for
    // when it shows again.
    void markInUse(const std::vector<DrawCommand>& commands) {
        for (const DrawCommand& cmd : commands) {
            int w, h;
            const std::string* path = cmd.kind == DrawCommand::Quad ? rasterDrawn(cmd.quad, rasterCap(), w, h) : nullptr;
            if (!path) continue;
            auto it = slots.find(*path);
            if (it == slots.end()) continue;
            if (Sized* z = reusable(it->second, w, h, drawnAsTriangles(cmd.quad))) z->lastUse = frameNo;
        }
    }

    // Before a frame is drawn: the sprites it draws that have no raster to use yet, neither
    // in memory nor in the cache directory (a first launch, or a new window size), are
    // rasterised side by side, so the frame waits for the slowest of them instead of their
    // sum. The frame then finds the rasters it
    // would have made one by one, in the same order (a size halfway between two uses the
    // one made first), so the picture is the same.
    void rasteriseMissing(const std::vector<DrawCommand>& commands) {
        struct Want {
            Slot* slot;
            sdl::SpriteSize size;
            uint64_t made;
        };
        std::vector<Want> wants;
        for (const DrawCommand& cmd : commands) {
            if (cmd.kind != DrawCommand::Quad) continue;
            const DrawQuad& q = cmd.quad;
            int w, h;
            const std::string* path = rasterDrawn(q, rasterCap(), w, h);
            if (!path || path == &kDiscKey || isEmojiPath(*path)) continue;  // those two are made as drawn
            Slot& slot = slotFor(q.sprite);
            const bool whole = drawnAsTriangles(q);
            if (!slot.exists || reusable(slot, w, h, whole)) continue;
            // As drawing would: a raster listed already for a size within reach serves this one.
            bool listed = std::any_of(wants.begin(), wants.end(), [&](const Want& o) {
                return o.slot == &slot && std::abs(o.size.w - w) <= reuseSlack(w) &&
                       std::abs(o.size.h - h) <= reuseSlack(h) && (o.size.whole || !whole);
            });
            if (listed || takeMade(slot, q.sprite, w, h, whole) || loadKept(slot, q.sprite, w, h, whole)) continue;
            wants.push_back({&slot, {&q.sprite, w, h, whole}, ++madeCount});
        }
        if (wants.empty()) return;
        std::stable_sort(wants.begin(), wants.end(), [](const Want& a, const Want& b) {
            return size_t(a.size.w) * a.size.h > size_t(b.size.w) * b.size.h;
        });
        std::vector<sdl::SpriteSize> sizes;
        for (const Want& o : wants) sizes.push_back(o.size);
        sdl::rasteriseSprites(sizes, [&](std::size_t i, sdl::Raster&& s, bool kept) {
            const Want& o = wants[i];
            if (s) keepMade(*o.slot, o.size.w, o.size.h, s, o.made, o.size.whole ? nullptr : o.size.path);
            else if (kept) loadKept(*o.slot, *o.size.path, o.size.w, o.size.h, o.size.whole, o.made);
        });
        for (const Want& o : wants)
            std::sort(o.slot->sizes.begin(), o.slot->sizes.end(),
                      [](const Sized& a, const Sized& b) { return a.made < b.made; });
    }

    // The texture for a sprite (or the disc) drawn at size: a raster of exactly that size,
    // else one within reuseSlack of it, else the one kept in the cache directory, else a new
    // raster of exactly that size.
    Sized* spriteTexture(const std::string& path, Vec2 size, bool whole) {
        Slot& slot = slotFor(path);
        if (!slot.exists) return nullptr;
        bool isEmoji = path.rfind(kEmojiPrefix, 0) == 0;
        int w, h;
        rasterSize(path, size, w, h);
        Sized* best = reusable(slot, w, h, whole);
        if (!best) best = takeMade(slot, path, w, h, whole);
        if (!best) best = loadKept(slot, path, w, h, whole);
        if (!best) {
            const bool disc = &path == &kDiscKey;
            sdl::Raster s = isEmoji ? sdl::renderEmoji(path.substr(std::string(kEmojiPrefix).size()))
                            : disc  ? sdl::rasteriseSvg(kDiscSvg, w, h)
                                    : sdl::rasteriseSprite(path, w, h, whole);
            // A large disc is kept in the cache directory too, where a software renderer would
            // draw it from (a sprite's raster is kept there as it is made).
            const bool fileDrawn = !isEmoji && !whole && s && drawnFromFile(s.part(), false);
            if (fileDrawn && disc) sdl::keepSvgRaster(kDiscSvg, s);
            if (!(best = keepMade(slot, w, h, s, 0, fileDrawn ? &path : nullptr))) return nullptr;
        }
        best->lastUse = frameNo;
        return best;
    }

    // The white texel plain colour is drawn with (see plainAsTexel); null where the renderer
    // fills, or the texel could not be made.
    SDL_Texture* plainTexture() {
        if (!plainAsTexel || white) return white;
        white = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
        const Uint32 texel = 0xffffffff;
        if (white && SDL_UpdateTexture(white, nullptr, &texel, 4) != 0) {
            SDL_DestroyTexture(white);
            white = nullptr;
        }
        if (!white) plainAsTexel = false;
        return white;
    }

    // No raster is larger than what can be shown, whatever size a picture declares.
    int rasterCap() const { return std::max(1, std::min(maxSide, std::max(screen.w, screen.h))); }

    void reportMissing(const std::string& path) {
        if (!reported.insert(path).second) return;
        SpriteInfo info = spriteInfo(path);
        logLine(info.error.empty() ? "sprite '" + path + "' could not be drawn" : info.error);
    }

    // ---- quads

    void quad(const DrawQuad& q) {
        if (!(q.size.x > 0) || !(q.size.y > 0) || !(q.color.a > 0)) return;
        std::vector<Uv> outline = fillOutline(q);
        if (outline.empty()) return;
        Sized* z = nullptr;
        Color color = q.color;
        const bool triangles = drawnAsTriangles(q);
        if (q.sprite.empty()) {
            if (q.ellipse) z = spriteTexture(kDiscKey, q.size, triangles);
        } else if (!(z = spriteTexture(q.sprite, q.size, triangles))) {
            reportMissing(q.sprite);
            color = {1, 0, 1, q.color.a};
        }
        if (z && z->kept && triangles) toTexture(*z);
        SDL_Texture* tex = z ? z->texture : nullptr;
        SDL_Color c = toSdl(color);
        if (!triangles) {
            SDL_Rect dst = snapped(q.center - q.size / 2, q.size), shown;
            if (tex || (z && z->kept)) {
                // Where the texture's pixels land: all of dst, or the part of it that the
                // raster's part covers (the same pixels as the whole raster, which is clear
                // round it).
                SDL_Rect to = z->whole() || z->part.rows ? dst : partOn(dst, *z);
                if (!SDL_IntersectRect(&to, &screen, &shown)) return;
                // A scaled copy that runs off the output makes the software renderer scale the
                // whole of it first, however big: only the part on the output is copied, from
                // the matching part of the texture. (Not as triangles: the software renderer's
                // triangle copy crashed on a large picture cut by the output's right edge.)
                SDL_Rect src{0, 0, z->part.textureW(), z->part.h};
                if (!SDL_RectEquals(&shown, &to)) src = partOf(src, to, shown);
                // An opaque raster drawn opaque is a plain copy (much cheaper in software).
                const SDL_BlendMode mode = z->opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
                if (!(src.w > 0 && src.h > 0)) return;
                if (!tex && src.w == shown.w && src.h == shown.h) {
                    if (copyFromFile(*z, src, shown, c, mode) || redrawing) return;
                    // Its file could not be read: the raster is made again (or read back afresh).
                    forget(slotFor(q.sprite), z);
                    redrawing = true;
                    quad(q);
                    redrawing = false;
                    return;
                }
                if (!tex) toTexture(*z);  // scaled: SDL scales a texture
                if (!(tex = z->texture)) return;
                SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(tex, c.a);
                SDL_SetTextureBlendMode(tex, mode);
                sampleFor(tex, src.w == shown.w && src.h == shown.h);
                SDL_RenderCopy(r, tex, &src, &shown);
            } else {
                if (!SDL_IntersectRect(&dst, &screen, &shown)) return;
                // An opaque fill needs no blending (much cheaper in the software renderer).
                SDL_BlendMode blend = c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
                if (SDL_Texture* texel = plainTexture()) {
                    SDL_SetTextureColorMod(texel, c.r, c.g, c.b);
                    SDL_SetTextureAlphaMod(texel, c.a);
                    SDL_SetTextureBlendMode(texel, blend);
                    SDL_RenderCopy(r, texel, nullptr, &dst);
                    return;
                }
                SDL_SetRenderDrawBlendMode(r, blend);
                SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
                SDL_RenderFillRect(r, &dst);
            }
            return;
        }
        fan(tex, outline, q.center, q.size, q.size / -2, q.rotation, c);
    }

    // ---- what is hidden

    // The rectangle of the output a quad replaces whole (drawn without blending: an opaque
    // raster or an opaque fill, unturned and unfilled), as quad() would draw it; empty when it
    // blends or its raster is not made yet.
    SDL_Rect replaced(const DrawQuad& q) {
        SDL_Rect none{0, 0, 0, 0}, shown;
        if (!(q.size.x > 0) || !(q.size.y > 0) || q.color.a < 1 || drawnAsTriangles(q) || q.ellipse) return none;
        SDL_Rect dst = snapped(q.center - q.size / 2, q.size);
        if (!q.sprite.empty()) {
            auto it = slots.find(q.sprite);
            if (it == slots.end() || !it->second.exists || isEmojiPath(q.sprite)) return none;
            int w, h;
            rasterSize(q.sprite, q.size, w, h);
            const Sized* z = reusable(it->second, w, h, false);
            if (!z || !z->opaque) return none;
            if (!z->whole() && !z->part.rows) dst = partOn(dst, *z);
            if (!SDL_IntersectRect(&dst, &screen, &shown)) return none;
            SDL_Rect src{0, 0, z->part.textureW(), z->part.h};
            if (!SDL_RectEquals(&shown, &dst)) src = partOf(src, dst, shown);
            return src.w > 0 && src.h > 0 ? shown : none;  // as quad() copies it
        }
        return SDL_IntersectRect(&dst, &screen, &shown) ? shown : none;
    }

    // The most a quad can touch of the output.
    SDL_Rect reach(const DrawQuad& q) const {
        SDL_Rect box = snapped(q.center - q.size / 2, q.size), shown{0, 0, 0, 0};
        if (drawnAsTriangles(q)) {
            float rad = q.rotation * kDeg2Rad, cs = std::fabs(std::cos(rad)), sn = std::fabs(std::sin(rad));
            Vec2 half{(q.size.x * cs + q.size.y * sn) / 2, (q.size.x * sn + q.size.y * cs) / 2};
            int x0 = int(std::floor(std::clamp(q.center.x - half.x, -1e9f, 1e9f))) - 1;
            int y0 = int(std::floor(std::clamp(q.center.y - half.y, -1e9f, 1e9f))) - 1;
            int x1 = int(std::ceil(std::clamp(q.center.x + half.x, -1e9f, 1e9f))) + 1;
            int y1 = int(std::ceil(std::clamp(q.center.y + half.y, -1e9f, 1e9f))) + 1;
            box = {x0, y0, x1 - x0, y1 - y0};
        }
        return SDL_IntersectRect(&box, &screen, &shown) ? shown : SDL_Rect{0, 0, 0, 0};
    }

    // Whether the rectangles cover all of `area`: those that span its height, side by side,
    // or those that span its width, one above the other (layers of a scene, the letterbox's
    // bars beside the picture).
    static bool covered(const SDL_Rect& area, const std::vector<SDL_Rect>& by) {
        auto sweep = [&](bool across) {
            std::vector<std::pair<int, int>> spans;
            for (const SDL_Rect& b : by) {
                bool spans_ = across ? b.y <= area.y && b.y + b.h >= area.y + area.h
                                     : b.x <= area.x && b.x + b.w >= area.x + area.w;
                if (spans_) spans.push_back(across ? std::pair{b.x, b.x + b.w} : std::pair{b.y, b.y + b.h});
            }
            std::sort(spans.begin(), spans.end());
            int reached = across ? area.x : area.y, end = across ? area.x + area.w : area.y + area.h;
            for (auto [from, to] : spans) {
                if (from > reached) break;
                reached = std::max(reached, to);
            }
            return reached >= end;
        };
        return sweep(true) || sweep(false);
    }

    // The commands nothing of which shows, since quads drawn after them replace all they
    // touch; and whether the clear shows anywhere. Texts are always drawn.
    std::vector<char> hiddenCommands(const std::vector<DrawCommand>& commands, bool& clearShows) {
        constexpr long kMinCoverPixels = 4096;  // smaller opaque quads are not worth looking at
        constexpr size_t kMaxCovers = 32;       // (the last ones drawn: the frame's cost stays flat)
        std::vector<char> hidden(commands.size(), 0);
        std::vector<SDL_Rect> covers;
        for (size_t i = commands.size(); i-- > 0;) {
            if (commands[i].kind != DrawCommand::Quad) continue;
            const DrawQuad& q = commands[i].quad;
            SDL_Rect touched = reach(q);
            if (!covers.empty() && touched.w > 0 && touched.h > 0 && covered(touched, covers)) {
                hidden[i] = 1;
                continue;
            }
            SDL_Rect cover = replaced(q);
            if (long(cover.w) * cover.h >= kMinCoverPixels && covers.size() < kMaxCovers) covers.push_back(cover);
        }
        clearShows = !covered(screen, covers);
        return hidden;
    }

    // ---- drawing a texture's quads in a row

    // What a quad draws with, as quad() would (the texture, or none for a fill, and whether
    // it blends); null texture and -1 when it is drawn as triangles or its raster is not made.
    std::pair<const void*, int> batchKey(const DrawQuad& q) {
        if (!(q.size.x > 0) || !(q.size.y > 0) || !(q.color.a > 0) || drawnAsTriangles(q)) return {nullptr, -1};
        bool opaqueColor = toSdl(q.color).a == 255;
        int w, h;
        const std::string* path = rasterDrawn(q, rasterCap(), w, h);
        if (!path) return {&kFillKey, opaqueColor ? 0 : 1};  // shown, and no raster: a plain fill
        auto it = slots.find(*path);
        if (it == slots.end() || !it->second.exists) return {nullptr, -1};
        const Sized* z = reusable(it->second, w, h, false);
        if (!z) return {nullptr, -1};
        return {z->texture, z->opaque && opaqueColor ? 0 : 1};
    }

    // The most a text can touch of the output: where its raster lands, or all of the output
    // when that is not known yet (or it is turned).
    SDL_Rect textReach(const DrawText& t) {
        if (!isUnrotated(t.rotation) || t.text.empty()) return screen;
        int px = 0, wrap = 0;
        SDL_Texture* tex = texts.find(TextFonts::key(t, px, wrap));
        int tw = 0, th = 0;
        if (!tex || SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) != 0) return screen;
        Vec2 half = t.box / 2;
        float ox = t.halign == HAlign::Left ? -half.x : t.halign == HAlign::Right ? half.x - tw : -tw / 2.f;
        float oy = t.valign == VAlign::Top ? -half.y : t.valign == VAlign::Bottom ? half.y - th : -th / 2.f;
        return {snapLow(t.center.x + ox), snapLow(t.center.y + oy), tw, th};
    }

    // The order to draw the commands in (hidden ones left out): a quad is moved back to
    // just after the last one before it that draws with the same texture and blending, when
    // nothing drawn between them touches what it touches; a GPU renderer then draws such a
    // run as one call (SDL joins a texture's quads in a row). The same picture in any
    // renderer: a quad only passes draws it does not overlap.
    std::vector<size_t> drawOrder(const std::vector<DrawCommand>& commands, const std::vector<char>& hidden) {
        constexpr size_t kMaxLookBack = 64;  // draws a quad may pass: the frame's cost stays flat
        struct Item {
            size_t index;
            std::pair<const void*, int> key;
            SDL_Rect reach;
        };
        std::vector<Item> order;
        order.reserve(commands.size());
        for (size_t i = 0; i < commands.size(); ++i) {
            if (hidden[i]) continue;
            bool isQuad = commands[i].kind == DrawCommand::Quad;
            Item item{i, isQuad ? batchKey(commands[i].quad) : std::pair<const void*, int>{nullptr, -1},
                      isQuad ? reach(commands[i].quad) : textReach(commands[i].text)};
            size_t at = order.size();
            if (item.key.first)
                for (size_t k = order.size(), passed = 0; k-- > 0 && passed < kMaxLookBack; ++passed) {
                    if (order[k].key == item.key) {
                        at = k + 1;
                        break;
                    }
                    if (SDL_HasIntersection(&order[k].reach, &item.reach)) break;
                }
            order.insert(order.begin() + long(at), item);
        }
        std::vector<size_t> indexes;
        indexes.reserve(order.size());
        for (const Item& item : order) indexes.push_back(item.index);
        return indexes;
    }

    // Where a raster's part lands when the whole raster is drawn over dst: the same pixels
    // when drawn at the raster's size, the nearest ones when scaled.
    static SDL_Rect partOn(const SDL_Rect& dst, const Sized& z) {
        auto at = [](int from, int span, int whole, int p) { return from + int(std::lround(double(p) * span / whole)); };
        int x0 = at(dst.x, dst.w, z.rw, z.part.x), x1 = at(dst.x, dst.w, z.rw, z.part.x + z.part.w);
        int y0 = at(dst.y, dst.h, z.rh, z.part.y), y1 = at(dst.y, dst.h, z.rh, z.part.y + z.part.h);
        return {x0, y0, x1 - x0, y1 - y0};
    }

    // The part of a texture of size `whole` that lands on `shown` when all of it is drawn
    // over `dst` (shown lies inside dst).
    static SDL_Rect partOf(SDL_Rect whole, const SDL_Rect& dst, const SDL_Rect& shown) {
        double sx = double(whole.w) / dst.w, sy = double(whole.h) / dst.h;
        int x0 = int(std::floor((shown.x - dst.x) * sx)), y0 = int(std::floor((shown.y - dst.y) * sy));
        int x1 = int(std::ceil((shown.x + shown.w - dst.x) * sx)), y1 = int(std::ceil((shown.y + shown.h - dst.y) * sy));
        x1 = std::min(x1, whole.w);
        y1 = std::min(y1, whole.h);
        return {x0, y0, x1 - x0, y1 - y0};
    }

    static SDL_Rect snapped(Vec2 topLeft, Vec2 size) {
        int x0 = snapLow(topLeft.x), y0 = snapLow(topLeft.y);
        int x1 = snapLow(topLeft.x + size.x), y1 = snapLow(topLeft.y + size.y);
        return {x0, y0, x1 - x0, y1 - y0};
    }

    // Draws the outline (uv of a size-sized rectangle whose top-left corner is `offset` from
    // the pivot), rotated about the pivot, which lands at `pivot` on screen.
    void fan(SDL_Texture* tex, const std::vector<Uv>& outline, Vec2 pivot, Vec2 size, Vec2 offset,
             float rotation, SDL_Color c) {
        sampleFor(tex, false);
        float rad = rotation * kDeg2Rad, cs = std::cos(rad), sn = std::sin(rad);
        std::vector<SDL_Vertex> v;
        v.reserve(outline.size());
        for (const Uv& p : outline) {
            float x = offset.x + p.u * size.x, y = offset.y + p.v * size.y;
            // Counter-clockwise on screen, where y points down.
            SDL_FPoint pos{pivot.x + x * cs + y * sn, pivot.y - x * sn + y * cs};
            v.push_back({pos, c, {p.u, p.v}});
        }
        std::vector<int> idx;
        bool onScreen = std::all_of(v.begin(), v.end(), [&](const SDL_Vertex& p) {
            return p.position.x >= 0 && p.position.y >= 0 && p.position.x <= screen.w && p.position.y <= screen.h;
        });
        // Only the part on the output goes to SDL, one clipped triangle at a time (far-off
        // corners overflow the software renderer's arithmetic and draw nothing), in pieces
        // small enough for its triangle fill.
        std::vector<SDL_Vertex> kept;
        for (size_t i = 1; i + 1 < v.size(); ++i) {
            std::vector<SDL_Vertex> part =
                onScreen ? std::vector<SDL_Vertex>{v[0], v[i], v[i + 1]} : clipToScreen({v[0], v[i], v[i + 1]});
            for (size_t k = 1; k + 1 < part.size(); ++k) split(part[0], part[k], part[k + 1], kept, idx);
        }
        v = std::move(kept);
        if (idx.empty()) return;
        if (tex) {  // the vertex colour does the tinting here
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        }
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(r, tex, v.data(), int(v.size()), idx.data(), int(idx.size()));
    }

    // Adds the triangle, cut into four at its edges' midpoints until no side is longer than
    // kMaxSide pixels: SDL's software renderer crashes filling a textured triangle that spans
    // much of a large output.
    static constexpr float kMaxSide = 256;
    static void split(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, std::vector<SDL_Vertex>& out,
                      std::vector<int>& idx) {
        auto len = [](const SDL_Vertex& p, const SDL_Vertex& q) {
            return std::hypot(p.position.x - q.position.x, p.position.y - q.position.y);
        };
        if (std::max({len(a, b), len(b, c), len(c, a)}) <= kMaxSide) {
            int first = int(out.size());
            out.insert(out.end(), {a, b, c});
            idx.insert(idx.end(), {first, first + 1, first + 2});
            return;
        }
        auto mid = [](const SDL_Vertex& p, const SDL_Vertex& q) {
            return SDL_Vertex{{(p.position.x + q.position.x) / 2, (p.position.y + q.position.y) / 2},
                              p.color,
                              {(p.tex_coord.x + q.tex_coord.x) / 2, (p.tex_coord.y + q.tex_coord.y) / 2}};
        };
        SDL_Vertex ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
        split(a, ab, ca, out, idx);
        split(ab, b, bc, out, idx);
        split(ca, bc, c, out, idx);
        split(ab, bc, ca, out, idx);
    }

    // The part of a convex polygon on the output (Sutherland-Hodgman, one edge after the
    // other), texture coordinates carried along.
    std::vector<SDL_Vertex> clipToScreen(std::vector<SDL_Vertex> poly) const {
        auto edge = [&](auto coord, float limit, bool keepBelow) {
            std::vector<SDL_Vertex> out;
            auto inside = [&](const SDL_Vertex& p) { return keepBelow ? coord(p) <= limit : coord(p) >= limit; };
            for (size_t i = 0; i < poly.size(); ++i) {
                const SDL_Vertex &a = poly[i], &b = poly[(i + 1) % poly.size()];
                if (inside(a)) out.push_back(a);
                if (inside(a) == inside(b)) continue;
                float t = (limit - coord(a)) / (coord(b) - coord(a));
                auto mix = [t](float x, float y) { return x + (y - x) * t; };
                out.push_back({{mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)},
                               a.color,
                               {mix(a.tex_coord.x, b.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y)}});
            }
            poly = std::move(out);
        };
        auto x = [](const SDL_Vertex& p) { return p.position.x; };
        auto y = [](const SDL_Vertex& p) { return p.position.y; };
        edge(x, 0, false);
        edge(x, float(screen.w), true);
        edge(y, 0, false);
        edge(y, float(screen.h), true);
        return poly.size() >= 3 ? poly : std::vector<SDL_Vertex>{};
    }

    // ---- text

    // The text's raster: the one a prepared frame made for it, else rendered now.
    SurfacePtr textRaster(const DrawText& t, const std::string& key, int px, int wrap) {
        if (made) {
            if (auto it = made->texts.find(key); it != made->texts.end()) {
                SurfacePtr s = std::move(it->second);
                made->texts.erase(it);
                if (s) {
                    ++sdl::rasterCounters().madeAhead;
                    return s;
                }
            }
        }
        return fonts->render(t, px, wrap);
    }

    void text(const DrawText& t) {
        if (t.text.empty() || !(t.color.a > 0) || !(t.fontPx > 0)) return;
        int px = 0, wrap = 0;
        std::string key = TextFonts::key(t, px, wrap);
        SDL_Texture* tex = texts.find(key);
        if (!tex) {
            SurfacePtr s = textRaster(t, key, px, wrap);
            if (!s) return;
            tex = upload(s.get());
            sampleNearest(tex);
            if (tex) texts.put(key, tex, size_t(s->w) * s->h * 4);
            if (!tex) return;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        Vec2 size{float(tw), float(th)};
        // Top-left of the text block relative to the box centre, before rotation.
        Vec2 half = t.box / 2;
        float ox = t.halign == HAlign::Left ? -half.x : t.halign == HAlign::Right ? half.x - size.x : -size.x / 2;
        float oy = t.valign == VAlign::Top ? -half.y : t.valign == VAlign::Bottom ? half.y - size.y : -size.y / 2;
        SDL_Color c = toSdl(t.color);
        if (isUnrotated(t.rotation)) {
            SDL_Rect dst{snapLow(t.center.x + ox), snapLow(t.center.y + oy), tw, th};
            SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(tex, c.a);
            SDL_RenderCopy(r, tex, nullptr, &dst);
            return;
        }
        fan(tex, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, t.center, size, {ox, oy}, t.rotation, c);
    }
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : mImpl(std::make_unique<Impl>(renderer)) {}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, void* pixels) : SdlRenderer(renderer) {
    mImpl->ownedSurface = surface;
    mImpl->ownedPixels = pixels;
}

SdlRenderer::~SdlRenderer() = default;

std::unique_ptr<Renderer> makeSoftwareRenderer(int width, int height) {
    // The picture's pixels are zeroed by calloc, not written: a large block is a new mapping
    // of its own (platform::returnLargeBlocksAtOnce), whose pages become resident only as the
    // first frame's clear, or the opaque layers covering it, write them, after that frame's
    // new rasters are made (see draw). They start where SDL starts a surface's own pixels
    // (SDL_SIMDGetAlignment): its copies' results depend on it (a picture at another alignment
    // differed by a level at some blended edges, from run to run).
    const int pitch = width * 4;
    const size_t align = std::max<size_t>(SDL_SIMDGetAlignment(), 16);
    void* memory = SDL_calloc(size_t(pitch) * size_t(height) + align, 1);
    void* pixels = memory ? reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(memory) + align - 1) / align * align)
                          : nullptr;
    SDL_Surface* surface =
        pixels ? SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pitch, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        logLine(std::string("headless: no software renderer: ") + SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        SDL_free(memory);
        return nullptr;
    }
    return std::make_unique<SdlRenderer>(renderer, surface, memory);
}

Vec2 SdlRenderer::outputSize() const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(mImpl->r, &w, &h) != 0) return {};
    return {float(w), float(h)};
}

void SdlRenderer::draw(const std::vector<DrawCommand>& commands, Color clearColor) {
    SDL_Renderer* r = mImpl->r;
    ++mImpl->frameNo;
    if (std::string root = platform::assetRoot(); root != mImpl->slotsRoot) {  // other files now
        mImpl->clearSlots();
        mImpl->slotsRoot = std::move(root);
    }
    mImpl->screen = {0, 0, 0, 0};
    SDL_GetRendererOutputSize(r, &mImpl->screen.w, &mImpl->screen.h);
    SDL_RenderSetViewport(r, nullptr);
    SDL_RenderSetClipRect(r, nullptr);
    if (mImpl->prepared) mImpl->takePrepared();
    mImpl->markInUse(commands);
    // The new rasters first, then the clear: a software renderer's picture is not written
    // (nor resident, at its first frame) while they are made, whole, before their parts are cut.
    mImpl->rasteriseMissing(commands);
    // What later opaque quads cover whole is not drawn (most of a frame's pixels, in software
    // or in a phone's browser, are full-screen layers drawn over one another): the same
    // picture, with fewer pixels filled.
    bool clearShows = true;
    std::vector<char> hidden(commands.size(), 0);
    std::vector<size_t> order(commands.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (mImpl->shortcuts) {
        hidden = mImpl->hiddenCommands(commands, clearShows);
        order = mImpl->drawOrder(commands, hidden);
    }
    if (clearShows) {
        SDL_Color c = toSdl(clearColor);
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        SDL_RenderClear(r);
    }
    for (size_t i : order) {
        if (commands[i].kind == DrawCommand::Quad) mImpl->quad(commands[i].quad);
        else mImpl->text(commands[i].text);
    }
    mImpl->made.reset();  // what the first frame did not draw
}

void SdlRenderer::usePrepared(std::unique_ptr<sdl::PreparedFrame> prepared) { mImpl->prepared = std::move(prepared); }

void SdlRenderer::drawPlainAsTexel(bool on) { mImpl->plainAsTexel = on; }

void SdlRenderer::useDrawingShortcuts(bool on) { mImpl->shortcuts = on; }

// ---------------------------------------------------------------- a frame made ahead

namespace sdl {

namespace {

#ifdef ZESTORIA_THREADS
// The raster a sprite (or the disc, or an emoji) is drawn from, as the renderer makes it when
// it has none to use, made ahead for a prepared frame. Counts nothing. Safe beside itself on
// other threads, emoji excepted (one font: one glyph at a time).
Raster prepareRaster(const std::string& path, int w, int h, bool whole, bool& fromDisk) {
    fromDisk = false;
    if (isEmojiPath(path)) return renderEmoji(path.substr(std::string(kEmojiPrefix).size()));
    if (path == kDiscKey) return svgRaster(kDiscSvg, w, h);
    return spriteRaster(path, w, h, whole, fromDisk);
}

// Makes what drawing the commands on a w x h output makes of sprites, discs, emoji and text
// (the renderer's own texture size cap is not known yet: the largest it can be is taken).
void prepare(const std::vector<DrawCommand>& commands, int w, int h, PreparedFrame::Made& made) {
    const int cap = std::max(1, std::min(kMaxRasterSide, std::max(w, h)));
    struct Want {
        std::string path;
        int w, h;
        bool whole;
    };
    std::vector<Want> wants, emoji;
    for (const DrawCommand& cmd : commands) {
        if (cmd.kind != DrawCommand::Quad) continue;
        const DrawQuad& q = cmd.quad;
        int rw, rh;
        const std::string* drawn = rasterDrawn(q, cap, rw, rh);
        if (!drawn) continue;
        const std::string& path = *drawn;
        std::vector<Want>& list = isEmojiPath(path) ? emoji : wants;
        // As the renderer would: one raster serves the sizes within reach of it (a whole one
        // serves a turned or filled draw too).
        auto listed = std::find_if(list.begin(), list.end(), [&](const Want& o) {
            return o.path == path && std::abs(o.w - rw) <= reuseSlack(rw) && std::abs(o.h - rh) <= reuseSlack(rh);
        });
        if (listed == list.end()) list.push_back({path, rw, rh, drawnAsTriangles(q)});
        else listed->whole = listed->whole || drawnAsTriangles(q);
    }
    std::stable_sort(wants.begin(), wants.end(),
                     [](const Want& a, const Want& b) { return size_t(a.w) * a.h > size_t(b.w) * b.h; });
    std::vector<PreparedFrame::Made::Sprite> out(wants.size());
    std::vector<std::pair<int, int>> sizes;
    for (const Want& o : wants) sizes.push_back({o.w, o.h});
    LargeRasterTurns turns(sizes);
    runInParallel(
        wants.size(), 4,
        [&](std::size_t i) {
            turns.enter(i);
            out[i].raster = prepareRaster(wants[i].path, wants[i].w, wants[i].h, wants[i].whole, out[i].fromDisk);
            turns.leave(i);
        },
        [](std::size_t) {});
    for (std::size_t i = 0; i < wants.size(); ++i) made.sprites[{wants[i].path, wants[i].w, wants[i].h}] = std::move(out[i]);
    // Glyphs one at a time, on this thread: a font is not to be used by two threads at once.
    for (const Want& e : emoji) {
        PreparedFrame::Made::Sprite sprite;
        sprite.raster = prepareRaster(e.path, e.w, e.h, true, sprite.fromDisk);
        made.sprites[{e.path, e.w, e.h}] = std::move(sprite);
    }
    for (const DrawCommand& cmd : commands) {
        const DrawText& t = cmd.text;
        if (cmd.kind != DrawCommand::Text || t.text.empty() || !(t.color.a > 0) || !(t.fontPx > 0)) continue;
        int px = 0, wrap = 0;
        std::string key = TextFonts::key(t, px, wrap);
        if (!made.texts.count(key)) made.texts.emplace(key, made.fonts->render(t, px, wrap));
    }
}
#endif

}  // namespace

struct PreparedFrame::Worker {
    std::unique_ptr<Made> made = std::make_unique<Made>();
#ifdef ZESTORIA_THREADS
    std::thread thread;
#endif
};

std::unique_ptr<PreparedFrame> PreparedFrame::start([[maybe_unused]] std::vector<DrawCommand> commands,
                                                    [[maybe_unused]] int w, [[maybe_unused]] int h) {
#ifdef ZESTORIA_THREADS
    std::unique_ptr<PreparedFrame> p(new PreparedFrame);
    p->mWorker = std::make_unique<Worker>();
    p->mWorker->thread = std::thread([commands = std::move(commands), w, h, made = p->mWorker->made.get()] {
        prepare(commands, w, h, *made);
    });
    return p;
#else
    return nullptr;
#endif
}

PreparedFrame::~PreparedFrame() { static_cast<void>(take()); }

std::unique_ptr<PreparedFrame::Made> PreparedFrame::take() {
    if (!mWorker) return nullptr;
#ifdef ZESTORIA_THREADS
    if (mWorker->thread.joinable()) mWorker->thread.join();
#endif
    return std::move(mWorker->made);
}

}  // namespace sdl

Picture SdlRenderer::readPixels() const {
    Picture p;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(mImpl->r, &w, &h) != 0 || w <= 0 || h <= 0) return p;
    p.rgba.resize(size_t(w) * h * 4);
    if (SDL_RenderReadPixels(mImpl->r, nullptr, SDL_PIXELFORMAT_RGBA32, p.rgba.data(), w * 4) != 0) {
        p.rgba.clear();
        return p;
    }
    for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
    p.width = w;
    p.height = h;
    return p;
}

namespace {

// Writes rows of 4-byte pixels as an opaque 8-bit RGB PNG, one row at a time from the
// caller's memory. bgr: the bytes are B, G, R, X (SDL's ARGB8888), else R, G, B, X.
bool writePng(SDL_RWops* out, int w, int h, const uint8_t* pixels, int pitch, bool bgr) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(
        png, out,
        [](png_structp p, png_bytep data, png_size_t n) {
            if (SDL_RWwrite(static_cast<SDL_RWops*>(png_get_io_ptr(p)), data, 1, n) != n) png_error(p, "write failed");
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_filler(png, 0, PNG_FILLER_AFTER);  // the fourth byte of each pixel is left out
    if (bgr) png_set_bgr(png);
    for (int y = 0; y < h; ++y) png_write_row(png, const_cast<png_bytep>(pixels + size_t(y) * pitch));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool savePng(const Picture& picture, const std::string& file) {
    if (picture.rgba.size() != size_t(picture.width) * size_t(picture.height) * 4) return false;
    SDL_RWops* out = SDL_RWFromFile(file.c_str(), "wb");
    if (!out) return false;
    bool ok = writePng(out, picture.width, picture.height, picture.rgba.data(), picture.width * 4, false);
    return SDL_RWclose(out) == 0 && ok;
}

bool SdlRenderer::savePng(const std::string& file) {
    // A software renderer's own surface is written where it is; a window's picture has to be
    // read back first.
    SDL_Surface* own = mImpl->ownedSurface;
    Picture p;
    if (own) {
        SDL_RenderFlush(mImpl->r);
        if (own->format->format != SDL_PIXELFORMAT_ARGB8888) own = nullptr;
    }
    if (!own && (p = readPixels()).rgba.empty()) return false;
    // The file is closed here so that a write the system refuses only at the end (a full
    // disk) still counts as a failure.
    SDL_RWops* out = SDL_RWFromFile(file.c_str(), "wb");
    if (!out) return false;
    bool ok = own ? (SDL_LockSurface(own) == 0 &&
                     writePng(out, own->w, own->h, static_cast<const uint8_t*>(own->pixels), own->pitch, true))
                  : writePng(out, p.width, p.height, p.rgba.data(), p.width * 4, false);
    if (own) SDL_UnlockSurface(own);
    return SDL_RWclose(out) == 0 && ok;
}

}  // namespace eng
