#include "ui/game_sounds.h"

#include <memory>
#include <utility>

#include "engine/platform.h"
#include "engine/synth.h"

namespace sounds {

using namespace eng::synth;

namespace {

eng::ClipPtr buildClick() {
    // A small bright tick falling a little in pitch, over a soft wooden body.
    Voice tick{.wave = Wave::Sine, .env = {.attack = 0.001f, .decay = 0.025f, .release = 0.012f}};
    Voice body{.wave = Wave::Triangle, .env = {.attack = 0.001f, .decay = 0.018f, .release = 0.01f}, .gain = 0.35f};
    Sound s = tone(tick, 1900, 0.032f, 1350);
    mixAt(s, tone(body, 620, 0.025f, 520), 0);
    return toClip(lowPass(s, 6000), "click", 0.6f);
}

eng::ClipPtr buildNumber() {
    Voice blip{.wave = Wave::Triangle, .env = {.attack = 0.002f, .decay = 0.08f, .sustain = 0.3f, .release = 0.025f}};
    Sound s = play(blip, {{0.0f, float(note("E6")), 0.05f}, {0.07f, float(note("B6")), 0.055f}});
    return toClip(lowPass(s, 7000), "number", 0.7f);
}

eng::ClipPtr buildCoins() {
    // Up a major chord, each note a bell-like sine with a little square sheen and an octave.
    const float kNotes[] = {float(note("B5")), float(note("E6")), float(note("G#6")), float(note("B6")), float(note("E7"))};
    Voice bellTone{.wave = Wave::Sine, .env = {.attack = 0.001f, .decay = 0.15f, .release = 0.03f}};
    Voice sheen{.wave = Wave::Square, .env = {.attack = 0.001f, .decay = 0.06f, .release = 0.02f}, .gain = 0.2f, .hardness = 2};
    Voice octave{.wave = Wave::Sine, .env = {.attack = 0.001f, .decay = 0.08f, .release = 0.02f}, .gain = 0.25f};
    Sound s;
    for (int i = 0; i < 5; ++i) {
        bool last = i == 4;
        float at = 0.045f * float(i), held = last ? 0.2f : 0.04f;
        Voice ring = bellTone;
        if (last) ring.env.decay = 0.22f;
        float hz = midiHz(kNotes[i]);
        mixAt(s, tone(ring, hz, held), at);
        mixAt(s, tone(sheen, hz, 0.03f), at);
        mixAt(s, tone(octave, hz * 2, 0.04f), at);
    }
    return toClip(lowPass(s, 10000), "coins");
}

eng::ClipPtr buildPass() {
    // C E G up to a held high C, the chord under it, and a sparkle on the landing.
    Voice lead{.wave = Wave::Triangle, .env = {.attack = 0.004f, .decay = 0.35f, .sustain = 0.35f, .release = 0.3f}};
    Voice shine{.wave = Wave::Sine, .env = {.attack = 0.003f, .decay = 0.3f, .sustain = 0.2f, .release = 0.3f}, .gain = 0.3f};
    Voice pad{.wave = Wave::Sine, .env = {.attack = 0.03f, .decay = 0.6f, .sustain = 0.5f, .release = 0.3f}, .gain = 0.3f};
    std::vector<Note> run = {{0.0f, float(note("C5")), 0.08f}, {0.11f, float(note("E5")), 0.08f},
                             {0.22f, float(note("G5")), 0.08f}, {0.36f, float(note("C6")), 0.55f}};
    std::vector<Note> octaveUp = run;
    for (Note& n : octaveUp) n.midi += 12;
    Sound s = play(lead, run);
    mixAt(s, play(shine, octaveUp), 0);
    mixAt(s, play(pad, {{0.36f, float(note("C4")), 0.55f}, {0.36f, float(note("E4")), 0.55f},
                        {0.36f, float(note("G4")), 0.55f}}), 0);
    Voice sparkle{.wave = Wave::Sine, .env = {.attack = 0.001f, .decay = 0.25f, .release = 0.05f}, .gain = 0.25f};
    mixAt(s, play(sparkle, {{0.36f, float(note("E7")), 0.2f}, {0.44f, float(note("G7")), 0.2f}}), 0);
    return toClip(lowPass(s, 8000), "pass");
}

eng::ClipPtr buildMusic() {
    // I - vi - IV - V in C, one bar each. A soft bass, a pad, broken chords on a
    // mallet-like voice and an unhurried melody that leaves room to breathe.
    constexpr float kBeat = 60.f / 84.f, kBar = 4 * kBeat, kLoop = 4 * kBar;
    struct Chord { const char* bass; const char* tones[3]; };
    const Chord kChords[4] = {{"C3", {"C4", "E4", "G4"}}, {"A2", {"A3", "C4", "E4"}},
                              {"F2", {"F3", "A3", "C4"}}, {"G2", {"G3", "B3", "D4"}}};
    std::vector<Note> bass, pad, broken;
    static constexpr int kPattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};  // chord tone per eighth
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& c = kChords[bar];
        const float t = bar * kBar;
        const float root = float(note(c.bass));
        bass.push_back({t, root, 1.6f * kBeat});
        bass.push_back({t + 2 * kBeat, root + 7, 1.4f * kBeat, 0.8f});
        for (const char* n : c.tones) pad.push_back({t, float(note(n)), kBar - 0.1f});
        for (int e = 0; e < 8; ++e)
            broken.push_back({t + e * kBeat / 2, float(note(c.tones[kPattern[e]]) + 12), kBeat * 0.4f,
                              e % 2 ? 0.7f : 1.f});
    }
    struct Phrase { float beat; const char* name; float beats; };
    static constexpr Phrase kMelody[] = {
        {0, "G5", 1}, {1, "E5", 1}, {2, "D5", 0.5f}, {2.5f, "E5", 1.5f},
        {4, "C5", 1}, {5, "E5", 1}, {6, "A5", 2},
        {8, "A5", 1}, {9, "G5", 0.5f}, {9.5f, "F5", 0.5f}, {10, "E5", 1}, {11, "C5", 1},
        {12, "D5", 1.5f}, {13.5f, "B4", 0.5f}, {14, "D5", 1.6f},
    };
    std::vector<Note> melody;
    for (const Phrase& p : kMelody) melody.push_back({p.beat * kBeat, float(note(p.name)), p.beats * kBeat * 0.9f});

    Voice bassVoice{.wave = Wave::Sine, .env = {.attack = 0.01f, .decay = 0.8f, .sustain = 0.5f, .release = 0.2f}, .gain = 0.45f};
    Voice padVoice{.wave = Wave::Triangle, .env = {.attack = 0.4f, .decay = 1.0f, .sustain = 0.8f, .release = 0.8f}, .gain = 0.09f};
    Voice mallet{.wave = Wave::Sine, .env = {.attack = 0.004f, .decay = 0.5f, .release = 0.15f}, .gain = 0.22f};
    Voice melodyVoice{.wave = Wave::Triangle, .env = {.attack = 0.03f, .decay = 0.6f, .sustain = 0.6f, .release = 0.25f}, .gain = 0.36f};

    // Each note folded into the loop as soon as it is made: no whole track is held (the first
    // frames are drawn while this runs, and every MiB held here adds to their peak).
    Sound loop = silence(kLoop);
    foldNotes(loop, bassVoice, bass);
    foldNotes(loop, padVoice, pad, [](Sound s) { return lowPass(std::move(s), 1500); });
    foldNotes(loop, mallet, broken);
    foldNotes(loop, melodyVoice, melody, [](Sound s) { return lowPass(lowPass(std::move(s), 3000), 3000); });
    return toClip(loop, "music", 0.35f);
}

// Runs make on a thread of its own (after the first frame where there are none). Unlike
// std::async's, nothing waits for that thread: a game quitting before the sound is made does
// not wait for it (the thread uses nothing that exit takes down).
template <class Make>
auto onWorker(Make make) {
    using Result = decltype(make());
    std::promise<Result> promise;
    std::shared_future<Result> later = promise.get_future().share();
    auto run = std::make_shared<std::pair<Make, std::promise<Result>>>(std::move(make), std::move(promise));
    eng::platform::runDetached([run] {
        try {
            run->second.set_value(run->first());
        } catch (...) {
            run->second.set_exception(std::current_exception());
        }
    });
    return later;
}

}  // namespace

std::shared_future<Effects> effectsLater() {
    static const std::shared_future<Effects> later =
        onWorker([] { return Effects{buildClick(), buildNumber(), buildCoins(), buildPass()}; });
    return later;
}

namespace {
// What later holds, waiting for it if need be (made now where there are no threads).
template <class T>
const T& made(const std::shared_future<T>& later) {
    if (later.wait_for(std::chrono::seconds(0)) != std::future_status::ready) eng::platform::finishDetachedWork();
    return later.get();
}
}  // namespace

eng::ClipPtr click() { return made(effectsLater())[0]; }
eng::ClipPtr number() { return made(effectsLater())[1]; }
eng::ClipPtr coins() { return made(effectsLater())[2]; }
eng::ClipPtr pass() { return made(effectsLater())[3]; }

std::shared_future<eng::ClipPtr> musicLater() {
    static const std::shared_future<eng::ClipPtr> later = onWorker([] {
        eng::ClipPtr clip = buildMusic();
        // The working buffers (a few MiB of float tracks) were freed on this thread, whose
        // allocator arena would otherwise keep them resident.
        eng::platform::returnFreedMemory();
        return clip;
    });
    return later;
}

eng::ClipPtr music() { return made(musicLater()); }

}  // namespace sounds
