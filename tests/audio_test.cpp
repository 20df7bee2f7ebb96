// Audio: the game's synthesised clips, the synthesis kit's loops and recipes, the recording
// device's audible/muted bookkeeping (through real AudioSources), and the mixer over SDL's audio output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/backend/sdl2/audio_mixer.h"
#include "engine/components.h"
#include "engine/log.h"
#include "engine/synth.h"
#include "ui/game_sounds.h"

using namespace eng;

namespace {

// Judges sound at three depths: the samples of finished clips, the events AudioSource sends to a
// recording device, and the channels of the SDL mixer. The clip tests share levelsOf for loudness
// and seamless for loop joins, with peaks measured against kFull, the largest 16-bit sample. The
// source tests install their device for the whole process and take it out again afterwards. The
// mixer opens its output only at the first clip, so the driver variable has to be set before that
// play.
constexpr int kFull = 32767;

// Values are in raw 16-bit sample units, not fractions of full scale. The mean shows a constant
// offset, which peak and rms alone would not tell apart from sound.
struct Levels {
    int peak = 0;
    double rms = 0, mean = 0;
};

Levels levelsOf(const std::vector<int16_t>& s, size_t from = 0, size_t count = SIZE_MAX) {
    Levels l;
    // SIZE_MAX stands for "to the end" and is tested apart because adding it to from would wrap:
    // from 100 would give an end of 99. A count that runs past the clip is cut to its size.
    size_t end = std::min(s.size(), count == SIZE_MAX ? s.size() : from + count);
    double sum = 0, squares = 0;
    for (size_t i = from; i < end; ++i) {
        l.peak = std::max(l.peak, std::abs(int(s[i])));
        sum += s[i];
        squares += double(s[i]) * s[i];
    }
    // An empty range would divide by zero, so it counts as one sample and yields zeros. The start
    // must not lie beyond the end, or this unsigned difference wraps to a huge number.
    size_t n = std::max<size_t>(1, end - from);
    l.mean = sum / n;
    l.rms = std::sqrt(squares / n);
    return l;
}

// The step across a loop's seam is no bigger than the steps on either side of it.
testing::AssertionResult seamless(const Clip& c) {
    const auto& s = c.samples;
    // With two samples the steps beside the seam would be one and the same, and with fewer the
    // indexing below would leave the vector.
    if (s.size() < 3) return testing::AssertionFailure() << c.name << " is too short to loop";
    int seam = std::abs(s.front() - s.back());
    int beside = std::max(std::abs(s[s.size() - 1] - s[s.size() - 2]), std::abs(s[1] - s[0]));
    // The seam may be twice the larger neighbouring step plus 64. With neighbours of 100 a seam of
    // 264 passes and 265 fails; the 64 keeps a nearly flat stretch from failing over a tiny step.
    if (seam <= 2 * beside + 64) return testing::AssertionSuccess();
    return testing::AssertionFailure() << c.name << " clicks where it comes round: a step of " << seam
                                       << " between steps of " << beside;
}

// One row of expectations per clip. The loops flag picks the ending check: a loop must join its
// own start, while any other clip must fade out.
struct GameClip {
    const char* name;
    std::function<ClipPtr()> make;
    float minSeconds, maxSeconds;
    bool loops;
};

// The table is built at the first call and then shared. It holds the functions rather than the
// clips, so a test can call one twice and compare the results.
const std::vector<GameClip>& gameClips() {
    static const std::vector<GameClip> clips = {
        {"click", sounds::click, 0.02f, 0.08f, false},
        {"number", sounds::number, 0.08f, 0.3f, false},
        {"coins", sounds::coins, 0.3f, 0.55f, false},
        {"pass", sounds::pass, 0.9f, 1.5f, false},
        {"music", sounds::music, 8.f, 16.f, true},
    };
    return clips;
}

}  // namespace

TEST(GameSounds, EachClipIsNamedSizedAndCleanlyLevelled) {
    for (const GameClip& g : gameClips()) {
        SCOPED_TRACE(g.name);
        ClipPtr c = g.make();
        ASSERT_TRUE(c);
        // This compares pointers, not samples, so a second build with identical sound would still
        // fail.
        EXPECT_EQ(c, g.make()) << "built once and kept";
        EXPECT_EQ(c->name, g.name);
        EXPECT_GE(c->seconds(), g.minSeconds);
        EXPECT_LE(c->seconds(), g.maxSeconds);
        Levels all = levelsOf(c->samples);
        // The peak must lie between about 3277 and 31128. The upper bound leaves headroom below
        // full scale, where samples would be cut flat.
        EXPECT_LT(all.peak, kFull * 0.95) << "clips";
        EXPECT_GT(all.peak, kFull * 0.1) << "too quiet to hear";
        // A single spike in silence has a high peak but a tiny rms, so the peak check alone would
        // let it through.
        EXPECT_GT(all.rms, all.peak * 0.05) << "hardly any sound";
        EXPECT_LT(std::abs(all.mean), all.peak * 0.02) << "DC offset";
        if (g.loops) {
            EXPECT_TRUE(seamless(*c));
            // No dip to silence at the seam either: both ends carry the tune.
            size_t tenth = Clip::kSampleRate / 20;
            // The window is a twentieth of a second at each end. The seam check alone would accept
            // two silent ends, since a step from zero to zero is small.
            EXPECT_GT(levelsOf(c->samples, 0, tenth).rms, all.rms * 0.1);
            EXPECT_GT(levelsOf(c->samples, c->samples.size() - tenth).rms, all.rms * 0.1);
        } else {
            // The last sample must stay below 327, and the last 200 samples below a tenth of the
            // clip's peak, so one lucky zero crossing at the end is not enough.
            EXPECT_LT(std::abs(c->samples.back()), kFull / 100) << "ends on a click";
            EXPECT_LT(levelsOf(c->samples, c->samples.size() - 200).peak, all.peak / 10) << "does not die away";
        }
    }
}

TEST(GameSounds, MusicSitsUnderTheEffectsAndNoTwoClipsAreAlike) {
    const auto& g = gameClips();
    // Starting j at i + 1 compares each pair once and never a clip with itself. The vectors are
    // compared by content, so a clip copied under a new name is caught.
    for (size_t i = 0; i < g.size(); ++i)
        for (size_t j = i + 1; j < g.size(); ++j)
            EXPECT_NE(g[i].make()->samples, g[j].make()->samples) << g[i].name << " vs " << g[j].name;
    int musicPeak = levelsOf(sounds::music()->samples).peak;
    EXPECT_LT(musicPeak, levelsOf(sounds::pass()->samples).peak * 0.6);
    EXPECT_LT(musicPeak, levelsOf(sounds::coins()->samples).peak * 0.6);
}

// ---------------------------------------------------------------- synthesis kit

TEST(Synth, NoteNamesGiveMidiNumbers) {
    struct Case { const char* name; int midi; };
    // The numbers follow 12 * (octave + 1) + semitone: A4 is 12 * 5 + 9 = 69. B#3 carries into the
    // next octave and equals C4, and E10 gives 136, so results are not clamped to MIDI's top of
    // 127.
    for (Case c : {Case{"C4", 60}, {"A4", 69}, {"C#5", 73}, {"Db5", 73}, {"Bb3", 58},
                   {"B#3", 60}, {"c-1", 0}, {"G9", 127}, {"E10", 136}})
        EXPECT_EQ(synth::note(c.name), c.midi) << c.name;
    // The whole text has to be a note: a missing octave, an unknown letter and trailing characters
    // as in "C4.5" are all refused.
    for (const char* bad : {"", "H4", "C", "C#", "4", "Cx4", "C4.5"})
        EXPECT_THROW(synth::note(bad), std::invalid_argument) << bad;
    EXPECT_NEAR(synth::noteHz("A4"), 440.f, 1e-3f);
    EXPECT_NEAR(synth::noteHz("A5"), 880.f, 1e-2f);
}

TEST(Synth, LoopHelpersJoinTheEndsWithoutAClick) {
    // Notes that ring past the loop end come back at its start.
    synth::Voice v{.wave = synth::Wave::Triangle, .env = {.decay = 0.5f, .sustain = 0.5f, .release = 0.3f}};
    // The second note is held until 0.95 s and then released over 0.3 s, so it sounds past the 1 s
    // loop and leaves a tail for foldLoop to bring round.
    synth::Sound seq = synth::play(v, {{0.0f, 60, 0.4f}, {0.5f, 64, 0.45f}});
    synth::Sound folded = synth::foldLoop(seq, 1.0f);
    ASSERT_EQ(folded.size(), size_t(synth::kRate));
    EXPECT_NEAR(synth::peak(folded), synth::peak(seq), 0.3f);
    EXPECT_TRUE(seamless(*synth::toClip(folded, "folded")));
    // The same notes cut at one second without folding serve as the counter-example. If this cut
    // also passed, the seam check above would show nothing about foldLoop.
    synth::Sound cutSequence(seq.begin(), seq.begin() + synth::kRate);
    EXPECT_FALSE(seamless(*synth::toClip(cutSequence, "cut sequence"))) << "the tails should matter";
    // Continuous rumble, cut anywhere, joins once crossfaded.
    synth::Voice wind{.wave = synth::Wave::Noise, .env = {.attack = 0, .decay = 0, .sustain = 1, .release = 0}};
    // Raw noise jumps as much between neighbours as across a cut, so any seam would pass.
    // Filtering twice makes the neighbouring steps small enough for a bad join to stand out.
    synth::Sound rough = synth::lowPass(synth::lowPass(synth::tone(wind, 0, 1.3f), 200), 200);
    synth::Sound loop = synth::crossfadeLoop(rough, 0.2f);
    // The loop is shorter by the fade, because the faded stretch at one end is laid over the
    // other. Adding 0.5 rounds the 0.2 s to whole samples.
    ASSERT_EQ(loop.size(), rough.size() - size_t(0.2f * synth::kRate + 0.5f));
    EXPECT_TRUE(seamless(*synth::toClip(loop, "crossfaded")));
    // The cut takes the same length from the same noise, so the crossfade is what separates it
    // from the passing loop.
    synth::Sound cut(rough.begin(), rough.begin() + std::ptrdiff_t(loop.size()));
    EXPECT_FALSE(seamless(*synth::toClip(cut, "cut"))) << "a plain cut should click, or this proves nothing";
}

// Folding note by note gives the track folded whole, filter and all: notes that ring past
// the loop's end come round to its start, and a filter's ringing after a note is kept.
TEST(Synth, NotesFoldedOneByOneMakeTheWholeTrackFolded) {
    synth::Voice v{.wave = synth::Wave::Triangle, .env = {.attack = 0.01f, .decay = 0.3f, .sustain = 0.4f, .release = 0.2f},
                   .gain = 0.5f};
    // The last note is held from 0.8 to 1.2 s and released after that, so the comparison includes
    // sound that wraps round the 1 s loop.
    const std::vector<synth::Note> notes = {{0.0f, 60, 0.3f}, {0.2f, 67, 0.5f, 0.7f}, {0.8f, 72, 0.4f}};
    // Filtering each note and adding the results can equal filtering the sum only because a
    // low-pass filter is linear. A distortion or limiter here would break the equality.
    auto filter = [](synth::Sound s) { return synth::lowPass(synth::lowPass(std::move(s), 800), 800); };
    for (bool filtered : {false, true}) {
        synth::Sound track = synth::play(v, notes);
        if (filtered) track = filter(std::move(track));
        synth::Sound whole = synth::foldLoop(track, 1.0f);
        synth::Sound byNote = synth::silence(1.0f);
        // The lambda is wrapped explicitly because the conditional needs a common type with
        // nullptr, which stands for no filter.
        synth::foldNotes(byNote, v, notes, filtered ? std::function<synth::Sound(synth::Sound)>(filter) : nullptr);
        ASSERT_EQ(byNote.size(), whole.size());
        float worst = 0;
        for (size_t i = 0; i < whole.size(); ++i) worst = std::max(worst, std::abs(whole[i] - byNote[i]));
        // The two ways add the same samples in a different order, so float rounding may differ
        // slightly; the tolerance covers that and little more.
        EXPECT_LT(worst, 1e-5f) << (filtered ? "filtered" : "plain");
        // Two silent tracks would match perfectly, so the result must also hold audible sound.
        EXPECT_GT(synth::peak(byNote), 0.1f);
    }
}

TEST(Synth, RecipesMakeCleanAudibleClips) {
    // Each recipe is wrapped in a lambda so that its default arguments apply; a plain pointer to
    // the function would lose them.
    struct Recipe { const char* name; std::function<ClipPtr()> make; };
    const Recipe recipes[] = {
        {"blip", [] { return synth::blip(); }},     {"pop", [] { return synth::pop(); }},
        {"knock", [] { return synth::knock(140, 3); }}, {"whoosh", [] { return synth::whoosh(); }},
        {"ding", [] { return synth::ding(); }},     {"bell", [] { return synth::bell(); }},
        {"buzz", [] { return synth::buzz(); }},     {"splash", [] { return synth::splash(); }},
        {"chime", [] { return synth::chime(880, 6); }}, {"hum", [] { return synth::hum(); }},
    };
    for (const Recipe& r : recipes) {
        SCOPED_TRACE(r.name);
        ClipPtr c = r.make();
        EXPECT_EQ(c->name, r.name);
        EXPECT_GT(c->seconds(), 0.03f);
        EXPECT_LT(c->seconds(), 3.f);
        Levels l = levelsOf(c->samples);
        // Every recipe is brought to the same peak, kPeak of full scale, with two sample units
        // allowed for rounding.
        EXPECT_NEAR(l.peak, synth::kPeak * kFull, 2);
        EXPECT_GT(l.rms, l.peak * 0.03);
        EXPECT_LT(std::abs(l.mean), l.peak * 0.02) << "DC offset";
        // The hum is the one loop among the recipes and is held to the seam rule, while the rest
        // must end near zero.
        if (std::string(r.name) == "hum") EXPECT_TRUE(seamless(*c));
        else EXPECT_LT(std::abs(c->samples.back()), kFull / 100) << "ends on a click";
    }
    EXPECT_EQ(synth::knock()->samples, synth::knock()->samples) << "deterministic";
    EXPECT_GT(synth::knock(170, 2)->seconds(), synth::knock(170, 1)->seconds() + 0.1f);
}

// ---------------------------------------------------------------- sources and devices

class RecordingSources : public ::testing::Test {
protected:
    void SetUp() override { setAudioDevice(&device); }
    // The device is a member of the fixture and dies with it, so the global pointer has to let go
    // of it first.
    void TearDown() override { setAudioDevice(nullptr); }
    RecordingAudioDevice device;
    // Three samples are enough, as the recording device notes events and the tests read only names
    // and flags.
    ClipPtr clip(const char* name) { return std::make_shared<Clip>(Clip{name, {1, 2, 3}}); }
};

TEST_F(RecordingSources, OnlyClipsStartedWhileUnmutedAreHeard) {
    enum Op { Play, Mute, Unmute, Stop };
    struct Step { int source; Op op; const char* clip = ""; };
    struct Case { const char* what; std::vector<Step> steps; std::vector<std::string> heard; };
    const Case cases[] = {
        {"unmuted plays are heard, one on top of another",
         {{0, Play, "click"}, {0, Play, "pass"}}, {"click", "pass"}},
        {"a muted source plays silently", {{0, Mute}, {0, Play, "click"}}, {}},
        {"unmuting lets later plays be heard, not earlier ones",
         {{0, Mute}, {0, Play, "click"}, {0, Unmute}, {0, Play, "number"}}, {"number"}},
        {"muting one source leaves the other audible",
         {{0, Mute}, {0, Play, "click"}, {1, Play, "coins"}}, {"coins"}},
        {"muting again silences again",
         {{0, Play, "a"}, {0, Mute}, {0, Play, "b"}, {0, Unmute}, {0, Play, "c"}}, {"a", "c"}},
        {"stop does not mute", {{0, Play, "a"}, {0, Stop}, {0, Play, "b"}}, {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets new sources, so a mute left by one case cannot reach the next.
        AudioSource sources[2];
        // Clearing also drops the Stop events that the previous case's sources sent when they were
        // destroyed.
        device.clear();
        for (const Step& s : c.steps) {
            AudioSource& src = sources[s.source];
            switch (s.op) {
            case Play: src.playOneShot(clip(s.clip)); break;
            case Mute: src.setMute(true); break;
            case Unmute: src.setMute(false); break;
            case Stop: src.stop(); break;
            }
        }
        // In the "muting again" case a plays unmuted, b starts muted and c follows the unmute, so
        // a and c are heard. Audibility is fixed when a one-shot starts.
        EXPECT_EQ(device.audiblePlays(), c.heard);
    }
}

TEST_F(RecordingSources, SourcesForwardToTheDeviceUnderTheirOwnIds) {
    auto src = std::make_unique<AudioSource>();
    AudioSource other;
    // The id is copied now because the source is destroyed before the final loop compares it.
    const int id = src->sourceId();
    EXPECT_NE(id, other.sourceId());

    src->playOneShot(nullptr);
    EXPECT_TRUE(device.events.empty()) << "a missing clip plays nothing";

    src->loopClip = clip("music");
    src->setMute(true);
    // No engine runs here, so the start hook is called by hand. It plays loopClip, and the earlier
    // mute makes that play inaudible though still recorded.
    src->start();
    src.reset();
    using E = RecordingAudioDevice::Event;
    // An assertion rather than an expectation, since the lines below index three events.
    ASSERT_EQ(device.events.size(), 3u);
    EXPECT_EQ(device.events[0].kind, E::Mute);
    EXPECT_EQ(device.events[1].kind, E::Play);
    EXPECT_EQ(device.events[1].clip, "music");
    EXPECT_TRUE(device.events[1].loop);
    EXPECT_FALSE(device.events[1].audible);
    EXPECT_EQ(device.events[2].kind, E::Stop) << "a source stops its sounds when it goes";
    for (const E& e : device.events) EXPECT_EQ(e.sourceId, id);
}

TEST(AudioDevice, NullRestoresSilence) {
    RecordingAudioDevice rec;
    setAudioDevice(&rec);
    EXPECT_EQ(&audioDevice(), &rec);
    // The recorder is a local, so it must be detached before it goes out of scope. Afterwards
    // audioDevice() still returns a usable object, the silent one.
    setAudioDevice(nullptr);
    EXPECT_NE(dynamic_cast<SilentAudioDevice*>(&audioDevice()), nullptr);
}

namespace {
// Sets an environment variable for one scope and puts back what was there.
class ScopedEnv {
public:
    // Only the pointer to the name is kept, so the name must outlive this object, as the string
    // literals used here do.
    ScopedEnv(const char* name, const char* value) : mName(name) {
        // The old value is copied into a string because the setenv below may invalidate what
        // getenv returned.
        if (const char* old = std::getenv(name)) mOld = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // An empty optional means the variable was not set at all, which is restored by unsetting
        // it rather than by leaving it as an empty text.
        if (mOld) setenv(mName, mOld->c_str(), 1);
        else unsetenv(mName);
    }
private:
    const char* mName;
    std::optional<std::string> mOld;
};
}  // namespace

TEST(MixerAudio, PlaysOnTopMutesAndStopsOnTheDummyDriver) {
    // Declared before the device, so the device is destroyed first, while the driver variable
    // still holds.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::unique_ptr<AudioDevice> device = openMixerAudio();
    ASSERT_TRUE(device);
    auto& mixer = dynamic_cast<MixerAudioDevice&>(*device);
    EXPECT_FALSE(mixer.opened());
    // Long enough to still play when the checks run, even under sanitizers.
    ClipPtr longTone = synth::toClip(synth::tone({}, 440, 8), "tone");

    mixer.play(1, longTone, false);
    ASSERT_TRUE(mixer.opened());
    mixer.play(1, longTone, false);
    EXPECT_EQ(mixer.playing(1), 2) << "a one-shot plays on top of what plays";
    EXPECT_EQ(mixer.audible(1), 2);

    mixer.setMuted(1, true);
    mixer.play(1, longTone, false);
    // playing counts the muted clips too while audible does not: three clips are running and none
    // is heard.
    EXPECT_EQ(mixer.playing(1), 3);
    EXPECT_EQ(mixer.audible(1), 0);
    mixer.setMuted(1, false);
    EXPECT_EQ(mixer.audible(1), 2) << "the clip started while muted stays silent";

    mixer.setMuted(2, true);
    // A loop differs from a one-shot here: started muted, it becomes audible at the unmute, so
    // music can be switched back on without a restart.
    mixer.play(2, longTone, true);
    mixer.setMuted(2, false);
    EXPECT_EQ(mixer.audible(2), 1) << "music started muted is heard once unmuted";

    mixer.stop(1);
    EXPECT_EQ(mixer.playing(1), 0);
    EXPECT_EQ(mixer.playing(2), 1) << "stop is per source";

    // Source 2 still holds a channel with its loop, so the last of these plays needs more than
    // kChannels at once. None may be refused or push out another.
    for (int i = 0; i < MixerAudioDevice::kChannels + 8; ++i) mixer.play(3, longTone, true);
    EXPECT_EQ(mixer.playing(3), MixerAudioDevice::kChannels + 8) << "channels grow when all are busy";
    mixer.play(4, nullptr, false);
    // A clip without samples is treated like a null one and takes no channel.
    mixer.play(4, std::make_shared<Clip>(), false);
    EXPECT_EQ(mixer.playing(4), 0);
    mixer.update();
    EXPECT_EQ(mixer.playing(2), 1);

    // Held (a hidden browser page): SDL pauses the output, every clip waits in its place.
    EXPECT_FALSE(mixer.held());
    mixer.setHeld(true);
    EXPECT_TRUE(mixer.held());
    mixer.update();
    EXPECT_EQ(mixer.playing(2), 1) << "a held clip is not dropped";
    mixer.setHeld(false);
    EXPECT_FALSE(mixer.held());
}

TEST(MixerAudio, OpensAtTheFirstClipAndWithoutAnOutputPlaysNothingAfterOneLogLine) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "nonexistent");
        // The driver name matches no SDL driver, so opening the output will fail, but not before
        // the first play.
        std::unique_ptr<AudioDevice> device = openMixerAudio();
        auto& mixer = dynamic_cast<MixerAudioDevice&>(*device);
        EXPECT_FALSE(mixer.opened()) << "nothing is opened before there is something to play";
        ClipPtr tone = synth::toClip(synth::tone({}, 440, 1), "tone");
        mixer.play(1, tone, false);
        // The second play checks that the failure is remembered: a fresh attempt would log the
        // line again and break the count below.
        mixer.play(1, tone, true);
        EXPECT_FALSE(mixer.opened());
        EXPECT_EQ(mixer.playing(1), 0);
    }
    // The sink refers to the local lines, so it is removed before they go. The device is already
    // destroyed by then, so anything it logged on the way out is counted too.
    setLogSink({});
    EXPECT_EQ(lines, std::vector<std::string>{"No audio device; the game plays silently."});
}
