// Colour vision for the tests: how a colour looks to a player with protanopia, deuteranopia
// or tritanopia (the full-severity simulations of Machado, Oliveira and Fernandes, 2009,
// applied in linear RGB), and how far apart two colours look (CIEDE2000 in CIELAB, D65).
#pragma once
#include <string>

#include "engine/backend/sdl2/sdl_renderer.h"

namespace vision {

struct Rgb { double r = 0, g = 0, b = 0; };   // sRGB, 0..1
struct Lab { double L = 0, a = 0, b = 0; };

enum class Kind { Normal, Protanopia, Deuteranopia, Tritanopia };
constexpr Kind kDeficiencies[] = {Kind::Protanopia, Kind::Deuteranopia, Kind::Tritanopia};
const char* nameOf(Kind k);

Rgb simulate(Rgb c, Kind k);
Lab toLab(Rgb c);
double deltaE2000(Lab x, Lab y);
// The distance of two colours as a player with this vision sees them.
double seenApart(Rgb x, Rgb y, Kind k);

// A whole picture as this vision sees it.
eng::Picture simulate(const eng::Picture& p, Kind k);
// The picture at half size, beside its simulation at half size.
eng::Picture besideSimulation(const eng::Picture& p, Kind k);

// The colour of what lies in a rectangle of a picture (pixels, top-left origin):
// - fill: the median of its pixels;
// - ink: the median of the pixels that stand apart (ΔE ≥ 20) from its most common colour,
//   for a word or a thin shape on a plain ground.
enum class Sample { Fill, Ink };
Rgb sample(const eng::Picture& p, int x0, int y0, int x1, int y1, Sample how);

}  // namespace vision
