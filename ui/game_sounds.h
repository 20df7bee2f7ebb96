// The game's own interface sounds and music, synthesised on first use and kept for the
// run (each call after the first returns the same clip). The global audio player holds
// them in its clip list: 0 click, 1 number, 2 coins, 3 pass.
#pragma once
#include <array>
#include <future>

#include "engine/audio.h"

namespace sounds {

// The four effects, in that order, made on a worker thread from the first call on (about
// 7 ms of synthesis the first frame need not wait for; after it, where there are no threads).
using Effects = std::array<eng::ClipPtr, 4>;
std::shared_future<Effects> effectsLater();

eng::ClipPtr click();   // "click": soft tap of a button, about 45 ms
eng::ClipPtr number();  // "number": two quick rising tones, about 0.15 s
eng::ClipPtr coins();   // "coins": bright sparkly arpeggio, about 0.4 s
eng::ClipPtr pass();    // "pass": cheerful rising jingle for a solved level, about 1.2 s
// "music": calm looping tune of about 11 s (4 bars at 84 beats a minute), seamless at the
// loop point and mixed well below the effects (peak about -9 dBFS).
eng::ClipPtr music();
// The same music, made on a worker thread from the first call on, so that the game's first
// frame does not wait for it (it takes about a tenth of a second).
std::shared_future<eng::ClipPtr> musicLater();

}  // namespace sounds
