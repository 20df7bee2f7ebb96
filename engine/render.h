// Drawing. Each frame that a picture is wanted, the engine turns the scene into a list of
// draw commands in window pixels (origin top-left, y down, as renderers count) and hands it
// to a Renderer. The renderer is the backend's: SDL's GPU renderer in a window, SDL's
// software renderer on a surface for headless pictures.
//
// Sprites are named by resource path: "ui/level_solved" is assets/ui/level_solved.svg,
// rasterised at the pixel size it is drawn at and cached. A path that starts with
// "emoji:" is a colour emoji glyph ("emoji:🚗").
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"

namespace eng {

enum class FillMethod { None, Horizontal, Vertical, Radial };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// A textured (or plain coloured, when sprite is empty) rectangle, rotated about its centre.
struct DrawQuad {
    std::string sprite;       // resource path; empty = solid colour
    Color color;              // multiplies the sprite
    Vec2 center;              // pixels
    Vec2 size;                // pixels, before rotation
    float rotation = 0;       // degrees, counter-clockwise on screen
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;     // 0..1
    int fillOrigin = 0;       // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
                              // Radial: 0 from the top, clockwise; 1 counter-clockwise.
    bool ellipse = false;     // solid colour only: draw an ellipse inside the rectangle
    bool operator==(const DrawQuad&) const = default;
};

struct DrawText {
    std::string text;         // UTF-8; '\n' breaks lines, long lines wrap at box width
    float fontPx = 32;        // pixel height of the font
    Color color;
    Vec2 center;              // centre of the box, pixels
    Vec2 box;                 // box size, pixels
    float rotation = 0;
    HAlign halign = HAlign::Center;
    VAlign valign = VAlign::Middle;
    bool bold = false;
    bool operator==(const DrawText&) const = default;
};

// Two lists of equal commands draw the same picture (at the same output size): what a
// renderer draws depends on nothing else.
struct DrawCommand {
    enum Kind { Quad, Text } kind;
    DrawQuad quad;
    DrawText text;
    bool operator==(const DrawCommand&) const = default;
};

struct SpriteInfo {
    bool exists = false;
    Vec2 nativeSize;          // canvas units (the SVG's width and height, or 128 for emoji)
    std::string error;        // why it does not exist ("assets/ui/x.svg: no such file")
};

// Knows which sprites exist and how big they are, without drawing anything. Shared by
// every backend; reads through the platform's asset layer.
SpriteInfo spriteInfo(const std::string& path);
// Every sprite named since start (or since clearSpriteLog), whether it exists or not.
const std::vector<std::string>& namedSprites();
void clearSpriteLog();

class Renderer {
public:
    virtual ~Renderer() = default;
    // Pixel size of the output (window drawable or offscreen surface).
    virtual Vec2 outputSize() const = 0;
    virtual void draw(const std::vector<DrawCommand>& commands, Color letterbox) = 0;
    // Writes the last drawn picture to a PNG file.
    virtual bool savePng(const std::string& file) = 0;
};

}  // namespace eng
