/*
 * Draws the house ads: a banner, a full-screen interstitial and a rewarded video with an animated
 * clip. The HouseAds base class drives it through the overrides: buildScreens makes the whole
 * overlay hidden, then the draw methods switch parts on and off and refresh countdowns and
 * progress. Objects are remembered by id and looked up anew at each use, so a part that has been
 * removed is skipped instead of being reached through a stale pointer. The clip's picture and its
 * sound track are both laid out on the same time constants, so a change to one of those moves
 * both.
 */
#include "ui/house_ads.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/control_data.h"
#include "core/control_games.h"
#include "engine/synth.h"

namespace ads {

namespace {

using widgets::palette::ink;
using widgets::palette::white;

// A decorative image: drawn, but presses go to the screen's shade.
eng::GameObject& art(eng::Engine& e, eng::GameObject* parent, const std::string& name, eng::Vec2 pos,
                     eng::Vec2 size, const std::string& sprite, eng::Color color = eng::Color::white()) {
    eng::GameObject& o = widgets::image(e, parent, name, pos, size, sprite, color);
    o.get<eng::Image>()->raycastTarget = false;
    return o;
}

// The largest size of the sprite's proportions that fits the box (the box when unknown).
eng::Vec2 fitted(const std::string& sprite, eng::Vec2 box) {
    // A 1000 x 500 sprite in a 1920 x 1080 box gives k = min(1.92, 2.16) = 1.92, so it becomes
    // 1920 x 960. Sizes of zero or less take the early return, which also keeps the divisions
    // valid.
    eng::SpriteInfo info = eng::spriteInfo(sprite);
    if (!info.exists || info.nativeSize.x <= 0 || info.nativeSize.y <= 0) return box;
    float k = std::min(box.x / info.nativeSize.x, box.y / info.nativeSize.y);
    return info.nativeSize * k;
}

// The small "Ad" mark every ad carries.
void adTag(eng::Engine& e, eng::GameObject* parent, eng::Vec2 pos) {
    eng::GameObject& tag = art(e, parent, "ads.tag", pos, {76, 40}, "", widgets::palette::yellow);
    widgets::label(e, &tag, "ads.tag.text", {0, 0}, {76, 40}, "Ad", 26, ink);
}

// ---------------------------------------------------------------- the rewarded video's clip
//
// A five-second cartoon, timed to the reward: the lemon bounces three times on the
// trampoline, takes a big leap onto the crates, lands, and stars burst out ("Solved!").
// Clouds drift all along; after the story the lemon keeps hopping on the crates. Its
// sound track, made once, follows the same beats. Positions are the clip's own canvas
// units (its centre the origin), the backdrop being the 1920x1080 scene at kScale.

constexpr float kClipStory = 5;                   // seconds
constexpr eng::Vec2 kClipSize{995, 560};          // 1920x1080 at kScale
constexpr float kScale = kClipSize.y / 1080;
// Turns a scene pixel, measured from the top left with y downwards, into clip units from the
// centre with y upwards. The trampoline at (460, 814) lands at about (-259, -142).
constexpr eng::Vec2 scenePoint(float x, float y) { return {(x - 960) * kScale, (540 - y) * kScale}; }
const eng::Vec2 kTrampoline = scenePoint(460, 814);  // the middle of the trampoline's top
const eng::Vec2 kCrates = scenePoint(1550, 580);     // the top of the crate stack
constexpr float kLemonFeet = 72;                     // from the lemon's centre down to its feet
constexpr float kBounce = 0.8f;                      // seconds per bounce
// The leap starts at 2.4 s, when the third bounce ends, and lasts 1.2 s.
constexpr float kLeapAt = 3 * kBounce, kLandAt = 3.6f;

eng::ClipPtr clipSoundTrack() {
    using namespace eng::synth;
    // The static is filled on the first call; later calls return the same clip without mixing it
    // again.
    static const eng::ClipPtr clip = [] {
        Sound s = silence(kClipStory + 0.3f);
        Voice boing{.wave = Wave::Sine, .env = {.attack = 0.004f, .decay = 0.28f}};
        // Landing i is mixed in at i x 0.8 s, so the last falls on 2.4 s, which is kLeapAt. Both
        // ends of the glide rise together, by factors of 1, 1.12, 1.24 and 1.36.
        for (int i = 0; i <= 3; ++i)  // each landing on the trampoline, the last one the leap
            mixAt(s, tone(boing, noteHz("C4") * (1 + 0.12f * float(i)), 0.2f, noteHz("G5") * (1 + 0.12f * float(i))),
                  kBounce * float(i), 0.7f);
        mixAt(s, fromClip(*whoosh(0.7f, 2000)), kLeapAt + 0.05f, 0.5f);
        mixAt(s, fromClip(*knock(140)), kLandAt, 0.9f);
        Voice bell{.wave = Wave::Triangle, .env = {.decay = 0.45f}};
        mixAt(s, play(bell, {{0, float(note("C5")), 0.1f}, {0.11f, float(note("E5")), 0.1f},
                             {0.22f, float(note("G5")), 0.1f}, {0.33f, float(note("C6")), 0.6f}}),
              kLandAt + 0.1f, 0.6f);
        Voice bass{.wave = Wave::Triangle, .env = {.decay = 0.35f}, .gain = 0.35f};
        std::vector<Note> line;
        const char* tune[] = {"C3", "G2", "A2", "E2", "F2", "G2", "C3", "C3"};
        // The notes start at 0.2, 0.6 and so on up to 3.0 s, between the bounces, and the bass is
        // over before the landing at 3.6 s. The loop count must match the length of tune.
        for (int i = 0; i < 8; ++i) line.push_back({0.4f * float(i) + 0.2f, float(note(tune[i])), 0.25f});
        mixAt(s, play(bass, line), 0);
        return toClip(fadedOut(lowPass(s, 6000), 0.25f), "ads_video");
    }();
    return clip;
}

// Plays the cartoon as a function of the clip time t: positions, scales and star visibility are
// worked out afresh on every call, so a smaller t shows the earlier scene again. Only the
// caption's pop needs memory, in mChanged. buildVideo fills in the pointers; lemon and caption
// must be set before apply runs, and clouds and cloudX must stay the same length, as they are read
// by one index.
class HouseClip : public widgets::Animation {
public:
    eng::GameObject* lemon = nullptr;
    eng::GameObject* caption = nullptr;
    std::vector<eng::GameObject*> clouds, stars;
    std::vector<float> cloudX;  // where each cloud starts

private:
    // Cuts off the part of a picture that lies beyond the clip's left or right edge, so a
    // cloud drifting in or out never shows over the card around the clip.
    static void clipToFrame(eng::GameObject& o) {
        auto* img = o.get<eng::Image>();
        const float w = o.rectSize().x, x = o.anchoredPosition().x, edge = kClipSize.x / 2;
        // Each value is how far the picture sticks out on that side, negative while it is inside.
        // A cloud 135 wide at x = 480 reaches 547.5 against an edge of 497.5, so outRight is 50
        // and about 0.63 of it stays visible.
        float outRight = x + w / 2 - edge, outLeft = -edge - (x - w / 2);
        img->fillMethod = outRight > 0 || outLeft > 0 ? eng::FillMethod::Horizontal : eng::FillMethod::None;
        // The fill starts from the side still inside the frame: origin 0 when the right part is
        // cut, 1 when the left part is.
        img->fillOrigin = outRight > 0 ? 0 : 1;
        img->fillAmount = std::clamp(1 - std::max(outRight, outLeft) / w, 0.f, 1.f);
    }

    void apply(float t) override {
        for (size_t i = 0; i < clouds.size(); ++i) {
            // Each later cloud drifts faster: 22, 28.6 and 35.2 units a second for the three.
            float x = cloudX[i] + 22 * t * (1 + 0.3f * float(i));
            float span = kClipSize.x + 200;
            // Wraps x into -597.5 to 597.5. The frame ends at 497.5 and half a cloud is 67.5, so
            // the jump from right to left happens out of sight. std::fmod keeps the sign of its
            // input, so a start left of -597.5 would not wrap properly.
            x = std::fmod(x + span / 2, span) - span / 2;
            clouds[i]->setAnchoredPosition({x, clouds[i]->anchoredPosition().y});
            // Has to follow the move, because the cut is worked out from the cloud's current
            // position.
            clipToFrame(*clouds[i]);
        }
        eng::Vec2 at;
        float spin = 0, squash = 1;
        // rest and top are the lemon's centre when its feet touch the trampoline and the crates.
        eng::Vec2 rest = kTrampoline + eng::Vec2{0, kLemonFeet};
        eng::Vec2 top = kCrates + eng::Vec2{0, kLemonFeet};
        if (t < kLeapAt) {
            int n = int(t / kBounce);
            float u = t / kBounce - float(n);
            float height = 70 + 40 * float(n);  // within the clip's frame
            // 4u(1 - u) is 0 at both ends of a bounce and 1 in the middle, so height is the true
            // peak: 70, 110, then 150. At t = 1.2, n is 1 and u is 0.5, which puts the lemon 110
            // above rest.
            at = rest + eng::Vec2{0, height * 4 * u * (1 - u)};
            if (u < 0.1f || u > 0.9f) squash = 0.86f;
        } else if (t < kLandAt) {
            float u = (t - kLeapAt) / (kLandAt - kLeapAt);
            // A straight line from rest to top with an arc of 180 on top. At u = 1 the arc is zero
            // and the spin has made one full turn, so the landing branch takes over without a
            // jump.
            at = rest + (top - rest) * u + eng::Vec2{0, 180 * 4 * u * (1 - u)};
            spin = -360 * u;
        } else {
            float u = std::fmod(t - kLandAt, 0.6f) / 0.6f;  // happy hops on the crates
            at = top + eng::Vec2{0, 24 * 4 * u * (1 - u)};
            if (t - kLandAt < 0.12f) squash = 0.8f;
        }
        lemon->setAnchoredPosition(at);
        lemon->setLocalRotation(spin);
        // Width gains what height loses: a squash of 0.86 gives a scale of 1.14 by 0.86.
        lemon->setLocalScale({2 - squash, squash});
        for (size_t i = 0; i < stars.size(); ++i) {
            // Stars start 0.15 s apart, the first at the landing and the third at 3.9 s. The scale
            // peaks at about 1.26 after 0.2 s and settles at 1 by 0.3 s.
            float since = t - kLandAt - 0.15f * float(i);
            // Pops out with a little overshoot.
            float k = since <= 0    ? 0
                      : since >= 0.3f ? 1
                                      : std::min(since / 0.2f, 1.f) * (1 + 0.3f * std::sin(since / 0.3f * eng::kPi));
            stars[i]->setActive(since > 0);
            stars[i]->setLocalScale({k, k});
            stars[i]->setLocalRotation(12 * std::sin(t * 3 + float(i)));
        }
        auto* text = caption->get<eng::Text>();
        const char* line = t < kLeapAt ? "Boing!" : t < kLandAt ? "Whee!" : "Solved!";
        // The time is noted only when the wording changes; doing it on every call would hold pop
        // at 0 and the caption at its smallest size.
        if (text->text != line) {
            text->text = line;
            mChanged = t;
        }
        float pop = std::min((t - mChanged) / 0.2f, 1.f);
        // Grows from 0.7 to 1 in 0.2 s, passing about 1.03 on the way.
        float k = 0.7f + 0.3f * pop + 0.15f * std::sin(pop * eng::kPi);
        caption->setLocalScale({k, k});
    }
    float mChanged = 0;
};

eng::GameObject& fullScreen(eng::Engine& e, eng::GameObject& root, const std::string& name, eng::Color shade) {
    eng::GameObject& s = e.createUI(name, {1920, 1080}, &root);
    s.rect().stretch = true;
    s.layer = HouseAdsProvider::kLayerScreens;
    s.add<eng::Image>("", shade);  // takes every press
    // Starts hidden, so building the overlay shows nothing until drawScreen opens a screen.
    s.setActive(false);
    return s;
}

}  // namespace

HouseAdsProvider::HouseAdsProvider(eng::Engine& e, HouseAdsTuning t) : HouseAds(t), mEngine(e) {}

// The overlay is not removed here, so its buttons may outlive the provider. Their callbacks hold
// only a weak pointer to mAlive, which expires with this object, and then do nothing.
HouseAdsProvider::~HouseAdsProvider() = default;

// Id 0 means not built yet. That, an unknown id and a removed object all give null, so callers
// need just one check.
eng::GameObject* HouseAdsProvider::object(uint64_t id) const {
    eng::GameObject* o = id ? mEngine.byId(id) : nullptr;
    return o && !o->removed() ? o : nullptr;
}

bool HouseAdsProvider::buildScreens() {
    // False means the overlay is still there and nothing was made. If it has been removed,
    // everything is built again and all the ids are replaced.
    if (object(mRootId)) return false;
    eng::GameObject& root = mEngine.createUI("ads.overlay", {1920, 1080});
    root.rect().stretch = true;
    root.layer = widgets::kLayerAds;
    root.surviveSceneLoads();
    mRootId = root.id();
    buildBanner(root);
    buildFull(root);
    buildVideo(root);
    mShieldId = widgets::pressShield(mEngine, &root, "ads.shield", kLayerScreens).gameObject().id();
    return true;
}

void HouseAdsProvider::buildBanner(eng::GameObject& root) {
    // A standard banner's shape and place (6.4 : 1 at the bottom centre), the rest of the
    // bottom edge left to the level.
    eng::GameObject& b = widgets::image(mEngine, &root, "ads.banner", widgets::kBannerCentre, widgets::kBannerSize,
                                        "ads/house_banner");
    // With the header's bar, over the level and under every panel: a panel's shade dims it
    // and takes the presses on it, as it does for the rest of the screen.
    b.layer = widgets::kLayerHeader;
    const float w = widgets::kBannerSize.x;
    adTag(mEngine, &b, {-w / 2 + 40, 38});
    widgets::label(mEngine, &b, "ads.banner.text", {-15, 0}, {330, 110}, "More puzzles\nevery day!", 36, white);
    // The PLAY shape is only a picture, so a press on it lands on the banner itself.
    eng::GameObject& cta = art(mEngine, &b, "ads.banner.play", {w / 2 - 100, 0}, {170, 80}, "ui/button");
    widgets::label(mEngine, &cta, "ads.banner.play.text", {0, 4}, {170, 80}, "PLAY", 36, white);
    b.setActive(false);
    mBannerId = b.id();
}

void HouseAdsProvider::buildFull(eng::GameObject& root) {
    eng::GameObject& s = fullScreen(mEngine, root, "ads.full", {0.07f, 0.09f, 0.13f, 0.94f});
    art(mEngine, &s, "ads.full.art", {0, 0}, fitted("ads/house_full", {1920, 1080}), "ads/house_full");
    eng::GameObject& pitch = art(mEngine, &s, "ads.full.pitch", {0, -410}, {1200, 150}, "ui/panel");
    widgets::label(mEngine, &pitch, "ads.full.pitch.text", {0, 4}, {1120, 110},
                   "Can you solve all " + std::to_string(ControlGames::LEVEL_AMOUNT) + " puzzles?", 56, ink);
    // adTag places its mark from the parent's centre, so this empty holder, anchored to the top
    // left corner, keeps the mark there whatever the screen's shape.
    eng::GameObject& tagHolder = mEngine.createUI("ads.full.corner", {200, 100}, &s);
    tagHolder.rect().anchor = {0, 1};
    tagHolder.setAnchoredPosition({90, -60});
    adTag(mEngine, &tagHolder, {0, 0});

    // The countdown and the close button share the top right corner and overlap: measured from the
    // right edge they span 40 to 340 and 30 to 150. drawInterstitial therefore shows one or the
    // other.
    eng::GameObject& count = art(mEngine, &s, "ads.full.countdown", {0, 0}, {300, 84}, "", {0, 0, 0, 0.55f});
    count.rect().anchor = {1, 1};
    count.setAnchoredPosition({-190, -82});
    widgets::label(mEngine, &count, "ads.full.countdown.text", {0, 0}, {300, 84}, "", 40, white);

    auto alive = std::weak_ptr<int>(mAlive);
    eng::GameObject& close = widgets::button(mEngine, &s, "ads.full.close", {0, 0}, {120, 120}, "ui/btn_close", "",
                                             [this, alive] { if (alive.lock()) closeInterstitial(); });
    close.rect().anchor = {1, 1};
    close.setAnchoredPosition({-90, -90});
    mFullId = s.id();
    mFullCountdownId = count.id();
    mFullCloseId = close.id();
}

void HouseAdsProvider::buildVideo(eng::GameObject& root) {
    eng::GameObject& s = fullScreen(mEngine, root, "ads.video", widgets::palette::shade);
    eng::GameObject& card = art(mEngine, &s, "ads.video.card", {0, 0}, {1400, 940}, "ui/panel");
    adTag(mEngine, &card, {-585, 388});
    widgets::label(mEngine, &card, "ads.video.title", {0, 392}, {1000, 90}, "Watch the clip, earn a reward!", 52, ink);
    eng::GameObject& clip = art(mEngine, &card, "ads.video.clip", {0, 40}, kClipSize, "ads/video_scene");
    auto* story = clip.add<HouseClip>();
    for (eng::Vec2 at : {eng::Vec2{-330, 190}, eng::Vec2{80, 215}, eng::Vec2{300, 120}}) {
        // The name takes the list's size before the push, so the numbers start at 0 and match the
        // indexes used in apply.
        std::string name = "ads.video.cloud" + std::to_string(story->clouds.size());
        story->clouds.push_back(&art(mEngine, &clip, name, at, {135, 73}, "ads/video_cloud"));
        story->cloudX.push_back(at.x);
    }
    for (eng::Vec2 at : {eng::Vec2{-120, 60}, eng::Vec2{0, 40}, eng::Vec2{120, 60}}) {
        std::string name = "ads.video.star" + std::to_string(story->stars.size());
        story->stars.push_back(&art(mEngine, &clip, name, kCrates + eng::Vec2{0, 150} + at, {70, 70}, "ui/star_on"));
    }
    story->lemon = &art(mEngine, &clip, "ads.video.lemon", kTrampoline, {200, 153}, "ads/video_lemon");
    story->caption = &widgets::label(mEngine, &clip, "ads.video.caption", {-200, 190}, {400, 110}, "", 76, ink);
    // The source sits on the screen object itself, where drawScreen looks for it.
    s.add<eng::AudioSource>();

    eng::GameObject& track = art(mEngine, &card, "ads.video.track", {0, -285}, {1000, 30}, "",
                                 eng::Color::rgb(0xe6dccb));
    eng::GameObject& bar = art(mEngine, &track, "ads.video.bar", {0, 0}, {1000, 30}, "", widgets::palette::green);
    // The bar stretches over its track and its fill amount alone shows progress, so drawRewarded
    // never has to resize it.
    bar.rect().stretch = true;
    bar.get<eng::Image>()->fillMethod = eng::FillMethod::Horizontal;
    bar.get<eng::Image>()->fillAmount = 0;
    eng::GameObject& count = widgets::label(mEngine, &card, "ads.video.countdown", {0, -365}, {1100, 80}, "", 44, ink);

    auto alive = std::weak_ptr<int>(mAlive);
    widgets::button(mEngine, &card, "ads.video.close", {640, 410}, {110, 110}, "ui/btn_close", "",
                    [this, alive] { if (alive.lock()) closeRewarded(); });
    mVideoId = s.id();
    mVideoBarId = bar.id();
    mVideoCountdownId = count.id();
}

// ---------------------------------------------------------------- what shows

bool HouseAdsProvider::bannerVisible() const {
    eng::GameObject* b = object(mBannerId);
    return b && b->activeInHierarchy();
}

void HouseAdsProvider::drawBanner(bool shown) {
    if (eng::GameObject* b = object(mBannerId)) b->setActive(shown);
}

bool HouseAdsProvider::hasScreen(Screen s) const { return object(s == Screen::Full ? mFullId : mVideoId); }

void HouseAdsProvider::drawScreen(Screen s, bool open) {
    eng::GameObject* o = object(s == Screen::Full ? mFullId : mVideoId);
    if (!o) return;
    o->setActive(open);
    // Raised only on closing, so that quick further presses do not reach the game underneath. It
    // is a separate object because the screen's own shade has just been hidden.
    if (eng::GameObject* shield = object(mShieldId); shield && !open) shield->get<widgets::PressShield>()->raise();
    // The clip's sound track, under the game's sound switch.
    if (auto* sound = s == Screen::Video ? o->get<eng::AudioSource>() : nullptr) {
        // Stopped in both cases: closing cuts the track off, and opening starts it from the
        // beginning without overlapping an earlier run. The sound switch is read once, at opening.
        sound->stop();
        if (!open) return;
        sound->setMute(AudioSwitches::inSound != 1);
        sound->playOneShot(clipSoundTrack());
    }
}

void HouseAdsProvider::drawInterstitial(float closeLeft) {
    bool counting = closeLeft > 0;
    if (eng::GameObject* c = object(mFullCountdownId)) {
        c->setActive(counting);
        // Rounding up makes 2.1 s read as 3, and the text never says 0 while it is visible, since
        // counting ends at zero.
        int secs = int(std::ceil(closeLeft));
        c->child("ads.full.countdown.text")->get<eng::Text>()->text = "Close in " + std::to_string(secs) + "\u2026";
    }
    if (eng::GameObject* b = object(mFullCloseId)) b->setActive(!counting);
}

void HouseAdsProvider::drawRewarded(float watched, float rewardLeft, bool paid) {
    // watched goes straight in as the fill amount, so it is expected as a fraction from 0 to 1,
    // not as seconds. The wording depends on paid alone, so rewardLeft does not matter once the
    // reward is given.
    if (eng::GameObject* bar = object(mVideoBarId)) bar->get<eng::Image>()->fillAmount = watched;
    if (eng::GameObject* c = object(mVideoCountdownId))
        c->get<eng::Text>()->text =
            paid ? "Reward earned! Close the video to carry on."
                 : "Reward in " + std::to_string(int(std::ceil(rewardLeft))) + " \u2022 closing now gives no reward";
}

}  // namespace ads
