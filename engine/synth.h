// The synthesis kit: every sound of the game is built in code from these few pieces.
//
// A Sound is mono float samples at Clip::kSampleRate (kRate), nominally within -1..1;
// mixing may go past that, and toClip normalises before it turns the sound into a Clip.
// Times are seconds. Pitches are Hz, or MIDI note numbers (60 = C4, middle C; 69 = A4 =
// 440 Hz), which note("F#5") gives by name.
//
// A sound is made by playing notes on a Voice (a waveform, an envelope, a level), mixing
// the results at their times, filtering, and handing the mix to toClip:
//
//     namespace synth = eng::synth;
//     synth::Voice mallet{.wave = synth::Wave::Triangle, .env = {.decay = 0.3f}};
//     synth::Sound s = synth::play(mallet, {{0.0f, float(synth::note("C6")), 0.1f},
//                                           {0.1f, float(synth::note("G6")), 0.2f}});
//     eng::ClipPtr clip = synth::toClip(synth::lowPass(s, 5000), "tada");
//
// The ready-made recipes at the bottom cover the sounds levels ask for most (knocks, pops,
// whooshes, bells, dings, buzzes, splashes, hums); their building code is a good place to
// start a new one. Everything here is deterministic: the same call gives the same samples.
// Building is not free (a few ms per second of sound): build a clip once and keep it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio.h"

namespace eng::synth {

using Sound = std::vector<float>;

constexpr int kRate = Clip::kSampleRate;
// Default peak for toClip: about -2 dBFS, clear of clipping once converted.
constexpr float kPeak = 0.8f;

enum class Wave {
    Sine,
    Triangle,
    Square,  // with soft edges, see Voice::hardness
    Noise,   // white; pitch is ignored (shape it with lowPass / highPass)
};

// Level over the life of one note, 0..1. The note rises linearly to full over `attack`,
// falls exponentially towards `sustain` (to within 1% of the way after `decay`), stays
// there while held, and after release falls smoothly to silence over `release`. A held
// time shorter than the attack cuts the attack short. Percussive sounds use sustain 0 and
// hold the note about as long as the decay.
struct Envelope {
    float attack = 0.005f;   // seconds
    float decay = 0.2f;      // seconds; 0: straight to the sustain level
    float sustain = 0;       // level while held, 0..1
    float release = 0.05f;   // seconds
    // Level at t seconds after the start of a note held for `held` seconds.
    float level(float t, float held) const;
};

struct Voice {
    Wave wave = Wave::Sine;
    Envelope env;
    float gain = 1;
    // Square only: how sharp its edges are. 1 is nearly a sine, 3 (default) a mellow
    // square, 10 close to a hard one.
    float hardness = 3;
    // Noise only: seed of the noise. play() uses seed + index of the note.
    uint32_t seed = 1;
};

// ---- pitch
float midiHz(float midi);
// MIDI number of a note name: a letter A-G, any '#' or 'b', then the octave ("C4" = 60,
// "A4" = 69, "F#5", "Bb3", "C-1" = 0). Throws std::invalid_argument on anything else.
int note(std::string_view name);
inline float noteHz(std::string_view name) { return midiHz(float(note(name))); }

// ---- making sound
Sound silence(float seconds);
// One note of `hz` held `seconds`, then released: the sound lasts seconds + env.release.
// endHz > 0 glides from hz to endHz (evenly in pitch) over the held time, then stays there.
Sound tone(const Voice& v, float hz, float seconds, float endHz = 0);

struct Note {
    float at;        // start, seconds from the start of the sound
    float midi;      // pitch as a MIDI number (note("E5"), or 76 + 0.5f for a quarter tone)
    float seconds;   // held time; the release follows
    float gain = 1;
};
// Plays the notes on one voice, in one sound long enough for the last release.
Sound play(const Voice& v, const std::vector<Note>& notes);

// ---- mixing and shaping. These take a sound and return the changed one.
// Adds `s` (times gain) into `into` starting atSeconds, growing `into` as needed.
void mixAt(Sound& into, const Sound& s, float atSeconds, float gain = 1);
Sound scaled(Sound s, float gain);
float peak(const Sound& s);
// Scales the sound so its largest sample is toPeak. Silence stays silence.
Sound normalized(Sound s, float toPeak = kPeak);
// Gentle one-pole low-pass (6 dB per octave above hz); run it twice for a steeper slope.
// endHz > 0 sweeps the cutoff from hz at the start to endHz at the end, evenly in pitch.
Sound lowPass(Sound s, float hz, float endHz = 0);
// One-pole high-pass: takes away rumble (and any DC offset) below hz.
Sound highPass(Sound s, float hz);
// Fades the last `seconds` smoothly to silence (for sounds cut to a length).
Sound fadedOut(Sound s, float seconds);

// ---- loops. Both return a sound whose end runs on into its start without a click.
// For sequenced loops (music): keeps the first loopSeconds and adds everything that rings
// on past that (release tails, reverb-like decays) back onto the start, as it would sound
// when the loop comes round again. Sequence the notes on a loopSeconds grid.
Sound foldLoop(Sound s, float loopSeconds);
// The same, added into a loop already made (loop.size() samples long): a long piece can be
// folded track by track, so that only one of its tracks is held at a time.
void foldInto(Sound& loop, const Sound& s);
// The notes played as play() plays them, each added into the loop (loop.size() samples long)
// as soon as it is made, so that no whole track is held: a long piece is made in a little
// more than the loop's own memory. A filter (linear and time-invariant: lowPass, highPass)
// is run on each note with tailSeconds of the silence after it, long enough for the
// filter's ringing to die away (as it would in the whole track, which is as long as its last
// release); the sum is then the filtered track's, to rounding.
void foldNotes(Sound& loop, const Voice& v, const std::vector<Note>& notes,
               const std::function<Sound(Sound)>& filter = {}, float tailSeconds = 0.05f);
// For continuous noisy sounds (wind, rain, rumble): the last fadeSeconds are faded out over
// the faded-in start (equal power), so the result is fadeSeconds shorter than `s`. Steady
// tones loop best without it: give them a whole number of cycles in the loop (see hum()).
Sound crossfadeLoop(Sound s, float fadeSeconds);

// ---- clips
// Converts to 16-bit samples after normalising to `toPeak` (toPeak <= 0: keeps the level;
// samples past full scale are clamped).
ClipPtr toClip(const Sound& s, std::string name, float toPeak = kPeak);
Sound fromClip(const Clip& clip);
// The same samples under another name (a level's own name for a recipe's clip).
ClipPtr renamed(const ClipPtr& clip, std::string name);

// ---- ready-made recipes. Each returns a clip named after the recipe, at kPeak.
ClipPtr blip(float hz = 1046.5f, float seconds = 0.07f);   // short clean tick, slightly rising
ClipPtr pop(float hz = 420, float seconds = 0.09f);        // bubble pop: a quick upward chirp
ClipPtr knock(float hz = 170, int hits = 1);               // knuckle on wood, hits 0.15 s apart
ClipPtr whoosh(float seconds = 0.45f, float brightHz = 2400);  // air swept past; brightHz: top of the sweep
ClipPtr ding(float hz = 1568, float seconds = 0.9f);       // small clear bell, ringing `seconds`
ClipPtr bell(float hz = 523.25f, float seconds = 1.8f);    // larger bell (inharmonic partials)
ClipPtr buzz(float hz = 130, float seconds = 0.45f);       // "wrong" buzzer
ClipPtr splash(float seconds = 0.7f, uint32_t seed = 7);   // water: a noise burst and droplets
ClipPtr chime(float hz = 1046.5f, int notes = 4);          // quick rising pentatonic run from hz
ClipPtr hum(float hz = 55, float seconds = 2);             // engine hum; a seamless loop

}  // namespace eng::synth
