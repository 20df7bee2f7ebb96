/*
 * Sizes an image from its sprite, hit-tests and edits a box collider, and runs a particle burst.
 * The collider's setters touch no physics object themselves: they store a value that differs and
 * raise a flag. A burst resets its clock and count in start(); update() then emits, moves and
 * drops particles, in that order, and a play-once burst ends by destroying its own object.
 */
#include "engine/components.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/random.h"

namespace eng {

void Image::setNativeSize() {
    SpriteInfo info = spriteInfo(sprite);
    if (info.exists) gameObject().setSize(info.nativeSize);
}

bool BoxCollider::contains(Vec2 worldPoint) const {
    Vec2 local = gameObject().worldToLocal(worldPoint) - offset;
    return std::fabs(local.x) <= mSize.x / 2 && std::fabs(local.y) <= mSize.y / 2;
}

void BoxCollider::setSize(Vec2 s) {
    if (s == mSize) return;
    mSize = s;
    mDirty = true;
}

void BoxCollider::setTrigger(bool t) {
    if (t == mTrigger) return;
    mTrigger = t;
    mDirty = true;
}

void BoxCollider::setLayers(uint16_t layer, uint16_t mask) {
    if (layer == mLayer && mask == mMask) return;
    mLayer = layer;
    mMask = mask;
    mLayersDirty = true;
}

// ---------------------------------------------------------------- particles

void ParticleBurst::start() {
    mClock = 0;
    mEmitted = 0;
}

void ParticleBurst::update() {
    float dt = time().dt;
    mClock += dt;
    Vec2 origin = gameObject().position().xy();
    // Emit at an even rate over the duration (or forever, while looping).
    int target = duration > 0 ? int(std::ceil(count * std::min(mClock / duration, 1.f))) : count;
    // Particles the finished cycle still owes are carried over: with 20 of 24 emitted, mEmitted
    // becomes -4, and a target of 0 makes the loop below send those 4.
    if (looping && mClock >= duration) {
        mClock -= duration;
        mEmitted -= count;
        target = 0;
    }
    Random& rnd = random();
    // With 24 particles over 0.1 s, a clock of 0.016 gives ceil(3.84) = 4, so the first frame
    // already shows some.
    while (mEmitted < target) {
        ++mEmitted;
        float angle = (direction + rnd.range(-spreadDegrees / 2, spreadDegrees / 2)) * kDeg2Rad;
        float sp = rnd.range(speed.x, speed.y);
        Particle p;
        p.pos = origin;
        p.vel = {std::cos(angle) * sp, std::sin(angle) * sp};
        p.age = 0;
        p.life = rnd.range(lifetime.x, lifetime.y);
        p.size = rnd.range(size.x, size.y);
        p.spin = rnd.range(-180.f, 180.f);
        p.rot = rnd.range(0.f, 360.f);
        p.color = colors.empty() ? Color::white() : colors[size_t(rnd.range(0, int(colors.size())))];
        mParticles.push_back(p);
    }
    for (auto& p : mParticles) {
        p.age += dt;
        p.vel.y += gravity * dt;
        p.pos += p.vel * dt;
        p.rot += p.spin * dt;
    }
    mParticles.erase(std::remove_if(mParticles.begin(), mParticles.end(), [](const Particle& p) { return p.age >= p.life; }),
                     mParticles.end());
    if (!looping && mEmitted >= count && mParticles.empty()) gameObject().destroy();
}

}  // namespace eng
