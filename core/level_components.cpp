/*
 * Moves clouds and doors by game time and reports a win on a press. A cloud loops for as long as
 * it is updated, whereas a door works towards an end state, where it may hide or destroy its own
 * object.
 */
#include "core/level_components.h"

#include "engine/random.h"

// ---------------------------------------------------------------- drifting cloud

void GS1Cloud::start() {
    mSpeed = float(eng::random().range(minSpeedX, maxSpeed));
    posY = rt().anchoredPosition().y;
}

void GS1Cloud::update() {
    float x = rt().anchoredPosition().x + mSpeed * eng::time().dt;
    if (x > float(xMax)) {
        // Returning after this keeps the old x from overwriting the re-entry position.
        resetCloud();
        return;
    }
    rt().setAnchoredPosition({x, posY});
}

void GS1Cloud::resetCloud() {
    mSpeed = float(eng::random().range(minSpeedX, maxSpeed));
    int y = eng::random().range(yMin, yMax);
    rt().setAnchoredPosition({float(xMin), float(y)});
    posY = float(y);
}

// ---------------------------------------------------------------- fill doors

void FillDoor::SetFill(float mPer) {
    fillTarget = mPer;
    isUpdateFill = true;
}

void FillDoor::update() {
    if (!isUpdateFill || !mImg) return;
    float f = mImg->fillAmount, d = eng::time().dt;
    bool done;
    if (f < fillTarget) {
        // From 0.5 to a target of 1 takes half a second; the last step's overshoot is cut back
        // below.
        mImg->fillAmount = f + d;
        done = mImg->fillAmount >= fillTarget;
    } else {
        // A fill already at its target also comes here and finishes at once.
        mImg->fillAmount = f - d;
        done = mImg->fillAmount <= fillTarget;
    }
    if (!done) return;
    mImg->fillAmount = fillTarget;
    isUpdateFill = false;
    if (fillTarget <= 0) gone();
}

void GS8Door::gone() { gameObject().setActive(false); }

void GS16Door::start() { SetFill(1); }
void GS16Door::gone() { gameObject().destroy(); }

// ---------------------------------------------------------------- narrowing door

void NarrowingDoor::start() {
    mRT = &gameObject();
    // An isActive set before start is lost here.
    isActive = false;
    mScale = 1;
}

void NarrowingDoor::update() {
    if (!isActive) return;
    mScale -= eng::time().dt;
    // Starting from 1, the door lasts about a second and goes before a negative scale could mirror
    // it.
    if (mScale < 0) {
        gameObject().destroy();
        return;
    }
    mRT->setLocalScale({mScale, 1});
}

// ---------------------------------------------------------------- win object

void WinObject::pointerDown() {
    if (ControlGames::mGames) ControlGames::mGames->sendGameWin();
}
