/*
 * Turns the program's arguments into an Options value in one pass from left to right, and holds
 * the help text. Flags set a field directly, while options with a value fetch the next argument
 * first and check it where it has a fixed form. The first bad argument ends the pass with a
 * message in error and no Options, so a caller never gets a half-filled one. Defaults that depend
 * on several options wait until the whole line has been read.
 */
#include "app/options.h"

#include <charconv>

namespace app {

namespace {

// The whole string has to be the number: "12x" stops at the x, so end falls short and the result
// is false, though out already holds 12. A value too large for T fails through ec.
template <class T>
bool parseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

const char* usageText() {
    return "usage: zestoria [options]\n"
           "  --scene NAME        start in scene NAME\n"
           "  --solve NAME        start in level scene NAME and play its walkthrough\n"
           "  --list-scenes       print the scene names and exit\n"
           "  --headless          run without a window or sound device\n"
           "  --frames N          stop after N frames\n"
           "  --screenshot FILE   write a PNG of the frame after N frames (default 1)\n"
           "                      (with --solve: of the frame just before the win press)\n"
           "  --seed N            seed the random source\n"
           "  --data-dir DIR      keep progress in DIR\n"
           "  --cache-dir DIR     keep rasterised sprites in DIR\n"
           "  --window WxH        window size in pixels (headless: the picture's size)\n"
           "  --fullscreen        start fullscreen (F11 toggles)\n"
           "  --ads MODE          house (the default), nofill or off (the default headless)\n"
           "  --list-notifications\n"
           "                      print the reminders scheduled in the data directory and exit\n"
           "  --developer         also list and open the developers' scenes (sandbox, template)\n"
           "  --report-start      print when main began and the first frame was shown\n"
           "                      (steady clock, ns) on one line of the standard output,\n"
           "                      and at the end how many frames ran and were presented\n"
           "  --help              show this text\n";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Taking the value moves i onto it, so the loop's own step then passes over it. A
        // following argument that starts with "--" counts as a missing value, but "-5" is taken
        // and left to the number checks.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--scene" || a == "--solve") {
            if (!value(o.scene)) return std::nullopt;
            // Assigned both ways, so the later of the two options decides: "--solve A --scene B"
            // starts B without a walkthrough.
            o.solve = a == "--solve";
        } else if (a == "--list-scenes") {
            o.listScenes = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            // Refusing values below 1 keeps -1 free to mean that no limit was given.
            if (!parseNumber(v, o.frames) || o.frames < 1) {
                error = "--frames needs a whole number of at least 1, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--seed") {
            uint64_t s = 0;
            if (!value(v)) return std::nullopt;
            if (!parseNumber(v, s)) {
                error = "--seed needs a whole number, not '" + v + "'";
                return std::nullopt;
            }
            // Stored only once parsed, so a seed of 0 stays distinct from no seed.
            o.seed = s;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--window") {
            if (!value(v)) return std::nullopt;
            auto x = v.find('x');
            // For "1280x720", x is 4 and the halves are "1280" and "720". A second x, as in
            // "1280x720x2", fails in the height.
            if (x == std::string::npos || !parseNumber(v.substr(0, x), o.width) ||
                !parseNumber(v.substr(x + 1), o.height) || o.width < 64 || o.height < 36 || o.width > 16384 ||
                o.height > 16384) {
                error = "--window needs a size like 1280x720, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--ads") {
            if (!value(v)) return std::nullopt;
            if (v == "house") o.ads = AdsMode::House;
            else if (v == "nofill") o.ads = AdsMode::NoFill;
            else if (v == "off") o.ads = AdsMode::Off;
            else {
                error = "--ads needs house, nofill or off, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--cache-dir") {
            if (!value(o.cacheDir)) return std::nullopt;
        } else if (a == "--report-start") {
            o.reportStart = true;
        } else if (a == "--list-notifications") {
            o.listNotifications = true;
        } else if (a == "--developer") {
            o.developer = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so an unknown option later in the line is still an
            // error.
            o.help = true;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // Done after the loop because --frames or --solve may follow --screenshot. Without a limit the
    // frame loop would have no last frame to write.
    if (!o.screenshot.empty() && o.frames < 0 && !o.solve) o.frames = 1;
    return o;
}

}  // namespace app
