/*
 * Answers how far apart two colours look to a player with a given colour vision. seenApart passes
 * both through simulate, which works in linear light, then toLab, and deltaE2000 measures the
 * distance. The picture functions apply the same simulation pixel by pixel, and sample reduces a
 * rectangle to one colour that can be fed into the comparison. Colours are gamma-encoded sRGB in
 * 0..1 between these steps, and toLab and simulate undo the encoding themselves, so callers must
 * not pass linear values.
 */
#include "tests/harness/colour_vision.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace vision {

namespace {

constexpr double kPi = 3.14159265358979323846;

double toLinear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
// The clamp is needed because a simulation matrix can leave the range: pure green through kProtan
// gives a red of 1.052583, and some entries are negative.
double toGamma(double v) {
    v = std::clamp(v, 0.0, 1.0);
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

using Matrix = double[3][3];
// Severity 1.
constexpr Matrix kProtan = {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216},
                            {-0.003882, -0.048116, 1.051998}};
// In all three matrices each row sums to 1 within rounding, so a grey, whose three channels are
// equal, stays the same grey.
constexpr Matrix kDeutan = {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413},
                            {-0.011820, 0.042940, 0.968881}};
constexpr Matrix kTritan = {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602},
                            {0.004733, 0.691367, 0.303900}};

Rgb fromPixel(eng::Picture::Pixel px) { return {px.r / 255.0, px.g / 255.0, px.b / 255.0}; }

}  // namespace

const char* nameOf(Kind k) {
    switch (k) {
    case Kind::Normal: return "normal";
    case Kind::Protanopia: return "protanopia";
    case Kind::Deuteranopia: return "deuteranopia";
    case Kind::Tritanopia: return "tritanopia";
    }
    return "";
}

// Normal returns the colour untouched, without the clamping that the other kinds get from toGamma.
Rgb simulate(Rgb c, Kind k) {
    if (k == Kind::Normal) return c;
    const Matrix& m = k == Kind::Protanopia ? kProtan : k == Kind::Deuteranopia ? kDeutan : kTritan;
    const double in[3] = {toLinear(c.r), toLinear(c.g), toLinear(c.b)};
    double out[3];
    for (int i = 0; i < 3; ++i) out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
    return {toGamma(out[0]), toGamma(out[1]), toGamma(out[2])};
}

Lab toLab(Rgb c) {
    const double r = toLinear(c.r), g = toLinear(c.g), b = toLinear(c.b);
    // sRGB to XYZ (D65), relative to the white point.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    // There is no division here because the white point's Y is 1: the three weights already sum to
    // 1.
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    // The cube root becomes a straight line below about 0.00886, where its slope would grow
    // without bound. White gives f = 1 and so L = 100; black gives f = 16/116 and so L = 0.
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// Splits the difference into lightness, chroma and hue, scales each by a weight taken from the
// pair's mean, and adds a cross term for chroma and hue. Angles are kept in degrees and turned
// into radians only for the trigonometric calls.
double deltaE2000(Lab x, Lab y) {
    auto deg = [](double rad) { return rad * 180 / kPi; };
    auto rad = [](double d) { return d * kPi / 180; };
    const double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b);
    const double cBar = (c1 + c2) / 2;
    // Stretches the a axis for weakly coloured pairs: the factor 1 + g is 1.5 at zero chroma and
    // falls towards 1 as chroma grows.
    const double g = 0.5 * (1 - std::sqrt(std::pow(cBar, 7) / (std::pow(cBar, 7) + std::pow(25.0, 7))));
    const double a1 = (1 + g) * x.a, a2 = (1 + g) * y.a;
    const double c1p = std::hypot(a1, x.b), c2p = std::hypot(a2, y.b);
    auto hue = [&](double b, double a) {
        // A grey has no hue, so it gets 0 by convention; the checks on c1p * c2p below keep that 0
        // from counting as a real angle.
        if (a == 0 && b == 0) return 0.0;
        double h = deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(x.b, a1), h2 = hue(y.b, a2);
    const double dL = y.L - x.L, dC = c2p - c1p;
    double dh = 0;
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        // Takes the short way round the circle: from 350 to 10 degrees the raw difference is -340,
        // which becomes 20.
        if (dh > 180) dh -= 360;
        else if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(rad(dh / 2));
    const double lBar = (x.L + y.L) / 2, cBarP = (c1p + c2p) / 2;
    double hBar = h1 + h2;
    if (c1p * c2p != 0) {
        // The mean hue must lie on the shorter arc too: 350 and 10 give 0, not 180. When either
        // colour is grey, the sum is left alone, which is simply the other colour's hue.
        if (std::abs(h1 - h2) <= 180) hBar /= 2;
        else hBar = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(rad(hBar - 30)) + 0.24 * std::cos(rad(2 * hBar)) +
                     0.32 * std::cos(rad(3 * hBar + 6)) - 0.20 * std::cos(rad(4 * hBar - 63));
    // Peaks at a mean hue of 275 degrees, in the blues, and fades quickly on both sides, so the
    // cross term rt matters only there.
    const double dTheta = 30 * std::exp(-std::pow((hBar - 275) / 25, 2));
    const double rc = 2 * std::sqrt(std::pow(cBarP, 7) / (std::pow(cBarP, 7) + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * std::pow(lBar - 50, 2) / std::sqrt(20 + std::pow(lBar - 50, 2));
    const double sc = 1 + 0.045 * cBarP, sh = 1 + 0.015 * cBarP * t;
    const double rt = -std::sin(rad(2 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) +
                     rt * (dC / sc) * (dH / sh));
}

double seenApart(Rgb x, Rgb y, Kind k) { return deltaE2000(toLab(simulate(x, k)), toLab(simulate(y, k))); }

// Alpha is copied from the source and takes no part in the cache key, because the simulation
// depends on colour alone.
eng::Picture simulate(const eng::Picture& p, Kind k) {
    eng::Picture out = p;
    std::map<uint32_t, Rgb> seen;   // pictures have few colours: each is simulated once
    for (size_t i = 0; i + 3 < out.rgba.size(); i += 4) {
        const uint32_t key = uint32_t(out.rgba[i]) << 16 | uint32_t(out.rgba[i + 1]) << 8 | out.rgba[i + 2];
        auto it = seen.find(key);
        if (it == seen.end())
            it = seen.emplace(key, simulate(fromPixel({out.rgba[i], out.rgba[i + 1], out.rgba[i + 2], 255}), k)).first;
        out.rgba[i] = uint8_t(std::lround(it->second.r * 255));
        out.rgba[i + 1] = uint8_t(std::lround(it->second.g * 255));
        out.rgba[i + 2] = uint8_t(std::lround(it->second.b * 255));
    }
    return out;
}

eng::Picture besideSimulation(const eng::Picture& p, Kind k) {
    const eng::Picture s = simulate(p, k);
    eng::Picture out;
    // Rounds an odd width down so both halves are equally wide: 101 by 101 becomes 100 by 50, and
    // the last source column and row are dropped.
    out.width = p.width / 2 * 2;
    out.height = p.height / 2;
    // Filling with 255 makes the result opaque; the loops below write only the three colour
    // channels.
    out.rgba.assign(size_t(out.width) * size_t(out.height) * 4, 255);
    for (int half = 0; half < 2; ++half) {
        const eng::Picture& from = half ? s : p;
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < p.width / 2; ++x) {
                uint8_t* o = &out.rgba[(size_t(y) * size_t(out.width) + size_t(half * (p.width / 2) + x)) * 4];
                for (int c = 0; c < 3; ++c) {
                    int sum = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx)
                            sum += from.rgba[(size_t(2 * y + dy) * size_t(from.width) + size_t(2 * x + dx)) * 4 + size_t(c)];
                    // Adding 2 rounds the mean of four to the nearest integer: a sum of 42 gives
                    // 11, where plain division gives 10.
                    o[c] = uint8_t((sum + 2) / 4);
                }
            }
    }
    return out;
}

Rgb sample(const eng::Picture& p, int x0, int y0, int x1, int y1, Sample how) {
    // The ends are exclusive, and the clamps keep at least one pixel in the rectangle: x0 = x1 =
    // 50 reads column 50. The picture itself must have at least one pixel.
    x0 = std::clamp(x0, 0, p.width - 1), x1 = std::clamp(x1, x0 + 1, p.width);
    y0 = std::clamp(y0, 0, p.height - 1), y1 = std::clamp(y1, y0 + 1, p.height);
    std::vector<eng::Picture::Pixel> px;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) px.push_back(p.at(x, y));
    if (how == Sample::Ink) {
        std::map<uint32_t, int> count;
        for (auto q : px) ++count[uint32_t(q.r) << 16 | uint32_t(q.g) << 8 | q.b];
        // On a tie the smallest packed colour wins, since the map is ordered and max_element keeps
        // the first maximum.
        const uint32_t ground = std::max_element(count.begin(), count.end(), [](auto& a, auto& b) {
                                    return a.second < b.second;
                                })->first;
        const Lab g = toLab(fromPixel({uint8_t(ground >> 16), uint8_t(ground >> 8), uint8_t(ground), 255}));
        std::vector<eng::Picture::Pixel> ink;
        for (auto q : px)
            if (deltaE2000(toLab(fromPixel(q)), g) >= 20) ink.push_back(q);
        // If nothing stands apart from the ground, all the pixels stay and the result is the same
        // as for Fill.
        if (!ink.empty()) px.swap(ink);
    }
    // Each channel has its own median, so the result may be a colour that no single pixel has. For
    // an even count it is the upper of the two middle values.
    auto median = [&](uint8_t eng::Picture::Pixel::*c) {
        std::vector<uint8_t> v;
        for (auto q : px) v.push_back(q.*c);
        std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
        return v[v.size() / 2] / 255.0;
    };
    return {median(&eng::Picture::Pixel::r), median(&eng::Picture::Pixel::g), median(&eng::Picture::Pixel::b)};
}

}  // namespace vision
