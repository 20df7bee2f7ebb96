// SDL_image and SDL_ttf opened at their first use instead of linked, where the build says so
// (ZESTORIA_OPEN_SDL_LIBS: the desktop build on Linux). The few functions of theirs the game
// calls are defined here; each goes on to the library's own, and the library is opened at
// the first call of any of its functions. So the program starts without them and without
// the thirteen libraries they bring (image decoders, a text shaper, compressors: the game
// reads SVG and its own fonts), whose loading and symbol lookups came before main. The first use
// is on the worker that makes the first frame's pixels while the window opens
// (sdl::PreparedFrame), or at the first sprite or text drawn. When a library cannot be
// opened it is said once in the log and its functions fail as they do on bad input
// (no picture, no font), so the game draws what it can.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#if defined(ZESTORIA_OPEN_SDL_LIBS)
#include <mutex>
#include <string>

#include "engine/log.h"

namespace {

struct Library {
    const char* file;
    void* handle = nullptr;
    std::once_flag opened;
};
Library gImage{ZESTORIA_SDL_IMAGE_LIBRARY};
Library gTtf{ZESTORIA_SDL_TTF_LIBRARY};

// The library's own function of that name; null when the library or the function is not there.
template <class F>
F function(Library& lib, const char* name) {
    std::call_once(lib.opened, [&lib] {
        lib.handle = SDL_LoadObject(lib.file);
        if (!lib.handle) eng::logLine(std::string("sprites and text: could not open ") + lib.file + ": " + SDL_GetError());
    });
    return lib.handle ? reinterpret_cast<F>(SDL_LoadFunction(lib.handle, name)) : nullptr;
}

}  // namespace

// A function of the library, by its name, its result type, its parameters and arguments, and
// what it returns when the library is not there.
#define ZESTORIA_FORWARD(lib, result, name, params, args, failed)                   \
    extern "C" result SDLCALL name params {                                         \
        static const auto f = function<result(SDLCALL*) params>(lib, #name);        \
        return f ? f args : failed;                                                 \
    }
#define ZESTORIA_FORWARD_VOID(lib, name, params, args)                              \
    extern "C" void SDLCALL name params {                                           \
        static const auto f = function<void(SDLCALL*) params>(lib, #name);          \
        if (f) f args;                                                              \
    }

ZESTORIA_FORWARD(gImage, SDL_Surface*, IMG_LoadSizedSVG_RW, (SDL_RWops * src, int width, int height),
                 (src, width, height), nullptr)

ZESTORIA_FORWARD(gTtf, int, TTF_Init, (void), (), -1)
ZESTORIA_FORWARD(gTtf, int, TTF_WasInit, (void), (), 0)
ZESTORIA_FORWARD(gTtf, TTF_Font*, TTF_OpenFont, (const char* file, int ptsize), (file, ptsize), nullptr)
ZESTORIA_FORWARD_VOID(gTtf, TTF_CloseFont, (TTF_Font * font), (font))
ZESTORIA_FORWARD_VOID(gTtf, TTF_SetFontStyle, (TTF_Font * font, int style), (font, style))
ZESTORIA_FORWARD_VOID(gTtf, TTF_SetFontWrappedAlign, (TTF_Font * font, int align), (font, align))
ZESTORIA_FORWARD(gTtf, int, TTF_GlyphIsProvided32, (TTF_Font * font, Uint32 ch), (font, ch), 0)
ZESTORIA_FORWARD(gTtf, SDL_Surface*, TTF_RenderUTF8_Blended, (TTF_Font * font, const char* text, SDL_Color fg),
                 (font, text, fg), nullptr)
ZESTORIA_FORWARD(gTtf, SDL_Surface*, TTF_RenderUTF8_Blended_Wrapped,
                 (TTF_Font * font, const char* text, SDL_Color fg, Uint32 wrapLength), (font, text, fg, wrapLength),
                 nullptr)

#endif
