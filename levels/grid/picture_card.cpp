/*
 * Places a picture on a backing 40 units larger each way, both at the same point, and makes the
 * win button, which it returns unbound.
 */
#include "levels/grid/picture_card.h"

#include "levels/level_kit.h"
#include "ui/widgets.h"

namespace picture_card {

void build(eng::Engine& e, eng::Vec2 at, eng::Vec2 size, const std::string& sprite) {
    widgets::picture(e, nullptr, "card", at, size + eng::Vec2{40, 40}, "i/30_card");
    widgets::picture(e, nullptr, "picture", at, size, sprite);
}

eng::GameObject& winStar(eng::Engine& e, eng::Vec2 at) {
    return widgets::button(e, nullptr, level::kWin, at, {220, 220}, "emoji:⭐");
}

}  // namespace picture_card
