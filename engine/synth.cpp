/*
 * Renders sounds as float buffers: oscillator times envelope times gain for each sample, then
 * mixing, filtering and looping, until toClip turns the result into 16-bit samples. Seconds become
 * sample counts through samplesFor, so lengths and offsets round alike wherever they are worked
 * out. No state outlives a call: a note's noise comes from its Voice's seed, and filters start
 * from rest. The recipes at the end follow one path: make tones, mix them with mixAt, filter where
 * wanted, and let toClip set the final level, so gains inside a recipe count just against each
 * other.
 */
#include "engine/synth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <stdexcept>

namespace eng::synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Rounds to the nearest sample; negative times count as 0.
size_t samplesFor(float seconds) { return size_t(std::max(0.f, seconds) * kRate + 0.5f); }

// Small deterministic generator (xorshift32), so sounds never touch the game's random.
class Noise {
public:
    // Multiplying by an odd constant spreads neighbouring seeds (play() uses seed, seed + 1, ...)
    // far apart. A state of 0 must be replaced, since the shifts and xors would keep it at 0 for
    // good.
    explicit Noise(uint32_t seed) : mState(seed * 2654435761u + 0x9e3779b9u) {
        if (mState == 0) mState = 1;
    }
    float next() {  // -1..1
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return float(mState) / 2147483648.f - 1.f;
    }
    // Takes one step of the generator, so the order of calls decides which value each caller gets.
    float range(float a, float b) { return a + (b - a) * (next() * 0.5f + 0.5f); }
private:
    uint32_t mState;
};

// One sample of the wave at `phase` cycles (0..1).
float oscillator(const Voice& v, double phase, Noise& noise) {
    switch (v.wave) {
    case Wave::Sine: return float(std::sin(kTwoPi * phase));
    case Wave::Triangle: {
        // The quarter-cycle shift starts the wave at 0 and rising, like the sine: phase 0 gives q
        // = 0.25 and level 0, phase 0.25 gives 1, phase 0.75 gives -1.
        double q = phase + 0.25;
        q -= std::floor(q);
        return float(1 - 4 * std::abs(q - 0.5));
    }
    case Wave::Square: {
        // A sine pushed through tanh: the harder, the squarer, with no sharp corner.
        float h = std::max(0.1f, v.hardness);
        // Dividing by tanh(h) brings the peak back to 1 at any hardness; the floor of 0.1 on h
        // keeps the divisor away from 0.
        return std::tanh(h * float(std::sin(kTwoPi * phase))) / std::tanh(h);
    }
    case Wave::Noise: return noise.next();
    }
    return 0;
}

// A struck partial: a sine that rings for `seconds` and dies away.
Sound strike(float hz, float seconds, float gain = 1, float attack = 0.0015f) {
    // Held time plus the 0.03 s release add up to `seconds`. That needs seconds above 0.03: at or
    // below it the held time is 0, and the release starts from the attack's level 0.
    Voice v{.wave = Wave::Sine, .env = {.attack = attack, .decay = seconds, .release = 0.03f}, .gain = gain};
    return tone(v, hz, std::max(0.f, seconds - 0.03f));
}

}  // namespace

float Envelope::level(float t, float held) const {
    auto whileHeld = [this](float u) {
        if (attack > 0 && u < attack) return u / attack;
        // exp(-4.6) is about 0.01, which is where "within 1% after decay" comes from. A decay of 0
        // skips the division and lands on the sustain level.
        float k = decay > 0 ? std::exp(-4.6f * (u - attack) / decay) : 0.f;
        return sustain + (1 - sustain) * k;
    };
    if (t < 0) return 0;
    if (t < held) return whileHeld(t);
    float r = release > 0 ? (t - held) / release : 1.f;
    if (r >= 1) return 0;
    // The release starts from whatever level the note had reached, so there is no jump: with a
    // 0.01 s attack and 0.005 s held it falls from 0.5. The square makes it a quarter of that
    // level halfway through.
    return whileHeld(held) * (1 - r) * (1 - r);
}

// Twelve steps double the frequency: 69 gives 440, 81 gives 880. Fractions work too.
float midiHz(float midi) { return 440.f * std::pow(2.f, (midi - 69.f) / 12.f); }

int note(std::string_view name) {
    // Semitones above C, because octave numbers change at C; hence A and B are 9 and 11, not
    // negative.
    static constexpr int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    auto bad = [&] { return std::invalid_argument("not a note name: \"" + std::string(name) + "\""); };
    if (name.empty()) throw bad();
    // Clears the ASCII case bit, so "c4" reads as "C4". Just the first character is treated so:
    // after it, a lowercase 'b' is a flat and 'B' is an error.
    char letter = char(name[0] & ~0x20);
    if (letter < 'A' || letter > 'G') throw bad();
    int semitone = kSteps[letter - 'A'];
    size_t i = 1;
    for (; i < name.size() && (name[i] == '#' || name[i] == 'b'); ++i) semitone += name[i] == '#' ? 1 : -1;
    bool negative = i < name.size() && name[i] == '-';
    if (negative) ++i;
    if (i == name.size()) throw bad();
    int octave = 0;
    for (; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') throw bad();
        octave = octave * 10 + (name[i] - '0');
    }
    // The 12 puts octave -1 at 0: "C4" is 48 + 12 + 0 = 60, "Bb3" is 36 + 12 + 10 = 58. The octave
    // belongs to the letter, so "Cb4" is 59.
    return (negative ? -octave : octave) * 12 + 12 + semitone;
}

Sound silence(float seconds) { return Sound(samplesFor(seconds), 0.f); }

namespace {
// The note, in a buffer with room for `room` samples more after it (so that it can grow by
// that much where it lies).
Sound toneWithRoom(const Voice& v, float hz, float seconds, float endHz, size_t room) {
    Sound s;
    // Reserving first lets the resize here, and a later one of up to `room` samples, keep the same
    // memory.
    s.reserve(samplesFor(seconds + v.env.release) + room);
    s.resize(samplesFor(seconds + v.env.release));
    Noise noise(v.seed);
    // A held time of 0 means no glide, which also keeps t / seconds from dividing by 0.
    const bool glide = endHz > 0 && seconds > 0;
    const float ratio = glide ? endHz / hz : 1.f;
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = float(i) / kRate;
        // The min holds the end pitch through the release. Equal times give equal ratios: from 420
        // to 840 Hz, the halfway point is about 594 Hz.
        float f = glide ? hz * std::pow(ratio, std::min(1.f, t / seconds)) : hz;
        s[i] = oscillator(v, phase, noise) * v.env.level(t, seconds) * v.gain;
        // The phase is accumulated from the current pitch rather than computed from t, so a glide
        // bends the wave without jumps. Wrapping it to 0..1 keeps its precision on long notes.
        phase += double(f) / kRate;
        phase -= std::floor(phase);
    }
    return s;
}
}  // namespace

Sound tone(const Voice& v, float hz, float seconds, float endHz) { return toneWithRoom(v, hz, seconds, endHz, 0); }

Sound play(const Voice& v, const std::vector<Note>& notes) {
    // Made at its whole length at once: grown note by note, a long track (the music's) is
    // copied each time it doubles.
    size_t length = 0;
    // Must round as mixAt does, start and note length separately, so that mixAt below finds the
    // room already there. No notes give an empty sound.
    for (const Note& n : notes) length = std::max(length, samplesFor(n.at) + samplesFor(n.seconds + v.env.release));
    Sound out(length, 0.f);
    Voice each = v;
    for (size_t i = 0; i < notes.size(); ++i) {
        // A seed per note keeps repeated noise notes from being identical. foldNotes counts the
        // same way, which its match with play() depends on.
        each.seed = v.seed + uint32_t(i);
        mixAt(out, tone(each, midiHz(notes[i].midi), notes[i].seconds), notes[i].at, notes[i].gain);
    }
    return out;
}

void mixAt(Sound& into, const Sound& s, float atSeconds, float gain) {
    size_t start = samplesFor(atSeconds);
    if (into.size() < start + s.size()) into.resize(start + s.size(), 0.f);
    for (size_t i = 0; i < s.size(); ++i) into[start + i] += s[i] * gain;
}

Sound scaled(Sound s, float gain) {
    for (float& x : s) x *= gain;
    return s;
}

float peak(const Sound& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::abs(x));
    return p;
}

Sound normalized(Sound s, float toPeak) {
    float p = peak(s);
    // The test keeps silence from dividing by a peak of 0.
    return p > 0 ? scaled(std::move(s), toPeak / p) : s;
}

Sound lowPass(Sound s, float hz, float endHz) {
    // A sweep needs two samples or more, since the position is divided by size - 1.
    const bool sweep = endHz > 0 && s.size() > 1;
    // The share of the distance to the input that the output covers in one sample, between 0 and 1
    // for a positive cutoff.
    auto coefficient = [](float fc) { return 1.f - std::exp(float(-kTwoPi) * fc / kRate); };
    float a = coefficient(hz), y = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (sweep) a = coefficient(hz * std::pow(endHz / hz, float(i) / float(s.size() - 1)));
        y += a * (s[i] - y);
        s[i] = y;
    }
    return s;
}

Sound highPass(Sound s, float hz) {
    const float rc = 1.f / float(kTwoPi * hz), dt = 1.f / kRate, a = rc / (rc + dt);
    float prevIn = 0, y = 0;
    for (float& x : s) {
        // Follows changes of the input: under a constant input x - prevIn is 0 and y shrinks by
        // the factor a each sample, so an offset dies away. prevIn must be saved before x is
        // overwritten in place.
        y = a * (y + x - prevIn);
        prevIn = x;
        x = y;
    }
    return s;
}

Sound fadedOut(Sound s, float seconds) {
    // A fade longer than the sound covers all of it.
    size_t n = std::min(s.size(), samplesFor(seconds));
    for (size_t j = 0; j < n; ++j)  // raised cosine, down to 0 on the last sample
        s[s.size() - n + j] *= float(0.5 + 0.5 * std::cos(kTwoPi / 2 * double(j + 1) / double(n)));
    return s;
}

Sound foldLoop(Sound s, float loopSeconds) {
    // At least one sample, so that foldInto has a length to wrap by.
    Sound out(std::max<size_t>(1, samplesFor(loopSeconds)), 0.f);
    foldInto(out, s);
    return out;
}

void foldInto(Sound& loop, const Sound& s) {
    if (loop.empty()) return;
    // With a loop of 1000 samples, sample 2300 lands on 300, however many times round that is.
    for (size_t i = 0; i < s.size(); ++i) loop[i % loop.size()] += s[i];
}

void foldNotes(Sound& loop, const Voice& v, const std::vector<Note>& notes, const std::function<Sound(Sound)>& filter,
               float tailSeconds) {
    if (loop.empty()) return;
    size_t length = 0;  // the whole track's, as play() makes it
    for (const Note& n : notes) length = std::max(length, samplesFor(n.at) + samplesFor(n.seconds + v.env.release));
    Voice each = v;
    for (size_t i = 0; i < notes.size(); ++i) {
        each.seed = v.seed + uint32_t(i);
        // Made with room for its filtered tail: grown in place, never copied.
        Sound s = toneWithRoom(each, midiHz(notes[i].midi), notes[i].seconds, 0, filter ? samplesFor(tailSeconds) : 0);
        const size_t start = samplesFor(notes[i].at);
        if (filter) {
            // Gain goes in before the filter, as in a track from play(); for a linear filter the
            // order makes no difference to the sum.
            for (float& x : s) x *= notes[i].gain;
            // Filters return as many samples as they get, so the tail has to be added as silence
            // first. It stops where the whole track would: with 4000 samples, a tail of 2000,
            // length 10000 and start 5000, the note becomes 5000, not 6000. length covers this
            // note too, so length - start cannot wrap below 0.
            s.resize(std::max(s.size(), std::min(s.size() + samplesFor(tailSeconds), length - start)), 0.f);
            s = filter(std::move(s));
            for (size_t k = 0; k < s.size(); ++k) loop[(start + k) % loop.size()] += s[k];
        } else {
            for (size_t k = 0; k < s.size(); ++k) loop[(start + k) % loop.size()] += s[k] * notes[i].gain;
        }
    }
}

Sound crossfadeLoop(Sound s, float fadeSeconds) {
    // At most half the sound, so the faded head and tail never overlap.
    const size_t n = s.size(), f = std::min(samplesFor(fadeSeconds), n / 2);
    Sound out(s.begin(), s.end() - std::ptrdiff_t(f));
    for (size_t i = 0; i < f; ++i) {
        // sin² + cos² = 1 keeps the power even. With n = 1000 and f = 100 the result has 900
        // samples: its last is s[899] and its first is almost purely s[900], so the wrap continues
        // the original.
        double w = (double(i) + 0.5) / double(f) * kTwoPi / 4;
        out[i] = s[i] * float(std::sin(w)) + s[n - f + i] * float(std::cos(w));
    }
    return out;
}

ClipPtr toClip(const Sound& s, std::string name, float toPeak) {
    auto clip = std::make_shared<Clip>();
    clip->name = std::move(name);
    const float p = peak(s);
    // Silence keeps a gain of 1 rather than dividing by 0.
    const float g = toPeak > 0 && p > 0 ? toPeak / p : 1.f;
    clip->samples.reserve(s.size());
    for (float x : s)
        clip->samples.push_back(int16_t(std::lround(std::clamp(x * g, -1.f, 1.f) * 32767.f)));
    return clip;
}

Sound fromClip(const Clip& clip) {
    Sound s(clip.samples.size());
    for (size_t i = 0; i < s.size(); ++i) s[i] = clip.samples[i] / 32767.f;
    return s;
}

ClipPtr renamed(const ClipPtr& clip, std::string name) {
    // Works on a copy, so other holders of the clip keep its old name.
    auto copy = std::make_shared<Clip>(*clip);
    copy->name = std::move(name);
    return copy;
}

// ---------------------------------------------------------------- recipes

ClipPtr blip(float hz, float seconds) {
    Voice body{.wave = Wave::Sine, .env = {.attack = 0.002f, .decay = seconds, .release = 0.012f}};
    Voice edge{.wave = Wave::Triangle, .env = {.attack = 0.001f, .decay = seconds * 0.4f, .release = 0.01f}, .gain = 0.25f};
    // Leaves space for the 0.012 s release, so the blip lasts `seconds` in all.
    float held = std::max(0.01f, seconds - 0.012f);
    Sound s = tone(body, hz, held, hz * 1.06f);
    mixAt(s, tone(edge, hz * 2, held), 0);
    return toClip(lowPass(s, 9000), "blip");
}

ClipPtr pop(float hz, float seconds) {
    Voice chirp{.wave = Wave::Sine, .env = {.attack = 0.001f, .decay = seconds * 0.8f, .release = 0.01f}};
    Sound s = tone(chirp, hz, seconds, hz * 2.6f);
    Voice tick{.wave = Wave::Noise, .env = {.attack = 0.0005f, .decay = 0.004f, .release = 0.002f}, .gain = 0.3f};
    // The pitch of 0 is harmless, as noise ignores it.
    mixAt(s, lowPass(tone(tick, 0, 0.004f), 4000), 0);
    return toClip(s, "pop");
}

ClipPtr knock(float hz, int hits) {
    Sound one = tone({.wave = Wave::Sine, .env = {.attack = 0.001f, .decay = 0.07f, .release = 0.02f}},
                     hz * 1.2f, 0.07f, hz);
    mixAt(one, strike(hz * 2.32f, 0.035f, 0.45f, 0.001f), 0);
    Voice tap{.wave = Wave::Noise, .env = {.attack = 0.0005f, .decay = 0.012f, .release = 0.005f}, .gain = 0.5f};
    mixAt(one, lowPass(lowPass(tone(tap, 0, 0.012f), 2500), 2500), 0);
    one = highPass(lowPass(one, 5000), 60);
    Sound s;
    // One hit lasts 0.09 s, so hits 0.15 s apart don't overlap. Counts below 1 give one hit.
    for (int i = 0; i < std::max(1, hits); ++i) mixAt(s, one, 0.15f * float(i), i == 0 ? 1.f : 0.85f);
    return toClip(s, "knock");
}

ClipPtr whoosh(float seconds, float brightHz) {
    float release = seconds * 0.35f;
    Voice air{.wave = Wave::Noise, .env = {.attack = seconds * 0.45f, .decay = seconds, .sustain = 0.2f, .release = release}};
    // Rise, hold and release fit into `seconds`: full level at 45%, release from 65% to the end.
    Sound s = tone(air, 0, seconds - release);
    s = lowPass(lowPass(s, 300, brightHz), 300, brightHz);
    return toClip(highPass(s, 120), "whoosh");
}

ClipPtr ding(float hz, float seconds) {
    Sound s = strike(hz, seconds);
    mixAt(s, strike(hz * 2, seconds * 0.5f, 0.3f), 0);
    mixAt(s, strike(hz * 3, seconds * 0.25f, 0.1f), 0);
    mixAt(s, strike(hz * 4.2f, 0.05f, 0.06f, 0.0005f), 0);  // the strike itself
    return toClip(s, "ding");
}

ClipPtr bell(float hz, float seconds) {
    struct Partial { float ratio, gain, decay; };
    // Ratio to hz, gain, and share of `seconds`: by default the lowest partial is about 262 Hz for
    // 1.8 s, the highest about 1967 Hz for 0.27 s.
    static constexpr Partial kPartials[] = {
        {0.5f, 0.35f, 1.0f}, {1.0f, 1.0f, 0.8f}, {1.19f, 0.45f, 0.55f}, {1.5f, 0.3f, 0.45f},
        {2.0f, 0.4f, 0.4f}, {2.74f, 0.18f, 0.25f}, {3.76f, 0.08f, 0.15f},
    };
    Sound s;
    for (const Partial& p : kPartials) mixAt(s, strike(hz * p.ratio, seconds * p.decay, p.gain, 0.002f), 0);
    return toClip(s, "bell");
}

ClipPtr buzz(float hz, float seconds) {
    Voice reed{.wave = Wave::Square, .env = {.attack = 0.01f, .decay = seconds, .sustain = 0.7f, .release = 0.06f}, .gain = 0.5f, .hardness = 6};
    float held = std::max(0.02f, seconds - 0.06f);
    Sound s = tone(reed, hz, held);
    mixAt(s, tone(reed, hz * 1.012f, held), 0);  // a slight beat, as buzzers have
    return toClip(highPass(lowPass(s, 3000), 60), "buzz");
}

ClipPtr splash(float seconds, uint32_t seed) {
    Voice water{.wave = Wave::Noise, .env = {.attack = 0.004f, .decay = seconds * 0.8f, .release = 0.05f}, .seed = seed};
    Sound s = highPass(lowPass(lowPass(tone(water, 0, seconds - 0.05f), 6000, 700), 4000), 150);
    Noise rng(seed);
    for (int i = 0; i < 6; ++i) {  // droplets: little rising chirps
        // Pitch, time and then gain are drawn in this order; changing it changes the splash a seed
        // gives.
        float hz = rng.range(700, 1600), at = rng.range(0.03f, seconds * 0.6f);
        Voice drop{.wave = Wave::Sine, .env = {.attack = 0.001f, .decay = 0.03f, .release = 0.01f}, .gain = rng.range(0.15f, 0.3f)};
        mixAt(s, tone(drop, hz, 0.03f, hz * 1.8f), at);
    }
    // Pads up to `seconds` but never cuts a droplet that runs past it.
    s.resize(std::max(s.size(), samplesFor(seconds)), 0.f);
    return toClip(s, "splash");
}

ClipPtr chime(float hz, int notes) {
    static constexpr int kPentatonic[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21, 24};
    const int count = std::clamp(notes, 1, int(std::size(kPentatonic)));
    Sound s;
    for (int i = 0; i < count; ++i) {
        float f = hz * std::pow(2.f, kPentatonic[i] / 12.f);
        float ring = i == count - 1 ? 0.8f : 0.45f;
        Sound n = strike(f, ring);
        mixAt(n, strike(f * 2, ring * 0.4f, 0.2f), 0);
        // Later notes are slightly louder: four notes get 0.8, 0.85, 0.9 and 0.95.
        mixAt(s, n, 0.075f * float(i), 0.8f + 0.2f * float(i) / float(count));
    }
    return toClip(s, "chime");
}

ClipPtr hum(float hz, float seconds) {
    // The tones and the throb run whole cycles in `seconds`, so they loop by themselves;
    // only the rumble (noise) needs the crossfade.
    auto whole = [seconds](float f) { return std::max(1.f, std::round(f * seconds)) / seconds; };
    const float fade = std::min(0.25f, seconds / 4), f = whole(hz);
    // Level 1 from first sample to last; an attack or release would dip at the loop's seam.
    Voice steady{.wave = Wave::Square, .env = {.attack = 0, .decay = 0, .sustain = 1, .release = 0}, .hardness = 2};
    Sound s = tone(steady, f, seconds);
    Voice overtone = steady;
    overtone.wave = Wave::Sine;
    overtone.gain = 0.35f;
    mixAt(s, tone(overtone, 2 * f + whole(1), seconds), 0);  // beats slowly against the harmonic
    Voice rumble = steady;
    rumble.wave = Wave::Noise;
    rumble.gain = 1.5f;
    // Made `fade` longer because crossfadeLoop takes that much away, which brings the rumble back
    // to the tones' length.
    mixAt(s, crossfadeLoop(lowPass(lowPass(tone(rumble, 0, seconds + fade), 250), 250), fade), 0);
    const float throb = whole(6);  // the slow pulse of the engine turning
    for (size_t i = 0; i < s.size(); ++i) s[i] *= 1 + 0.15f * float(std::sin(kTwoPi * throb * double(i) / kRate));
    return toClip(s, "hum");
}

}  // namespace eng::synth
