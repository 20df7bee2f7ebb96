/*
 * Drives the scenes' small effects from per-frame updates and button calls. The camera shake polls
 * a flag shared through ControlGames, clears it and runs on timers; the fade counts down a delay
 * and then raises alpha. The pause switches change the shared settings and redraw their images
 * from them, and the touch mark watches the shared game status.
 */
#include "ui/screen_effects.h"

#include "core/control_data.h"
#include "core/control_games.h"
#include "engine/random.h"
#include "ui/control_audio.h"

// ---------------------------------------------------------------- camera shake

void ObjectCamera::awake() {
    defineOp("jitter", [this] { jitter(); });
    defineOp("stopShake", [this] { stopShake(); });
}

void ObjectCamera::start() { isShaking = false; }

void ObjectCamera::update() {
    // A request raised during a shake is not consumed here, so if still set it starts another
    // shake once this one ends.
    if (isShaking) return;
    if (ControlGames::isShaking) {
        ControlGames::isShaking = false;
        shakeIt();
    }
}

// The guard also protects mCameraPos: taken mid-shake, it would store a displaced position as the
// one to return to.
void ObjectCamera::shakeIt() {
    if (isShaking) return;
    isShaking = true;
    eng::GameObject& cam = mCamera ? *mCamera : gameObject();
    mCameraPos = cam.position();
    invokeRepeating("jitter", 0, 0.01f);
    invoke("stopShake", shakeTime);
}

void ObjectCamera::jitter() {
    eng::GameObject& cam = mCamera ? *mCamera : gameObject();
    float r1 = eng::random().value(), r2 = eng::random().value();
    // Offsets start from the saved position, not the current one, so the steps cannot add up to a
    // drift. With magnitude 0.12, r1 = 0.75 gives x + 0.06.
    cam.setPosition({mCameraPos.x + (2 * r1 - 1) * shakeMagnitude, mCameraPos.y + (2 * r2 - 1) * shakeMagnitude,
                     mCameraPos.z});
}

void ObjectCamera::stopShake() {
    isShaking = false;
    cancelInvoke("jitter");
    (mCamera ? *mCamera : gameObject()).setPosition(mCameraPos);
}

// ---------------------------------------------------------------- fade-in

void ObjectCanvasFade::reset() {
    timeUpdateDelay = mTimeDelay;
    timeUpdateDisplay = 0;
    mImage->color = eng::Color{mTmp.r, mTmp.g, mTmp.b, 0};
}

void ObjectCanvasFade::start() {
    mImage = gameObject().get<eng::Image>();
    if (!mImage) return;
    mTmp = mImage->color;
    reset();
    mStartedOnce = true;
}

// Before start has run, mTmp does not yet hold the image's colour, so the first showing is left to
// start.
void ObjectCanvasFade::onShow() {
    if (mStartedOnce && mImage) reset();
}

void ObjectCanvasFade::update() {
    if (!mImage) return;
    float dt = eng::time().dt;
    if (timeUpdateDelay > 0) {
        timeUpdateDelay -= dt;
        return;
    }
    if (timeUpdateDisplay < mTimeDisplay) {
        timeUpdateDisplay += dt;
        // Halfway, 0.15 of 0.3 s, alpha is 0.5; a frame that overshoots is held at 1.
        float a = timeUpdateDisplay > mTimeDisplay ? 1.f : timeUpdateDisplay / mTimeDisplay;
        mImage->color = eng::Color{mTmp.r, mTmp.g, mTmp.b, a};
    }
}

// ---------------------------------------------------------------- pause switches

void ObjectPause::mLoadImage() {
    if (mMusic) mMusic->sprite = ControlAudio::inMusic == 1 ? mMusicOn : mMusicOff;
    if (mSound) mSound->sprite = ControlAudio::inSound == 1 ? mSoundOn : mSoundOff;
    if (mColour) mColour->sprite = ControlData::isColourHelp() ? mColourOn : mColourOff;
}

void ObjectPause::btnColour() {
    ControlData::setColourHelp(!ControlData::isColourHelp());
    mLoadImage();
    if (ControlAudio::_instance) ControlAudio::_instance->mSoundButton();
}

// Redrawing follows the call so that the image shows the state it left.
void ObjectPause::btnMusic() {
    if (ControlAudio::_instance) ControlAudio::_instance->btnMusic();
    mLoadImage();
    if (ControlAudio::_instance) ControlAudio::_instance->mSoundButton();
}

void ObjectPause::btnSound() {
    if (ControlAudio::_instance) ControlAudio::_instance->btnSound();
    mLoadImage();
    if (ControlAudio::_instance) ControlAudio::_instance->mSoundButton();
}

// ---------------------------------------------------------------- touch mark

void ObjectTouch::update() {
    if (ControlGames::inStatus != ControlGames::GAMES_PLAY) gameObject().destroy();
}
