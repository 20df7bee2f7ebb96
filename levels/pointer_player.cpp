/*
 * Turns walkthrough calls into pointer events and hands them to step, one frame per event; waiting
 * is the same step with no events. Taps and drags go through press, so a covered target is
 * reported for them too. mPointer keeps the last point sent, where a release without a point
 * lands.
 */
#include "levels/pointer_player.h"

#include <algorithm>
#include <cmath>

namespace level {

void PointerPlayer::frames(int n) {
    for (int i = 0; i < n; ++i) step({});
}

void PointerPlayer::seconds(float s) {
    // Rounds up to whole frames; the small allowance keeps a quotient like 30.00001 from costing a
    // 31st.
    int n = int(std::ceil(s / frameSeconds() - 1e-4f));
    frames(std::max(n, 0));
}

bool PointerPlayer::until(const std::function<bool()>& pred, float maxSeconds) {
    for (float t = 0; t < maxSeconds; t += frameSeconds()) {
        if (pred()) return true;
        step({});
    }
    return pred();
}

std::string PointerPlayer::topAt(const std::string& name) {
    eng::GameObject* hit = engine().hitTest(screenOf(name));
    return hit ? hit->name : "";
}

void PointerPlayer::pointerDown(eng::Vec2 s) {
    pressing(s, engine().hitTest(s));
    mPointer = s;
    step({{eng::PointerEvent::Down, s}});
}
void PointerPlayer::pointerMove(eng::Vec2 s) {
    mPointer = s;
    step({{eng::PointerEvent::Move, s}});
}
void PointerPlayer::pointerUp(eng::Vec2 s) {
    mPointer = s;
    step({{eng::PointerEvent::Up, s}});
}
void PointerPlayer::pointerUp() { pointerUp(mPointer); }

void PointerPlayer::press(const std::string& name) {
    eng::GameObject& o = obj(name);  // throws when missing
    eng::Vec2 at = engine().screenPointOf(o);
    eng::GameObject* hit = engine().hitTest(at);
    if (hit != &o) missed(name, hit);
    pointerDown(at);
}

void PointerPlayer::tap(const std::string& name) {
    press(name);
    pointerUp();
}

void PointerPlayer::tapAt(eng::Vec2 screen) {
    pointerDown(screen);
    pointerUp(screen);
}

void PointerPlayer::dragScreen(const std::string& name, const std::vector<eng::Vec2>& path, int framesPerStep) {
    press(name);
    for (eng::Vec2 s : path) {
        pointerMove(s);
        // pointerMove has already run one of the step's frames, so 4 leaves three here, and 0 or 1
        // leaves none.
        frames(std::max(framesPerStep - 1, 0));
    }
    pointerUp();
}

}  // namespace level
