// Turning the scene into draw commands.
#include <algorithm>
#include <cmath>
#include <map>

#include "engine/engine.h"

namespace eng {

// Turns the scene into a flat list of draw commands in output pixels, y down, in the order they
// are to be drawn. drawOrder puts world objects before UI objects, then goes by layer, then by
// tree order; buildDrawList adds the background first and the letterbox bars last, so that they
// cover what reaches outside the canvas. drawsAsUI decides for a whole object: one component
// marked ui takes the object's other components along.
bool drawsAsUI(const GameObject& o) {
    if (o.isUI()) return true;
    if (auto* p = o.get<ParticleBurst>(); p && p->ui) return true;
    auto* s = o.get<SpriteRenderer>();
    return s && s->ui;
}

// A scene has few distinct (world or UI, layer) keys: objects are dealt into one bucket per
// key in tree order, and the buckets read out in key order. Linear in the objects.
std::vector<GameObject*> Engine::drawOrder() const {
    std::map<std::pair<bool, int>, std::vector<GameObject*>> buckets;
    size_t n = 0;
    for (GameObject* o : treeOrder()) {
        // false sorts before true, so the world at layer 5 still comes before the UI at layer -1.
        buckets[{drawsAsUI(*o), o->effectiveLayer()}].push_back(o);
        ++n;
    }
    std::vector<GameObject*> order;
    order.reserve(n);
    for (auto& [key, objects] : buckets) order.insert(order.end(), objects.begin(), objects.end());
    return order;
}

namespace {

// World units to output pixels (y down) through a camera looked up once per draw list.
struct Mapper {
    const Viewport& view;
    Vec2 camera;   // world position of the main camera
    Vec2 toPixels(Vec2 world) const {
        Vec2 s = worldToScreen(view, camera, world);
        // worldToScreen counts y upwards from the bottom; draw commands count it downwards from
        // the top.
        return {s.x, view.output.y - s.y};
    }
    float pxPerCanvas() const { return view.pixelsPerCanvasUnit; }
};

// Centre, size (pixels) and rotation of a UI rectangle.
void uiBox(const Mapper& m, const GameObject& o, Vec2& centre, Vec2& size, float& rot) {
    Vec2 rs = o.rectSize(), pivot = o.rect().pivot;
    // The object's origin lies at the pivot, so this is the way from there to the middle: pivot
    // (0, 0) and size 200 x 100 give (100, 50). Going through localToWorld makes it follow the
    // object's rotation and scale.
    Vec2 local{(0.5f - pivot.x) * rs.x, (0.5f - pivot.y) * rs.y};
    centre = m.toPixels(o.localToWorld(local / kCanvasPerWorld));
    Vec2 ws = o.worldScale();
    // A negative scale gives a positive size, so mirroring is not carried into the command.
    size = {rs.x * std::fabs(ws.x) * m.pxPerCanvas(), rs.y * std::fabs(ws.y) * m.pxPerCanvas()};
    rot = o.rotation();
}

}  // namespace

std::vector<DrawCommand> Engine::buildDrawList() const {
    std::vector<DrawCommand> out;
    GameObject* cam = mainCamera();
    // Without a camera the view is centred on the world's origin.
    Mapper m{mViewport, cam ? cam->position().xy() : Vec2{}};
    float px = mViewport.pixelsPerCanvasUnit;
    Vec2 canvasPx{1920 * px, 1080 * px};
    // The viewport origin is measured from the bottom, hence the flip: output height 1000, origin
    // 50 and canvas height 900 give 1000 - (50 + 450) = 500.
    Vec2 canvasCentre{mViewport.origin.x + canvasPx.x / 2, mViewport.output.y - (mViewport.origin.y + canvasPx.y / 2)};

    DrawCommand bg{DrawCommand::Quad, {}, {}};
    bg.quad.color = cam ? cam->get<Camera>()->background : Color::black();
    bg.quad.center = canvasCentre;
    bg.quad.size = canvasPx;
    out.push_back(bg);

    std::vector<GameObject*> order = drawOrder();
    out.reserve(order.size() + 8);
    for (GameObject* o : order) {
        if (o->removed() || !o->activeInHierarchy()) continue;
        for (auto& c : o->components()) {
            if (auto* img = dynamic_cast<Image*>(c.get())) {
                // Skips only this component; the object's others are still drawn.
                if (img->color.a <= 0) continue;
                DrawCommand d{DrawCommand::Quad, {}, {}};
                uiBox(m, *o, d.quad.center, d.quad.size, d.quad.rotation);
                d.quad.sprite = img->sprite;
                d.quad.color = img->color;
                d.quad.fill = img->fillMethod;
                d.quad.fillAmount = img->fillAmount;
                d.quad.fillOrigin = img->fillOrigin;
                d.quad.ellipse = img->ellipse;
                out.push_back(d);
            } else if (auto* txt = dynamic_cast<Text*>(c.get())) {
                if (txt->color.a <= 0 || txt->text.empty()) continue;
                DrawCommand d{DrawCommand::Text, {}, {}};
                uiBox(m, *o, d.text.center, d.text.box, d.text.rotation);
                d.text.text = txt->text;
                // Only the vertical scale changes the letters; a horizontal one widens just the
                // box.
                d.text.fontPx = txt->fontSize * px * std::fabs(o->worldScale().y);
                d.text.color = txt->color;
                d.text.halign = txt->halign;
                d.text.valign = txt->valign;
                d.text.bold = txt->bold;
                out.push_back(d);
            } else if (auto* spr = dynamic_cast<SpriteRenderer*>(c.get())) {
                if (spr->color.a <= 0) continue;
                DrawCommand d{DrawCommand::Quad, {}, {}};
                Vec2 ws = o->worldScale();
                d.quad.center = m.toPixels(o->position().xy());
                // World units become canvas units, then pixels. Unlike a UI rectangle, the sprite
                // has no pivot and is centred on the position.
                d.quad.size = {spr->size.x * std::fabs(ws.x) * kCanvasPerWorld * px,
                               spr->size.y * std::fabs(ws.y) * kCanvasPerWorld * px};
                d.quad.rotation = o->rotation();
                d.quad.sprite = spr->sprite;
                d.quad.color = spr->color;
                d.quad.ellipse = spr->ellipse;
                out.push_back(d);
            } else if (auto* burst = dynamic_cast<ParticleBurst*>(c.get())) {
                for (auto& p : burst->particles()) {
                    DrawCommand d{DrawCommand::Quad, {}, {}};
                    float fade = 1 - p.age / p.life;
                    // Particles hold world positions of their own, so the object's later moves and
                    // its scale do not affect those already out.
                    d.quad.center = m.toPixels(p.pos);
                    d.quad.size = Vec2{p.size, p.size} * (kCanvasPerWorld * px);
                    d.quad.rotation = p.rot;
                    d.quad.sprite = burst->sprite;
                    d.quad.color = p.color;
                    // Stays at full alpha for the first third of its life, then fades evenly: at
                    // half its life, 0.5 * 1.5 = 0.75.
                    d.quad.color.a *= std::clamp(fade * 1.5f, 0.f, 1.f);
                    d.quad.ellipse = burst->sprite.empty();
                    out.push_back(d);
                }
            }
        }
    }

    // Bars outside the 16:9 canvas.
    auto bar = [&](Vec2 centre, Vec2 size) {
        // Leaves out margins of half a pixel or less, such as rounding leaves when the output is
        // already 16:9.
        if (size.x <= 0.5f || size.y <= 0.5f) return;
        DrawCommand d{DrawCommand::Quad, {}, {}};
        d.quad.color = letterboxColor;
        d.quad.center = centre;
        d.quad.size = size;
        out.push_back(d);
    };
    Vec2 outPx = mViewport.output;
    float left = mViewport.origin.x, bottom = mViewport.origin.y;
    // The same margin serves both sides, which relies on a centred canvas: output width 2000 and
    // left 200 give bars centred at 100 and 1900.
    bar({left / 2, outPx.y / 2}, {left, outPx.y});
    bar({outPx.x - left / 2, outPx.y / 2}, {left, outPx.y});
    bar({outPx.x / 2, bottom / 2}, {outPx.x, bottom});
    bar({outPx.x / 2, outPx.y - bottom / 2}, {outPx.x, bottom});
    return out;
}

}  // namespace eng
