// The devices both backends are made of, built over SDL in engine/backend/sdl2/: the
// sound device and SDL's software renderer. The headless backend reaches SDL only
// through this header, which pulls in no SDL header itself.
#pragma once
#include <memory>

#include "engine/audio.h"
#include "engine/render.h"

namespace eng {

// The sound device over SDL's audio output (engine/backend/sdl2/audio_mixer.h): mono 16-bit
// at 44100 Hz on the driver SDL picks (the SDL_AUDIODRIVER environment variable chooses one;
// tests use "dummy"), opened at the first clip played. When no output can be opened then,
// it logs "No audio device; the game plays silently." once and plays nothing.
std::unique_ptr<AudioDevice> openMixerAudio();
// The same on SDL's dummy audio driver, whatever SDL_AUDIODRIVER says: sound that is mixed
// but goes to no sound card.
std::unique_ptr<AudioDevice> openDummyMixerAudio();

// An SdlRenderer drawing with SDL's software renderer on a width x height surface of its
// own (bit-identical pictures from run to run). Null, after one log line, when SDL cannot
// make one.
std::unique_ptr<Renderer> makeSoftwareRenderer(int width, int height);

}  // namespace eng
