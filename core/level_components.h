// Components that several levels share: the drifting cloud, the fill door, the plain win
// object, and the markers that carry no behaviour.
#pragma once
#include "core/control_games.h"
#include "engine/engine.h"

// How a drifting cloud moves, authored in one go:
//     o.add<GS1Cloud>(CloudDef{.xMax = 1150, .xMin = -1150, .yMin = 220, .yMax = 320});
// All values in canvas units and canvas units per second of game time.
struct CloudDef {
    int xMax = 1100;      // wraps once it passes this x
    int xMin = -1100;     // and comes back in here
    int yMin = 200;       // re-entry heights from yMin to yMax - 1
    int yMax = 400;
    int minSpeedX = 20;   // speeds from minSpeedX to maxSpeed - 1
    int maxSpeed = 60;
};

// A cloud (a UI rectangle) that drifts right and wraps around to the left edge at a new
// height and speed (see CloudDef for the fields).
class GS1Cloud : public eng::Component, public CloudDef {
public:
    GS1Cloud() = default;
    explicit GS1Cloud(const CloudDef& d) : CloudDef(d) {}
    eng::GameObject* mRT = nullptr;  // the cloud's rectangle (its own object when null)

    void start() override;
    void update() override;
    void resetCloud();

    float speed() const { return mSpeed; }

private:
    eng::GameObject& rt() { return mRT ? *mRT : gameObject(); }
    float mSpeed = 0;
    float posY = 0;
};
using GS17Cloud = GS1Cloud;
using GS41Cloud = GS1Cloud;

// A door drawn by the fill amount of an image; it moves towards fillTarget at one full
// fill per second of game time and goes away once it reaches a target of 0 or less.
class FillDoor : public eng::Component {
public:
    eng::Image* mImg = nullptr;  // authored; the fill amount is how much of the door shows
    float fillTarget = 0;
    bool isUpdateFill = false;

    void SetFill(float mPer);
    void update() override;

protected:
    virtual void gone() = 0;
};

// Keeps its authored fill until given a target; hides its object when empty.
class GS8Door : public FillDoor {
protected:
    void gone() override;
};

// Fills up from its authored fill at start; removes its object when empty.
class GS16Door : public FillDoor {
public:
    void start() override;
protected:
    void gone() override;
};

// A pressable object (it needs a collider) that reports the win when pressed.
class WinObject : public eng::Component {
public:
    void pointerDown() override;
};
using GS18Win = WinObject;
using GS24Win = WinObject;
using GS32Win = WinObject;
using GS33Win = WinObject;
using GS38Win = WinObject;

// Markers: their objects need no behaviour of their own.
class GS6Button : public eng::Component {};
class GS8Win : public eng::Component {};
class GS8Lose : public eng::Component {};
class GS41Win : public eng::Component {};
