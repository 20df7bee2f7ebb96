// What the two patch levels share (the paint mixing of scene 42, the card suits of scene 43):
// a row of patches, each showing one of the same n pictures; a press shows the next picture,
// after the last the first again, and once every patch shows its answer the level is solved.
// Each level names its own picture list and its solved step; the rules live here once.
#pragma once
#include <string>
#include <vector>

#include "engine/engine.h"
#include "levels/level_kit.h"

namespace patch {

class PatchLevel : public eng::Component {
public:
    // Authored.
    std::vector<eng::Image*> arrImg;  // the patches the player changes
    std::vector<int> arrValue;        // the picture each patch shows; set to match the start picture
    std::vector<int> arrAnswer;       // the right picture of each patch
    // Set by code.
    bool isCanWin = false;            // solved: the patches are locked
    int numColorMax = 0;              // n, the count of the picture list, taken at start

    void start() override {
        isCanWin = false;
        numColorMax = int(pictures().size());
    }

    // Bound to the patches, each passing its own index.
    void btnGames(int inB) {
        if (isCanWin || inB < 0 || inB >= int(arrImg.size()) || inB >= int(arrValue.size())) return;
        level::click();
        int& v = arrValue[size_t(inB)];
        if (++v >= numColorMax) v = 0;
        if (v < numColorMax) arrImg[size_t(inB)]->sprite = pictures()[size_t(v)];
        for (size_t i = 0; i < arrImg.size(); ++i)
            if (i >= arrValue.size() || i >= arrAnswer.size() || arrValue[i] != arrAnswer[i]) return;
        solved();
    }

    // Bound to the win button.
    void btnWin() {
        if (isCanWin) level::win();
    }

protected:
    // The n pictures a patch cycles through, in order.
    virtual const std::vector<std::string>& pictures() const = 0;
    // The level's solved step (it calls openWin with its own pictures).
    virtual void solved() = 0;
    // Solved: the patches lock, the solved picture turns opaque, the question fades out.
    void openWin(eng::Image* win, eng::Text* question) {
        isCanWin = true;
        if (win) win->color = eng::Color::white();
        if (question) question->color = eng::Color{1, 1, 1, 0};
    }
};

}  // namespace patch
