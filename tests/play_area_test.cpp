// The play area: a dragged object is kept where the player can grab it again, clear of the
// header's bar, off no edge, and out from under the banner whenever a banner exists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levels/level_kit.h"
#include "services/ads_provider.h"

namespace {

struct Case {
    const char* name;
    eng::Vec2 centre, size;
    level::Moves moves;
    eng::Vec2 expected;
};

void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Vec2 got = level::keepInPlay(c.centre, c.size, c.moves);
        EXPECT_NEAR(got.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(got.y, c.expected.y, 1e-3f);
    }
}

constexpr auto kFree = level::Moves::Free;
constexpr auto kVertical = level::Moves::Vertical;
constexpr auto kHorizontal = level::Moves::Horizontal;

}  // namespace

TEST(PlayArea, KeepsTheWholeObjectOnTheCanvasAndBelowTheBar) {
    ads::setProvider(nullptr);
    check({
        {"well inside: untouched", {100, -50}, {200, 100}, kFree, {100, -50}},
        {"into the bar: its top edge at the bar's", {0, 500}, {200, 100}, kFree, {0, 380 - 50}},
        {"past the left edge", {-2000, 0}, {200, 100}, kFree, {-960 + 100, 0}},
        {"past the bottom right corner", {1500, -900}, {200, 100}, kFree, {960 - 100, -540 + 50}},
        {"no banner: its strip is open", {0, -530}, {100, 60}, kFree, {0, -540 + 30}},
        {"taller than the area: centred up and down", {300, 0}, {100, 1000}, kFree, {300, (-540 + 380) / 2.f}},
        {"axis-locked: the locked coordinate kept", {-2000, 900}, {200, 100}, kVertical, {-2000, 330}},
    });
}

TEST(PlayArea, PushesObjectsOutFromUnderTheBannerTheShortestWayTheirDragAllows) {
    ads::FakeAdsProvider fake;
    fake.bannerExists = true;  // hidden for now: it may come up while the object lies there
    ads::setProvider(&fake);
    // The banner spans x -384..384, y -540..-420.
    check({
        {"in its middle: up over its top edge", {0, -480}, {100, 100}, kFree, {0, -420 + 50}},
        {"near its left end: out to the left", {-370, -480}, {100, 100}, kFree, {-384 - 50, -480}},
        {"near its right end: out to the right", {380, -480}, {100, 100}, kFree, {384 + 50, -480}},
        {"past the canvas's bottom under it: onto the canvas, then up", {10, -700}, {100, 100}, kFree, {10, -370}},
        {"beside it: untouched", {-500, -500}, {100, 60}, kFree, {-500, -500}},
        {"moving up and down only: up, even near its end", {-370, -500}, {100, 100}, kVertical, {-370, -370}},
        {"moving sideways only: sideways, even in its middle", {30, -480}, {100, 100}, kHorizontal, {384 + 50, -480}},
    });
    EXPECT_NEAR(level::keepInPlayWorld({0, -4.8f, 2}, {1, 1}).y, -3.7f, 1e-4f) << "world units";
    EXPECT_EQ(level::keepInPlayWorld({0, -4.8f, 2}, {1, 1}).z, 2) << "z kept";
    ads::setProvider(nullptr);
}
