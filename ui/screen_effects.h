// Small effects the scenes attach to authored objects: camera shake, a fade-in of a UI
// image, the pause panel's switch buttons, the touch mark, and PEDestoryTimed.
#pragma once
#include <string>

#include "engine/engine.h"

// Shakes the camera when ControlGames::isShaking is raised.
class ObjectCamera : public eng::Component {
public:
    eng::GameObject* mCamera = nullptr;   // the camera to shake
    float shakeMagnitude = 0.12f;         // world units, largest offset on each axis
    float shakeTime = 0.35f;              // seconds of game time

    void awake() override;
    void start() override;
    void update() override;
    void shakeIt();
    bool shaking() const { return isShaking; }

private:
    void jitter();
    void stopShake();
    bool isShaking = false;
    eng::Vec3 mCameraPos;
};

// Fades the object's UI image in from alpha 0 after a delay, each time it is shown.
class ObjectCanvasFade : public eng::Component {
public:
    float mTimeDelay = 0;     // seconds of game time before the fade starts
    float mTimeDisplay = 0.3f;  // seconds the fade lasts

    void start() override;
    void onShow() override;
    void update() override;

private:
    void reset();
    eng::Image* mImage = nullptr;
    eng::Color mTmp;
    float timeUpdateDelay = 0, timeUpdateDisplay = 0;
    bool mStartedOnce = false;
};

// The pause panel's music and sound switches.
class ObjectPause : public eng::Component {
public:
    std::string mMusicOn = "ui/btnMusic", mMusicOff = "ui/btnMusicOff";
    std::string mSoundOn = "ui/btnSound", mSoundOff = "ui/btnSoundOff";
    std::string mColourOn = "ui/switch_on", mColourOff = "ui/switch_off";
    eng::Image* mMusic = nullptr;
    eng::Image* mSound = nullptr;
    eng::Image* mColour = nullptr;   // the colour-help switch's knob

    void onShow() override { mLoadImage(); }
    void mLoadImage();
    void btnMusic();
    void btnSound();
    void btnColour();                // colour help on or off, stored at once
};

// The mark the game control drops where the player presses; gone once play stops.
class ObjectTouch : public eng::Component {
public:
    void update() override;
};

// Carries no behaviour (bursts clean up after themselves).
class PEDestoryTimed : public eng::Component {};
