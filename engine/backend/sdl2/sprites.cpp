// The sprite catalogue: which sprites exist, their native sizes, and their pixels.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "engine/backend/sdl2/sdl_renderer.h"
#include "engine/parallel.h"
#include "engine/platform.h"

namespace eng {

namespace {

constexpr const char* kEmojiPrefix = "emoji:";
constexpr int kEmojiStrikePt = 109;  // opens the colour font at its one bitmap strike
constexpr float kEmojiNativeSize = 128;
constexpr std::size_t kMaxSvgBytes = 4 << 20;  // ours are a few KiB
// The pixels of every sprite surface: the software renderer's own picture format (and the
// first a GL renderer takes), so a copy onto the picture needs no conversion on the way;
// alpha is the fourth byte in memory.
constexpr Uint32 kSpriteFormat = SDL_PIXELFORMAT_ARGB8888;

struct Entry {
    SpriteInfo info;
    std::shared_ptr<const std::string> svg;  // source text, when it exists
};

struct Catalogue {
    std::mutex mutex;
    std::unordered_map<std::string, Entry> entries;  // key: asset root + '\n' + path
    std::vector<std::string> named;
    std::unordered_set<std::string> namedSet;
};

Catalogue& catalogue() {
    static Catalogue c;
    return c;
}

bool isEmoji(const std::string& path) { return path.rfind(kEmojiPrefix, 0) == 0; }

// ---------------------------------------------------------------- SVG root element

struct Attr {
    std::string name, value;
};

struct RootTag {
    size_t begin = 0, end = 0;  // the start tag is svg[begin, end)
    bool selfClosing = false;
    std::vector<Attr> attrs;
    const std::string* find(const std::string& name) const {
        for (auto& a : attrs)
            if (a.name == name) return &a.value;
        return nullptr;
    }
};

// Finds and splits the <svg ...> start tag. False when there is none.
bool parseRoot(const std::string& svg, RootTag& tag) {
    size_t pos = 0;
    for (;;) {
        pos = svg.find("<svg", pos);
        if (pos == std::string::npos) return false;
        char next = pos + 4 < svg.size() ? svg[pos + 4] : '\0';
        if (next == '>' || next == '/' || std::isspace((unsigned char)next)) break;
        pos += 4;
    }
    tag.begin = pos;
    size_t i = pos + 4;
    for (;;) {
        while (i < svg.size() && std::isspace((unsigned char)svg[i])) ++i;
        if (i >= svg.size()) return false;
        if (svg[i] == '>') break;
        if (svg[i] == '/') {
            if (i + 1 < svg.size() && svg[i + 1] == '>') {
                tag.selfClosing = true;
                ++i;
                break;
            }
            return false;
        }
        size_t nameStart = i;
        while (i < svg.size() && svg[i] != '=' && svg[i] != '>' && svg[i] != '/' &&
               !std::isspace((unsigned char)svg[i]))
            ++i;
        Attr a{svg.substr(nameStart, i - nameStart), ""};
        while (i < svg.size() && std::isspace((unsigned char)svg[i])) ++i;
        if (i < svg.size() && svg[i] == '=') {
            ++i;
            while (i < svg.size() && std::isspace((unsigned char)svg[i])) ++i;
            if (i >= svg.size() || (svg[i] != '"' && svg[i] != '\'')) return false;
            char quote = svg[i++];
            size_t close = svg.find(quote, i);
            if (close == std::string::npos) return false;
            a.value = svg.substr(i, close - i);
            i = close + 1;
        }
        if (a.name.empty()) return false;
        tag.attrs.push_back(std::move(a));
    }
    tag.end = i + 1;
    return true;
}

// A length in px (96 per inch); nullopt for percentages, bad text or no value.
std::optional<float> parseLength(const std::string* text) {
    if (!text) return std::nullopt;
    const char* s = text->c_str();
    char* rest = nullptr;
    float v = std::strtof(s, &rest);
    if (rest == s || !std::isfinite(v)) return std::nullopt;
    std::string unit(rest);
    while (!unit.empty() && std::isspace((unsigned char)unit.back())) unit.pop_back();
    if (unit.empty() || unit == "px") return v;
    if (unit == "pt") return v * 96 / 72;
    if (unit == "pc") return v * 16;
    if (unit == "in") return v * 96;
    if (unit == "cm") return v * 96 / 2.54f;
    if (unit == "mm") return v * 96 / 25.4f;
    return std::nullopt;
}

// viewBox="minx miny w h" -> w, h.
std::optional<Vec2> parseViewBoxSize(const std::string* text) {
    if (!text) return std::nullopt;
    std::string s = *text;
    for (char& c : s)
        if (c == ',') c = ' ';
    float v[4];
    const char* p = s.c_str();
    for (float& x : v) {
        char* rest = nullptr;
        x = std::strtof(p, &rest);
        if (rest == p) return std::nullopt;
        p = rest;
    }
    if (!(v[2] > 0) || !(v[3] > 0)) return std::nullopt;
    return Vec2{v[2], v[3]};
}

// Canvas-unit size from the root's width / height, or its viewBox.
std::optional<Vec2> nativeSize(const RootTag& tag) {
    auto w = parseLength(tag.find("width"));
    auto h = parseLength(tag.find("height"));
    auto box = parseViewBoxSize(tag.find("viewBox"));
    if (w && h) return Vec2{*w, *h};
    if (box) {
        if (w) return Vec2{*w, *w * box->y / box->x};
        if (h) return Vec2{*h * box->x / box->y, *h};
        return *box;
    }
    return std::nullopt;
}

// The elements nest and close: every start tag has its end tag, in order, and nothing but
// comments, processing instructions and a doctype lies outside the root. What the
// rasteriser needs of the text, found without rasterising it.
bool wellFormed(const std::string& svg) {
    std::vector<std::string> open;
    bool rootSeen = false;
    size_t i = 0;
    auto skipPast = [&](const char* end) {
        size_t at = svg.find(end, i);
        if (at == std::string::npos) return false;
        i = at + std::strlen(end);
        return true;
    };
    while ((i = svg.find('<', i)) != std::string::npos) {
        if (svg.compare(i, 4, "<!--") == 0) {
            if (!skipPast("-->")) return false;
        } else if (svg.compare(i, 9, "<![CDATA[") == 0) {
            if (open.empty() || !skipPast("]]>")) return false;
        } else if (svg.compare(i, 2, "<?") == 0) {
            if (!skipPast("?>")) return false;
        } else if (svg.compare(i, 2, "<!") == 0) {
            if (!open.empty() || rootSeen || !skipPast(">")) return false;  // a doctype, before the root
        } else {
            bool closing = i + 1 < svg.size() && svg[i + 1] == '/';
            size_t nameStart = i + (closing ? 2 : 1), j = nameStart;
            while (j < svg.size() && (std::isalnum((unsigned char)svg[j]) || svg[j] == ':' || svg[j] == '-' ||
                                      svg[j] == '_' || svg[j] == '.'))
                ++j;
            if (j == nameStart) return false;
            std::string name = svg.substr(nameStart, j - nameStart);
            // The tag's end, past quoted attribute values (which may hold '>').
            char quote = 0;
            for (; j < svg.size(); ++j) {
                if (quote) {
                    if (svg[j] == quote) quote = 0;
                } else if (svg[j] == '"' || svg[j] == '\'') {
                    quote = svg[j];
                } else if (svg[j] == '>' || svg[j] == '<') {
                    break;
                }
            }
            if (j >= svg.size() || svg[j] != '>') return false;
            bool selfClosing = !closing && svg[j - 1] == '/';
            if (closing) {
                if (open.empty() || open.back() != name) return false;
                open.pop_back();
            } else if (!selfClosing) {
                if (open.empty() && rootSeen) return false;  // a second root
                open.push_back(std::move(name));
            }
            if (!closing) rootSeen = true;
            i = j + 1;
        }
    }
    return rootSeen && open.empty();
}

bool validSvg(const std::string& svg, Vec2& size) {
    RootTag tag;
    if (!parseRoot(svg, tag)) return false;
    if (!tag.selfClosing && svg.find("</svg>", tag.end) == std::string::npos) return false;
    auto s = nativeSize(tag);
    if (!s || !(s->x > 0) || !(s->y > 0)) return false;
    if (!wellFormed(svg)) return false;
    size = *s;
    return true;
}

// Rewrites the root so that the picture fills exactly w x h, stretched if need be.
std::string stretchedTo(const std::string& svg, const RootTag& tag, Vec2 native, int w, int h) {
    std::string out = svg.substr(0, tag.begin) + "<svg";
    for (auto& a : tag.attrs) {
        if (a.name == "width" || a.name == "height" || a.name == "preserveAspectRatio") continue;
        out += " " + a.name + "=\"" + a.value + "\"";
    }
    if (!tag.find("viewBox"))
        out += " viewBox=\"0 0 " + std::to_string(native.x) + " " + std::to_string(native.y) + "\"";
    out += " width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\" preserveAspectRatio=\"none\"";
    out += tag.selfClosing ? "/>" : ">";
    out += svg.substr(tag.end);
    return out;
}

// Every pixel's alpha is 255 (the fourth byte in memory, in ARGB8888 as in ABGR8888).
bool allOpaque(const void* pixels, int w, int h, int pitch) {
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(pixels) + size_t(y) * pitch;
        for (int x = 0; x < w; ++x)
            if (row[x * 4 + 3] != 255) return false;
    }
    return true;
}

// SDL_image's surface as sprite pixels: ABGR8888 (what it makes) has its red and blue bytes
// swapped where they lie; any other format is converted into a new surface.
sdl::Raster asSpritePixels(SDL_Surface* s, bool markOpaque, bool findPart) {
    if (s->format->format == SDL_PIXELFORMAT_ABGR8888) {
        for (int y = 0; y < s->h; ++y) {
            uint8_t* p = static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch;
            for (int x = 0; x < s->w; ++x, p += 4) std::swap(p[0], p[2]);
        }
    } else if (s->format->format != kSpriteFormat) {
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, kSpriteFormat, 0);
        SDL_FreeSurface(s);
        if (!c) return {};
        s = c;
    }
    bool opaque = markOpaque && allOpaque(s->pixels, s->w, s->h, s->pitch);
    sdl::Raster raster(s, s->pixels, s->w, s->h, s->pitch, opaque);
    if (findPart) raster.findPart();
    return raster;
}

sdl::Raster rasteriseChecked(const std::string& svg, int w, int h, bool markOpaque, bool findPart) {
    if (w <= 0 || h <= 0 || svg.empty()) return {};
    RootTag tag;
    if (!parseRoot(svg, tag)) return {};
    auto native = nativeSize(tag);
    if (!native) return {};
    std::string text = stretchedTo(svg, tag, *native, w, h);
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
    if (!rw) return {};
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!s) return {};
    return asSpritePixels(s, markOpaque, findPart);
}

// ---------------------------------------------------------------- rasters kept on disk

constexpr int kMaxCachedSide = 8192;
constexpr size_t kMaxCacheBytes = size_t(96) << 20;  // the menu at 1920x1080 keeps about 11 MiB
constexpr size_t kRasterBandBytes = size_t(256) << 10;  // a kept raster is read and checked so much at a time

// A 64-bit hash, eight bytes a step: fast enough to check a full-screen raster as it is
// read. Not for keeping anyone out; for telling a damaged or foreign file from ours. Fed in
// pieces of any sizes, it gives what the whole in one piece gives (a row of an odd number of
// pixels ends inside an eight-byte step).
class Hasher {
public:
    Hasher(uint64_t seed, size_t totalBytes) : mH(seed ^ (totalBytes * kMul)) {}
    void add(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        if (mHeld > 0) {
            size_t take = std::min(n, 8 - mHeld);
            std::memcpy(mHeldBytes + mHeld, p, take);
            mHeld += take, p += take, n -= take;
            if (mHeld < 8) return;
            mH = mixed(mH, word(mHeldBytes));
            mHeld = 0;
        }
        size_t i = 0;
        for (; i + 8 <= n; i += 8) mH = mixed(mH, word(p + i));
        std::memcpy(mHeldBytes, p + i, n - i);
        mHeld = n - i;
    }
    uint64_t result() const {
        uint64_t h = mH;
        if (mHeld > 0) {  // the last, short step, padded with zeros
            unsigned char tail[8] = {};
            std::memcpy(tail, mHeldBytes, mHeld);
            h = mixed(h, word(tail));
        }
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ull;
        return h ^ (h >> 29);
    }

private:
    static constexpr uint64_t kMul = 0x9e3779b97f4a7c15ull;
    static uint64_t word(const unsigned char* p) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        return w;
    }
    static uint64_t mixed(uint64_t h, uint64_t w) {
        h ^= w * 0xff51afd7ed558ccdull;
        return ((h << 29) | (h >> 35)) * kMul;
    }
    uint64_t mH;
    unsigned char mHeldBytes[8] = {};
    size_t mHeld = 0;
};

uint64_t hash64(const void* data, size_t n, uint64_t seed) {
    Hasher h(seed, n);
    h.add(data, n);
    return h.result();
}

// One raster in the cache directory, named by the hash of the SVG text and the raster
// size after the cache's own prefix: "zestoria-sprite3-<hash>-<w>x<h>.argb". The file holds a
// header (what it was made from, the part of the raster kept, and the pixels' own hash) and
// the pixels of that part, in kSpriteFormat. Anything that does not match in every field is
// not used, and is made again and written over. Files of the earlier formats are the cache's
// too (trimmed as it is bounded), never read.
class RasterFile {
public:
    RasterFile(const std::string& svg, int w, int h) {
        mWant.w = uint32_t(w);
        mWant.h = uint32_t(h);
        mWant.svgBytes = svg.size();
        mWant.svgHash = hash64(svg.data(), svg.size(), 0x5356475f72617374ull);
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", (unsigned long long)mWant.svgHash);
        mName = kName + std::string(hex) + "-" + std::to_string(w) + "x" + std::to_string(h) + ".argb";
    }

    // Names only the cache makes: its rasters and their temporary files. The cache directory
    // may be a folder of the player's (--cache-dir): nothing else in it is the cache's.
    static bool ours(const std::string& name) {
        const size_t n = std::strlen(kPrefix);
        return name.rfind(kPrefix, 0) == 0 && name.size() > n + 1 && std::isdigit((unsigned char)name[n]) &&
               name[n + 1] == '-';
    }

    // The kept raster as a texture of r, uploaded a band of rows at a time as it is read (no
    // full-size copy in memory) and thrown away unless every byte matches.
    SDL_Texture* load(SDL_Renderer* r, const std::string& dir, bool& opaque, sdl::TexturePart& part) const {
        platform::FileReader in(dir + "/" + mName);
        Header got;
        if (!in.read(&got, sizeof got) || !matches(got)) return nullptr;
        const sdl::TexturePart kept = partOf(got);
        const size_t rowBytes = size_t(kept.textureW()) * 4, bytes = kept.bytes();
        if (in.size() != sizeof got + bytes) return nullptr;
        SDL_Texture* t = SDL_CreateTexture(r, kSpriteFormat, SDL_TEXTUREACCESS_STATIC, kept.textureW(), kept.h);
        if (!t) return nullptr;
        const int bandRows = int(std::max<size_t>(1, kRasterBandBytes / rowBytes));
        std::vector<unsigned char> band(size_t(std::min(bandRows, kept.h)) * rowBytes);
        Hasher hash(got.svgHash, bytes);
        bool ok = true;
        for (int y = 0; ok && y < kept.h; y += bandRows) {
            int rows = std::min(bandRows, kept.h - y);
            SDL_Rect at{0, y, kept.textureW(), rows};
            ok = in.read(band.data(), size_t(rows) * rowBytes) &&
                 SDL_UpdateTexture(t, &at, band.data(), int(rowBytes)) == 0;
            hash.add(band.data(), size_t(rows) * rowBytes);
        }
        if (!ok || hash.result() != got.pixelHash) {
            SDL_DestroyTexture(t);
            return nullptr;
        }
        opaque = got.opaque == 1;
        part = kept;
        return t;
    }

    // The kept part left in its file, to be read from there as it is drawn, once every byte
    // is found to match.
    std::unique_ptr<sdl::KeptRaster> open(const std::string& dir) const {
        const std::string file = dir + "/" + mName;
        platform::FileReader in(file);
        Header got;
        if (!in.read(&got, sizeof got) || !matches(got)) return nullptr;
        const sdl::TexturePart kept = partOf(got);
        const size_t rowBytes = size_t(kept.textureW()) * 4, bytes = kept.bytes();
        if (in.size() != sizeof got + bytes) return nullptr;
        auto raster = std::make_unique<sdl::KeptRaster>(file, sizeof got, kept, got.opaque == 1);
        const int bandRows = int(std::max<size_t>(1, kRasterBandBytes / rowBytes));
        std::vector<unsigned char> band(size_t(std::min(bandRows, kept.h)) * rowBytes);
        Hasher hash(got.svgHash, bytes);
        for (int y = 0; y < kept.h; y += bandRows) {
            int rows = std::min(bandRows, kept.h - y);
            if (!raster->readRows(y, rows, band.data(), int(rowBytes))) return nullptr;
            hash.add(band.data(), size_t(rows) * rowBytes);
        }
        if (hash.result() != got.pixelHash) return nullptr;
        return raster;
    }

    // The kept part read into memory, thrown away unless every byte matches; for a thread
    // that has no renderer to upload to.
    sdl::Raster read(const std::string& dir) const {
        platform::FileReader in(dir + "/" + mName);
        Header got;
        if (!in.read(&got, sizeof got) || !matches(got)) return {};
        const sdl::TexturePart kept = partOf(got);
        const size_t bytes = kept.bytes();
        if (in.size() != sizeof got + bytes) return {};
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kept.textureW(), kept.h, 32, kSpriteFormat);
        if (!s) return {};
        sdl::Raster r = sdl::Raster::partOnly(s, int(mWant.w), int(mWant.h), kept, got.opaque == 1);
        if (size_t(s->pitch) != size_t(kept.textureW()) * 4 || !in.read(s->pixels, bytes) ||
            hash64(s->pixels, bytes, got.svgHash) != got.pixelHash)
            return {};
        return r;
    }

    // Writes the part of the raster its texture holds, row by row.
    bool save(const std::string& dir, const sdl::Raster& s) const {
        const sdl::TexturePart& p = s.part();
        Header h = mWant;
        h.opaque = s.opaque();
        h.partX = uint32_t(p.x), h.partY = uint32_t(p.y), h.partW = uint32_t(p.w), h.partH = uint32_t(p.h);
        h.rows = p.rows;
        const size_t rowBytes = size_t(p.textureW()) * 4;
        std::vector<platform::FilePart> parts{{&h, sizeof h}};
        Hasher hash(h.svgHash, p.bytes());
        for (int y = 0; y < p.h; ++y) {
            const auto* row = static_cast<const unsigned char*>(s.partPixels()) + size_t(y) * s.pitch();
            parts.push_back({row, rowBytes});
            hash.add(row, rowBytes);
        }
        h.pixelHash = hash.result();
        return platform::writeCacheFile(dir + "/" + mName, parts);
    }

private:
    static constexpr const char* kPrefix = "zestoria-sprite";  // then the format's number, as in kMagic
    static constexpr const char* kName = "zestoria-sprite3-";
    static constexpr char kMagic[8] = {'Z', 'S', 'P', 'R', 'I', 'T', 'E', '3'};
    struct Header {
        char magic[8] = {'Z', 'S', 'P', 'R', 'I', 'T', 'E', '3'};
        uint32_t w = 0, h = 0;
        uint64_t svgBytes = 0, svgHash = 0, pixelHash = 0;
        uint32_t opaque = 0, rows = 0;
        uint32_t partX = 0, partY = 0, partW = 0, partH = 0;  // the part held (TexturePart)
    };
    // Every field of the header is what this raster's should be (the pixels' hash aside),
    // and the part lies within the raster.
    bool matches(const Header& g) const {
        if (std::memcmp(g.magic, kMagic, sizeof g.magic) != 0 || g.w != mWant.w || g.h != mWant.h ||
            g.svgBytes != mWant.svgBytes || g.svgHash != mWant.svgHash || g.opaque > 1 || g.rows > 1)
            return false;
        if (g.partW == 0 || g.partH == 0 || g.partX > g.w || g.partY > g.h || g.partW > g.w - g.partX ||
            g.partH > g.h - g.partY)
            return false;
        return !g.rows || (g.partX == 0 && g.partY == 0 && g.partW == g.w && g.partH == g.h);
    }
    static sdl::TexturePart partOf(const Header& g) {
        return {int(g.partX), int(g.partY), int(g.partW), int(g.partH), g.rows == 1};
    }
    Header mWant;
    std::string mName;
};

// ---------------------------------------------------------------- emoji

TTF_Font* emojiFont() {
    static TTF_Font* font = [] {
        TTF_Font* f = nullptr;
        if (!sdl::ensureTtf()) return f;
        for (auto& file : platform::emojiFontSearchList())
            if ((f = TTF_OpenFont(file.c_str(), kEmojiStrikePt))) break;
        return f;
    }();
    return font;
}

std::vector<uint32_t> codepoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return {};
        uint32_t cp = n == 1 ? c : c & (0x7f >> n);
        for (int k = 1; k < n; ++k) {
            unsigned char cc = s[i + k];
            if ((cc >> 6) != 2) return {};
            cp = (cp << 6) | (cc & 0x3f);
        }
        out.push_back(cp);
        i += n;
    }
    return out;
}

// Every code point of the sequence is in the font (joiners and presentation selectors are
// shaping controls, not glyphs of their own).
bool fontHas(TTF_Font* font, const std::string& emoji) {
    auto cps = codepoints(emoji);
    if (cps.empty()) return false;
    for (uint32_t cp : cps) {
        if (cp == 0x200D || cp == 0xFE0E || cp == 0xFE0F) continue;
        if (!TTF_GlyphIsProvided32(font, cp)) return false;
    }
    return true;
}

// ---------------------------------------------------------------- catalogue

Entry lookUp(const std::string& path) {
    Entry e;
    if (path.empty()) {
        e.info.error = "sprite '': empty path";
        return e;
    }
    if (isEmoji(path)) {
        std::string glyph = path.substr(std::string(kEmojiPrefix).size());
        TTF_Font* font = emojiFont();
        if (!font) {
            std::string looked;
            for (auto& f : platform::emojiFontSearchList()) looked += (looked.empty() ? "" : ", ") + f;
            e.info.error = "sprite '" + path + "': no colour emoji font (looked for " + looked + ")";
        } else if (!fontHas(font, glyph)) {
            e.info.error = "sprite '" + path + "': the emoji font has no glyph for it";
        } else {
            e.info.exists = true;
            e.info.nativeSize = {kEmojiNativeSize, kEmojiNativeSize};
        }
        return e;
    }
    std::string rel = path;
    if (rel.size() < 4 || rel.compare(rel.size() - 4, 4, ".svg") != 0) rel += ".svg";
    std::string root = platform::assetRoot();
    std::string shown = root.empty() ? rel : root + "/" + rel;
    std::string problem;
    auto data = platform::readAsset(rel, kMaxSvgBytes, &problem);
    Vec2 size;
    if (!data) {
        e.info.error = "sprite '" + path + "': " + shown + " " + problem;
    } else if (!validSvg(*data, size)) {
        e.info.error = "sprite '" + path + "': " + shown + " is not valid SVG";
    } else {
        e.info.exists = true;
        e.info.nativeSize = size;
        e.svg = std::make_shared<const std::string>(std::move(*data));
    }
    return e;
}

// Caller holds the catalogue's lock.
const Entry& entryFor(Catalogue& c, const std::string& path) {
    if (c.namedSet.insert(path).second) c.named.push_back(path);
    std::string key = (isEmoji(path) ? std::string() : platform::assetRoot()) + '\n' + path;
    auto it = c.entries.find(key);
    if (it == c.entries.end()) it = c.entries.emplace(key, lookUp(path)).first;
    return it->second;
}

}  // namespace

SpriteInfo spriteInfo(const std::string& path) {
    auto& c = catalogue();
    std::lock_guard lock(c.mutex);
    return entryFor(c, path).info;
}

const std::vector<std::string>& namedSprites() { return catalogue().named; }

void clearSpriteLog() {
    auto& c = catalogue();
    std::lock_guard lock(c.mutex);
    c.named.clear();
    c.namedSet.clear();
}

namespace sdl {

bool ensureTtf() {
    static bool ok = TTF_WasInit() > 0 || TTF_Init() == 0;
    return ok;
}

Raster::~Raster() { SDL_FreeSurface(mMemory); }

Raster& Raster::operator=(Raster&& o) noexcept {
    if (this != &o) {
        SDL_FreeSurface(mMemory);
        mMemory = std::exchange(o.mMemory, nullptr);
        mPixels = std::exchange(o.mPixels, nullptr);
        mPartPixels = std::exchange(o.mPartPixels, nullptr);
        mW = o.mW, mH = o.mH, mPitch = o.mPitch, mOpaque = o.mOpaque, mPart = o.mPart;
    }
    return *this;
}

Raster Raster::partOnly(SDL_Surface* memory, int w, int h, const TexturePart& part, bool opaque) {
    Raster r(memory, nullptr, w, h, memory->pitch, opaque);
    r.mPart = part;
    r.mPartPixels = memory->pixels;
    return r;
}

void Raster::keepOnlyPart() {
    if (!mPixels || whole()) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, mPart.textureW(), mPart.h, 32, kSpriteFormat);
    if (!s) return;
    for (int y = 0; y < mPart.h; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch,
                    static_cast<const uint8_t*>(mPartPixels) + size_t(y) * mPitch, size_t(mPart.textureW()) * 4);
    *this = partOnly(s, mW, mH, mPart, mOpaque);
}

void Raster::findPart() {
    mPart = {0, 0, mW, mH};
    mPartPixels = mPixels;
    if (!mPixels || size_t(mW) * mH * 4 < kPartMinBytes) return;
    auto row = [&](int y) { return static_cast<const uint32_t*>(static_cast<const void*>(
                                static_cast<const uint8_t*>(mPixels) + size_t(y) * mPitch)); };
    if (mOpaque) {  // a sky in bands or a vertical gradient: one pixel a row holds it all
        for (int y = 0; y < mH; ++y)
            if (std::any_of(row(y), row(y) + mW, [first = row(y)[0]](uint32_t p) { return p != first; })) return;
        mPart.rows = true;
        return;
    }
    int x0 = mW, y0 = mH, x1 = -1, y1 = -1;  // the visible pixels' box
    for (int y = 0; y < mH; ++y) {
        const uint32_t* p = row(y);
        int first = 0, last = mW - 1;
        while (first < mW && (p[first] >> 24) == 0) ++first;  // alpha, the top byte of ARGB8888
        if (first == mW) continue;
        while ((p[last] >> 24) == 0) --last;
        x0 = std::min(x0, first), x1 = std::max(x1, last);
        y0 = std::min(y0, y), y1 = y;
    }
    if (x1 < 0) x0 = y0 = 0, x1 = y1 = 0;  // nothing shows: one clear pixel stands for it
    x0 = std::max(0, x0 - kPartMargin), y0 = std::max(0, y0 - kPartMargin);
    x1 = std::min(mW - 1, x1 + kPartMargin), y1 = std::min(mH - 1, y1 + kPartMargin);
    TexturePart box{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    if (box.bytes() * 8 > size_t(mW) * mH * 4 * 7) return;
    mPart = box;
    mPartPixels = static_cast<uint8_t*>(mPixels) + size_t(box.y) * mPitch + size_t(box.x) * 4;
}

SDL_Texture* Raster::upload(SDL_Renderer* r) const {
    if (!mMemory) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(r, kSpriteFormat, SDL_TEXTUREACCESS_STATIC, mPart.textureW(), mPart.h);
    if (!t) return nullptr;
    if (SDL_UpdateTexture(t, nullptr, mPartPixels, mPitch) != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, mOpaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

Raster svgRaster(const std::string& svg, int w, int h) { return rasteriseChecked(svg, w, h, false, false); }

Raster rasteriseSvg(const std::string& svg, int w, int h) {
    Raster s = svgRaster(svg, w, h);
    if (s) ++rasterCounters().rasterised;
    return s;
}

RasterCounters& rasterCounters() {
    static RasterCounters c;
    return c;
}

namespace {
std::shared_ptr<const std::string> svgOf(const std::string& path) {
    auto& c = catalogue();
    std::lock_guard lock(c.mutex);
    const Entry& e = entryFor(c, path);
    return e.info.exists && !isEmoji(path) ? e.svg : nullptr;
}
bool cacheable(int w, int h) { return w > 0 && h > 0 && w <= kMaxCachedSide && h <= kMaxCachedSide; }
}  // namespace

SDL_Texture* loadKeptSprite(SDL_Renderer* r, const std::string& path, int w, int h, bool& opaque, TexturePart& part) {
    const std::string dir = platform::cacheDir();
    if (dir.empty() || !cacheable(w, h)) return nullptr;
    auto svg = svgOf(path);
    if (!svg) return nullptr;
    SDL_Texture* t = RasterFile(*svg, w, h).load(r, dir, opaque, part);
    if (t) ++rasterCounters().fromDisk;
    return t;
}

std::unique_ptr<KeptRaster> openKeptSvg(const std::string& svg, int w, int h) {
    const std::string dir = platform::cacheDir();
    if (dir.empty() || !cacheable(w, h)) return nullptr;
    return RasterFile(svg, w, h).open(dir);
}

std::unique_ptr<KeptRaster> openKeptSprite(const std::string& path, int w, int h) {
    auto svg = svgOf(path);
    return svg ? openKeptSvg(*svg, w, h) : nullptr;
}

KeptRaster::KeptRaster(const std::string& file, size_t offset, const TexturePart& part, bool opaque)
    : mFile(file), mOffset(offset), mPart(part), mOpaque(opaque) {}

bool KeptRaster::readRows(int y, int n, void* into, int pitch) const {
    const size_t rowBytes = size_t(mPart.textureW()) * 4;
    if (y < 0 || n < 0 || y + n > mPart.h || size_t(pitch) < rowBytes) return false;
    if (size_t(pitch) == rowBytes) return mFile.readAt(into, rowBytes * size_t(n), mOffset + rowBytes * size_t(y));
    for (int i = 0; i < n; ++i)
        if (!mFile.readAt(static_cast<unsigned char*>(into) + size_t(i) * size_t(pitch), rowBytes,
                          mOffset + rowBytes * size_t(y + i)))
            return false;
    return true;
}

SDL_Texture* KeptRaster::upload(SDL_Renderer* r) const {
    SDL_Texture* t = SDL_CreateTexture(r, kSpriteFormat, SDL_TEXTUREACCESS_STATIC, mPart.textureW(), mPart.h);
    if (!t) return nullptr;
    const size_t rowBytes = size_t(mPart.textureW()) * 4;
    const int bandRows = int(std::max<size_t>(1, kRasterBandBytes / rowBytes));
    std::vector<unsigned char> band(size_t(std::min(bandRows, mPart.h)) * rowBytes);
    for (int y = 0; y < mPart.h; y += bandRows) {
        int rows = std::min(bandRows, mPart.h - y);
        SDL_Rect at{0, y, mPart.textureW(), rows};
        if (!readRows(y, rows, band.data(), int(rowBytes)) || SDL_UpdateTexture(t, &at, band.data(), int(rowBytes)) != 0) {
            SDL_DestroyTexture(t);
            return nullptr;
        }
    }
    SDL_SetTextureBlendMode(t, mOpaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

namespace {
// The cache directory is bounded once a run, before the first raster it adds (sizes come and
// go with the window's): the oldest of its own files go first, and no other file is touched.
void trimCacheOnce(const std::string& dir) {
    static std::mutex m;
    static std::string trimmed;
    std::lock_guard lock(m);
    if (trimmed != dir) platform::trimDir(dir, kMaxCacheBytes, RasterFile::ours);
    trimmed = dir;
}
// Safe beside itself on other threads: the catalogue locks, the rest is the call's own.
// kept: whether it was written to the cache directory.
Raster makeSprite(const std::string& path, int w, int h, bool whole, const std::string& dir, bool* kept = nullptr) {
    auto svg = svgOf(path);
    if (!svg) return {};
    Raster s = rasteriseChecked(*svg, w, h, true, !whole);
    bool saved = s && !dir.empty() && cacheable(w, h) && RasterFile(*svg, w, h).save(dir, s);
    if (kept) *kept = saved;
    return s;
}
}  // namespace

bool keepSvgRaster(const std::string& svg, const Raster& s) {
    const std::string dir = platform::cacheDir();
    if (dir.empty() || !s || !cacheable(s.w(), s.h())) return false;
    trimCacheOnce(dir);
    return RasterFile(svg, s.w(), s.h()).save(dir, s);
}

Raster rasteriseSprite(const std::string& path, int w, int h, bool whole) {
    const std::string dir = platform::cacheDir();
    if (!dir.empty() && cacheable(w, h)) trimCacheOnce(dir);
    Raster s = makeSprite(path, w, h, whole, dir);
    if (s) ++rasterCounters().rasterised;
    return s;
}

Raster spriteRaster(const std::string& path, int w, int h, bool whole, bool& fromDisk) {
    const std::string dir = platform::cacheDir();
    fromDisk = false;
    Raster s;
    if (dir.empty() || !cacheable(w, h)) {
        s = makeSprite(path, w, h, whole, "");
    } else {
        if (auto svg = svgOf(path)) {
            Raster kept = RasterFile(*svg, w, h).read(dir);
            if (kept && (!whole || kept.whole())) {
                fromDisk = true;
                return kept;
            }
        }
        trimCacheOnce(dir);
        s = makeSprite(path, w, h, whole, dir);
    }
    s.keepOnlyPart();  // held until a renderer takes it: no more of it than its texture needs
    return s;
}

LargeRasterTurns::LargeRasterTurns(const std::vector<std::pair<int, int>>& sizes) {
    for (std::size_t i = 0; i < sizes.size(); ++i)
        if (size_t(sizes[i].first) * sizes[i].second * 4 >= kLargeRasterBytes) mOrder.push_back(i);
}

bool LargeRasterTurns::large(std::size_t i) const { return std::binary_search(mOrder.begin(), mOrder.end(), i); }

void LargeRasterTurns::enter(std::size_t i) {
    if (!large(i)) return;
    std::unique_lock lock(mMutex);
    mTurnTaken.wait(lock, [&] { return mOrder[mTurn] == i; });
}

void LargeRasterTurns::leave(std::size_t i) {
    if (!large(i)) return;
    std::lock_guard lock(mMutex);
    ++mTurn;
    mTurnTaken.notify_all();
}

void rasteriseSprites(const std::vector<SpriteSize>& wanted, const std::function<void(std::size_t, Raster&&, bool)>& take) {
    constexpr std::size_t kThreads = 4;
    const std::string dir = platform::cacheDir();
    if (!dir.empty() && std::any_of(wanted.begin(), wanted.end(), [](auto& s) { return cacheable(s.w, s.h); }))
        trimCacheOnce(dir);
    // A large raster written to the cache directory is freed there and then, and read back a
    // band at a time as it is uploaded: never held beside its own texture.
    std::vector<std::pair<int, int>> sizes;
    for (const SpriteSize& s : wanted) sizes.push_back({s.w, s.h});
    LargeRasterTurns turns(sizes);
    auto large = [&](std::size_t i) { return size_t(wanted[i].w) * wanted[i].h * 4 >= kLargeRasterBytes; };
    auto releaseLarge = [&](std::size_t i) { turns.leave(i); };
    std::vector<Raster> made(wanted.size());
    std::vector<char> kept(wanted.size(), 0), counted(wanted.size(), 0), released(wanted.size(), 0);
    runInParallel(
        wanted.size(), kThreads,
        [&](std::size_t i) {
            turns.enter(i);
            bool saved = false;
            made[i] = makeSprite(*wanted[i].path, wanted[i].w, wanted[i].h, wanted[i].whole, dir, &saved);
            counted[i] = bool(made[i]);
            if (!made[i] || (saved && large(i))) {
                kept[i] = saved;
                made[i] = Raster();
                released[i] = 1;
                releaseLarge(i);
            }
        },
        [&](std::size_t i) {
            if (counted[i]) ++rasterCounters().rasterised;
            take(i, std::move(made[i]), kept[i]);
            made[i] = Raster();
            if (!released[i]) releaseLarge(i);
        });
}

Raster renderEmoji(const std::string& emoji) {
    TTF_Font* font = emojiFont();
    if (!font || !fontHas(font, emoji)) return {};
    SDL_Surface* glyph = TTF_RenderUTF8_Blended(font, emoji.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyph) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyph, kSpriteFormat, 0);
    SDL_FreeSurface(glyph);
    if (!rgba) return {};
    // Crop to the inked pixels with a clear border round them, then centre them on a square:
    // drawn scaled, ink that meets the raster's edge ends in a hard straight line.
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    for (int y = 0; y < rgba->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[x * 4 + 3]) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    }
    if (x1 < 0) {
        SDL_FreeSurface(rgba);
        return {};
    }
    // The border is the glyph's own clear pixels, never added: ink the font cut off at its
    // line still meets the edge.
    constexpr int kBorder = 2;  // pixels
    x0 = std::max(0, x0 - kBorder), y0 = std::max(0, y0 - kBorder);
    x1 = std::min(rgba->w - 1, x1 + kBorder), y1 = std::min(rgba->h - 1, y1 + kBorder);
    int w = x1 - x0 + 1, h = y1 - y0 + 1, side = std::max(w, h);
    SDL_Surface* square = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, kSpriteFormat);
    if (square) {
        SDL_FillRect(square, nullptr, 0);
        SDL_SetSurfaceBlendMode(rgba, SDL_BLENDMODE_NONE);
        SDL_Rect src{x0, y0, w, h}, dst{(side - w) / 2, (side - h) / 2, w, h};
        SDL_BlitSurface(rgba, &src, square, &dst);
    }
    SDL_FreeSurface(rgba);
    if (!square) return {};
    return Raster(square, square->pixels, side, side, square->pitch, false);
}

}  // namespace sdl
}  // namespace eng
