// zestoria_floor: the least an SDL2 program can do to show a frame, the floor the game's
// start-up and memory are held against (bench/run.sh). It opens a window the way the game
// does (same flags, same renderer choice, the game's default size unless told otherwise),
// clears it to the game's sky colour, presents one frame, prints when (as `zestoria
// --report-start` does) and exits.
//
//   zestoria_floor              the game's default window size (80% of the display, 16:9)
//   zestoria_floor 1280x720     that size
//   zestoria_floor --headless   no window: SDL's software renderer on a 1920x1080 surface
//   zestoria_floor WxH --idle S after its frame, S seconds of a window loop that shows a
//                               still picture: events polled, 60 wake-ups a second, nothing
//                               drawn (the least a still scene can cost)
//
// This is the one program outside engine/backend/ that includes SDL: it must stay free of
// the engine, or it would not be a floor.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

constexpr float kScreenShare = 0.8f;

// The same default the game's window backend computes.
void defaultSize(int& w, int& h) {
    SDL_Rect usable{0, 0, 1600, 900};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 1600, 900};
    float fw = usable.w * kScreenShare, fh = fw * 9 / 16;
    if (fh > usable.h * kScreenShare) {
        fh = usable.h * kScreenShare;
        fw = fh * 16 / 9;
    }
    w = std::max(int(fw), 320);
    h = std::max(int(fh), 180);
}

long long nowNs() {
    return (long long)std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Presents one frame and says when, the way `zestoria --report-start` does.
void clear(SDL_Renderer* r, long long mainNs) {
    SDL_SetRenderDrawColor(r, 0x87, 0xc9, 0xe8, 0xff);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    std::printf("first-frame main=%lld presented=%lld\n", mainNs, nowNs());
    std::fflush(stdout);
}

int headless(long long mainNs) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!r) {
        std::fprintf(stderr, "zestoria_floor: %s\n", SDL_GetError());
        return 1;
    }
    clear(r, mainNs);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const long long mainNs = nowNs();
    if (argc > 1 && std::strcmp(argv[1], "--headless") == 0) return headless(mainNs);
    int w = 0, h = 0;
    double idleSeconds = 0;
    bool bad = argc > 1 && (std::sscanf(argv[1], "%dx%d", &w, &h) != 2 || w < 64 || h < 36);
    if (argc > 2) bad = bad || argc != 4 || std::strcmp(argv[2], "--idle") != 0 || std::sscanf(argv[3], "%lf", &idleSeconds) != 1;
    if (bad) {
        std::fprintf(stderr, "usage: zestoria_floor [WxH [--idle SECONDS] | --headless]\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "zestoria_floor: %s\n", SDL_GetError());
        return 1;
    }
    if (w == 0) defaultSize(w, h);
    SDL_Window* window = SDL_CreateWindow("Zestoria floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = nullptr;
    if (window) {
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        std::fprintf(stderr, "zestoria_floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {}
    clear(r, mainNs);
    auto due = std::chrono::steady_clock::now();
    for (auto end = due + std::chrono::duration<double>(idleSeconds); due < end;) {
        due += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(due);
        while (SDL_PollEvent(&e)) {}
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
