/*
 * Lays out the coloured buttons and the order row, and runs the script behind them. Each button
 * passes its index to btnGames, which compares it with the entry of arrAnswer at inC; the last
 * right press swaps the question for the solved picture and lets btnWin through. orderRow has to
 * run before the first press, as it sets the image and label that btnGames changes.
 */
#include "levels/tap/colour_order.h"

#include "levels/level_kit.h"
#include "ui/colour_help.h"
#include "ui/widgets.h"

namespace colour_order {

namespace {
constexpr float kQuestionFont = 60;
constexpr float kWrongFont = 24;
constexpr float kLabelScale = 1.6f;        // the label is drawn larger than its font sizes say
constexpr eng::Vec2 kCardSize{220, 220};
constexpr float kArrowGap = 100;           // between two cards of the order, canvas units
constexpr float kButtonSize = 220;
constexpr float kButtonGap = 120;
}  // namespace

// The name must match the one btnGames passes to invoke.
void OrderScript::awake() { defineOp("resetText", [this] { resetText(); }); }

void OrderScript::start() {
    inC = 0;
    isCanWin = false;
}

void OrderScript::btnGames(int inB) {
    // Once solved, inC equals the length of arrAnswer, so this test also keeps the index below in
    // range.
    if (isCanWin || arrAnswer.empty()) return;
    if (inB != arrAnswer[size_t(inC)]) {
        // The wrong press itself never counts as a new first step: with the order 2, 0, 1,
        // pressing 2, 2 leaves inC at 0.
        inC = 0;
        mTextWin->fontSize = kWrongFont;
        mTextWin->text = "Wrong";
        // Each wrong press schedules its own reset; the first one due puts the "?" back.
        invoke("resetText", mWrongSeconds);
        return;
    }
    level::click();
    if (++inC < int(arrAnswer.size())) return;
    isCanWin = true;
    mImgWin->color = eng::Color{1, 1, 1, 1};
    // Hidden by alpha alone, so a reset still pending from an earlier wrong press only rewrites an
    // invisible label.
    mTextWin->color = eng::Color{1, 1, 1, 0};
}

void OrderScript::btnWin() {
    if (isCanWin) level::win();
}

void OrderScript::resetText() {
    mTextWin->fontSize = kQuestionFont;
    mTextWin->text = "?";
}

void buttons(eng::Engine& e, OrderScript* gs, int scene, const std::vector<Paint>& paints, float y) {
    const float pitch = kButtonSize + kButtonGap;
    for (size_t i = 0; i < paints.size(); ++i) {
        float x = (float(i) - float(paints.size() - 1) / 2) * pitch;
        std::string name = paints[i].name;
        eng::GameObject& b = widgets::button(e, nullptr, "button." + name, {x, y}, {kButtonSize, kButtonSize},
                                             "i/" + std::to_string(scene) + "_button_" + name);
        b.get<eng::Button>()->bind(gs, &OrderScript::btnGames, int(i));
        colour_help::mark(e, b, {0, 0}, kButtonSize * 0.4f);
    }
}

void orderRow(eng::Engine& e, OrderScript* gs, int steps, float y, float stepWidth,
              const std::function<void(int, eng::Vec2)>& makeStep, const std::string& solved) {
    const float pitch = stepWidth + kArrowGap;
    // Centres steps + 1 places, the last for the question card: three steps 220 wide have pitch
    // 320 and stand at -480, -160 and 160, the card at 480.
    auto xOf = [&](int k) { return (float(k) - float(steps) / 2) * pitch; };
    for (int k = 0; k < steps; ++k) {
        makeStep(k, {xOf(k), y});
        widgets::picture(e, nullptr, "arrow." + std::to_string(k), {xOf(k) + pitch / 2, y}, {70, 70}, "i/44_arrow");
    }
    // Half the difference in width keeps the gap before the card at kArrowGap when the steps are
    // narrower or wider than it.
    eng::GameObject& card = widgets::button(e, nullptr, level::kWin, {xOf(steps) + (kCardSize.x - stepWidth) / 2, y},
                                            kCardSize, "i/44_question");
    card.get<eng::Button>()->bind(gs, &OrderScript::btnWin);
    gs->mImgWin = widgets::picture(e, &card, "solved", {0, 0}, {170, 170}, solved, eng::Color{1, 1, 1, 0}).get<eng::Image>();
    eng::GameObject& label = widgets::label(e, &card, "question", {0, 0}, kCardSize / kLabelScale, "?", kQuestionFont,
                                            widgets::palette::ink);
    label.setLocalScale({kLabelScale, kLabelScale});
    gs->mTextWin = label.get<eng::Text>();
}

// Expects no right presses counted yet, or the first tap would be compared with a later entry.
void solve(level::Player& p, int steps, const std::function<std::string(int)>& readButton) {
    for (int k = 0; k < steps; ++k) p.tap(readButton(k));
    p.tap(level::kWin);
}

}  // namespace colour_order
