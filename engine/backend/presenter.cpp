/*
 * Draws and presents a frame only when its commands, letterbox colour or output size differ from
 * the last one shown, or that picture was lost.
 */
#include "engine/backend/backend.h"

namespace eng {

// False means nothing was presented, either for want of a renderer or because the frame is
// unchanged.
bool Presenter::show(Engine& engine, Backend& backend) {
    bool lost = backend.pictureLost();
    Renderer* r = backend.renderer();
    if (!r) return false;
    std::vector<DrawCommand> commands = engine.buildDrawList();
    Vec2 output = r->outputSize();
    if (mValid && !lost && output == mOutput && engine.letterboxColor == mLetterbox && commands == mShown) return false;
    r->draw(commands, engine.letterboxColor);
    backend.present();
    ++mPresents;
    // Moved only now, since the draw above still reads the list.
    mShown = std::move(commands);
    mLetterbox = engine.letterboxColor;
    mOutput = output;
    mValid = true;
    return true;
}

}  // namespace eng
