// The engine's own components: what a scene object can show, hit, move or play.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/object.h"
#include "engine/render.h"

struct b2Body;
struct b2Fixture;

namespace eng {

// ---------------------------------------------------------------- UI
// A sprite (or a plain colour when sprite is empty) filling the object's UI rectangle.
class Image : public Component {
public:
    Image() = default;
    explicit Image(std::string sprite_, Color color_ = Color::white())
        : sprite(std::move(sprite_)), color(color_) {}
    std::string sprite;
    Color color = Color::white();
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;      // 0..1
    int fillOrigin = 0;        // see DrawQuad::fillOrigin
    bool ellipse = false;      // plain colour only: a disc instead of a rectangle
    bool raycastTarget = true; // takes the pointer's hits (and so blocks what lies under it)
    // Sets the rectangle to the sprite's native size (canvas units).
    void setNativeSize();
};

// Text in DejaVu Sans inside the object's UI rectangle.
class Text : public Component {
public:
    Text() = default;
    explicit Text(std::string text_, float fontSize_ = 48, Color color_ = Color::white())
        : text(std::move(text_)), fontSize(fontSize_), color(color_) {}
    std::string text;
    float fontSize = 48;       // canvas units
    Color color = Color::white();
    HAlign halign = HAlign::Center;
    VAlign valign = VAlign::Middle;
    bool bold = false;
};

// A clickable UI rectangle. A click is a press and a release both over this object.
class Button : public Component {
public:
    Button() = default;
    explicit Button(std::function<void()> fn) : onClick(std::move(fn)) {}
    std::function<void()> onClick;
    bool interactable = true;
    // Binds the click to an operation of a script, with no argument or one int argument.
    // The call is dropped if that script's object has been removed.
    template <class T>
    void bind(T* target, void (T::*op)());
    template <class T>
    void bind(T* target, void (T::*op)(int), int arg);
    void click() { if (interactable && onClick) onClick(); }
};

// ---------------------------------------------------------------- world
// A sprite drawn in the world, centred on the object, size in world units.
class SpriteRenderer : public Component {
public:
    SpriteRenderer() = default;
    SpriteRenderer(std::string sprite_, Vec2 size_, Color color_ = Color::white())
        : sprite(std::move(sprite_)), size(size_), color(color_) {}
    std::string sprite;
    Vec2 size{1, 1};
    Color color = Color::white();
    bool ellipse = false;
    bool ui = false;           // draw among the UI (by layer) instead of the world
};

// ---------------------------------------------------------------- physics
enum class BodyType { Static, Kinematic, Dynamic };

// How a body is authored, all in one go:
//     o.add<eng::Body>(eng::BodyDef{.gravityScale = 0, .fixedRotation = true});
struct BodyDef {
    BodyType type = BodyType::Dynamic;
    float gravityScale = 1;       // times the world's gravity (Engine::gravity: 9.81 world units
                                  // per second squared, down)
    float density = 1;            // mass per square world unit
    float friction = 0.4f;        // 0 glides, 1 grips
    float restitution = 0;        // 0 no bounce, 1 full bounce
    float linearDamping = 0;      // 1 / seconds
    bool fixedRotation = false;   // true: never turns under contacts
    Vec2 velocity;                // world units per second, at start
};

// A physics body. Its position is the object's world position: physics writes it after each
// step, and a position set by code moves the body at the next step (and wakes it).
class Body : public Component {
public:
    Body() = default;
    explicit Body(BodyType t) : mType(t) {}
    explicit Body(const BodyDef& d)
        : density(d.density), friction(d.friction), restitution(d.restitution), linearDamping(d.linearDamping),
          fixedRotation(d.fixedRotation), mType(d.type), mVelocity(d.velocity), mGravityScale(d.gravityScale) {}
    ~Body() override;
    BodyType type() const { return mType; }
    void setType(BodyType t);
    Vec2 velocity() const;                  // world units per second
    void setVelocity(Vec2 v);
    float angularVelocity() const;          // degrees per second
    void setAngularVelocity(float degPerSec);
    float gravityScale() const { return mGravityScale; }
    void setGravityScale(float g);
    // Authored settings, read when the body is first created.
    float density = 1;
    float friction = 0.4f;
    float restitution = 0;
    float linearDamping = 0;
    bool fixedRotation = false;

private:
    friend class Physics;
    BodyType mType = BodyType::Dynamic;
    Vec2 mVelocity;
    float mAngularVelocity = 0;
    float mGravityScale = 1;
    b2Body* mBody = nullptr;
};

// A box collider centred on the object (plus offset), size in world units before the
// object's scale. Without a Body on the object it is static scenery.
class BoxCollider : public Component {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vec2 size_, bool trigger = false) : mSize(size_), mTrigger(trigger) {}
    ~BoxCollider() override;
    Vec2 size() const { return mSize; }
    void setSize(Vec2 s);
    bool isTrigger() const { return mTrigger; }
    void setTrigger(bool t);
    Vec2 offset;
    // True when the world point lies inside the box.
    bool contains(Vec2 worldPoint) const;
    // Collision layers: a collider lies on the layers of `layer` (bit flags) and meets another
    // collider only where each one's layer is in the other's mask. Pairs that do not meet pass
    // through each other and report no contact. By default every collider lies on layer 1 and
    // meets every layer. A change takes effect at the next physics step.
    uint16_t layer() const { return mLayer; }
    uint16_t mask() const { return mMask; }
    void setLayers(uint16_t layer, uint16_t mask);

private:
    friend class Physics;
    Vec2 mSize{1, 1};
    bool mTrigger = false;
    uint16_t mLayer = 1, mMask = 0xffff;
    b2Fixture* mFixture = nullptr;
    bool mDirty = true;
    bool mLayersDirty = false;
};

// ---------------------------------------------------------------- audio
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;
    bool mute() const { return mMute; }
    void setMute(bool m);
    void playOneShot(const ClipPtr& clip);
    void stop();
    // Looping clip started when the object starts (music).
    ClipPtr loopClip;
    void start() override;
    // Starts a looping clip now (replacing loopClip), under the source's mute flag.
    void playLoop(const ClipPtr& clip);
    int sourceId() const { return mId; }
private:
    int mId;
    bool mMute = false;
};

// ---------------------------------------------------------------- particles
// A burst of small shapes. Looping bursts emit until stopped; a play-once burst (the
// default) removes its object when its last particle has faded.
// How a particle burst looks and moves, authored in one go:
//     o.add<eng::ParticleBurst>(eng::BurstDef{.count = 3, .looping = true});
struct BurstDef {
    int count = 24;              // particles per burst
    float duration = 0.1f;       // seconds over which one burst is emitted
    Vec2 lifetime{0.6f, 1.0f};   // seconds
    Vec2 speed{2, 5};            // world units per second
    Vec2 size{0.12f, 0.25f};     // world units
    float gravity = -4;          // world units per second squared (negative: falls)
    float spreadDegrees = 360;   // cone around direction
    float direction = 90;        // degrees
    std::vector<Color> colors{Color::white()};
    std::string sprite;          // empty: discs
    bool looping = false;
    bool ui = false;             // draw among the UI instead of the world
};

class ParticleBurst : public Component, public BurstDef {
public:
    struct Particle { Vec2 pos, vel; float age, life, size, spin, rot; Color color; };
    ParticleBurst() = default;
    explicit ParticleBurst(const BurstDef& d) : BurstDef(d) {}
    void playOnce() { looping = false; }

    void start() override;
    void update() override;
    const std::vector<Particle>& particles() const { return mParticles; }
private:
    std::vector<Particle> mParticles;
    float mClock = 0;
    int mEmitted = 0;
};

// ---------------------------------------------------------------- camera
// The main camera: orthographic, half-height 5.4 world units, looking at its position.
class Camera : public Component {
public:
    static constexpr float kHalfHeight = 5.4f;
    static constexpr float kHalfWidth = 9.6f;
    Color background = Color::rgb(0x87c9e8);
};

}  // namespace eng
