// The touch mark and the win bursts every level scene hands its game control.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace marks {

// A soft ring that swells and fades where the finger lands (tag "touch"); it goes away at
// once when play stops.
eng::Template touchMark();

// Four confetti bursts of different colours; each removes itself when it has faded.
std::vector<eng::Template> winBursts();

// An explosion: a colour emoji flash that swells and fades, with a spray of sparks; the
// object removes itself once the last spark has faded.
struct Blast {
    float size = 2;                      // world units, the flash at its largest
    float flash = 0.4f;                  // seconds the flash lasts
    int sparks = 26;
    eng::Vec2 sparkSpeed{2.5f, 6};       // world units per second
    eng::Vec2 sparkLife{0.35f, 0.7f};    // seconds
    eng::Vec2 sparkSize{0.1f, 0.24f};    // world units
    float gravity = -3;
    std::vector<eng::Color> colors;
    std::string sprite = "emoji:💥";
    bool levelClip0 = false;             // plays the level's clip 0 when it goes off
};
eng::Template explosion(const Blast& look);

// Cues that change nothing but the look of their object (its image's alpha, its scale), in
// game time. Add one to the object it shows on, then call it.

// play(): the image blinks out and back three times in 0.4 s, as a "no" to a press that
// changed nothing else.
class Flicker : public eng::Component {
public:
    static constexpr float kSeconds = 0.4f;
    void play();
    void update() override;
private:
    void restore();
    float mLeft = 0, mAlpha = 1;
};

// setOn(true): the object swells and shrinks by a few percent, about once a second, until
// setOn(false) gives it back its scale; an invitation to press it. With `when` set, it is on
// in every frame in which `when` says so (it looks, it does not change, what it reads).
class Pulse : public eng::Component {
public:
    float amount = 0.08f;  // of its scale, at the largest
    std::function<bool()> when;
    void setOn(bool on);
    bool on() const { return mOn; }
    void update() override;
private:
    bool mOn = false;
    float mAge = 0;
    eng::Vec2 mScale{1, 1};
};

}  // namespace marks
